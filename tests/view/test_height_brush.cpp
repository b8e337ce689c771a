// The height brush (raise, lower, set height with randomness, slope, void) and the region
// height, with a scripted random source.
#include "map_view_fixture.h"

#include "canvas/classRubberband.h"
#include "sections/classSection.h"
#include "support/scripted_random.h"

#include <set>

namespace {

// A map of 4 x 3 tiles, 8 x 6 cells, every cell at height 0; the height tool in default mode.
class HeightBrush : public MapViewTest
{
protected:
    // Cells lie 16 pixels apart and a tile holds 2 x 2 of them, so 4 x 3 tiles give the 8 x 6
    // cells; a HeightInterval of 4 is the step the raise and lower cases below expect, as 10 goes
    // to 14.
    void SetUp() override
    {
        MapViewTest::SetUp();
        makeMap(4, 3);
        ToolType = Tool::Height;
        HeightCursorSize = 1;
        HeightInterval = 4;
        startActs();
    }

    // Returns a reference into map.Heights, so the tests both seed and read cells through it.
    uint8_t& height(int32_t col, int32_t row) { return map.Heights[size_t(cell(col, row))]; }
    // A press with the brush's grid point at cell (col, row).
    void press(int32_t col, int32_t row, int16_t button)
    {
        // Grid points lie 16 pixels apart, so cell (3, 2) is pressed at pixel (48, 32).
        toolEvent(col * 16, row * 16, button, false);
    }
};

} // namespace

// Every case resets cell (3, 2), presses once on it and checks both the height left there and the
// count of random draws.
TEST_F(HeightBrush, OneCellTakesTheModesValue)
{
    const struct
    {
        const char* name;
        int16_t button;
        uint8_t before;
        bool setHeight;
        double a, r;
        float rnd;
        uint8_t after;
    } cases[] = {
        { "raise stops at 255", 1, 253, false, 0, 0, 0, 255 },
        { "plain raise", 1, 10, false, 0, 0, 0, 14 },
        { "lower stops at 0", 2, 2, false, 0, 0, 0, 0 },
        { "set: the top of the range is cut at 255", 1, 0, true, 250, 10, 0.0f, 255 },
        { "set: the middle", 1, 0, true, 250, 10, 0.5f, 250 },
        { "set: the bottom", 1, 0, true, 250, 10, 0.999f, 240 },
        { "set near 0: the top", 1, 99, true, 3, 10, 0.0f, 13 },
        { "set near 0: a draw of 13 reaches 0", 1, 99, true, 3, 10, 0.65f, 0 },
        { "set near 0: below 0 folds back up", 1, 99, true, 3, 10, 0.999f, 7 },
        { "set: the randomness rounds halves to even", 1, 0, true, 100, 10, 0.125f, 108 },
        { "set without randomness is exact", 1, 0, true, 77, 0, 0.7f, 77 },
        { "set changes nothing on the right button", 2, 30, true, 200, 0, 0, 26 },
    };
    // The set cases fit a drawn height of Height + Randomness - 2 * Randomness * rnd, rounded half
    // to even, cut at 255 and folded up from below 0: 3 + 10 - 20 * 0.999 = -6.98 rounds to -7 and
    // folds to 7, and 100 + 10 - 20 * 0.125 = 107.5 rounds to 108.
    for (const auto& c : cases) {
        // A fresh script each pass, so draws counts this case alone.
        ScriptedRandom random({ c.rnd });
        ::HeightBrush.AbsoluteHeight = c.setHeight;
        ::HeightBrush.Height = c.a;
        ::HeightBrush.Randomness = c.r;
        height(3, 2) = c.before;
        press(3, 2, c.button);
        EXPECT_EQ(height(3, 2), c.after) << c.name;
        // Only a left-button press in set-height mode takes a random value; raising, lowering and
        // the right button in set mode take none.
        EXPECT_EQ(random.draws, c.setHeight && c.button == 1 ? 1u : 0u) << c.name;
    }
}

