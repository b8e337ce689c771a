// Writing a file over another without ever leaving it half-written: every save goes through
// here. The new bytes go to a file beside the target, which replaces it only once complete.
#pragma once

#include "platform/hpi/file_target.h"

#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// The outcome of a write: done, or the reason it was not. A failed write keeps the old file.
struct WriteResult
{
    bool ok = true;
    QString reason;

    explicit operator bool() const { return ok; }
    static WriteResult failed(const QString& why) { return { false, why }; }
};

// One file being written beside its target. Writes after the first failure do nothing, and
// commit reports that failure; a file destroyed before its commit leaves the target as it was.
// The target is refused when it may not be replaced (a folder, a read-only file). A symbolic
// link at the path is written through to its file, as the archive writer does, unless the
// writer asks for the new file to take the link's place. Everything the
// program checks before a file replaces its target (every byte on the disk, none lost) is
// checked in finish(), so that all save paths check alike.
class AtomicFile
{
public:
    using LinkAtPath = hpi::LinkAtPath;
    explicit AtomicFile(const QString& path, LinkAtPath links = LinkAtPath::WriteThrough);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& path() const { return mPath; }
    bool failed() const { return !mReason.isEmpty(); }

    // Appends bytes; false once the file has failed.
    bool write(const void* data, size_t size);
    bool write(std::span<const uint8_t> bytes) { return write(bytes.data(), bytes.size()); }
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // Every byte written is on the disk and the file holds them all, ready to replace its
    // target; nothing is renamed yet. A full disk shows here, not as an empty file in place.
    WriteResult finish();
    // Finishes the file and renames it over the target, then checks that the file now in place
    // holds every byte.
    WriteResult commit();
    // Drops what was written; the target stays.
    void cancel();

    // Commits files that belong together (a map file and its settings): each is finished
    // first, and none replaces its target unless all could be finished.
    static WriteResult commitTogether(std::initializer_list<AtomicFile*> files);

private:
    void openBeside();
    QFileDevice& file();
    WriteResult fail(const QString& why);

    QString mPath;
    QString mTarget; // where the path's links lead, or the path when a link is replaced
    bool mReplaceLink = false;
    QSaveFile mSave; // written through links
    QTemporaryFile mBeside; // renamed over the path itself, a link included
    qint64 mWritten = 0;
    QString mReason;
    bool mFinished = false;
    bool mDone = false;
};

// The whole of bytes as the file at path, through an AtomicFile.
WriteResult writeFileAtomically(const QString& path, std::span<const uint8_t> bytes,
    AtomicFile::LinkAtPath links = AtomicFile::LinkAtPath::WriteThrough);
WriteResult writeFileAtomically(const QString& path, std::string_view bytes,
    AtomicFile::LinkAtPath links = AtomicFile::LinkAtPath::WriteThrough);
