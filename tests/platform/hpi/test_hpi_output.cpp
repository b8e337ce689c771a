// Where a pack is written: beside the archive until complete, nothing left when a save is killed
// midway, leftovers of killed saves swept by the next, read-only archives kept, links followed.
#include "platform/hpi/hpi_output.h"
#include "platform/hpi/hpi_test_support.h"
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
int32_t dieHalfWay(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t done, int32_t total)
{
    if (done > 0 && done >= total / 2)
        std::raise(SIGKILL);
    return 0;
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

TEST_F(PackOutput, ASaveKilledMidwayLeavesNothingBesideTheArchive)
{
    EXPECT_EXIT(hpitest::packMembers(target, Map, 2, dieHalfWay),
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(entries(dir), QStringList { "Coast.ufo" });
    EXPECT_EQ(hpitest::readBytes(target), old);
}

TEST_F(PackOutput, WhatAKilledSaveLeftIsSweptByTheNextSaveOfThatArchiveAlone)
{
    // Where no unnamed file can be made, a killed save leaves its named one.
    EXPECT_EXIT(
        {
            hpi::OutputFile::setUnnamedTemporaryFiles(false);
            hpitest::packMembers(target, Map, 2, dieHalfWay);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    QStringList left = entries(dir);
    left.removeAll("Coast.ufo");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(hpi::isTemporaryNameOf(left[0].toStdString(), "Coast.ufo")) << left[0].toStdString();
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
    expected << "Coast.ufo" << ".Coast.ufo.Run123";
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
