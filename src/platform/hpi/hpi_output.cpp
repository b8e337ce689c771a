// Write-beside-and-rename for packs.
#include "platform/hpi/hpi_output.h"

#include "platform/hpi/file_target.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hpi {

namespace {

std::atomic<bool> unnamedAllowed { true };

std::runtime_error systemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr size_t SuffixLength = 6;

// Written bytes are handed to the disk in steps of this size while the pack goes on, so that the
// flush at the end waits only for the last of them.
constexpr uint64_t WritebackStep = uint64_t(4) << 20;

// A replaced archive at least this large is let go on a thread of its own: the system frees its
// blocks when the last descriptor of it closes, which for a large file takes a while that the
// save need not wait for. Smaller ones are let go at once.
constexpr off_t LargeReplacedFile = off_t(8) << 20;

// How long a checked commit waits for the lock on the file it replaces.
constexpr auto ReplaceLockWait = std::chrono::seconds(5);

// The file the rename is about to replace, held open so that the rename itself does not free it;
// -1 when there is none.
int holdReplaced(const std::string& target)
{
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st
    { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= LargeReplacedFile)
        return fd;
    ::close(fd);
    return -1;
}

// Closes a file held by holdReplaced on a thread of its own.
void letGo(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// Six letters and digits, different for each call of this process.
std::string uniqueSuffix()
{
    static std::atomic<uint64_t> counter { 0 };
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    uint64_t n = uint64_t(::getpid()) * 1000003u + counter++ * 7919u;
    std::string out;
    for (size_t i = 0; i < SuffixLength; ++i) {
        out += digits[n % 62];
        n /= 62;
    }
    return out;
}

// Removes what killed saves of this archive left beside it: temporary files of its name that are
// this user's and that no running save holds (each holds a lock on its own).
void sweepLeftovers(const std::string& folder, const std::string& name)
{
    const std::string at = folder.empty() ? std::string(".") : folder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(at.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!isTemporaryNameOf(entry->d_name, name))
            continue;
        const int fd
            = ::openat(::dirfd(dir.get()), entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st
        { };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
        ::close(fd);
    }
}

} // namespace

bool isTemporaryNameOf(const std::string& name, const std::string& targetName)
{
    const std::string prefix = "." + targetName + ".";
    if (name.size() != prefix.size() + SuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!isNameCharacter(name[i]))
            return false;
    }
    return true;
}

void OutputFile::setUnnamedTemporaryFiles(bool allowed) { unnamedAllowed = allowed; }

OutputFile::OutputFile(const std::string& target)
{
    const FileTarget where = resolveFileTarget(target);
    if (!where.error.empty())
        throw std::runtime_error("cannot replace " + target + ": " + where.error);
    mTarget = where.path;
    const size_t slash = mTarget.rfind('/');
    mFolder = slash == std::string::npos ? std::string() : mTarget.substr(0, slash + 1);
    mName = slash == std::string::npos ? mTarget : mTarget.substr(slash + 1);
    if (mName.empty())
        throw std::runtime_error("no file name to write");
    sweepLeftovers(mFolder, mName);
    const mode_t mode = newFileMode(mTarget);
    // An unnamed file is given its name through /proc when it is complete.
    if (unnamedAllowed && ::access("/proc/self/fd", X_OK) == 0) {
        const std::string folder = mFolder.empty() ? std::string(".") : mFolder;
        mFd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    }
    if (mFd < 0)
        openNamed();
    // A running save holds its temporary file locked, so another save's sweep leaves it alone.
    ::flock(mFd, LOCK_EX | LOCK_NB);
    ::fchmod(mFd, mode);
}

void OutputFile::openNamed()
{
    std::string text = mFolder + "." + mName + ".XXXXXX";
    std::vector<char> pattern(text.begin(), text.end());
    pattern.push_back('\0');
    mFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (mFd < 0)
        throw systemError("cannot create a file beside " + mTarget);
    mTempPath = pattern.data();
}

OutputFile::~OutputFile()
{
    if (!mCommitted && !mTempPath.empty())
        ::unlink(mTempPath.c_str());
    if (mFd >= 0)
        ::close(mFd);
}

void OutputFile::writeAt(uint64_t pos, const uint8_t* data, size_t n)
{
    const uint64_t end = pos + n;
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
    startWriteback(end);
}

