// The map file layout: the exact bytes written, the blocks read back, and refusal of bad files.
#include "document/tnt_format.h"

#include "support/program_test.h"
#include "support/tnt_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds the minimap block the writer takes: the bytes 252,0,0,0 twice, then the fixture's minimap
// unchanged.
std::vector<uint8_t> minimapBlockOf(const TntFixture& f)
{
    std::vector<uint8_t> block = { 252, 0, 0, 0, 252, 0, 0, 0 };
    block.insert(block.end(), f.minimap.begin(), f.minimap.end());
    return block;
}

// Content for the writer that mirrors a fixture; the vectors it points at live in holder.
struct ContentHolder
{
    // The two vectors own the data. Tests point content.tileMap and content.minimapBlock at them
    // only after contentOf has returned, so the spans refer to the holder the test keeps, not to
    // one that was copied or moved away.
    std::vector<int32_t> tileMap;
    std::vector<uint8_t> minimapBlock;
    tnt::MapContent content;
};

// Copies every other field the writer needs from the fixture and leaves the two spans for the
// caller to set.
ContentHolder contentOf(const TntFixture& f)
{
    ContentHolder h;
    h.tileMap.assign(f.tileMap.begin(), f.tileMap.end());
    h.minimapBlock = minimapBlockOf(f);
    h.content.width = f.width;
    h.content.height = f.height;
    h.content.seaLevel = f.seaLevel;
    h.content.heights = f.heights;
    h.content.featureMap = f.featureMap;
    h.content.tileData = f.tiles;
    h.content.featureNames = f.featureNames;
    return h;
}

// Wraps the bytes in a BufferSource and hands it to readMap, so a refused file surfaces as
// whatever readMap throws.
tnt::MapBlocks readBytesAsMap(const std::vector<uint8_t>& bytes)
{
    tnt::BufferSource source(bytes);
    return tnt::readMap(source);
}

} // namespace

using TntWriter = ProgramTest;
using TntReader = ProgramTest;

TEST_F(TntWriter, SmallestMapIsWrittenByteForByte)
{
    TntFixture f = TntFixture::make(2, 2, 1);
    ContentHolder h = contentOf(f);
    h.content.tileMap = h.tileMap;
    h.content.minimapBlock = h.minimapBlock;

    const std::vector<uint8_t> bytes = tnt::encodeMap(h.content);

    // Traced for a 2 x 2 map with one tile: 64 header bytes, 2 for its single tile position, 16
    // for four cells of four bytes, 1024 for the tile and 1 for the empty feature block. That
    // leaves 63512 bytes of minimap block.
    ASSERT_EQ(bytes.size(), 64619u);
    // The offsets follow from those sizes: 66 = 64 + 2, 82 = 66 + 16, 1106 = 82 + 1024 and 1107 =
    // 1106 + 1.
    const int32_t expected[16] = { 8192, 2, 2, 64, 66, 82, 1, 0, 1106, 42, 1107, 1, 0, 0, 0, 0 };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tntField(bytes, i), expected[i]) << "header field " << i;
    EXPECT_EQ(bytes[1106], 0) << "a map without features has a single zero byte there";
    // Comparing with the fixture's own bytes makes writer and fixture agree on every byte, not
    // just the header fields checked above.
    EXPECT_EQ(bytes, f.bytes());
}

