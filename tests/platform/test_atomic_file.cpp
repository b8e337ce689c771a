// The one way files are written over others: complete or not at all, and two together.
#include "platform/atomic_file.h"
#include "support/file_bytes.h"
#include "support/limited_disk.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture for the atomic-write tests. Each test gets its own temporary folder, and the helpers
// name, read, write and list files inside it, so tests never see each other's files.
class AtomicWrite : public ProgramTest
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Returns an empty array when the file cannot be opened, so a missing file reads the same as
    // an empty one.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // ASSERT_TRUE inside a void helper only leaves the helper, so a failed open marks the test
    // failed but does not stop the test.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Hidden is included so that a dot-named file left beside the target still shows up in the
    // listing.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

using AtomicWriteOnAFullDisk = ProgramTest;

TEST_F(AtomicWrite, ACommittedFileReplacesTheOldOneWhole)
{
    put("a.txt", "old");
    AtomicFile file(path("a.txt"));
    EXPECT_TRUE(file.write(std::string_view("new ")));
    EXPECT_TRUE(file.write(std::string_view("bytes")));
    EXPECT_EQ(read("a.txt"), "old") << "nothing replaced before the commit";
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(read("a.txt"), "new bytes");
    // The exact listing proves that no side file is left behind after the commit.
    EXPECT_EQ(files(), QStringList { "a.txt" });
}

// The inner block ends the AtomicFile's life without a commit, so its bytes must be dropped and
// the old file must stay.
TEST_F(AtomicWrite, AFileNeverCommittedOrFailedKeepsTheOldOneAndLeavesNothingBeside)
{
    put("a.txt", "old");
    {
        AtomicFile file(path("a.txt"));
        file.write(std::string_view("half"));
    }
    EXPECT_EQ(read("a.txt"), "old");
    EXPECT_EQ(files(), QStringList { "a.txt" });

    // WriteResult tests as a bool, and on failure it carries a non-empty reason.
    const WriteResult missing = writeFileAtomically(path("no/such/folder/b.txt"), "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.reason.isEmpty());

    // A folder already stands at the target's name: the write must fail and leave the folder as it
    // is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("c.txt"));
    EXPECT_FALSE(writeFileAtomically(path("c.txt"), "x"));
    EXPECT_TRUE(QFileInfo(path("c.txt")).isDir());
    EXPECT_EQ(files(), QStringList { "a.txt" });
}

TEST_F(AtomicWrite, FilesThatBelongTogetherReplaceNeitherUnlessBothAreComplete)
{
    put("map.tnt", "old map");
    AtomicFile map(path("map.tnt"));
    map.write(std::string_view("new map"));
    // This write fails because its folder is missing, so commitTogether must refuse both files,
    // even though the map's own bytes were written.
    AtomicFile settings(path("no/such/folder/map.ota"));
    EXPECT_FALSE(settings.write(std::string_view("settings")));
    const WriteResult both = AtomicFile::commitTogether({ &map, &settings });
    EXPECT_FALSE(both);
    EXPECT_FALSE(both.reason.isEmpty());
    EXPECT_EQ(read("map.tnt"), "old map");
    EXPECT_EQ(files(), QStringList { "map.tnt" });

    // New objects are used for the second pair, so no state is carried over from the failed
    // commit.
    AtomicFile map2(path("map.tnt")), settings2(path("map.ota"));
    map2.write(std::string_view("new map"));
    settings2.write(std::string_view("settings"));
    EXPECT_TRUE(AtomicFile::commitTogether({ &map2, &settings2 }));
    EXPECT_EQ(read("map.tnt"), "new map");
    EXPECT_EQ(read("map.ota"), "settings");
}

namespace {

// Lists the files in the folder, leaving out any named "filler", so the comparisons see only the
// test's own files and any leftovers.
QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll("filler");
    return names;
}

} // namespace

// What the helper guards against: Qt's own save file keeps a small file's bytes in a buffer,
// and on a full disk its commit may claim success for an empty file in place of the old one.
TEST_F(AtomicWriteOnAFullDisk, QtsOwnCommitDoesNotSayTheBufferWasLost)
{
    LIMITED_DISK_OR_SKIP(disk);
    putFile(disk.path("raw.ota"), "old settings");
    // The old file is written before room is taken away, so its content is already on disk.
    disk.leaveRoom(0);
    QSaveFile raw(disk.path("raw.ota"));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // With no room left, write() still reports all 600 bytes as written.
    EXPECT_EQ(raw.write(QByteArray(600, 's')), 600) << "the bytes wait in the buffer";
    // This is checked only when the commit reports success; a reported failure passes the test.
    if (raw.commit()) {
        // The commit said yes: the file in place holds none of the bytes.
        EXPECT_EQ(QFileInfo(disk.path("raw.ota")).size(), 0);
    }
}

TEST_F(AtomicWriteOnAFullDisk, ASmallFileIsRefusedWithTheSystemsReasonAndTheOldOneKept)
{
    LIMITED_DISK_OR_SKIP(disk);
    putFile(disk.path("a.ota"), "old settings");
    disk.leaveRoom(0);
    // The sizes run from 1 byte to 100000; each write must fail, keep the old content and leave no
    // side file.
    for (qint64 size : { 1, 600, 16384, 100000 }) {
        SCOPED_TRACE(size);
        const WriteResult written
            = writeFileAtomically(disk.path("a.ota"), std::string(size_t(size), 'n'));
        EXPECT_FALSE(written);
        // The expected text depends on sharedRoom(): the no-space message when all files share the
        // room, the file-size message otherwise.
        const QString expected = disk.sharedRoom() ? "No space left on device" : "File too large";
        EXPECT_TRUE(written.reason.contains(expected)) << written.reason.toStdString();
        EXPECT_EQ(readFile(disk.path("a.ota")), "old settings");
        EXPECT_EQ(filesIn(disk.path(".")), QStringList { "a.ota" });
    }
}

