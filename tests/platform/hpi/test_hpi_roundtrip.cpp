// Packing and reading back: both methods, member shapes and sizes, listing and ranged reads.
#include "hpi_test_support.h"

#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/parallel.h"
#include "support/program_test.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace hpitest;

namespace {

// Each test runs once per packing method, 1 and 2 as named at the instantiation below, and gets a
// temporary folder of its own that is removed with the fixture.
class RoundTrip : public ProgramTestWithParam<int32_t>
{
protected:
    QTemporaryDir dir;
};

using ArchivePacking = ProgramTest;

// The members cover the cases a chunked packer can get wrong: a member of exactly 65536 bytes, one
// of 65537 that spills one byte into a second chunk, an empty member, a deep folder path and
// several megabytes of random bytes.
TEST_P(RoundTrip, membersReadBackByteForByte)
{
    const Members members = {
        { "maps\\Coast.tnt", tileLikeBytes(300000, 1) },
        { "maps\\Coast.ota", { '[', 'G', ']', '\r', '\n' } },
        { "sections\\world\\category\\rock.sct", tileLikeBytes(65536, 2) },
        { "sections\\world\\category\\sand.sct", randomBytes(65537, 3) },
        { "empty.txt", {} },
        { "big\\noise.bin", randomBytes(3 * 1024 * 1024 + 17, 4) },
    };
    const std::string path = pathIn(dir, "round.ufo");
    ASSERT_TRUE(packMembers(path, members, GetParam()));

    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    std::vector<std::string> listed = listMembers(archive);
    // Insertion order and folder-tree order agree here, because the members of each folder were
    // added one after another.
    std::vector<std::string> expected
        = { "maps\\Coast.tnt", "maps\\Coast.ota", "sections\\world\\category\\rock.sct",
              "sections\\world\\category\\sand.sct", "empty.txt", "big\\noise.bin" };
    EXPECT_EQ(listed, expected);
    std::vector<std::string> visited;
    // The one-pass walk must give the same names, in the same order, as the index-by-index listing
    // that listMembers makes.
    EXPECT_TRUE(hpi::HPIForEachFile(archive, [&](const std::string& p) { visited.push_back(p); }));
    EXPECT_EQ(visited, expected) << "one pass lists what the cursor lists";
    for (const auto& [name, bytes] : members) {
        auto read = hpi::HPIReadFile(archive, name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_TRUE(*read == bytes) << name;
    }
    hpi::HPIClose(archive);
}

TEST_P(RoundTrip, emptyPackGivesAnEmptyArchive)
{
    const std::string path = pathIn(dir, "empty.hpi");
    ASSERT_TRUE(packMembers(path, {}, GetParam()));
    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    std::string name = "unchanged";
    // Index 0 of an archive with no members is past the end, so HPIGetFiles returns 0.
    EXPECT_EQ(hpi::HPIGetFiles(archive, 0, name), 0);
    hpi::HPIClose(archive);
}

// Each parameter gets a readable test name: method 1 becomes "Lz77" and method 2 becomes "Zlib".
INSTANTIATE_TEST_SUITE_P(BothMethods, RoundTrip, ::testing::Values(1, 2),
    [](const auto& info) { return info.param == 1 ? "Lz77" : "Zlib"; });

} // namespace

namespace {

// Every test starts with an open archive handle in archive, packed with method 2 from a mixed-case
// "Maps\\Big.TNT" and a 3-byte member. TearDown closes that handle, so a test that closes it
// itself must set it back to 0.
class ArchiveCalls : public ProgramTest
{
protected:
    void SetUp() override
    {
        path = pathIn(dir, "calls.hpi");
        ASSERT_TRUE(
            packMembers(path, { { "Maps\\Big.TNT", big }, { "maps\\small.ota", { 1, 2, 3 } } }, 2));
        archive = hpi::HPIOpen(path);
        ASSERT_GT(archive, 0);
    }
    void TearDown() override { hpi::HPIClose(archive); }