TEST_F(TntWriter, FeatureNamesAndCellValuesAreLaidOutInTheirEntries)
{
    // Eight cells and two feature entries; the second name, at 140 characters, is longer than an
    // entry holds.
    TntFixture f = TntFixture::make(4, 2, 2);
    f.featureNames = { "Tree01", std::string(140, 'x') };
    f.featureMap = { -1, -4, 0, 1, 5, -2, -1, -1 };
    ContentHolder h = contentOf(f);
    h.content.tileMap = h.tileMap;
    h.content.minimapBlock = h.minimapBlock;

    const auto bytes = tnt::encodeMap(h.content);

    const size_t features = size_t(tntField(bytes, tnt::FeatureOffset));
    EXPECT_EQ(tntField(bytes, tnt::FeatureCount), 2);
    // Each entry begins with a four-byte field, so "Tree01" and its terminating zero sit at bytes
    // 4 to 10 of the first entry.
    EXPECT_EQ(std::string(bytes.begin() + long(features) + 4, bytes.begin() + long(features) + 11),
        std::string("Tree01\0", 7));
    // A name longer than its entry is cut at the entry's end, never spilling into the next one.
    EXPECT_EQ(bytes[features + 132 + 4 + 127], 'x');
    // Entries are 132 bytes, so two of them put the minimap 264 bytes after the feature block's
    // start. The 'x' checked above is byte 127 of the second entry's 128-byte name.
    EXPECT_EQ(tntField(bytes, tnt::MiniMapOffset), int32_t(features + 264));
    // The second cell's record starts four bytes into the attributes. Its bytes 1 and 2 hold the
    // feature number as a little-endian 16-bit value, so featureMap[1] = -4 gives 0xFC then 0xFF.
    const size_t cell1 = size_t(tntField(bytes, tnt::AttributesOffset)) + 4;
    EXPECT_EQ(bytes[cell1 + 1], 0xFC);
    EXPECT_EQ(bytes[cell1 + 2], 0xFF);
    // Cutting the fixture's name to the 128 bytes an entry keeps makes its bytes match the
    // writer's cut.
    f.featureNames[1].resize(128);
    EXPECT_EQ(bytes, f.bytes());
}

TEST_F(TntWriter, RefusesTileNumbersAboveSixteenBitsAndMismatchedGrids)
{
    TntFixture f = TntFixture::make(2, 2, 1);
    ContentHolder h = contentOf(f);
    h.content.minimapBlock = h.minimapBlock;
    // One sink serves all three refusals, so its emptiness at the end shows that none of them
    // wrote a byte.
    tnt::VectorSink sink;

    // A 2 x 2 map has one tile position, and 65536 is one past the largest 16-bit tile number.
    std::vector<int32_t> tooBig = { 65536 };
    h.content.tileMap = tooBig;
    EXPECT_THROW(tnt::writeMap(h.content, sink), tnt::TooManyTilesError);

    // Two entries where the grid has one tile position is a size mismatch rather than a range
    // fault, so the error expected is the general FormatError.
    std::vector<int32_t> twoTiles = { 0, 0 };
    h.content.tileMap = twoTiles;
    EXPECT_THROW(tnt::writeMap(h.content, sink), FormatError);

    h.content.tileMap = h.tileMap;
    h.content.minimapBlock = std::span(h.minimapBlock).first(100);
    EXPECT_THROW(tnt::writeMap(h.content, sink), FormatError);
    EXPECT_TRUE(sink.bytes.empty()) << "nothing is written before the content is checked";
}

TEST_F(TntReader, ReadsEveryBlockOfAFile)
{
    TntFixture f = TntFixture::make(6, 4, 3);
    f.featureNames = { "rock", "tree" };
    // A 6 x 4 map has 24 cells and a 3 x 2 tile map of six positions.
    f.featureMap
        = { -1, -4, 0, 1, 5, -2, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, -4, -4, -4, -4, 0, 1, 0, 1 };
    f.tileMap = { 2, 1, 0, 2, 1, 0 };
    const auto bytes = f.bytes();

    tnt::MapBlocks map = readBytesAsMap(bytes);

    EXPECT_EQ(map.header[tnt::Width], 6);
    EXPECT_EQ(map.header[tnt::Height], 4);
    EXPECT_EQ(map.header[tnt::SeaLevel], 42);
    EXPECT_EQ(map.tileMap, std::vector<int32_t>({ 2, 1, 0, 2, 1, 0 }));
    EXPECT_EQ(map.heights, f.heights);
    EXPECT_EQ(map.featureMap, f.featureMap);
    EXPECT_EQ(map.tileData, f.tiles);
    // Two feature entries of 132 bytes each. The second name starts at 132 + 4 = 136, and the
    // string read from there stops at its zero.
    ASSERT_EQ(map.featureBlock.size(), 264u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.featureBlock.data()) + 136), "tree");
}