TEST_F(HeightBrush, TheSlopeRaisesToACone)
{
    ::HeightBrush.Slope = true;
    ::HeightBrush.SlopeBase = 0;
    ::HeightBrush.SlopePeak = 80;
    // A size of 5 pressed at (0, 0) covers cells 0 to 4 each way, with the peak on (2, 2) and the
    // rim two cells out, so one cell out takes half of 80.
    HeightCursorSize = 5;
    height(1, 1) = 50; // above the cone there: kept
    press(0, 0, 1);
    EXPECT_EQ(height(2, 2), 80) << "the centre";
    EXPECT_EQ(height(1, 2), 40) << "half way out";
    EXPECT_EQ(height(0, 2), 0) << "on the rim";
    EXPECT_EQ(height(0, 0), 0) << "the corner lies outside";
    EXPECT_EQ(height(1, 1), 50);
    EXPECT_EQ(height(5, 0), 0) << "outside the brush";
}

TEST_F(HeightBrush, ASlopeWhoseBaseIsAboveItsPeakOnlyLowers)
{
    ::HeightBrush.Slope = true;
    ::HeightBrush.SlopeBase = 80;
    ::HeightBrush.SlopePeak = 0;
    HeightCursorSize = 5;
    std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(100));
    height(1, 2) = 20; // below the cone there: kept
    press(0, 0, 1);
    EXPECT_EQ(height(2, 2), 0);
    EXPECT_EQ(height(1, 2), 20);
    EXPECT_EQ(height(0, 2), 80);
    // The corner lies inside the brush's square but outside its circle and takes the base, as the
    // raising cone's corner took base 0.
    EXPECT_EQ(height(0, 0), 80);
    EXPECT_EQ(height(5, 5), 100);
}

TEST_F(HeightBrush, ASlopeOfOneCellLeavesItAsItWas)
{
    ::HeightBrush.Slope = true;
    ::HeightBrush.SlopeBase = 0;
    ::HeightBrush.SlopePeak = 80;
    height(3, 3) = 17;
    press(3, 3, 1);
    EXPECT_EQ(height(3, 3), 17);
    EXPECT_EQ(draws(), 0u) << "a step that writes no cell has nothing to draw";
}

TEST_F(HeightBrush, VoidModeMarksAndClearsCellsAndTheirFeatures)
{
    VoidHeight = true;
    HeightCursorSize = 2;
    // A cell that holds feature 0 is overwritten by void mode too, as the loop below checks.
    map.FeatureMap[size_t(cell(1, 1))] = 0;
    press(1, 1, 1);
    for (int32_t col : { 1, 2 })
        for (int32_t row : { 1, 2 })
            EXPECT_EQ(map.FeatureMap[size_t(cell(col, row))], classTAMap::VoidCell);
    EXPECT_EQ(map.FeatureMap[size_t(cell(3, 1))], classTAMap::NoFeature);
    EXPECT_EQ(height(1, 1), 0) << "heights stay";
    // The right button at (2, 2) with size 2 clears (2, 2) to (3, 3), which leaves (1, 1) void.
    press(2, 2, 2);
    EXPECT_EQ(map.FeatureMap[size_t(cell(1, 1))], classTAMap::VoidCell);
    EXPECT_EQ(map.FeatureMap[size_t(cell(2, 2))], classTAMap::NoFeature);
}

TEST_F(HeightBrush, ABrushPartlyOffTheMapChangesOnlyTheCellsOnIt)
{
    HeightCursorSize = 3;
    // Size 3 pressed at (6, 4) reaches cells 6 to 8 and rows 4 to 6, but the map ends at column 7
    // and row 5.
    press(6, 4, 1);
    std::set<int32_t> raised;
    for (int32_t i = 0; i < int32_t(map.Heights.size()); ++i)
        if (map.Heights[size_t(i)] != 0)
            raised.insert(i);
    EXPECT_EQ(raised, (std::set<int32_t> { cell(6, 4), cell(7, 4), cell(6, 5), cell(7, 5) }));

    // Left of and above the map: the brush's cells from the map's corner on.
    map.Heights.assign(map.Heights.size(), 0);
    // At (-1, -1) the brush reaches cells -1 to 1, so only (0, 0) to (1, 1) lie on the map.
    press(-1, -1, 1);
    EXPECT_EQ(height(0, 0), 4);
    EXPECT_EQ(height(1, 1), 4);
    EXPECT_EQ(height(2, 2), 0);
}

