// Writing a file beside its target and renaming it into place.
#include "platform/atomic_file.h"

#include "platform/hpi/file_target.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

AtomicFile::AtomicFile(const QString& path)
    : mPath(path)
{
    const hpi::FileTarget target = hpi::resolveFileTarget(QFile::encodeName(path).toStdString());
    if (!target.error.empty()) {
        fail(QString::fromStdString(target.error));
        return;
    }
    mTarget = QFile::decodeName(QByteArray::fromStdString(target.path));
    mFile.setFileName(mTarget);
    if (!mFile.open(QIODevice::WriteOnly))
        fail(mFile.errorString());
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
    const qint64 written = mFile.write(static_cast<const char*>(data), qint64(size));
    if (written != qint64(size)) {
        fail(mFile.errorString());
        return false;
    }
    mWritten += written;
    return true;
}

namespace {

QString lostBytes(qint64 held, qint64 written)
{
    return QStringLiteral("only %1 of the %2 bytes written reached the file").arg(held).arg(written);
}

} // namespace

WriteResult AtomicFile::finish()
{
    if (failed())
        return WriteResult::failed(mReason);
    if (mFinished)
        return {};
    // The file's last bytes wait in a buffer: a full disk refuses them here, and the commit
    // would not say so. A disk that took them only in part gives no reason; the second try
    // writes the rest or gets the system's reason.
    if (!mFile.flush() && !mFile.flush()) {
        const QString why = mFile.errorString();
        return fail(why == QFile().errorString() ? lostBytes(mFile.size(), mWritten) : why);
    }
    if (::fsync(mFile.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (const qint64 held = mFile.size(); held != mWritten)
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
    if (!mFile.commit())
        return fail(mFile.errorString());
    if (const qint64 held = QFileInfo(mTarget).size(); held != mWritten)
        return fail(lostBytes(held, mWritten));
    return {};
}

void AtomicFile::cancel()
{
    mDone = true;
    if (!mFile.isOpen())
        return;
    mFile.cancelWriting();
    mFile.commit(); // after cancelWriting this only removes the file beside the target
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

WriteResult writeFileAtomically(const QString& path, std::span<const uint8_t> bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    return file.commit();
}

WriteResult writeFileAtomically(const QString& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    return file.commit();
}