TEST_F(TntReader, DecodesUnsignedTilesAndSignedFeatureNumbers)
{
    // Tile numbers are unsigned little-endian 16-bit values, so 0xFF,0xFF reads as 65535 and
    // 0x00,0x80 as 32768, not as negatives.
    const std::vector<uint8_t> tiles = { 0xFF, 0xFF, 0x00, 0x80, 0x05, 0x00 };
    std::vector<int32_t> tileNumbers(3);
    tnt::decodeTileMap(tiles, tileNumbers.data());
    EXPECT_EQ(tileNumbers, std::vector<int32_t>({ 65535, 32768, 5 }));

    // Each cell is four bytes: a height, a signed little-endian 16-bit feature number, then a byte
    // that is not read back. So 0xFF,0xFF gives -1 and 0xFC,0xFF gives -4.
    const std::vector<uint8_t> cells = { 7, 0xFF, 0xFF, 9, 8, 0xFC, 0xFF, 0, 255, 0x05, 0x00, 0 };
    std::vector<uint8_t> heights(3);
    std::vector<int16_t> features(3);
    tnt::decodeAttributes(cells, heights.data(), features.data());
    EXPECT_EQ(heights, std::vector<uint8_t>({ 7, 8, 255 }));
    EXPECT_EQ(features, std::vector<int16_t>({ -1, -4, 5 }));
}

TEST_F(TntReader, IgnoresWhatTheFormatLeavesUnused)
{
    TntFixture f = TntFixture::make(2, 2, 1);
    auto bytes = f.bytes();
    setTntField(bytes, tnt::FeatureOffset, -77); // not looked at with no features
    for (int i = 11; i < 16; ++i)
        setTntField(bytes, i, 1000 + i);
    tnt::MapBlocks map = readBytesAsMap(bytes);
    // With no features, the feature block is the single zero byte, whatever FeatureOffset says.
    EXPECT_EQ(map.featureBlock, std::vector<uint8_t>({ 0 }));
    EXPECT_EQ(map.header[15], 1015) << "the header is kept as read";
}

TEST_F(TntReader, RefusesAnotherVersion)
{
    auto bytes = TntFixture::make(2, 2, 1).bytes();
    // The writer's version is 8192; one more is refused with its own error type.
    setTntField(bytes, tnt::Version, 8193);
    EXPECT_THROW(readBytesAsMap(bytes), tnt::VersionError);
}

TEST_F(TntReader, RefusesTruncatedAndInconsistentFiles)
{
    // Layout traced for 4 x 4 cells, two tiles and one feature: 64 header bytes, 8 of tile map (2
    // x 2 positions), 64 of attributes (16 cells), 2048 of tile graphics, 132 of feature block,
    // then the minimap. Each truncation below lands inside one of these blocks.
    TntFixture f = TntFixture::make(4, 4, 2);
    f.featureNames = { "rock" };
    const auto good = f.bytes();
    const int32_t size = int32_t(good.size());
    ASSERT_NO_THROW(readBytesAsMap(good));

    struct Case
    {
        const char* name;
        int field; // -1: truncate to value instead
        int32_t value;
    } cases[] = {
        { "header cut short", -1, 63 },
        { "tile map cut short", -1, 64 + 3 },
        { "attributes cut short", -1, 64 + 8 + 10 },
        { "tile graphics cut short", -1, 64 + 8 + 64 + 1500 },
        { "feature block cut short", -1, 64 + 8 + 64 + 2048 + 100 },
        { "minimap cut short", -1, size - 1 },
        { "odd width", tnt::Width, 3 },
        { "zero width", tnt::Width, 0 },
        { "negative height", tnt::Height, -4 },
        { "huge width", tnt::Width, 4098 },
        { "huge height", tnt::Height, 1 << 30 },
        { "negative tile map offset", tnt::TileMapOffset, -8 },
        { "tile map past the end", tnt::TileMapOffset, size - 4 },
        { "attributes past the end", tnt::AttributesOffset, size - 20 },
        { "attributes offset beyond the file", tnt::AttributesOffset, INT32_MAX },
        { "no tiles", tnt::TileCount, 0 },
        { "negative tile count", tnt::TileCount, -1 },
        { "more tiles than the file holds", tnt::TileCount, 70 },
        { "tile count that overflows 32 bits of bytes", tnt::TileCount, 4194305 },
        { "tile graphics past the end", tnt::TileGraphicsOffset, size - 2000 },
        { "negative feature count", tnt::FeatureCount, -1 },
        { "more features than the file holds", tnt::FeatureCount, 1000 },
        { "feature block beyond the file", tnt::FeatureOffset, size },
        { "minimap past the end", tnt::MiniMapOffset, size - 63511 },
        { "negative minimap offset", tnt::MiniMapOffset, -1 },
    };
    // Each case spoils a fresh copy of the good file. A tile count of 4194305 asks for 4294968320
    // bytes, 1024 past 2^32, so a 32-bit size would wrap to 1024. A count of 70 tiles asks for
    // 71680 bytes, more than this file holds.
    for (const auto& c : cases) {
        auto bad = good;
        if (c.field < 0)
            bad.resize(size_t(c.value));
        else
            setTntField(bad, c.field, c.value);
        // Every case, from cut bytes to bad offsets and counts, must end in FormatError.
        EXPECT_THROW(readBytesAsMap(bad), FormatError) << c.name;
    }
}

