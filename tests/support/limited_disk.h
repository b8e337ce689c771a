// A folder where writing runs out of room, as on a full disk: a small memory file system mounted
// for the test when the tests may mount one (as root), else a limit on the size of any file this
// process writes. Either way the system itself refuses the bytes past the room.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

class LimitedDisk
{
public:
    LimitedDisk();
    ~LimitedDisk();
    LimitedDisk(const LimitedDisk&) = delete;
    LimitedDisk& operator=(const LimitedDisk&) = delete;

    // False when neither way could be had; skipReason() then says why.
    bool usable() const { return mKind != Kind::None; }
    const QString& skipReason() const { return mSkipReason; }
    // The room is the disk's, shared by every file (the small file system), rather than each
    // file's own (the size limit).
    bool sharedRoom() const { return mKind == Kind::SmallDisk; }

    QString path(const QString& name) const;
    // From now on only room more bytes fit: on the small disk in all (rounded up to its 4 KB
    // pages), under the size limit in each file. Files written before keep their bytes.
    void leaveRoom(qint64 room);

private:
    enum class Kind { None, SmallDisk, SizeLimit };
    bool mountSmallDisk();
    void unmount();

    QTemporaryDir mDir;
    Kind mKind = Kind::None;
    QString mSkipReason;
    bool mMounted = false;
    bool mLimited = false;
    rlimit mOldLimit {};
};

// Sets up a LimitedDisk named disk, or skips the test with the reason.
#define LIMITED_DISK_OR_SKIP(disk)                                                                 \
    LimitedDisk disk;                                                                              \
    if (!disk.usable())                                                                            \
    GTEST_SKIP() << disk.skipReason().toStdString()