    QTemporaryDir dir;
    std::string path;
    // 3 * 65536 + 500 bytes gives four chunks, the last holding only 500 bytes.
    std::vector<uint8_t> big = tileLikeBytes(3 * 65536 + 500, 11);
    int32_t archive = 0;
};

TEST_F(ArchiveCalls, rangedReadsAcrossChunksAndAtTheEnd)
{
    int32_t member = hpi::HPIOpenFile(archive, "MAPS\\big.tnt");
    ASSERT_GT(member, 0);
    struct Case
    {
        int32_t offset, count, copied;
    };
    const int32_t size = int32_t(big.size());
    // The cases cover one chunk, the 65530+20 read across the first chunk boundary, an exact
    // second chunk, a span of four chunks, a tail read clipped from 64 to 8, reads at and past the
    // end, a negative offset, and zero and negative counts; every out-of-range case copies 0.
    for (Case c : { Case { 0, 10, 10 }, Case { 65530, 20, 20 }, Case { 65536, 65536, 65536 },
             Case { 100, 3 * 65536, 3 * 65536 }, Case { size - 8, 64, 8 }, Case { size, 1, 0 },
             Case { size + 5, 1, 0 }, Case { -1, 4, 0 }, Case { 0, 0, 0 }, Case { 0, -5, 0 } }) {
        // One spare byte filled with 0xEE sits after the asked count. Taking the max with 0 keeps
        // the buffer one byte long when the count is negative.
        std::vector<uint8_t> buffer(size_t(std::max(c.count, 0)) + 1, 0xEE);
        EXPECT_EQ(hpi::HPIGet(buffer.data(), member, c.offset, c.count), c.copied) << c.offset;
        if (c.copied > 0) {
            EXPECT_TRUE(
                std::equal(buffer.begin(), buffer.begin() + c.copied, big.begin() + c.offset));
        }
        // The byte just after the copied ones must still be 0xEE; with copied 8 from size - 8,
        // index 8 is checked.
        EXPECT_EQ(buffer[size_t(std::max(c.copied, 0))], 0xEE) << "wrote past the bytes copied";
    }
    hpi::HPICloseFile(member);
}

// A damaged last chunk spoils reads that touch it, not reads of the chunks before it.
TEST_F(ArchiveCalls, readsDecodeOnlyTheChunksTheyTouch)
{
    std::vector<uint8_t> bytes = readBytes(path);
    std::vector<size_t> markers; // method 2 is not enciphered: chunks show their markers
    const std::string sqsh = "SQSH";
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), sqsh.begin(), sqsh.end())) != bytes.end(); ++it)
        markers.push_back(size_t(it - bytes.begin()));
    // Big's four chunks and small.ota's one give 5 markers. The test takes markers[3] as the
    // header of big's fourth chunk.
    ASSERT_EQ(markers.size(), 5u);
    const size_t lastChunk = markers[3];
    // Overwriting the first byte of the marker makes that chunk's header unreadable, while the
    // three chunks before it stay intact.
    bytes[lastChunk] = 'X';
    writeBytes(path, bytes);
    int32_t damaged = hpi::HPIOpen(path);
    ASSERT_GT(damaged, 0);
    int32_t member = hpi::HPIOpenFile(damaged, "maps\\big.tnt");
    ASSERT_GT(member, 0);
    std::vector<uint8_t> buffer(65536);
    // Offset 2 * 65536 + 7 with 1000 bytes lies wholly inside chunk 2, so it never touches the
    // damaged chunk 3.
    EXPECT_EQ(hpi::HPIGet(buffer.data(), member, 2 * 65536 + 7, 1000), 1000);
    EXPECT_EQ(hpi::HPIGet(buffer.data(), member, 3 * 65536, 10), 0);
    // A whole read must touch chunk 3, so it fails instead of returning a partial member.
    EXPECT_FALSE(hpi::HPIReadFile(damaged, "maps\\big.tnt").has_value());
    hpi::HPICloseFile(member);
    hpi::HPIClose(damaged);
}

