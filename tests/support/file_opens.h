// Counts how often the files of a folder are opened, as the system reports it.
#pragma once

#include <QFile>
#include <QString>

#include <cstring>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

class FileOpens
{
public:
    explicit FileOpens(const QString& folder)
        : mFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (mFd >= 0
            && ::inotify_add_watch(mFd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
            close();
    }
    ~FileOpens() { close(); }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // False when the system gives no such reports here.
    bool usable() const { return mFd >= 0; }

    // The opens of the file called name in the folder since the last call.
    int of(const QString& name)
    {
        const QByteArray wanted = QFile::encodeName(name);
        int count = 0;
        std::vector<char> buffer(64 * 1024);
        for (ssize_t got; (got = ::read(mFd, buffer.data(), buffer.size())) > 0;) {
            for (size_t at = 0; at + sizeof(inotify_event) <= size_t(got);) {
                inotify_event event;
                std::memcpy(&event, buffer.data() + at, sizeof event);
                const char* eventName = buffer.data() + at + sizeof event;
                if (event.len > 0
                    && wanted == QByteArray(eventName, int(::strnlen(eventName, event.len))))
                    ++count;
                at += sizeof event + event.len;
            }
        }
        return count;
    }

private:
    void close()
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

    int mFd;
};
