// The draft minimap: point samples of the playable area over a background of index 100.
#include "canvas/classMinimap.h"
#include "support/program_test.h"

#include "tile_grid_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A map of w x h cells whose tile at (column, row) is filled with column + 10 * row.
struct GridMap : TileGrid
{
    GridMap(int32_t w, int32_t h)
        : TileGrid(w, h, [](int32_t c, int32_t r) { return c + 10 * r; })
    { }
};

bool allBackground(const classMinimap& m)
{
    return std::all_of(m.data().begin(), m.data().end(), [](uint8_t b) { return b == 100; });
}

} // namespace

using MinimapDraft = ProgramTest;

TEST_F(MinimapDraft, SamplesThePlayableAreaAndLeavesTheRestBackground)
{
    GridMap map(64, 64);
    classMinimap m;
    m.data()[252 * 251] = 7; // an earlier picture
    m.HeaderWidth = 64;
    m.HeaderHeight = 64;
    m.MiniMapGenerateDraft(map.tileMap, map.tiles);

    ASSERT_EQ(m.MiniMapHeight, 227);
    auto px = [&](int row, int col) { return m.data()[size_t(row) * 252 + size_t(col)]; };
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(0, 251), 30) << "the last column samples the last playable tile column";
    EXPECT_EQ(px(226, 0), uint8_t(270)) << "the last row samples tile row 27";
    EXPECT_EQ(px(227, 0), 100);
    EXPECT_EQ(px(251, 0), 100);
}

TEST_F(MinimapDraft, BadInputAndMapsWithoutPlayableAreaStopSafely)
{
    GridMap map(16, 16);
    map.tiles.resize(1024); // the tile map names tiles that are not there
    classMinimap m;
    m.HeaderWidth = 16;
    m.HeaderHeight = 16;
    m.MiniMapGenerateDraft(map.tileMap, map.tiles);
    EXPECT_EQ(m.data()[0], 0);
    EXPECT_EQ(m.data()[251], 100) << "the draft stops at the first missing tile";

    const int32_t tiny[][2] = { { 2, 2 }, { 2, 8 }, { 4, 2 }, { 2, 40 } };
    for (const auto& size : tiny) {
        m.HeaderWidth = size[0];
        m.HeaderHeight = size[1];
        m.MiniMapGenerateDraft(map.tileMap, map.tiles);
        EXPECT_GE(m.MiniMapWidth, 0) << size[0] << "x" << size[1];
        EXPECT_GE(m.MiniMapHeight, 0) << size[0] << "x" << size[1];
        EXPECT_TRUE(allBackground(m)) << size[0] << "x" << size[1];
    }
}