TEST_F(ArchiveCalls, lookUpIgnoresCaseAndFindsOnlyFiles)
{
    EXPECT_EQ(hpi::HPIReadFile(archive, "MAPS\\SMALL.OTA"), (std::vector<uint8_t> { 1, 2, 3 }));
    // "maps" names a folder, and "small.ota" lacks its folder, so neither opens; only full paths
    // of files match.
    EXPECT_EQ(hpi::HPIOpenFile(archive, "maps"), 0);
    EXPECT_EQ(hpi::HPIOpenFile(archive, "maps\\missing.ota"), 0);
    EXPECT_EQ(hpi::HPIOpenFile(archive, "small.ota"), 0);
    EXPECT_FALSE(hpi::HPIReadFile(archive, "").has_value());
    // The folder keeps the case it was first given.
    EXPECT_EQ(
        listMembers(archive), (std::vector<std::string> { "Maps\\Big.TNT", "Maps\\small.ota" }));
}

TEST_F(ArchiveCalls, extractWritesTheMemberToAFile)
{
    const std::string out = pathIn(dir, "big.tnt");
    // Success is any positive return. A missing member returns 0, and so does a destination whose
    // folder does not exist.
    EXPECT_GT(hpi::HPIExtractFile(archive, "maps\\big.tnt", out), 0);
    EXPECT_EQ(readBytes(out), big);
    EXPECT_EQ(hpi::HPIExtractFile(archive, "maps\\none", pathIn(dir, "none")), 0);
    EXPECT_EQ(hpi::HPIExtractFile(archive, "maps\\big.tnt", pathIn(dir, "no/such/folder/x")), 0);
}

TEST_F(ArchiveCalls, unknownAndClosedHandlesFail)
{
    std::string name = "x";
    uint8_t byte = 0;
    // The handles are 0, a negative handle and one never handed out. Each call must fail or do
    // nothing, and the close and add calls must not crash.
    for (int32_t bad : { 0, -1, 999999 }) {
        EXPECT_EQ(hpi::HPIGetFiles(bad, 0, name), 0);
        EXPECT_FALSE(hpi::HPIForEachFile(bad, [](const std::string&) { FAIL(); }));
        EXPECT_EQ(hpi::HPIOpenFile(bad, "maps\\small.ota"), 0);
        EXPECT_EQ(hpi::HPIGet(&byte, bad, 0, 1), 0);
        EXPECT_FALSE(hpi::HPIReadFile(bad, "maps\\small.ota").has_value());
        EXPECT_EQ(hpi::HPIAddFileFromMemory(bad, "a", &byte, 1), 0);
        EXPECT_EQ(hpi::HPIPackArchive(bad, 2), 0);
        hpi::HPIClose(bad);
        hpi::HPICloseFile(bad);
        hpi::HPIAddFile(bad, "a", path);
    }
    // A handle of one kind is no handle of another.
    int32_t member = hpi::HPIOpenFile(archive, "maps\\small.ota");
    ASSERT_GT(member, 0);
    EXPECT_EQ(hpi::HPIGetFiles(member, 0, name), 0);
    EXPECT_EQ(hpi::HPIGet(&byte, archive, 0, 1), 0);
    // A member stays readable after its archive is closed; a closed member is gone.
    hpi::HPIClose(archive);
    EXPECT_EQ(hpi::HPIGetFiles(archive, 0, name), 0);
    // Offset 2 of {1, 2, 3} is 3, read through the member after its archive was closed.
    EXPECT_EQ(hpi::HPIGet(&byte, member, 2, 1), 1);
    EXPECT_EQ(byte, 3);
    hpi::HPICloseFile(member);
    EXPECT_EQ(hpi::HPIGet(&byte, member, 0, 1), 0);
    EXPECT_EQ(hpi::HPIOpen(pathIn(dir, "missing.hpi")), 0);
    EXPECT_EQ(hpi::HPIOpen(dir.path().toStdString()), 0);
    // Zeroing the handle keeps TearDown from closing the same archive a second time.
    archive = 0;
}