// Starts writing what lies before end to the disk, without waiting for it. A failure shows at
// the flush in commit().
void OutputFile::startWriteback(uint64_t end)
{
    if (end < mWrittenBackTo + WritebackStep)
        return;
    ::sync_file_range(
        mFd, off_t(mWrittenBackTo), off_t(end - mWrittenBackTo), SYNC_FILE_RANGE_WRITE);
    mWrittenBackTo = end;
}

// Links the unnamed temporary file into the folder under a temporary name of its own.
void OutputFile::giveName()
{
    const std::string self = "/proc/self/fd/" + std::to_string(mFd);
    for (int tries = 0; tries < 100; ++tries) {
        const std::string candidate = mFolder + "." + mName + "." + uniqueSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat(mFd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
            mTempPath = candidate;
            return;
        }
        if (errno != EEXIST)
            throw systemError("cannot write " + mTarget);
    }
    throw std::runtime_error("cannot write " + mTarget + ": no free temporary name");
}

namespace {

// Takes the lock that checked commits of a file take on it, waiting for one that holds it; such
// a commit holds it only while it checks and renames. False when some other program holds it
// all the while.
bool lockReplaced(int fd)
{
    const auto until = std::chrono::steady_clock::now() + ReplaceLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A file system without such locks leaves the check alone to do.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// The file at the target, opened and locked, is checked to be the one expected and replaced
// before the lock goes: a commit that waited for the lock meanwhile finds the file it locked
// no longer at the path. The lock is advisory and on the file only, so readers of the archive
// never wait for it.
void OutputFile::replaceChecked(const FileStamp& expected)
{
    const int replaced = ::open(mTarget.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (replaced < 0 && errno == ENOENT)
        throw TargetChanged(mTarget + " was removed since it was read");
    // A file this user may replace but not read is checked without the lock.
    const auto closeReplaced = [replaced] {
        if (replaced >= 0)
            ::close(replaced);
    };
    if (replaced >= 0 && !lockReplaced(replaced)) {
        closeReplaced();
        throw std::runtime_error("cannot replace " + mTarget + ": another program holds it");
    }
    if ((replaced >= 0 && FileStamp::ofOpen(replaced) != expected)
        || FileStamp::of(mTarget) != expected) {
        closeReplaced();
        throw TargetChanged(mTarget + " was written by another since it was read");
    }
    if (::rename(mTempPath.c_str(), mTarget.c_str()) != 0) {
        const std::runtime_error error = systemError("cannot replace " + mTarget);
        closeReplaced();
        throw error;
    }
    if (replaced < 0)
        return;
    ::flock(replaced, LOCK_UN);
    if (expected.size >= LargeReplacedFile)
        letGo(replaced);
    else
        ::close(replaced);
}

// Puts the file where none stood when its writer looked, unless one stands there now.
void OutputFile::placeAnew()
{
    if (::renameat2(AT_FDCWD, mTempPath.c_str(), AT_FDCWD, mTarget.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // A file system that cannot rename so refuses a second link where a file stands as well.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(mTempPath.c_str(), mTarget.c_str()) == 0) {
            ::unlink(mTempPath.c_str());
            return;
        }
    }
    if (errno == EEXIST)
        throw TargetChanged(mTarget + " was written by another since it was looked for");
    throw systemError("cannot replace " + mTarget);
}

FileStamp OutputFile::commit(const FileStamp* expected)
{
    if (::fsync(mFd) != 0)
        throw systemError("cannot write " + mTarget);
    if (mTempPath.empty())
        giveName();
    // Renamed while still open and locked, so no sweep can take it in between.
    if (expected && expected->found) {
        replaceChecked(*expected);
    } else if (expected) {
        placeAnew();
    } else {
        const int replaced = holdReplaced(mTarget);
        if (::rename(mTempPath.c_str(), mTarget.c_str()) != 0) {
            const std::runtime_error error = systemError("cannot replace " + mTarget);
            if (replaced >= 0)
                ::close(replaced);
            throw error;
        }
        letGo(replaced);
    }
    mCommitted = true;
    const FileStamp written = FileStamp::ofOpen(mFd);
    const int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0)
        throw systemError("cannot write " + mTarget);
    return written;
}

} // namespace hpi
