// The minimap's image size, its draft and its map file block.
#include "document/tnt_format.h"
#include "view/classMinimap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The playable area is the cell size times 16, less 32 across and 128 down; the longer side of the
// image gets 252 and the other is scaled and truncated, e.g. 896 / 992 x 252 = 227.6 gives 227,
// with at least one row while the area is positive.
TEST(Minimap, ImageSizeFollowsThePlayableArea)
{
    struct Case
    {
        int32_t w, h, playW, playH, imageW, imageH;
    } cases[] = {
        { 64, 64, 992, 896, 252, 227 },
        { 128, 128, 2016, 1920, 252, 240 },
        { 64, 128, 992, 1920, 130, 252 },
        { 10, 16, 128, 128, 252, 252 },
        { 2, 2, 0, -96, 0, 0 },     // no playable area: no image
        { 4096, 10, 65504, 32, 252, 1 }, // a sliver still gets one row
    };
    for (const auto& c : cases) {
        classMinimap m;
        m.HeaderWidth = c.w;
        m.HeaderHeight = c.h;
        m.MiniMapCalculateDimensions();
        EXPECT_EQ(m.TNTMapWidth, c.playW) << c.w << "x" << c.h;
        EXPECT_EQ(m.TNTMapHeight, c.playH) << c.w << "x" << c.h;
        EXPECT_EQ(m.MiniMapWidth, c.imageW) << c.w << "x" << c.h;
        EXPECT_EQ(m.MiniMapHeight, c.imageH) << c.w << "x" << c.h;
    }
}

namespace {

// A map of w x h cells whose tile at (column, row) is filled with column + 10 * row.
struct GridMap
{
    // There is one tile per 2 x 2 cells, numbered in row order, each 1024 bytes of one value.
    std::vector<int32_t> tileMap;
    std::vector<uint8_t> tiles;
    GridMap(int32_t w, int32_t h)
    {
        for (int32_t r = 0; r < h / 2; ++r) {
            for (int32_t c = 0; c < w / 2; ++c) {
                tileMap.push_back(int32_t(tileMap.size()));
                tiles.insert(tiles.end(), 1024, uint8_t(c + 10 * r));
            }
        }
    }
};

} // namespace

// A 64 x 64 map gives a 252 x 227 image; rows 227 to 251 are set to 100, overwriting the 7 left
// from an earlier image.
TEST(Minimap, DraftSamplesThePlayableAreaAndLeavesTheRestBackground)
{
    GridMap map(64, 64);
    classMinimap m;
    m.data()[252 * 251] = 7; // an earlier image
    m.HeaderWidth = 64;
    m.HeaderHeight = 64;
    m.MiniMapGenerateDraft(map.tileMap, map.tiles);

    auto px = [&](int row, int col) { return m.data()[size_t(row) * 252 + size_t(col)]; };
    EXPECT_EQ(px(0, 0), 0);
    // The playable width of 992 covers tile columns 0 to 30 and the height of 896 covers tile rows
    // 0 to 27; 27 x 10 wraps to a byte.
    EXPECT_EQ(px(0, 251), 30) << "the last column samples the last playable tile column";
    EXPECT_EQ(px(226, 0), uint8_t(270)) << "the last row samples tile row 27";
    EXPECT_EQ(px(227, 0), 100);
    EXPECT_EQ(px(251, 0), 100);
}

TEST(Minimap, DraftOfBadInputStopsWithoutReadingPastIt)
{
    GridMap map(16, 16);
    classMinimap m;
    m.HeaderWidth = 16;
    m.HeaderHeight = 16;
    // Only tile 0's bytes remain, so the draft stops at the first missing tile; the top-left pixel
    // still comes from tile 0.
    map.tiles.resize(1024); // the tile map names tiles that are not there
    m.MiniMapGenerateDraft(map.tileMap, map.tiles);
    EXPECT_EQ(m.data()[0], 0);

    m.HeaderWidth = 2;
    m.HeaderHeight = 2;
    // With no playable area the whole buffer is left at 100.
    m.MiniMapGenerateDraft(map.tileMap, map.tiles);
    EXPECT_TRUE(std::all_of(m.data().begin(), m.data().end(), [](uint8_t b) { return b == 100; }));
}

TEST(Minimap, BlockIsReadPastItsSizeFieldsWhateverTheySay)
{
    std::vector<uint8_t> file(10, 0xEE);
    // The 8 size bytes after the block's offset are skipped unread, and the 252 x 252 picture
    // follows them.
    const uint8_t sizes[8] = { 1, 0, 0, 0, 9, 9, 0, 0 };
    file.insert(file.end(), sizes, sizes + 8);
    for (size_t i = 0; i < classMinimap::DataSize; ++i)
        file.push_back(uint8_t(i % 200));

    classMinimap m;
    tnt::BufferSource source(file);
    EXPECT_TRUE(m.MiniMapLoad(source, 10));
    EXPECT_EQ(m.data()[0], 0);
    EXPECT_EQ(m.data()[63503], uint8_t(63503 % 200));

    // Cutting 500 bytes leaves data indexes 0 to 63003; the load fails, keeps those bytes and sets
    // the missing tail to 100.
    file.resize(file.size() - 500);
    tnt::BufferSource shortSource(file);
    EXPECT_FALSE(m.MiniMapLoad(shortSource, 10));
    EXPECT_EQ(m.data()[63503], 100) << "nothing of the earlier minimap remains";
    EXPECT_EQ(m.data()[63004], 100);
    EXPECT_EQ(m.data()[63003], uint8_t(63003 % 200));
}

TEST(Minimap, BlockIsWrittenWithItsSizesOnlyWhereItFits)
{
    classMinimap m;
    m.data()[0] = 5;
    m.data()[63503] = 6;

    // The buffer is exactly large enough for the block at offset 3, so offset 4 and an offset that
    // overflows are refused, and a refused write changes no byte.
    std::vector<uint8_t> buffer(3 + classMinimap::BlockSize, 0xAA);
    ASSERT_TRUE(m.WriteMinimap(buffer, 3));
    EXPECT_EQ(buffer[2], 0xAA);
    // Both sizes are written as 252 in little-endian 32-bit form, with the picture right after
    // them.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 3, buffer.begin() + 11),
              std::vector<uint8_t>({ 252, 0, 0, 0, 252, 0, 0, 0 }));
    EXPECT_EQ(buffer[11], 5);
    EXPECT_EQ(buffer.back(), 6);

    std::vector<uint8_t> tooShort(classMinimap::BlockSize - 1, 0xAA);
    EXPECT_FALSE(m.WriteMinimap(tooShort, 0));
    EXPECT_FALSE(m.WriteMinimap(buffer, 4));
    EXPECT_FALSE(m.WriteMinimap(buffer, size_t(-1)));
    EXPECT_TRUE(std::all_of(tooShort.begin(), tooShort.end(), [](uint8_t b) { return b == 0xAA; }));
}