TEST_F(TntReader, TileNumbersPastTheTileGraphicsAreCountedAndKept)
{
    // With two tiles, tile numbers 0 and 1 name real tiles, so nothing is counted.
    TntFixture f = TntFixture::make(4, 4, 2);
    EXPECT_EQ(readBytesAsMap(f.bytes()).tilesPastCount, 0u);
    // Positions 3 and 1 now name tiles 2 and 65535, both at or past the count of 2. Both are
    // counted, and both numbers are kept rather than clamped.
    f.tileMap[3] = 2;
    f.tileMap[1] = 65535;
    const tnt::MapBlocks map = readBytesAsMap(f.bytes());
    EXPECT_EQ(map.tilesPastCount, 2u);
    EXPECT_EQ(map.tileMap[1], 65535);
    EXPECT_EQ(map.tileMap[3], 2);
}

TEST_F(TntReader, TileGraphicsPieces)
{
    // 20000 tiles are 20480000 bytes: 155 pieces of 132000 bytes make 20460000, and the last piece
    // holds the 20000 bytes left.
    const auto many = tnt::tileGraphicsPieces(20000);
    ASSERT_EQ(many.size(), 156u);
    EXPECT_EQ(std::count(many.begin(), many.end(), size_t(132000)), 155);
    EXPECT_EQ(many.back(), 20000u);

    // At 19999 tiles, the 20478976 bytes stay in one piece, so these cases show splitting begins
    // at 20000 tiles.
    EXPECT_EQ(tnt::tileGraphicsPieces(19999), std::vector<size_t>({ 19999u * 1024 }));
    EXPECT_EQ(tnt::tileGraphicsPieces(1), std::vector<size_t>({ 1024u }));
    EXPECT_TRUE(tnt::tileGraphicsPieces(0).empty());
    const auto exact = tnt::tileGraphicsPieces(33000); // 33792000 bytes, 256 whole pieces
    EXPECT_EQ(exact.size(), 256u);
    EXPECT_EQ(exact.back(), 132000u);
}

TEST_F(TntReader, LargeTileGraphicsArriveWholeAcrossPieces)
{
    TntFixture f = TntFixture::make(2, 2, 20000);
    f.tileMap = { 19999 };
    int pieces = 0;
    const auto bytes = f.bytes();
    tnt::BufferSource source(bytes);
    // The callback runs once per piece, and 156 is the piece count tileGraphicsPieces gives for
    // 20000 tiles.
    tnt::MapBlocks map = tnt::readMap(source, [&] { ++pieces; });
    EXPECT_EQ(pieces, 156);
    EXPECT_TRUE(map.tileData == f.tiles);
}