TEST_F(HeightBrush, TheMiddleButtonChangesNothingAndRecordsNothing)
{
    height(2, 2) = 9;
    const auto before = map.Heights;
    press(2, 2, 4);
    EXPECT_EQ(map.Heights, before);
    EXPECT_EQ(draws(), 0u) << "the view has nothing to draw anew";
}

TEST_F(HeightBrush, TheBrushWorksOnTheFloatingSelectionWhereItCovers)
{
    // A block of 1 x 1 tile with heights, floating over tile (1, 0) of the map.
    auto block = std::make_shared<classSection>();
    const std::vector<uint8_t> tile(classTAMap::TileBytes, 3), heights(4, 100);
    const std::vector<int32_t> checksums { 0 };
    const std::vector<int16_t> tiles { 0 };
    block->Copy("block", 1, 1, tile, checksums, tiles, heights);
    // A nonzero RegionHeight is what the pictures test reads as a selection that carries heights
    // of its own.
    block->RegionHeight = -1;
    map.OverlaySection = block;
    map.OverlayArea.Left = 1;
    map.OverlayArea.Width = map.OverlayArea.Height = 1;
    map.OverlayArea.Usable = true;
    HeightCursorSize = 3;
    // The block covers cells (2, 0) to (3, 1); size 3 at (1, 0) reaches columns 1 to 3 and rows 0
    // to 2, so all four block cells and map cell (1, 0) are raised by 4.
    press(1, 0, 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(block->GetHeight(i), 104) << i;
    EXPECT_EQ(height(1, 0), 4) << "beside the block the map is raised";
    EXPECT_EQ(height(2, 0), 0) << "under the block the map keeps its height";
}

TEST_F(HeightBrush, TheRegionSetsEveryGridPointOfTheRectangleEdgesIncluded)
{
    classRubberband& band = SelectionRubberband;
    band.Left = 16;
    band.Top = 16;
    band.Width = 64;
    band.Height = 32;
    // The band spans pixels 16 to 80 by 16 to 48, grid points at columns 1 to 5 and rows 1 to 3;
    // the results fit Height - Randomness + 2 * Randomness * rnd, drawn down each column first, so
    // (1, 1), (1, 2), (1, 3), then (2, 1) take the first four values.
    ScriptedRandom random({ 0.0f, 0.999f, 0.5f, 0.25f, 0.5f });
    map.ToolsRegionHeight(10, 20);
    endAct();
    EXPECT_EQ(random.draws, 15u) << "5 x 3 grid points";
    std::set<int32_t> set;
    for (int32_t i = 0; i < int32_t(map.Heights.size()); ++i)
        if (map.Heights[size_t(i)] != 0)
            set.insert(i);
    // The first draw gives 10 - 20 = -10, cut to 0.
    EXPECT_EQ(height(1, 1), 0);
    EXPECT_EQ(height(1, 2), 30) << "0.999 gives 29.96, rounded";
    EXPECT_EQ(height(1, 3), 10);
    EXPECT_EQ(height(2, 1), 0) << "0.25 gives exactly 0";
    // Draws past the script give 10 from its last value, 0.5, so only the two zero draws are
    // missing from the 15.
    EXPECT_EQ(set.size(), 13u);
    EXPECT_EQ(height(0, 0), 0);
    EXPECT_EQ(height(6, 1), 0);
    EXPECT_EQ(draws(), 1u);

    // A rectangle hanging over the map's right edge sets the points on the map only.
    band.Left = 96;
    band.Width = 64;
    // Re-scripting restarts the draw count, which then counts six.
    random.script({ 0.5f });
    map.ToolsRegionHeight(200, 0);
    endAct();
    EXPECT_EQ(random.draws, 6u) << "columns 6 and 7, three rows";
    EXPECT_EQ(height(7, 3), 200);
}
