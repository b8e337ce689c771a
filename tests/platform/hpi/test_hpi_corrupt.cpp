// Damaged archives, one fault at a time: the call that meets the fault fails, nothing crashes,
// nothing is read past a buffer (run under the sanitizers), and undamaged members still read.
#include "support/program_test.h"

#include "game_archive_builder.h"
#include "hpi_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace hpitest;

namespace {

// In sound(), a.ota is stored and a.tnt is zlib-packed in two chunks, 65536 and 34464 bytes.
const std::string Ota = "maps\\a.ota";
const std::string Tnt = "maps\\a.tnt";

enum class FailsAt { Open, Member };

struct Fault
{
    const char* name;
    FailsAt stage;
    std::string member; // the damaged member, for faults met when reading
    std::function<void(HandArchive&)> damage;
    // Zero leaves the file whole; 1 is a marker that instead cuts 30 bytes into the second chunk
    // of a.tnt.
    size_t keep = 0; // cut the finished file to this many bytes
};

std::vector<uint8_t> otaBytes() { return tileLikeBytes(100, 1); }
std::vector<uint8_t> tntBytes() { return tileLikeBytes(100000, 2); }

HandArchive sound()
{
    HandEntry maps { "maps", true, {}, {}, 0 };
    maps.children.push_back({ "a.ota", false, {}, otaBytes(), 0 });
    maps.children.push_back({ "a.tnt", false, {}, tntBytes(), 2 });
    return GameArchiveBuilder::build({ maps });
}

// Wraps x.txt in `depth` folders named "d", so the member path has depth * 2 + 5 characters, 65
// for a depth of 30.
HandArchive nested(int depth)
{
    HandEntry leaf { "x.txt", false, {}, { 1, 2, 3 }, 0 };
    HandEntry top = leaf;
    for (int i = 0; i < depth; ++i)
        top = HandEntry { "d", true, { top }, {}, 0 };
    return GameArchiveBuilder::build({ top });
}

void put(HandArchive& a, size_t at, uint32_t v) { GameArchiveBuilder::put32(a.bytes, at, v); }
uint32_t get(const HandArchive& a, size_t at)
{
    return uint32_t(a.bytes[at]) | uint32_t(a.bytes[at + 1]) << 8 | uint32_t(a.bytes[at + 2]) << 16
        | uint32_t(a.bytes[at + 3]) << 24;
}
uint32_t chunk(const HandArchive& a, size_t i) { return a.chunkOffsets.at(Tnt)[i]; }
uint32_t record(const HandArchive& a, const std::string& m) { return a.recordOffsets.at(m); }
// The first field of a.tnt's record is its data offset, where its table of chunk sizes begins.
uint32_t tableAt(const HandArchive& a) { return get(a, record(a, Tnt)); }

// Offsets are in the unenciphered layout from build(): 20 holds the root's entry count, 24 its
// entry table, and the first entry (maps) has its name offset at 28, its node offset at 32 and its
// folder flag at 36.
const std::vector<Fault>& faults()
{
    static const std::vector<Fault> table = {
        { "truncatedInsideTheHeader", FailsAt::Open, "", nullptr, 12 },
        { "truncatedInsideTheDirectory", FailsAt::Open, "", nullptr, 60 },
        { "badMarker", FailsAt::Open, "", [](HandArchive& a) { a.bytes[0] = 'X'; } },
        { "savedGame", FailsAt::Open, "", [](HandArchive& a) { put(a, 4, 0x4B4E4142); } },
        { "laterGameVersion", FailsAt::Open, "", [](HandArchive& a) { put(a, 4, 0x00020000); } },
        { "directoryPastTheEnd", FailsAt::Open, "", [](HandArchive& a) { put(a, 8, 1000000); } },
        { "rootPastTheDirectory", FailsAt::Open, "",
            [](HandArchive& a) { put(a, 16, a.directorySize); } },
        { "rootInsideTheHeader", FailsAt::Open, "", [](HandArchive& a) { put(a, 16, 4); } },
        { "entryCountBeyondTheBlock", FailsAt::Open, "",
            [](HandArchive& a) { put(a, 20, 0x10000000); } },
        { "entriesOutside", FailsAt::Open, "", [](HandArchive& a) { put(a, 24, 0xFFFFFF00); } },
        { "nameOutside", FailsAt::Open, "",
            [](HandArchive& a) { put(a, 28, a.directorySize + 5); } },
        { "nameWithoutNul", FailsAt::Open, "",
            [](HandArchive& a) { put(a, 28, a.directorySize - 1); } },
        { "folderLoopsToTheRoot", FailsAt::Open, "", [](HandArchive& a) { put(a, 32, 20); } },
        { "folderLoopsToItself", FailsAt::Open, "",
            [](HandArchive& a) {
                // Points the first entry of maps, a.ota, back at the maps node and flags it as a
                // folder.
                uint32_t node = a.nodeOffsets.at("maps");
                uint32_t entry = get(a, node + 4);
                put(a, entry + 4, node);
                a.bytes[entry + 8] = 1;
            } },
        { "foldersNestTooDeep", FailsAt::Open, "", [](HandArchive& a) { a = nested(100); } },
        { "fileRecordOutside", FailsAt::Open, "",
            [](HandArchive& a) {
                // The entry table plus 13 is the second entry's record offset (one 9-byte slot,
                // then 4); 4 bytes before the directory's end leaves no room for the 9-byte
                // record.
                put(a, get(a, a.nodeOffsets.at("maps") + 4) + 13, a.directorySize - 4);
            } },

        { "storedDataPastTheEnd", FailsAt::Member, Ota,
            [](HandArchive& a) { put(a, record(a, Ota) + 4, 1000000); } },
        { "unknownCompression", FailsAt::Member, Tnt,
            [](HandArchive& a) { a.bytes[record(a, Tnt) + 8] = 3; } },
        { "chunkTablePastTheEnd", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, record(a, Tnt), uint32_t(a.bytes.size() + 30)); } },
        { "chunkShorterThanItsHeader", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, tableAt(a), 5); } },
        { "chunkPastTheEnd", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, tableAt(a) + 4, 1000000); } },
        { "sizeClaimsMoreChunks", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, record(a, Tnt) + 4, 100000 + 65536); } },
        { "sizeClaimsLess", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, record(a, Tnt) + 4, 70000); } },
        { "badChunkMarker", FailsAt::Member, Tnt,
            [](HandArchive& a) { a.bytes[chunk(a, 1)] = 'X'; } },
        { "unknownChunkMethod", FailsAt::Member, Tnt,
            [](HandArchive& a) { a.bytes[chunk(a, 0) + 5] = 7; } },
        { "payloadLargerThanItsChunk", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, chunk(a, 0) + 7, get(a, chunk(a, 0) + 7) + 1000); } },
        { "decodedSizeTooLarge", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, chunk(a, 0) + 11, 65537); } },
        { "decodedSizeTooSmall", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, chunk(a, 1) + 11, 1000); } },
        { "badChecksum", FailsAt::Member, Tnt,
            [](HandArchive& a) { put(a, chunk(a, 0) + 15, get(a, chunk(a, 0) + 15) ^ 1); } },
        { "payloadGarbageWithMatchingChecksum", FailsAt::Member, Tnt,
            [](HandArchive& a) {
                // Skipping the first two payload bytes keeps the zlib header as written, and the
                // stored sum is raised by the 38 that the added ones contribute.
                size_t payload = chunk(a, 0) + 19;
                for (size_t i = 2; i < 40; ++i) {
                    a.bytes[payload + i] = uint8_t(a.bytes[payload + i] + 1);
                }
                put(a, chunk(a, 0) + 15, get(a, chunk(a, 0) + 15) + 38);
            } },
        { "truncatedInsideMemberData", FailsAt::Member, Tnt, nullptr, 1 },
        { "streamShorterThanItsChunk", FailsAt::Member, Tnt,
            [](HandArchive& a) {
                // A whole zlib stream of the chunk's first 1000 bytes, in a header that claims the
                // chunk's full 65536: every check up to the decoding holds.
                const std::vector<uint8_t> plain = tntBytes();
                // The replacement is written over chunk 0 in place, leaving the chunk-size table
                // as it was.
                std::vector<uint8_t> shorter
                    = GameArchiveBuilder::zlibChunk({ plain.begin(), plain.begin() + 1000 }, 0);
                GameArchiveBuilder::put32(shorter, 11, 65536);
                std::copy(shorter.begin(), shorter.end(), a.bytes.begin() + chunk(a, 0));
            } },
    };
    return table;
}

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class CorruptArchive : public ProgramTestWithParam<Fault>
{ };

