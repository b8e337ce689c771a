// Where a pack is written: beside the archive until complete, nothing left when a save is killed
// midway, leftovers of killed saves swept by the next, read-only archives kept, links followed, a
// large replaced archive let go.
#include "platform/hpi/hpi_output.h"
#include "platform/hpi/hpi_test_support.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/parallel.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const hpitest::Members Map = { { "maps\\Coast.tnt", hpitest::tileLikeBytes(1 << 20, 7) } };

// Ends the process the way a kill does, half-way through writing the data.
int32_t dieHalfWay(
    int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t done, int32_t total)
{
    if (done > 0 && done >= total / 2)
        std::raise(SIGKILL);
    return 0;
}

// Packs the map into target and is killed half-way, in a forked copy of this process. The copy
// packs on its own thread alone: the shared workers of this process are not in it, and a task
// handed to them would never end.
void packKilledHalfWay(const std::string& target)
{
    parallel::setThreadCount(1);
    hpitest::packMembers(target, Map, 2, dieHalfWay);
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

class PackOutput : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The save is killed in a copy of this process, forked where it stands, so that it writes
        // into this test's folder.
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(hpitest::packMembers(target, { { "old.txt", { 1, 2, 3 } } }, 2));
        old = hpitest::readBytes(target);
    }
    void TearDown() override { hpi::OutputFile::setUnnamedTemporaryFiles(true); }

    QTemporaryDir dir;
    const std::string target = hpitest::pathIn(dir, "Coast.ufo");
    std::vector<uint8_t> old;
};

} // namespace

using PackTarget = ProgramTest;

namespace {

// Descriptors of this process that lead to a removed file of this name.
int heldRemovedFiles(const std::string& name)
{
    int held = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const std::string to = QFileInfo(fds.filePath(fd)).symLinkTarget().toStdString();
        held += to.find(name) != std::string::npos && to.find("(deleted)") != std::string::npos;
    }
    return held;
}

} // namespace

// A large archive goes to the disk while it is packed, and the one it replaces is let go after
// the save; the save ends as one over a small archive does.
TEST_F(PackTarget, ALargeArchiveReplacesALargeOneAndLetsItGo)
{
    QTemporaryDir dir;
    const std::string target = hpitest::pathIn(dir, "Large.ufo");
    const hpitest::Members first = { { "maps\\Large.tnt", hpitest::randomBytes(10 << 20, 3) } };
    const hpitest::Members second = { { "maps\\Large.tnt", hpitest::randomBytes(10 << 20, 4) } };
    ASSERT_TRUE(hpitest::packMembers(target, first, 2));
    ASSERT_GE(QFileInfo(QString::fromStdString(target)).size(), 8 << 20) << "large enough";
    ASSERT_TRUE(hpitest::packMembers(target, second, 2));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Large.ufo" });
    const int32_t archive = hpi::HPIOpen(target);
    EXPECT_EQ(hpi::HPIReadFile(archive, "maps\\Large.tnt"), second[0].second);
    hpi::HPIClose(archive);
    // The replaced archive is closed soon after, so its room comes back.
    for (int wait = 0; wait < 500 && heldRemovedFiles("Large.ufo") > 0; ++wait)
        ::usleep(10000);
    EXPECT_EQ(heldRemovedFiles("Large.ufo"), 0);
}

TEST_F(PackOutput, ASaveKilledMidwayLeavesNothingBesideTheArchive)
{
    EXPECT_EXIT(packKilledHalfWay(target), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(entries(dir), QStringList { "Coast.ufo" });
    EXPECT_EQ(hpitest::readBytes(target), old);
}

TEST_F(PackOutput, WhatAKilledSaveLeftIsSweptByTheNextSaveOfThatArchiveAlone)
{
    // Where no unnamed file can be made, a killed save leaves its named one.
    EXPECT_EXIT(
        {
            hpi::OutputFile::setUnnamedTemporaryFiles(false);
            packKilledHalfWay(target);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    QStringList left = entries(dir);
    left.removeAll("Coast.ufo");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(hpi::isTemporaryNameOf(left[0].toStdString(), "Coast.ufo"))
        << left[0].toStdString();
    EXPECT_EQ(hpitest::readBytes(target), old);

    // Files that only look alike, and one that a running save holds locked, are left alone.
    const QStringList others
        = { ".Coast.ufo.abc", ".Coast.ufo.abc-12", ".Other.ufo.AbC123", "Coast.ufo.AbC123" };
    for (const QString& name : others)
        hpitest::writeBytes(hpitest::pathIn(dir, name.toStdString()), { 9 });
    const std::string running = hpitest::pathIn(dir, ".Coast.ufo.Run123");
    hpitest::writeBytes(running, { 9 });
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    hpi::OutputFile::setUnnamedTemporaryFiles(false);
    ASSERT_TRUE(hpitest::packMembers(target, Map, 2));
    ::close(held);
    QStringList expected = others;
    expected << "Coast.ufo"
             << ".Coast.ufo.Run123";
    expected.sort();
    QStringList now = entries(dir);
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_NE(hpitest::readBytes(target), old);
}

TEST_F(PackTarget, ReadOnlyArchivesAreRefusedAndLinksWrittenThrough)
{
    QTemporaryDir dir;
    const std::string locked = hpitest::pathIn(dir, "Locked.ufo");
    ASSERT_TRUE(hpitest::packMembers(locked, { { "a.txt", { 1 } } }, 2));
    const auto kept = hpitest::readBytes(locked);
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::ReadOwner);
    hpi::PackError why;
    const int32_t pack = hpi::HPICreate(locked, nullptr);
    hpi::HPIAddFileFromMemory(pack, "b.txt", "x", 1);
    EXPECT_EQ(hpi::HPIPackArchive(pack, 2, &why), 0) << "refused for root too";
    EXPECT_EQ(why.reason, "cannot replace " + locked + ": the file is read-only");
    EXPECT_FALSE(why.outOfMemory);
    EXPECT_EQ(hpitest::readBytes(locked), kept);

    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const std::string real = hpitest::pathIn(dir, "real/Real.ufo");
    ASSERT_TRUE(hpitest::packMembers(real, { { "a.txt", { 1 } } }, 2));
    const std::string link = hpitest::pathIn(dir, "Link.ufo");
    ASSERT_EQ(::symlink("real/Real.ufo", link.c_str()), 0);
    ASSERT_TRUE(hpitest::packMembers(link, { { "b.txt", { 2, 3 } } }, 2));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
    const int32_t archive = hpi::HPIOpen(real);
    EXPECT_TRUE(hpi::HPIReadFile(archive, "b.txt"));
    hpi::HPIClose(archive);
}

TEST_F(PackTarget, TemporaryNamesOfAnArchive)
{
    EXPECT_TRUE(hpi::isTemporaryNameOf(".Coast.ufo.aB3xY9", "Coast.ufo"));
    EXPECT_FALSE(hpi::isTemporaryNameOf(".Coast.ufo.aB3xY", "Coast.ufo"));
    EXPECT_FALSE(hpi::isTemporaryNameOf(".Coast.ufo.aB3xY9z", "Coast.ufo"));
    EXPECT_FALSE(hpi::isTemporaryNameOf(".Coast.ufo.aB3-Y9", "Coast.ufo"));
    EXPECT_FALSE(hpi::isTemporaryNameOf(".coast.ufo.aB3xY9", "Coast.ufo"));
    EXPECT_FALSE(hpi::isTemporaryNameOf("Coast.ufo.aB3xY9", "Coast.ufo"));
}
