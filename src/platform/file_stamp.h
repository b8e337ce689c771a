// Which file stands at a path and how it was when looked at, to tell whether anyone changed it
// since: an archive a map was read from, an archive kept open, the settings file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

// A file replaced by another, written in place, touched or renamed gets another stamp. A path
// where no regular file stands has none, which equals no stamp.
struct FileStamp
{
    bool found = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // nanoseconds
    int64_t changed = 0; // nanoseconds; a rename or a new link changes it too

    // The regular file at path, links followed.
    static FileStamp of(const std::string& path)
    {
        struct stat status;
        return ::stat(path.c_str(), &status) == 0 ? of(status) : FileStamp {};
    }
    // The file open as fd.
    static FileStamp ofOpen(int fd)
    {
        struct stat status;
        return ::fstat(fd, &status) == 0 ? of(status) : FileStamp {};
    }
    static FileStamp of(const struct stat& status)
    {
        if (!S_ISREG(status.st_mode))
            return {};
        const auto nanoseconds
            = [](const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; };
        return { true, uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
            nanoseconds(status.st_mtim), nanoseconds(status.st_ctim) };
    }

    bool operator==(const FileStamp&) const = default;
};