TEST_F(TntWriter, AnyRangeOfTheFileIsMadeAsTheWholeFileHoldsIt)
{
    TntFixture f = TntFixture::make(6, 4, 3);
    f.featureNames = { "rock01", "tree02" };
    for (size_t i = 0; i < f.featureMap.size(); ++i)
        f.featureMap[i] = int16_t(int(i % 5) - 3);
    f.tileMap = { 2, 1, 0, 0, 1, 2 };
    ContentHolder h = contentOf(f);
    h.content.tileMap = h.tileMap;
    h.content.minimapBlock = h.minimapBlock;
    const std::vector<uint8_t> whole = f.bytes();
    // MapFileBytes is built from the content alone; its size and header must still match the whole
    // encoded file.
    const tnt::MapFileBytes file(h.content);
    ASSERT_EQ(file.size(), whole.size());
    EXPECT_EQ(file.header()[tnt::FeatureCount], 2);

    // Around the start of every block: ranges that begin and end inside records and run from
    // one block into the next.
    const int64_t starts[] = { 0, 64, tntField(whole, tnt::AttributesOffset),
        tntField(whole, tnt::TileGraphicsOffset), tntField(whole, tnt::FeatureOffset),
        tntField(whole, tnt::MiniMapOffset), int64_t(whole.size()) };
    for (int64_t start : starts)
        for (int64_t shift : { -5, -3, -1, 0, 1, 2, 3 })
            for (int64_t length : { 1, 2, 3, 5, 8, 133, 2000 }) {
                // The start plus shift is clamped into the file and the length is shortened at the
                // file's end. So at the end n is 0, and copy must write nothing.
                const int64_t at = std::clamp<int64_t>(start + shift, 0, int64_t(whole.size()));
                const int64_t n = std::min<int64_t>(length, int64_t(whole.size()) - at);
                // One byte past the range is preset to 0xEE and must stay so, which shows copy
                // writes exactly n bytes.
                std::vector<uint8_t> out(size_t(n) + 1, 0xEE);
                file.copy(uint64_t(at), out.data(), size_t(n));
                ASSERT_TRUE(std::equal(out.begin(), out.end() - 1, whole.begin() + at))
                    << at << "+" << n;
                ASSERT_EQ(out.back(), 0xEE);
            }
    std::vector<uint8_t> out(2);
    // A range running one byte past the end throws out_of_range instead of copying what it can.
    EXPECT_THROW(file.copy(whole.size() - 1, out.data(), 2), std::out_of_range);

    // Which block holds a byte: the one before a block's start, the block's own from it on.
    using Block = tnt::MapFileBytes::Block;
    const Block order[] = { Block::Header, Block::TileMap, Block::Attributes, Block::TileGraphics,
        Block::Features, Block::Minimap };
    EXPECT_EQ(file.blockAt(0), Block::Header);
    for (size_t b = 1; b < std::size(order); ++b) {
        EXPECT_EQ(file.blockAt(uint64_t(starts[b]) - 1), order[b - 1]) << b;
        EXPECT_EQ(file.blockAt(uint64_t(starts[b])), order[b]) << b;
    }
}

TEST_F(TntReader, BlocksLargerThanOnePieceArriveWhole)
{
    // 1024 x 1024 cells: four megabytes of cell records, read in several pieces.
    TntFixture f = TntFixture::make(1024, 1024, 2);
    // Feature numbers run from -5 to 295 in a repeating pattern, so a block joined at the wrong
    // place between pieces would shift the values.
    for (size_t i = 0; i < f.featureMap.size(); ++i)
        f.featureMap[i] = int16_t(int(i % 301) - 5);
    // i * 7 has the same parity as i, so tile numbers alternate between 0 and 1.
    for (size_t i = 0; i < f.tileMap.size(); ++i)
        f.tileMap[i] = uint16_t(i * 7 % 2);
    const auto bytes = f.bytes();
    tnt::BufferSource source(bytes);
    const tnt::MapBlocks map = tnt::readMap(source);
    EXPECT_TRUE(map.tileMap == std::vector<int32_t>(f.tileMap.begin(), f.tileMap.end()));
    EXPECT_TRUE(map.heights == f.heights);
    EXPECT_TRUE(map.featureMap == f.featureMap);
    EXPECT_TRUE(map.tileData == f.tiles);
}
