// Following a save's path through its links and checking that it may be replaced.
#include "platform/hpi/file_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace hpi {

namespace {

// As many links as the system itself follows in one path.
constexpr int MaxLinks = 40;

// The text of the link at path; nothing when it cannot be read.
bool readLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (size_t(n) < buffer.size()) {
            target.assign(buffer.data(), size_t(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// A link's target is taken from the folder the link stands in unless it is absolute.
std::string besideLink(const std::string& link, const std::string& target)
{
    if (!target.empty() && target[0] == '/')
        return target;
    const size_t slash = link.rfind('/');
    return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

// Root may write any file; a file without a single write permission is still kept as the
// read-only file its owner made it.
bool mayWrite(const std::string& path, const struct stat& st)
{
    return ::access(path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

FileTarget resolveFileTarget(const std::string& path, LinkAtPath links)
{
    std::string at = path;
    struct stat st
    { };
    for (int followed = 0;; ++followed) {
        // Nothing there yet, or nothing that can be looked at: the write itself says why.
        if (::lstat(at.c_str(), &st) != 0)
            return { at, {} };
        if (!S_ISLNK(st.st_mode))
            break;
        // A link that is to be replaced is no file of the user's to keep.
        if (links == LinkAtPath::Replace)
            return { at, {} };
        std::string target;
        if (followed == MaxLinks || !readLink(at, target))
            return { at, "its symbolic links lead nowhere" };
        at = besideLink(at, target);
    }
    if (S_ISDIR(st.st_mode))
        return { at, "it is a folder" };
    if (!mayWrite(at, st))
        return { at, "the file is read-only" };
    return { at, {} };
}

mode_t newFileMode(const std::string& path, LinkAtPath links)
{
    struct stat st
    { };
    const int found
        = links == LinkAtPath::Replace ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (found == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace hpi