TEST_F(ArchivePacking, listingFollowsTheFolderTreeInInsertionOrder)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "order.hpi");
    // "B\\two" lands in the folder "b" made by "b\\one", because lookup ignores case. It therefore
    // lists right after "b\\one", spelled "b", and before "a".
    ASSERT_TRUE(packMembers(path,
        { { "b\\one", { 1 } }, { "a", { 2 } }, { "B\\two", { 3 } }, { "c\\d\\e", { 4 } } }, 1));
    int32_t archive = hpi::HPIOpen(path);
    EXPECT_EQ(
        listMembers(archive), (std::vector<std::string> { "b\\one", "b\\two", "a", "c\\d\\e" }));
    hpi::HPIClose(archive);
}

TEST_F(ArchivePacking, refusedMembers)
{
    QTemporaryDir dir;
    int32_t pack = hpi::HPICreate(pathIn(dir, "x.hpi"), nullptr);
    ASSERT_GT(pack, 0);
    const uint8_t b = 1;
    EXPECT_GT(hpi::HPIAddFileFromMemory(pack, "maps\\a.tnt", &b, 1), 0);
    // The refused names are a duplicate differing only in case, the name of an existing folder,
    // and a path that treats the file a.tnt as a folder.
    for (const char* bad : { "maps\\A.TNT", "maps", "maps\\a.tnt\\b" })
        EXPECT_EQ(hpi::HPIAddFileFromMemory(pack, bad, &b, 1), 0) << bad;
    // The embedded NUL, null data with a count of 1 and a negative count are each refused. Null
    // data with a count of 0 is accepted as an empty member.
    EXPECT_EQ(hpi::HPIAddFileFromMemory(pack, std::string("n\0ul", 5), &b, 1), 0);
    EXPECT_EQ(hpi::HPIAddFileFromMemory(pack, "n", nullptr, 1), 0);
    EXPECT_EQ(hpi::HPIAddFileFromMemory(pack, "n", &b, -1), 0);
    EXPECT_GT(hpi::HPIAddFileFromMemory(pack, "n", nullptr, 0), 0);
    // Method 3 is refused. That failed pack also uses up the handle, so method 2 on the same
    // handle then fails too.
    EXPECT_EQ(hpi::HPIPackArchive(pack, 3), 0);
    EXPECT_EQ(hpi::HPIPackArchive(pack, 2), 0) << "the pack is used up";
    EXPECT_EQ(hpi::HPICreate("", nullptr), 0);
}

// Names the format holds though no packer of the game writes them: empty ones, at the start of
// a path, inside it and at its end.
TEST_F(ArchivePacking, emptyNamesAreWrittenAndReadBack)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "empty.hpi");
    // The names hold an empty first folder, an empty folder in the middle and an empty file name
    // at the end.
    const std::vector<std::string> names = { "\\d", "maps\\\\c", "e\\" };
    Members members;
    for (size_t i = 0; i < names.size(); ++i)
        members.push_back({ names[i], { uint8_t(i + 1) } });
    ASSERT_TRUE(packMembers(path, members, 2));
    int32_t archive = hpi::HPIOpen(path);
    EXPECT_EQ(listMembers(archive), names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(hpi::HPIReadFile(archive, names[i]), members[i].second) << names[i];
    hpi::HPIClose(archive);
}

TEST_F(ArchivePacking, addFileReadsItsSourceWhenPackingAndLeavesItAlone)
{
    QTemporaryDir dir;
    const std::string source = pathIn(dir, "source.ota");
    writeBytes(source, { 9, 9 });
    int32_t pack = hpi::HPICreate(pathIn(dir, "x.hpi"), nullptr);
    // Only the path is recorded here. The source is read when packing starts, so the pack holds
    // {7, 7, 7}, not {9, 9}.
    hpi::HPIAddFile(pack, "maps\\x.ota", source);
    writeBytes(source, { 7, 7, 7 });
    ASSERT_GT(hpi::HPIPackArchive(pack, 1), 0);
    EXPECT_EQ(readBytes(source), (std::vector<uint8_t> { 7, 7, 7 }));
    int32_t archive = hpi::HPIOpen(pathIn(dir, "x.hpi"));
    EXPECT_EQ(hpi::HPIReadFile(archive, "maps\\x.ota"), (std::vector<uint8_t> { 7, 7, 7 }));
    hpi::HPIClose(archive);
}

