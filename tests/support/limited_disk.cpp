// A folder where writing runs out of room.
#include "support/limited_disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 Page = 4096;
const char* const Filler = "filler";

} // namespace

LimitedDisk::LimitedDisk()
{
    if (!mDir.isValid()) {
        mSkipReason = QStringLiteral("no temporary folder");
        return;
    }
    // The small disk is tried first; the file size limit is the fallback when mounting is refused.
    if (mountSmallDisk()) {
        mKind = Kind::SmallDisk;
        return;
    }
    // The current limit is kept so that leaveRoom can lower only the soft limit and the destructor
    // can put it back.
    if (::getrlimit(RLIMIT_FSIZE, &mOldLimit) != 0) {
        mSkipReason = QStringLiteral("neither a small file system nor a file size limit: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mKind = Kind::SizeLimit;
}

bool LimitedDisk::mountSmallDisk()
{
    // Mounting needs root, so any other user goes straight to the size limit without trying.
    if (::geteuid() != 0)
        return false;
    const QByteArray where = QFile::encodeName(mDir.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700")
        != 0)
        return false;
    mMounted = true;
    return true;
}

void LimitedDisk::unmount()
{
    if (!mMounted)
        return;
    ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    mMounted = false;
}

LimitedDisk::~LimitedDisk()
{
    if (mLimited) {
        ::setrlimit(RLIMIT_FSIZE, &mOldLimit);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    // Runs in the body, before mDir is destroyed, so the mount is detached before the temporary
    // folder is removed.
    unmount();
}

QString LimitedDisk::path(const QString& name) const { return QDir(mDir.path()).filePath(name); }

void LimitedDisk::leaveRoom(qint64 room)
{
    if (mKind == Kind::SizeLimit) {
        // Past the limit the system refuses the write instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOldLimit;
        limit.rlim_cur = rlim_t(room);
        // The hard limit stays as it was; the destructor restores the old limit only when this
        // call succeeded.
        mLimited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return;
    }
    if (mKind != Kind::SmallDisk)
        return;
    // Fills the disk to the last page, then gives back the room asked for.
    const QByteArray filler = QFile::encodeName(path(Filler));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const std::vector<char> block(size_t(Page), 'f');
    off_t size = 0;
    // Writes whole pages until the disk refuses, so the filler holds all the room there was.
    for (ssize_t put; (put = ::write(fd, block.data(), block.size())) > 0;)
        size += put;
    // Room rounded up to whole pages: 100 gives 4096 and 5000 gives 8192; when the filler is no
    // larger than that, it is cut to nothing.
    const off_t back = off_t((room + Page - 1) / Page * Page);
    if (::ftruncate(fd, size > back ? size - back : 0) != 0)
        size = 0;
    ::close(fd);
}
