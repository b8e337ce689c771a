// Where a pack is written: beside the archive until complete, nothing left when a save is killed
// midway, leftovers of killed saves swept by the next, read-only archives kept, links followed, a
// large replaced archive let go, and an archive that changed since its writer read it kept.
#include "platform/hpi/hpi_output.h"
#include "platform/hpi/hpi_test_support.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/parallel.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A checked commit puts its file in place only where the file it replaces is still the one its
// writer read, or none stands where none stood; else the other's file stays and nothing of this
// one is left beside it.
TEST_F(PackTarget, ACheckedCommitReplacesOnlyTheFileItsWriterRead)
{
    const std::vector<uint8_t> ours = { 9, 9, 9 }, theirs = { 7, 7, 7, 7 };
    const struct
    {
        const char* name;
        bool before; // a file stands at the target when the writer reads it
        std::function<void(const std::string& target)> meanwhile;
        bool placed;
    } rows[] = {
        { "unchanged", true, [](const std::string&) {}, true },
        { "replaced by another save", true,
            [&](const std::string& target) {
                hpitest::writeBytes(target + ".other", theirs);
                ::rename((target + ".other").c_str(), target.c_str());
            },
            false },
        { "written in place, its size kept", true,
            [](const std::string& target) {
                const int fd = ::open(target.c_str(), O_WRONLY);
                EXPECT_EQ(::pwrite(fd, "x", 1, 0), 1);
                // A time of its own, so that a clock too coarse to tell cannot hide the change.
                const timespec times[2] = { { 0, UTIME_OMIT }, { 1000000000, 0 } };
                ::futimens(fd, times);
                ::close(fd);
            },
            false },
        { "removed", true, [](const std::string& target) { ::unlink(target.c_str()); }, false },
        { "none, still none", false, [](const std::string&) {}, true },
        { "none, then another's", false,
            [&](const std::string& target) { hpitest::writeBytes(target, theirs); }, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const std::string target = hpitest::pathIn(dir, "Coast.ufo");
        if (row.before)
            hpitest::writeBytes(target, { 1, 2, 3 });
        const FileStamp read = FileStamp::of(target);
        FileStamp there;
        {
            hpi::OutputFile out(target);
            out.writeAt(0, ours.data(), ours.size());
            row.meanwhile(target);
            there = FileStamp::of(target);
            const std::vector<uint8_t> left = there.found ? hpitest::readBytes(target) : ours;
            if (row.placed) {
                const FileStamp written = out.commit(&read);
                EXPECT_EQ(written, FileStamp::of(target));
                EXPECT_EQ(hpitest::readBytes(target), ours);
            } else {
                EXPECT_THROW(out.commit(&read), hpi::TargetChanged);
                EXPECT_EQ(FileStamp::of(target), there);
                EXPECT_EQ(there.found ? hpitest::readBytes(target) : ours, left);
            }
        }
        EXPECT_EQ(entries(dir).size(), size_t(row.placed || there.found)) << "nothing beside";
    }
}

// Another save that holds the archive while it checks and replaces it makes this one wait and
// then find the archive replaced: the two checks never fall between each other's renames.
TEST_F(PackTarget, ACheckedCommitWaitsForAnotherThatHoldsTheArchive)
{
    QTemporaryDir dir;
    const std::string target = hpitest::pathIn(dir, "Coast.ufo");
    hpitest::writeBytes(target, { 1, 2, 3 });
    const FileStamp read = FileStamp::of(target);
    hpi::OutputFile out(target);
    out.writeAt(0, std::vector<uint8_t> { 9 }.data(), 1);

    std::atomic<bool> held { false };
    std::thread other([&] {
        const int fd = ::open(target.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        held = true;
        // Long enough for the commit below to be waiting for the lock by the time it is let go.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        hpitest::writeBytes(target + ".new", { 7, 7 });
        ::rename((target + ".new").c_str(), target.c_str());
        ::close(fd);
    });
    while (!held)
        std::this_thread::yield();
    EXPECT_THROW(out.commit(&read), hpi::TargetChanged);
    other.join();
    EXPECT_EQ(hpitest::readBytes(target), (std::vector<uint8_t> { 7, 7 }));
}
