// Write-beside-and-rename for packs.
#include "platform/hpi/hpi_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hpi {

namespace {

std::runtime_error systemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// The mode a new archive gets: that of the archive it replaces, else the usual one.
mode_t archiveMode(const std::string& target)
{
    struct stat st{};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& target) : mTarget(target)
{
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        throw std::runtime_error("no file name to write");
    std::vector<char> pattern;
    std::string text = folder + "." + name + ".XXXXXX";
    pattern.assign(text.begin(), text.end());
    pattern.push_back('\0');
    mFd = ::mkstemp(pattern.data());
    if (mFd < 0)
        throw systemError("cannot create a file beside " + target);
    mTempPath = pattern.data();
    ::fchmod(mFd, archiveMode(target));
}

OutputFile::~OutputFile()
{
    if (mFd >= 0)
        ::close(mFd);
    if (!mCommitted && !mTempPath.empty())
        ::unlink(mTempPath.c_str());
}

void OutputFile::writeAt(uint64_t pos, const uint8_t* data, size_t n)
{
    while (n > 0) {
        ssize_t put = ::pwrite(mFd, data, n, off_t(pos));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw systemError("cannot write " + mTarget);
        data += put;
        pos += uint64_t(put);
        n -= size_t(put);
    }
}

void OutputFile::commit()
{
    if (::fsync(mFd) != 0)
        throw systemError("cannot write " + mTarget);
    int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0)
        throw systemError("cannot write " + mTarget);
    if (::rename(mTempPath.c_str(), mTarget.c_str()) != 0)
        throw systemError("cannot replace " + mTarget);
    mCommitted = true;
}

} // namespace hpi
