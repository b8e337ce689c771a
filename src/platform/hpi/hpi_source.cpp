// Archive sources: a file read with positioned reads, and a buffer.
#include "platform/hpi/hpi_source.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace hpi {

namespace {

// Two ArchiveSource kinds that serve bounded reads. FileSource holds an open descriptor and the
// stamp taken at opening, and reads with pread, which moves no shared file position. MemorySource
// owns a byte vector and copies from it. openFileSource opens the file read-only, takes its stamp
// from the open descriptor and hands the descriptor to FileSource, which closes it when destroyed.
// Both read methods refuse any range past the size before touching any data.
class FileSource : public ArchiveSource
{
public:
    FileSource(int fd, const FileStamp& stamp)
        : mFd(fd)
        , mSize(uint64_t(stamp.size))
        , mStamp(stamp)
    { }
    ~FileSource() override { ::close(mFd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    uint64_t size() const override { return mSize; }

    bool read(uint64_t off, void* dest, size_t n) const override
    {
        // Written as n > mSize - off so that off + n cannot overflow; off == mSize with n == 0
        // passes. The size is the one stamped at opening, so later growth is never read.
        if (off > mSize || n > mSize - off)
            return false;
        auto out = static_cast<uint8_t*>(dest);
        while (n > 0) {
            ssize_t got = ::pread(mFd, out, n, off_t(off));
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the file ended before n bytes came, as when it shrank since opening.
            if (got <= 0)
                return false;
            out += got;
            off += uint64_t(got);
            n -= size_t(got);
        }
        return true;
    }

    FileStamp stamp() const override { return mStamp; }

private:
    int mFd;
    uint64_t mSize;
    FileStamp mStamp;
};

class MemorySource : public ArchiveSource
{
public:
    explicit MemorySource(std::vector<uint8_t> bytes)
        : mBytes(std::move(bytes))
    { }

    uint64_t size() const override { return mBytes.size(); }

    bool read(uint64_t off, void* dest, size_t n) const override
    {
        if (off > mBytes.size() || n > mBytes.size() - off)
            return false;
        // The copy is skipped for n == 0, where the vector's data() may be null.
        if (n)
            std::memcpy(dest, mBytes.data() + off, n);
        return true;
    }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace

std::unique_ptr<ArchiveSource> openFileSource(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const FileStamp stamp = FileStamp::ofOpen(fd);
    // Closed here, since no FileSource will take ownership of it.
    if (!stamp.found) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, stamp);
}

std::unique_ptr<ArchiveSource> memorySource(std::vector<uint8_t> bytes)
{
    return std::make_unique<MemorySource>(std::move(bytes));
}

} // namespace hpi
