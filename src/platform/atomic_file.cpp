// Writing a file beside its target and renaming it into place.
#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString lostBytes(qint64 held, qint64 written)
{
    return QStringLiteral("only %1 of the %2 bytes written reached the file")
        .arg(held)
        .arg(written);
}

} // namespace

AtomicFile::AtomicFile(const QString& path, LinkAtPath links)
    : mPath(path)
    , mReplaceLink(links == LinkAtPath::Replace)
{
    const hpi::FileTarget target
        = hpi::resolveFileTarget(QFile::encodeName(path).toStdString(), links);
    if (!target.error.empty()) {
        fail(QString::fromStdString(target.error));
        return;
    }
    mTarget = QFile::decodeName(QByteArray::fromStdString(target.path));
    if (mReplaceLink) {
        openBeside();
        return;
    }
    mSave.setFileName(mTarget);
    if (!mSave.open(QIODevice::WriteOnly))
        fail(mSave.errorString());
}

// Qt's save file would follow a link at the path, a dangling one too, so a file that is to
// take a link's place is a temporary file of its own in the same folder.
void AtomicFile::openBeside()
{
    const QFileInfo at(mTarget);
    mBeside.setFileTemplate(at.path() + "/." + at.fileName() + ".XXXXXX");
    if (!mBeside.open()) {
        fail(mBeside.errorString());
        return;
    }
    // Named at once, so that the rename at the end needs no more room than the bytes.
    if (mBeside.fileName().isEmpty() || !QFileInfo::exists(mBeside.fileName())) {
        fail(QStringLiteral("no file could be made beside it"));
        return;
    }
    const QByteArray target = QFile::encodeName(mTarget);
    ::fchmod(mBeside.handle(), hpi::newFileMode(target.toStdString(), LinkAtPath::Replace));
}

QFileDevice& AtomicFile::file()
{
    if (mReplaceLink)
        return mBeside;
    return mSave;
}

AtomicFile::~AtomicFile()
{
    if (!mDone)
        cancel();
}

WriteResult AtomicFile::fail(const QString& why)
{
    if (mReason.isEmpty())
        mReason = why.isEmpty() ? QStringLiteral("the file could not be written") : why;
    return WriteResult::failed(mReason);
}

bool AtomicFile::write(const void* data, size_t size)
{
    if (failed())
        return false;
    if (size == 0)
        return true;
    // A disk that takes a block only in part gives no reason for the rest; writing the rest
    // again gets the system's reason (a full disk, a file too large).
    const char* at = static_cast<const char*>(data);
    for (qint64 left = qint64(size); left > 0;) {
        const qint64 written = file().write(at, left);
        if (written <= 0) {
            fail(file().errorString() == QFile().errorString()
                    ? lostBytes(mWritten, mWritten + left)
                    : file().errorString());
            return false;
        }
        mWritten += written;
        at += written;
        left -= written;
    }
    return true;
}

WriteResult AtomicFile::finish()
{
    if (failed())
        return WriteResult::failed(mReason);
    if (mFinished)
        return {};
    // The file's last bytes wait in a buffer: a full disk refuses them here, and the commit
    // would not say so. A disk that took them only in part gives no reason; the second try
    // writes the rest or gets the system's reason.
    QFileDevice& device = file();
    if (!device.flush() && !device.flush()) {
        const QString why = device.errorString();
        return fail(why == QFile().errorString() ? lostBytes(device.size(), mWritten) : why);
    }
    if (::fsync(device.handle()) != 0)
        return fail(systemReason());
    if (const qint64 held = device.size(); held != mWritten)
        return fail(lostBytes(held, mWritten));
    mFinished = true;
    return {};
}

WriteResult AtomicFile::commit()
{
    if (WriteResult finished = finish(); !finished) {
        cancel();
        return finished;
    }
    mDone = true;
    if (mReplaceLink) {
        // rename replaces the name it is given, never what a link there leads to.
        const QByteArray beside = QFile::encodeName(mBeside.fileName());
        mBeside.close();
        if (::rename(beside.constData(), QFile::encodeName(mTarget).constData()) != 0) {
            const QString why = systemReason();
            mBeside.remove();
            return fail(why);
        }
        mBeside.setAutoRemove(false);
    } else if (!mSave.commit()) {
        return fail(mSave.errorString());
    }
    if (const qint64 held = QFileInfo(mTarget).size(); held != mWritten)
        return fail(lostBytes(held, mWritten));
    return {};
}

void AtomicFile::cancel()
{
    mDone = true;
    if (mReplaceLink) {
        mBeside.remove();
        return;
    }
    if (!mSave.isOpen())
        return;
    mSave.cancelWriting();
    mSave.commit(); // after cancelWriting this only removes the file beside the target
}

WriteResult AtomicFile::commitTogether(std::initializer_list<AtomicFile*> files)
{
    for (AtomicFile* file : files) {
        if (WriteResult finished = file->finish(); !finished) {
            for (AtomicFile* other : files)
                other->cancel();
            return finished;
        }
    }
    for (AtomicFile* file : files) {
        if (WriteResult committed = file->commit(); !committed)
            return committed;
    }
    return {};
}

WriteResult writeFileAtomically(
    const QString& path, std::span<const uint8_t> bytes, AtomicFile::LinkAtPath links)
{
    AtomicFile file(path, links);
    file.write(bytes);
    return file.commit();
}

WriteResult writeFileAtomically(
    const QString& path, std::string_view bytes, AtomicFile::LinkAtPath links)
{
    AtomicFile file(path, links);
    file.write(bytes);
    return file.commit();
}
