// Writing a file beside its target and renaming it into place.
#include "platform/atomic_file.h"

AtomicFile::AtomicFile(const QString& path)
    : mPath(path)
    , mFile(path)
{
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
    return true;
}

WriteResult AtomicFile::finish()
{
    if (failed())
        return WriteResult::failed(mReason);
    if (mFinished)
        return {};
    if (!mFile.flush() || mFile.error() != QFileDevice::NoError)
        return fail(mFile.errorString());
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