// A pack that fails for any reason leaves the archive it would replace as it was.
TEST_F(ArchivePacking, failedPacksKeepTheOldArchive)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "keep.ufo");
    ASSERT_TRUE(packMembers(path, { { "maps\\old.tnt", { 1, 2, 3 } } }, 2));
    const std::vector<uint8_t> old = readBytes(path);
    const std::vector<uint8_t> data = tileLikeBytes(200000, 3);

    int32_t missingSource = hpi::HPICreate(path, nullptr);
    hpi::HPIAddFileFromMemory(missingSource, "maps\\new.tnt", data.data(), int32_t(data.size()));
    // One member whose source file is missing fails the whole pack, even though the other member
    // is good.
    hpi::HPIAddFile(missingSource, "maps\\new.ota", pathIn(dir, "gone.ota"));
    EXPECT_EQ(hpi::HPIPackArchive(missingSource, 2), 0);

    int32_t duplicate = hpi::HPICreate(path, nullptr);
    hpi::HPIAddFileFromMemory(duplicate, "maps\\new.tnt", data.data(), int32_t(data.size()));
    // The second name differs from the first only in case. Either way the pack returns 0 and the
    // old archive stays.
    hpi::HPIAddFile(duplicate, "MAPS\\NEW.TNT", path);
    EXPECT_EQ(hpi::HPIPackArchive(duplicate, 2), 0);

    // The counter is static so that the lambda needs no capture and can convert to the plain
    // callback pointer.
    static int calls;
    calls = 0;
    int32_t cancelled = hpi::HPICreate(
        path, [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
            // The third call returns 1, which cancels the pack. The count of exactly 3 shows no
            // progress call follows the cancel.
            return ++calls > 2 ? 1 : 0;
        });
    hpi::HPIAddFileFromMemory(cancelled, "maps\\new.tnt", data.data(), int32_t(data.size()));
    EXPECT_EQ(hpi::HPIPackArchive(cancelled, 1), 0);
    EXPECT_EQ(calls, 3);

    EXPECT_EQ(readBytes(path), old);
    // Only keep.ufo remains in the folder, so none of the three failures left a temporary file
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no leftovers";
}

TEST_F(ArchivePacking, progressCountsUpToTheTotal)
{
    static std::vector<std::pair<int32_t, int32_t>> seen;
    seen.clear();
    QTemporaryDir dir;
    const std::vector<uint8_t> data = tileLikeBytes(3 * 65536 + 10, 4);
    ASSERT_TRUE(packMembers(pathIn(dir, "p.hpi"), { { "a", data }, { "b", {} }, { "c", { 5 } } }, 2,
        [](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t done,
            int32_t total) {
            EXPECT_EQ(a | b | c | d | e | f, 0);
            seen.push_back({ done, total });
            return 0;
        }));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().first, 0);
    // The total counts member bytes: 3 * 65536 + 10 for a, 0 for b and 1 for c, which is
    // data.size() + 1.
    EXPECT_EQ(seen.back().first, int32_t(data.size() + 1));
    // Every call reports the same total, and done never goes down between calls.
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, int32_t(data.size() + 1));
        if (i > 0) {
            EXPECT_GE(seen[i].first, seen[i - 1].first);
        }
    }
}

TEST_F(ArchivePacking, bytesDoNotDependOnTheThreadCount)
{
    QTemporaryDir dir;
    const Members members
        = { { "maps\\a.tnt", tileLikeBytes(300000, 5) }, { "maps\\b.tnt", randomBytes(90000, 6) } };
    for (int32_t method : { 1, 2 }) {
        parallel::setThreadCount(1);
        ASSERT_TRUE(packMembers(pathIn(dir, "one.hpi"), members, method));
        parallel::setThreadCount(5);
        ASSERT_TRUE(packMembers(pathIn(dir, "five.hpi"), members, method));
        // A count of 0 restores the default number of threads before the two outputs are compared
        // byte for byte.
        parallel::setThreadCount(0);
        EXPECT_EQ(readBytes(pathIn(dir, "one.hpi")), readBytes(pathIn(dir, "five.hpi"))) << method;
    }
}

} // namespace