TEST_F(AtomicWriteOnAFullDisk, ABlockThatFitsOnlyInPartIsRefusedWithTheSystemsReason)
{
    LIMITED_DISK_OR_SKIP(disk);
    putFile(disk.path("a.tnt"), "old map");
    const QString expected = disk.sharedRoom() ? "No space left on device" : "File too large";
    // Each size exceeds each room, so only part of the block fits; for example, 20000 bytes
    // against 12288 free leaves 7712 bytes with nowhere to go.
    for (qint64 room : { 4096, 8192, 12288 }) {
        disk.leaveRoom(room);
        for (size_t size : { size_t(20000), size_t(100000) }) {
            SCOPED_TRACE(QString("%1 bytes with %2 free").arg(size).arg(room).toStdString());
            AtomicFile file(disk.path("a.tnt"));
            file.write(std::string(size, 'n'));
            const WriteResult written = file.commit();
            // This is an exact comparison, so the reason must be the system's text and nothing
            // more.
            EXPECT_EQ(written.reason.toStdString(), expected.toStdString());
            EXPECT_EQ(readFile(disk.path("a.tnt")), "old map");
        }
    }
    // After all six attempts, only the original file remains.
    EXPECT_EQ(filesIn(disk.path(".")), QStringList { "a.tnt" });
}

TEST_F(AtomicWriteOnAFullDisk, FilesThatBelongTogetherStayOldWhenOnlyTheFirstHasRoom)
{
    LIMITED_DISK_OR_SKIP(disk);
    // The second write can fail only if the first one used up room that the two share.
    if (!disk.sharedRoom())
        GTEST_SKIP() << "needs a disk whose room all files share";
    putFile(disk.path("map.tnt"), "old map");
    putFile(disk.path("map.ota"), "old settings");
    // With 65536 bytes free, the map's 61440 bytes fit and leave 4096 bytes, fewer than the
    // settings' 6000.
    disk.leaveRoom(64 * 1024);
    AtomicFile map(disk.path("map.tnt")), settings(disk.path("map.ota"));
    EXPECT_TRUE(map.write(std::string(60 * 1024, 'm')));
    settings.write(std::string(6000, 's'));
    const WriteResult both = AtomicFile::commitTogether({ &map, &settings });
    EXPECT_FALSE(both);
    EXPECT_TRUE(both.reason.contains("No space left on device")) << both.reason.toStdString();
    EXPECT_EQ(readFile(disk.path("map.tnt")), "old map");
    EXPECT_EQ(readFile(disk.path("map.ota")), "old settings");
    // The parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(filesIn(disk.path(".")), (QStringList { "map.ota", "map.tnt" }));
}

TEST_F(AtomicWrite, ReadOnlyFilesAreRefusedAndLinksWrittenThrough)
{
    put("locked.txt", "old");
    // Only read permissions are set, so the owner cannot write the file.
    QFile::setPermissions(path("locked.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const WriteResult locked = writeFileAtomically(path("locked.txt"), "new");
    EXPECT_FALSE(locked) << "refused for root too";
    EXPECT_EQ(locked.reason, "the file is read-only");
    EXPECT_EQ(read("locked.txt"), "old");

    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    put("real/target.txt", "old");
    // The link's target is relative, so it resolves against the link's own folder.
    ASSERT_TRUE(QFile::link("real/target.txt", path("link.txt")));
    EXPECT_TRUE(writeFileAtomically(path("link.txt"), "through"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink()) << "the link stays a link";
    EXPECT_EQ(read("real/target.txt"), "through");

    // The link points at itself, so it never resolves to a file and the write must fail.
    ASSERT_TRUE(QFile::link("loop.txt", path("loop.txt")));
    EXPECT_FALSE(writeFileAtomically(path("loop.txt"), "x"));
    QFile::setPermissions(path("locked.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(AtomicWriteOnAFullDisk, AFileThatIsToTakeALinksPlaceSaysWhyAndLeavesTheLink)
{
    LIMITED_DISK_OR_SKIP(disk);
    putFile(disk.path("target.txt"), "old");
    ASSERT_TRUE(QFile::link(disk.path("target.txt"), disk.path("link.txt")));
    disk.leaveRoom(0);
    const QString expected = disk.sharedRoom() ? "No space left on device" : "File too large";
    for (qint64 size : { 1, 600, 100000 }) {
        SCOPED_TRACE(size);
        const WriteResult written = writeFileAtomically(
            disk.path("link.txt"), std::string(size_t(size), 'n'), AtomicFile::LinkAtPath::Replace);
        EXPECT_FALSE(written);
        EXPECT_TRUE(written.reason.contains(expected)) << written.reason.toStdString();
        EXPECT_TRUE(QFileInfo(disk.path("link.txt")).isSymLink());
        EXPECT_EQ(readFile(disk.path("target.txt")), "old");
        EXPECT_EQ(filesIn(disk.path(".")), (QStringList { "link.txt", "target.txt" }));
    }
}