TEST_P(CorruptArchive, failsCleanly)
{
    const Fault& fault = GetParam();
    HandArchive a = sound();
    if (fault.damage)
        fault.damage(a);
    // Header key 0xBF gives working key 0x01, so every byte from 20 on is enciphered; cutting
    // afterwards also drops the trailer.
    std::vector<uint8_t> bytes = GameArchiveBuilder::finish(a, 0xBF);
    if (fault.keep == 1)
        bytes.resize(a.chunkOffsets.at(Tnt)[1] + 30);
    else if (fault.keep)
        bytes.resize(fault.keep);
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "bad.hpi");
    writeBytes(path, bytes);

    int32_t archive = hpi::HPIOpen(path);
    if (fault.stage == FailsAt::Open) {
        EXPECT_EQ(archive, 0);
        return;
    }
    ASSERT_GT(archive, 0);
    // The damaged member's true size, used as the buffer length for the ranged read.
    const size_t size = fault.member == Ota ? otaBytes().size() : tntBytes().size();
    EXPECT_FALSE(hpi::HPIReadFile(archive, fault.member).has_value());
    // Opening a member may still succeed when the fault lies in its data; then the ranged read
    // must return 0.
    int32_t member = hpi::HPIOpenFile(archive, fault.member);
    if (member > 0) {
        std::vector<uint8_t> buffer(size);
        EXPECT_EQ(hpi::HPIGet(buffer.data(), member, 0, int32_t(size)), 0);
        hpi::HPICloseFile(member);
    }
    // The undamaged member must still read back whole, so each fault stays confined to its own
    // member.
    const std::string other = fault.member == Ota ? Tnt : Ota;
    EXPECT_EQ(hpi::HPIReadFile(archive, other), other == Ota ? otaBytes() : tntBytes());
    hpi::HPIClose(archive);
}

// Test names come from the fault names, and PrintTo prints the same name for the parameter.
INSTANTIATE_TEST_SUITE_P(EachFault, CorruptArchive, ::testing::ValuesIn(faults()),
    [](const auto& info) { return std::string(info.param.name); });

using SoundArchive = ProgramTest;

// Depth 30 opens while depth 100 in foldersNestTooDeep must fail; key 0 leaves the nested archive
// unenciphered.
TEST_F(SoundArchive, soundFixtureReadsAndNestingWithinTheCapIsFine)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "good.hpi");
    writeBytes(path, GameArchiveBuilder::finish(sound(), 0xBF));
    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    EXPECT_EQ(hpi::HPIReadFile(archive, Tnt), tntBytes());
    hpi::HPIClose(archive);

    writeBytes(path, GameArchiveBuilder::finish(nested(30), 0));
    archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    std::string name;
    // The first call returns cursor 1 and the only member's full path.
    EXPECT_EQ(hpi::HPIGetFiles(archive, 0, name), 1);
    EXPECT_EQ(name.size(), 30 * 2 + 5);
    hpi::HPIClose(archive);
}

} // namespace
