// The archive bytes themselves: key derivation, the directory layout and chunk headers of written
// archives, and a hand-built archive of the game's layout read back.
#include "game_archive_builder.h"
#include "hpi_test_support.h"

#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/parallel.h"
#include "sample_game/tile_art.h"
#include "support/program_test.h"
#include "support/zlib_archive_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace hpitest;

namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16
        | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> deciphered(std::vector<uint8_t> bytes, size_t end)
{
    hpi::applyCipher(bytes.data(), end, 0, hpi::cipherKey(u32At(bytes, 12)));
    return bytes;
}

using HpiFormat = ProgramTest;

TEST_F(HpiFormat, workingKeyFromHeaderKey)
{
    EXPECT_EQ(hpi::cipherKey(0x7D), 0x0A);
    EXPECT_EQ(hpi::cipherKey(0xBF), 0x01);
    EXPECT_EQ(hpi::cipherKey(0x00), 0x00);
    EXPECT_EQ(hpi::cipherKey(0x1237D), 0x0A); // only the low byte counts
}

// Six members of 15-character names under "objects3d": the layout of a real zlib archive.
TEST_F(HpiFormat, zlibArchiveHasTheReferenceLayout)
{
    QTemporaryDir dir;
    Members members;
    members.push_back({ "objects3d\\ARMAP_DEAD1.3DO", tileLikeBytes(182749, 7) });
    for (int i = 2; i <= 6; ++i)
        members.push_back({ "objects3d\\ARMAP_DEAD" + std::to_string(i) + ".3DO", { uint8_t(i) } });
    const std::string path = pathIn(dir, "objects.ccx");
    ASSERT_TRUE(packMembers(path, members, 2));
    const std::vector<uint8_t> b = readBytes(path);

    EXPECT_EQ(u32At(b, 0), 0x49504148u);
    EXPECT_EQ(u32At(b, 4), 0x00010000u);
    EXPECT_EQ(u32At(b, 8), 259u);
    EXPECT_EQ(u32At(b, 12), 0u);
    EXPECT_EQ(u32At(b, 16), 20u);
    EXPECT_EQ(u32At(b, 20), 1u);
    EXPECT_EQ(u32At(b, 24), 28u);
    EXPECT_EQ(u32At(b, 28), 37u);
    EXPECT_EQ(u32At(b, 32), 47u);
    EXPECT_EQ(b[36], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[37])), "objects3d");
    EXPECT_EQ(u32At(b, 47), 6u);
    EXPECT_EQ(u32At(b, 51), 55u);
    EXPECT_EQ(u32At(b, 55), 109u);
    EXPECT_EQ(u32At(b, 59), 125u);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(u32At(b, 125), 259u);
    EXPECT_EQ(u32At(b, 129), 182749u);
    EXPECT_EQ(b[133], 2);

    // Three chunks; the table holds each chunk's 19-byte header plus payload.
    const size_t first = 259 + 12;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + first, b.begin() + first + 7),
        (std::vector<uint8_t> { 0x53, 0x51, 0x53, 0x48, 0x02, 0x02, 0x01 }));
    EXPECT_EQ(u32At(b, 259), 19 + u32At(b, first + 7));
    EXPECT_EQ(u32At(b, first + 11), 0x10000u);
    // A zlib header: 0x78 0x5E once the obfuscation is undone, the level flags of a fast level
    // where the reference packer's default level gives 0x9C; inflaters do not read them.
    EXPECT_EQ(b[first + 19], 0x78);
    EXPECT_EQ(b[first + 20], 0x60);
    const size_t third = first + u32At(b, 259) + u32At(b, 263);
    EXPECT_EQ(u32At(b, third + 11), 182749u - 2 * 65536u);
    uint32_t sum = 0;
    for (size_t x = 0; x < u32At(b, first + 7); ++x)
        sum += b[first + 19 + x];
    EXPECT_EQ(u32At(b, first + 15), sum);
    // The next member's data follows at once; the trailer closes the file.
    EXPECT_EQ(u32At(b, 125 + 9 + 16), third + u32At(b, 267));
    EXPECT_EQ(std::string(b.end() - 36, b.end()), "Copyright 2026 Cavedog Entertainment");
}

