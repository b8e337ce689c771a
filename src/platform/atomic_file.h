// Writing a file over another without ever leaving it half-written: every save goes through
// here. The new bytes go to a file beside the target, which replaces it only once complete.
#pragma once

#include <QSaveFile>
#include <QString>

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
// The target is refused when it may not be replaced (a folder, a read-only file), and a
// symbolic link is written through to its file, as the archive writer does. Everything the
// program checks before a file replaces its target (every byte on the disk, none lost) is
// checked in finish(), so that all save paths check alike.
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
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
    WriteResult fail(const QString& why);

    QString mPath;
    QString mTarget; // where the path's links lead
    QSaveFile mFile;
    qint64 mWritten = 0;
    QString mReason;
    bool mFinished = false;
    bool mDone = false;
};

// The whole of bytes as the file at path, through an AtomicFile.
WriteResult writeFileAtomically(const QString& path, std::span<const uint8_t> bytes);
WriteResult writeFileAtomically(const QString& path, std::string_view bytes);
