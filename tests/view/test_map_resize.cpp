// Resizing a map from its top-left corner: what stays, what is new, and what a resize resets.
#include "floating_fixture.h"

#include <stdexcept>

namespace {

// Each cell gets a height of 1 to 250, never 0, so a cell a resize adds with height 0 can't be
// mistaken for one it kept.
class MapResize : public MapViewTest
{
protected:
    // Every cell gets a height and a feature code from its place, so a moved cell shows.
    void markCells()
    {
        const int32_t w = map.Width();
        for (size_t i = 0; i < map.Heights.size(); ++i) {
            // The flat index is split on the cell grid's width, so on a 64-tile map each row holds
            // 128 entries.
            const int32_t col = int32_t(i) % w, row = int32_t(i) / w;
            map.Heights[i] = uint8_t((col * 7 + row * 3) % 250 + 1);
            map.FeatureMap[i] = int16_t((col + row) % 5);
        }
    }
};

// Reuses the floating-selection fixture unchanged, under its own suite name.
class FloatingResize : public FloatingTest
{ };

} // namespace

TEST_F(MapResize, ShrinkingKeepsTheTopLeftBlockAndSetsEverySize)
{
    // ResizeMap takes tiles and Width/Height report cells, two per tile: 64 x 64 tiles become 128
    // x 128 cells, and 32 x 48 tiles become 64 x 96 cells, the size the minimap header gets too.
    makeMap(64, 64);
    markCells();
    const std::vector<int32_t> oldTiles = map.TileMap;
    const std::vector<uint8_t> oldHeights = map.Heights;
    const std::vector<int16_t> oldFeatures = map.FeatureMap;
    const std::vector<uint8_t> oldGraphics = map.TileData;
    map.ResizeMap(32, 48, 0, false);

    EXPECT_EQ(map.Width(), 64);
    EXPECT_EQ(map.Height(), 96);
    EXPECT_EQ(map.Minimap.HeaderWidth, 64);
    EXPECT_EQ(map.Minimap.HeaderHeight, 96);
    ASSERT_EQ(map.TileMap.size(), 32u * 48u);
    ASSERT_EQ(map.Heights.size(), 64u * 96u);
    ASSERT_EQ(map.FeatureMap.size(), 64u * 96u);
    // The kept tiles are read with the old row length of 64 tiles and written with the new one of
    // 32, so any shift in the crop shows up as a mismatch.
    for (int32_t row = 0; row < 48; ++row)
        for (int32_t col = 0; col < 32; ++col)
            ASSERT_EQ(map.TileMap[size_t(row * 32 + col)], oldTiles[size_t(row * 64 + col)])
                << row << "," << col;
    // The cell grids are checked the same way, with an old row length of 128 cells and a new one
    // of 64.
    for (int32_t row = 0; row < 96; ++row)
        for (int32_t col = 0; col < 64; ++col) {
            ASSERT_EQ(map.Heights[size_t(row * 64 + col)], oldHeights[size_t(row * 128 + col)]);
            ASSERT_EQ(map.FeatureMap[size_t(row * 64 + col)], oldFeatures[size_t(row * 128 + col)]);
        }
    EXPECT_EQ(map.TileData, oldGraphics) << "unused tiles stay until the map is compressed";
}

TEST_F(MapResize, GrowingAddsTileZeroHeightZeroAndNoFeature)
{
    makeMap(8, 8);
    markCells();
    const std::vector<int32_t> oldTiles = map.TileMap;
    const std::vector<uint8_t> oldHeights = map.Heights;
    // Growing 8 x 8 tiles to 10 x 8 adds tile columns 8 and 9, which are cell columns 16 to 19 of
    // the 20-cell rows.
    map.ResizeMap(10, 8, 0, false);
    ASSERT_EQ(map.Width(), 20);
    ASSERT_EQ(map.Height(), 16);
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col)
            EXPECT_EQ(map.TileMap[size_t(row * 10 + col)], oldTiles[size_t(row * 8 + col)]);
        EXPECT_EQ(map.TileMap[size_t(row * 10 + 8)], 0);
        EXPECT_EQ(map.TileMap[size_t(row * 10 + 9)], 0);
    }
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t col = 0; col < 20; ++col) {
            const size_t cell = size_t(row * 20 + col);
            if (col < 16) {
                // Kept cells are read with the old cell row length of 16.
                EXPECT_EQ(map.Heights[cell], oldHeights[size_t(row * 16 + col)]);
            } else {
                EXPECT_EQ(map.Heights[cell], 0);
                EXPECT_EQ(map.FeatureMap[cell], classTAMap::NoFeature);
            }
        }
}