TEST_F(HpiFormat, lz77ArchiveIsEncipheredAfterItsPlainHeader)
{
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "map.ufo");
    ASSERT_TRUE(packMembers(path, { { "maps\\x.tnt", tileLikeBytes(2100, 5) } }, 1));
    const std::vector<uint8_t> raw = readBytes(path);
    EXPECT_EQ(u32At(raw, 0), 0x49504148u);
    EXPECT_EQ(u32At(raw, 12), 0x7Du);
    const std::string trailer(raw.end() - 36, raw.end());
    EXPECT_EQ(trailer, "Copyright 2026 Cavedog Entertainment");
    EXPECT_NE(u32At(raw, 20), 1u) << "the directory must be enciphered";

    const std::vector<uint8_t> b = deciphered(raw, raw.size() - 36);
    uint32_t directorySize = u32At(b, 8);
    EXPECT_EQ(directorySize, 20u + 8 + 9 + 5 + 8 + 9 + 6 + 9);
    EXPECT_EQ(u32At(b, 20), 1u);
    EXPECT_EQ(u32At(b, 24), 28u);
    const size_t record = directorySize - 9;
    EXPECT_EQ(u32At(b, record), directorySize);
    EXPECT_EQ(u32At(b, record + 4), 2100u);
    EXPECT_EQ(b[record + 8], 1);
    const size_t chunk = directorySize + 4;
    EXPECT_EQ(b[chunk + 5], 1);
    EXPECT_EQ(b[chunk + 6], 1);
    EXPECT_EQ(u32At(b, directorySize), 19 + u32At(b, chunk + 7));
    EXPECT_EQ(u32At(b, chunk + 11), 2100u);
}

TEST_F(HpiFormat, handBuiltGameArchiveReadsBack)
{
    const std::vector<uint8_t> tnt = tileLikeBytes(150000, 9);
    const std::vector<uint8_t> ota = { '[', 'G', 'l', 'o', 'b', 'a', 'l', ']', '\r', '\n' };
    HandEntry maps { "MAPS", true, {}, {}, 0 };
    maps.children.push_back({ "Coast.OTA", false, {}, ota, 0 });
    maps.children.push_back({ "Coast.TNT", false, {}, tnt, 2 });
    HandArchive a = GameArchiveBuilder::build({ maps });
    QTemporaryDir dir;
    const std::string path = pathIn(dir, "Coast.ufo");
    writeBytes(path, GameArchiveBuilder::finish(a, 0xBF));

    int32_t archive = hpi::HPIOpen(path);
    ASSERT_GT(archive, 0);
    EXPECT_EQ(
        listMembers(archive), (std::vector<std::string> { "MAPS\\Coast.OTA", "MAPS\\Coast.TNT" }));
    EXPECT_EQ(hpi::HPIReadFile(archive, "maps\\coast.ota"), ota);
    EXPECT_EQ(hpi::HPIReadFile(archive, "maps\\COAST.tnt"), tnt);
    hpi::HPIClose(archive);
}

// What the game reads: every chunk of every member inflated by zlib itself gives the member back,
// whatever it holds, on any number of packing threads.
TEST_F(HpiFormat, zlibItselfInflatesEveryChunkToTheMembersBytes)
{
    QTemporaryDir dir;
    const Members members = {
        { "maps\\ground.tnt", tileLikeBytes(300000, 3) }, // five chunks, the last one short
        { "maps\\noise.tnt", randomBytes(70000, 4) }, // larger once deflated
        { "maps\\flat.tnt", std::vector<uint8_t>(131072, 100) }, // two whole chunks of one byte
        { "maps\\one.ota", { '[' } },
        { "maps\\empty.txt", {} },
    };
    for (unsigned threads : { 1u, 4u }) {
        parallel::setThreadCount(threads);
        const std::string path = pathIn(dir, "zlib" + std::to_string(threads) + ".ufo");
        ASSERT_TRUE(packMembers(path, members, 2));
        std::string error;
        const auto inflated = fixture::inflateWithZlib(path, error);
        ASSERT_TRUE(inflated) << error;
        ASSERT_EQ(inflated->size(), members.size());
        for (size_t m = 0; m < members.size(); ++m) {
            EXPECT_EQ((*inflated)[m].path, members[m].first);
            EXPECT_TRUE((*inflated)[m].bytes == members[m].second)
                << members[m].first << " on " << threads << " threads";
        }
    }
    parallel::setThreadCount(0);
}

// A member whose bytes all hold one kind of content, as the map file's blocks say what they hold.
class KindMember : public hpi::MemberBytes
{
public:
    KindMember(std::vector<uint8_t> bytes, hpi::MemberContent content)
        : mBytes(std::move(bytes))
        , mContent(content)
    { }
    uint64_t size() const override { return mBytes.size(); }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        std::memcpy(destination, mBytes.data() + offset, count);
    }
    hpi::MemberContent contentOf(uint64_t, size_t) const override { return mContent; }

private:
    std::vector<uint8_t> mBytes;
    hpi::MemberContent mContent;
};

// Tiles of grainy ground: a base colour with a slope and two bits of noise in every pixel.
std::vector<uint8_t> grainyTiles(size_t tiles)
{
    std::mt19937 rng(3);
    std::vector<uint8_t> data(tiles * 1024);
    for (size_t t = 0; t < tiles; ++t) {
        const int base = int(rng() % 200), dx = int(rng() % 3), dy = int(rng() % 3);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                data[t * 1024 + size_t(y) * 32 + size_t(x)]
                    = uint8_t(base + (x * dx + y * dy) / 8 + int(rng() % 4));
    }
    return data;
}

// Tiles of drawn ground: grass, sand and rock patterns over a rolling landscape.
std::vector<uint8_t> drawnTiles()
{
    const sample::Landscape land = [](double x, double y) {
        const double n = sample::tiledNoise(x, y, 64, 1024, 7);
        const sample::Ground ground = n < 0.35 ? sample::Ground::Sand
            : n < 0.65                         ? sample::Ground::Grass
                                               : sample::Ground::Rock;
        return sample::Land { ground, 80 + 100 * n };
    };
    return sample::cutTiles(sample::paintLandscape(1024, 1024, land)).tiles;
}

// Each kind of content goes through a coder of its own: drawn ground, which long matches
// shrink, and grainy ground, where matches are short, as pictures; grid numbers and records as
// themselves, and bytes of several kinds by the better of two. Whatever the coder, zlib itself
// inflates every chunk back to the member's bytes, its stream's checksum and the chunk's sum
// checked, and the archive library reads every member back.
TEST_F(HpiFormat, everyKindOfContentDeflatesToStreamsZlibInflatesBack)
{
    QTemporaryDir dir;
    std::vector<uint8_t> records(300000);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = i % 4 == 0 ? uint8_t(60 + i / 4 % 64) : i % 4 == 3 ? 0 : 0xFF;
    const struct
    {
        const char* name;
        hpi::MemberContent content;
        std::vector<uint8_t> bytes;
    } members[] = {
        { "drawn.tnt", hpi::MemberContent::Pixels, drawnTiles() },
        { "grainy.tnt", hpi::MemberContent::Pixels, grainyTiles(300) },
        { "grid.tnt", hpi::MemberContent::Numbers, tileLikeBytes(200000, 8) },
        { "records.tnt", hpi::MemberContent::Records, records },
        { "mixed.tnt", hpi::MemberContent::Mixed, randomBytes(70000, 9) },
        { "several.tnt", hpi::MemberContent::Several, grainyTiles(100) },
    };
    const std::string path = pathIn(dir, "kinds.ufo");
    const int32_t pack = hpi::HPICreate(path, nullptr);
    for (const auto& member : members)
        ASSERT_EQ(hpi::HPIAddFileFromBytes(pack, std::string("maps\\") + member.name,
                      std::make_shared<KindMember>(member.bytes, member.content)),
            1);
    ASSERT_GT(hpi::HPIPackArchive(pack, 2), 0);

    std::string error;
    const auto inflated = fixture::inflateWithZlib(path, error);
    ASSERT_TRUE(inflated) << error;
    ASSERT_EQ(inflated->size(), std::size(members));
    const int32_t archive = hpi::HPIOpen(path);
    for (size_t m = 0; m < std::size(members); ++m) {
        EXPECT_EQ((*inflated)[m].path, std::string("maps\\") + members[m].name);
        EXPECT_TRUE((*inflated)[m].bytes == members[m].bytes) << members[m].name;
        EXPECT_TRUE(hpi::HPIReadFile(archive, (*inflated)[m].path) == members[m].bytes)
            << members[m].name;
    }
    hpi::HPIClose(archive);
}

} // namespace