TEST_F(MapResize, TheSameSizeStillResetsTheViewAndMakesADraftMinimap)
{
    makeMap(16, 16);
    map.ResizeMapScrollBars();
    int32_t x = 3, y = 2;
    map.ScrollMap(x, y);
    ASSERT_EQ(map.ViewX, 3);
    // The minimap is filled with a byte the draft would not leave at the top-left, so the resize's
    // fresh draft shows.
    std::fill(map.Minimap.data().begin(), map.Minimap.data().end(), uint8_t(1));
    const std::vector<int32_t> oldTiles = map.TileMap;
    map.ResizeMap(16, 16, 0, false);
    EXPECT_EQ(map.ViewX, 0);
    EXPECT_EQ(map.ViewY, 0);
    EXPECT_EQ(map.TileMap, oldTiles);
    EXPECT_EQ(map.Minimap.data()[0], 10) << "the draft samples tile 0 at the top-left";
    EXPECT_EQ(map.Minimap.MiniMapWidth, 252);
}

TEST_F(MapResize, TheFeatureSelectionIsEmptied)
{
    makeMap(8, 8);
    // After the resize only the leading 0 is left, the entry the other tests skip when they read
    // selected cells.
    map.SelectedFeatureCells = { 0, 5, 250 };
    map.ResizeMap(4, 4, 0, false);
    EXPECT_EQ(map.SelectedFeatureCells, std::vector<int32_t> { 0 })
        << "its cell numbers would name other cells, or cells past the smaller grid";
}

TEST_F(MapResize, StartPositionsOutsideKeepTheirPlacesAndAreNamed)
{
    makeMap(32, 32);
    // Start positions are in pixels, 32 to a tile: 700 in x and 900 in z fall outside 512, and
    // (200, 200) stays inside.
    map.StartX[2] = 700; // outside once the map is 16 tiles (512 pixels) wide
    map.StartZ[2] = 100;
    map.StartX[5] = 100;
    map.StartZ[5] = 900;
    map.StartX[7] = 200; // inside
    map.StartZ[7] = 200;
    map.ResizeMap(16, 16, 0, false);
    EXPECT_EQ(map.StartX[2], 700);
    EXPECT_EQ(map.StartZ[5], 900);
    ASSERT_FALSE(seam.statusTexts.isEmpty());
    EXPECT_EQ(seam.statusTexts.back(), "Start positions 2, 5 lie outside the map.");

    seam.statusTexts.clear();
    // Back at 32 tiles (1024 pixels), every position fits again.
    map.ResizeMap(32, 32, 0, false);
    EXPECT_TRUE(seam.statusTexts.isEmpty()) << "all inside again: nothing to tell";
    // Position 5 is moved to (0, 0), which the other tests treat as unset, so only position 2 is
    // reported and the text takes its singular form.
    map.StartX[5] = 0;
    map.StartZ[5] = 0;
    map.ResizeMap(16, 16, 0, false);
    EXPECT_EQ(seam.statusTexts.back(), "Start position 2 lies outside the map.");
}

TEST_F(MapResize, ASizeNoMapCanHaveChangesNothing)
{
    makeMap(8, 8);
    const std::vector<int32_t> oldTiles = map.TileMap;
    // A zero width, a negative height and a width of 2049 tiles each throw, and the map keeps its
    // 16-cell width and its tiles.
    for (auto size : { std::pair { 0, 8 }, { 8, -1 }, { 2049, 8 } }) {
        EXPECT_THROW(map.ResizeMap(size.first, size.second, 0, false), std::invalid_argument);
        EXPECT_EQ(map.Width(), 16);
        EXPECT_EQ(map.TileMap, oldTiles);
    }
}

TEST_F(FloatingResize, AFloatingSelectionIsPutDownFirst)
{
    // A 2 x 2 tile block is lifted from tile (1, 0) and moved to pixel (64, 32), that is tile (2,
    // 1), hanging over what will be the right edge.
    liftTiles(1, 0, 2, 2);
    classRubberband to = band(64, 32, 32, 32);
    map.OverlayReposition(to);
    ASSERT_EQ(map.OverlayArea.Left, 2);
    ASSERT_EQ(map.OverlayArea.Top, 1);
    // The resize sets the block down at (2, 1) before cropping to 3 x 3 tiles, so its left column
    // survives and its right column is cut.
    map.ResizeMap(3, 3, 0, false);

    EXPECT_FALSE(map.OverlayArea.Usable) << "none floats afterwards";
    ASSERT_EQ(map.TileMap.size(), 9u);
    const auto shows = [&](int32_t col, int32_t row) {
        // A tile is identified by the first byte of its graphics, found at its number times
        // TileBytes.
        return map.TileData[size_t(map.TileMap[size_t(col + row * 3)]) * classTAMap::TileBytes];
    };
    EXPECT_EQ(shows(2, 1), 11) << "the block's top-left tile, old tile 1, where it was moved to";
    EXPECT_EQ(shows(2, 2), 15);
    EXPECT_EQ(shows(1, 0), 10) << "the lift left tile 0 behind";
    // In the 6-cell-wide grid, cell (4, 2) is the top-left cell of tile (2, 1), where the block
    // came down; cell 2 of row 0 lies in the lifted tile (1, 0) and is back at 0.
    EXPECT_EQ(map.Heights[size_t(4 + 2 * 6)], 3) << "its heights came down with it";
    EXPECT_EQ(map.Heights[size_t(2)], 0);
}
