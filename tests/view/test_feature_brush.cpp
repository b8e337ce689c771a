// The feature brush: one feature placed or a rectangle started, and the spray's density, picks,
// height range and padding, placing or erasing, with a scripted random source.
#include "map_view_fixture.h"

#include "canvas/classRubberband.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "support/loaded_feature.h"
#include "support/scripted_random.h"

#include <set>

namespace {

// A map of 4 x 3 tiles, 8 x 6 cells at height 100, the feature tool, the fill's full height
// range and no padding.
class FeatureBrush : public MapViewTest
{
protected:
    std::shared_ptr<classFeature> tree = feature("Tree");
    std::shared_ptr<classFeature> rock = feature("Rock");

    void SetUp() override
    {
        MapViewTest::SetUp();
        makeMap(4, 3);
        map.MapFeatures.assign(1, nullptr);
        // Every cell sits at 100, inside the fill's range of 0 to 255, so the height test turns no
        // cell away until a test narrows the range or changes a height.
        std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(100));
        ToolType = Tool::Features;
        // Density 10 is the top of the density cases below, where even a draw of 0.999 passes.
        FeatureDensity = 10;
        // With radius 0 the spray probes only the one cell under the pointer, costing one density
        // draw and one pick.
        FeatureRadius = 0;
        FeatureFill = { 0, 255, 0 };
        startActs();
    }

    // An empty name stands for a cell without a feature, so the checks can compare names directly.
    std::string nameAt(int32_t col, int32_t row) const
    {
        const auto f = map.featureAtCell(size_t(cell(col, row)));
        return f ? f->Name : std::string();
    }
};

} // namespace

TEST_F(FeatureBrush, OneFeatureDraggedReplacesWhatTheVisitedCellsHeldAndSelectsEachOnce)
{
    SelectedFeatures = { tree };
    // Cell (2, 1) holds a void mark and (3, 1) holds feature index 0, so the drag must replace
    // both with the tree.
    at(2, 1) = classTAMap::VoidCell;
    map.MapFeatures.push_back(rock);
    at(3, 1) = 0;
    // Grid points of cells (1, 1), (2, 1), (3, 1), then (2, 1) again.
    const int32_t xs[] = { 20, 30, 50, 34 };
    // A press at the first point, then a move to each point including the first again, so cells
    // (1, 1) and (2, 1) are each visited twice.
    toolEvent(xs[0], 14, 1, false);
    for (int32_t x : xs)
        toolEvent(x, 14, 1, true);
    for (int32_t col : { 1, 2, 3 })
        EXPECT_EQ(nameAt(col, 1), "Tree") << col;
    EXPECT_EQ(
        map.SelectedFeatureCells, (std::vector<int32_t> { 0, cell(1, 1), cell(2, 1), cell(3, 1) }));
    // The table held the null entry from SetUp and the rock; the tree adds a third.
    EXPECT_EQ(map.MapFeatures.size(), 3u) << "the tree is listed once";
    EXPECT_EQ(tree->Holds, 1);
    // One redraw for each of the five events: the press and four moves.
    EXPECT_EQ(draws(), 5u);
}

TEST_F(FeatureBrush, OtherButtonsStartASelectionRectangleOnAPressOnTheMapOnly)
{
    const struct
    {
        const char* name;
        std::vector<std::shared_ptr<classFeature>> chosen;
        int32_t x, y;
        int16_t button;
        bool move;
        bool rectangle;
    } cases[] = {
        { "right press", { tree }, 40, 40, 2, false, true },
        { "middle press", { tree }, 40, 40, 4, false, true },
        { "right press with nothing chosen", { nullptr }, 40, 40, 2, false, true },
        { "a right drag starts none", { tree }, 40, 40, 2, true, false },
        { "right press off the map", { tree }, 400, 40, 2, false, false },
    };
    for (const auto& c : cases) {
        // Cleared for each case so that a rectangle started by the case before cannot pass for
        // this one's.
        SelectionRubberband = classRubberband();
        SelectedFeatures = c.chosen;
        const size_t before = draws();
        toolEvent(c.x, c.y, c.button, c.move);
        EXPECT_EQ(SelectionRubberband.Dragging, c.rectangle) << c.name;
        EXPECT_EQ(draws(), before) << c.name << ": the map is not drawn";
    }
    EXPECT_TRUE(cellsWithFeatures().empty());

    SelectedFeatures = { nullptr };
    toolEvent(40, 40, 1, false);
    EXPECT_TRUE(cellsWithFeatures().empty()) << "nothing chosen: the left button does nothing";
    SelectedFeatures = { tree };
    toolEvent(400, 40, 1, false);
    EXPECT_TRUE(cellsWithFeatures().empty());
    // No event in this whole test redrew the map, on or off it.
    EXPECT_EQ(draws(), 0u) << "off the map nothing is drawn";
}

TEST_F(FeatureBrush, TheSpraysDensityDrawPassesByItsRoundedTenth)
{
    SelectedFeatures = { tree, rock };
    const struct
    {
        int16_t density;
        float draw;
        bool placed;
    } cases[] = {
        { 1, 0.135f, true }, // 14: 1.4 rounds to 1
        { 1, 0.145f, false }, // 15: 1.5 rounds to 2
        { 2, 0.245f, true }, // 25: 2.5 rounds to 2
        { 2, 0.255f, false }, // 26
        { 9, 0.935f, true }, // 94
        { 9, 0.945f, false }, // 95: 9.5 rounds to 10
        { 10, 0.999f, true }, // 100
    };
    // Each case clears cell (2, 2) and scripts two draws: the first is the density draw, the
    // second is the pick.
    for (const auto& c : cases) {
        at(2, 2) = classTAMap::NoFeature;
        FeatureDensity = c.density;
        ScriptedRandom random({ c.draw, 0.0f });
        toolEvent(40, 40, 1, false);
        // As the cases show, the draw is taken as a whole percentage, its tenth is rounded with a
        // half going to the even neighbour, and the feature is placed when that tenth is not above
        // the density.
        EXPECT_EQ(at(2, 2) >= 0, c.placed) << c.density << " " << c.draw;
        EXPECT_EQ(random.draws, c.placed ? 2u : 1u) << "a failed density draw picks nothing";
    }
}

TEST_F(FeatureBrush, TheSprayPicksAmongTheChosenAndDrawsAgainOverBlankSlots)
{
    SelectedFeatures = { nullptr, tree, nullptr, rock };
    // With four slots, draws 0.1, 0.6 and 0.3 fall on slots 0, 2 and 1, so both blank picks are
    // drawn again before the tree. Later, 0.9 falls on slot 3, the rock.
    ScriptedRandom random({ 0.0f, 0.1f, 0.6f, 0.3f });
    toolEvent(40, 40, 1, false);
    EXPECT_EQ(nameAt(2, 2), "Tree") << "slot 0 blank, slot 2 blank, slot 1";
    EXPECT_EQ(random.draws, 4u);
    random.script({ 0.0f, 0.9f });
    toolEvent(40, 40, 1, false);
    EXPECT_EQ(nameAt(2, 2), "Rock");

    // Nothing chosen at all: no draw and no redraw.
    SelectedFeatures = { nullptr, nullptr };
    const size_t before = draws();
    // The fresh script resets the count, so zero draws means an empty choice stops before even the
    // density draw.
    random.script({ 0.0f });
    toolEvent(40, 40, 1, false);
    EXPECT_EQ(random.draws, 0u);
    EXPECT_EQ(draws(), before);
}

TEST_F(FeatureBrush, TheSprayProbesASquareAlignedToThePointerAndSkipsPointsOffTheMap)
{
    SelectedFeatures = { tree, rock };
    FeatureRadius = 1;
    ScriptedRandom random({ 0.0f });
    // The pointer inside cell (0, 0), not on its grid point.
    toolEvent(5, 9, 1, false);
    // Radius 1 probes the 3 × 3 cells centred on the pointer's cell. The five that lie left of or
    // above the map cost no draw.
    EXPECT_EQ(cellsWithFeatures(),
        (std::set<int32_t> { cell(0, 0), cell(1, 0), cell(0, 1), cell(1, 1) }));
    EXPECT_EQ(random.draws, 8u) << "two draws for each of the four points on the map";
    EXPECT_EQ(map.SelectedFeatureCells.size(), 5u);
    // Sprayed again over the same cells, the selection keeps each once.
    toolEvent(5, 9, 1, false);
    EXPECT_EQ(map.SelectedFeatureCells.size(), 5u);
    EXPECT_EQ(draws(), 2u);
}

TEST_F(FeatureBrush, PaddingLooksAtTheEightDirectionsOnlyAndNotOffTheMap)
{
    SelectedFeatures = { tree, rock };
    // Range 80 to 255 with padding 2: a cell below 80 within two steps along one of the eight
    // directions keeps a feature off cell (3, 2).
    FeatureFill = { 80, 255, 2 };
    ScriptedRandom random({ 0.0f });
    const struct
    {
        const char* name;
        int32_t lowCol, lowRow;
        bool placed;
    } cases[] = {
        { "a low cell two steps down and left", 1, 4, false },
        { "a low cell one step right", 4, 2, false },
        { "a low cell between two directions", 4, 4, true },
        { "a low cell three steps away", 3, 5, true },
        { "the cell itself is low", 3, 2, false },
    };
    for (const auto& c : cases) {
        std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(100));
        // Height 79 is one under the range, so in each case only that one cell fails the height
        // test.
        map.Heights[size_t(cell(c.lowCol, c.lowRow))] = 79;
        at(3, 2) = classTAMap::NoFeature;
        toolEvent(48, 32, 1, false); // cell (3, 2)
        EXPECT_EQ(at(3, 2) >= 0, c.placed) << c.name;
    }
    // Near the map's corner the directions off the map are not looked at.
    std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(100));
    // With every cell in range again, the spray at the map's top-left corner still places its
    // feature, though some directions lead off the map.
    toolEvent(0, 0, 1, false);
    EXPECT_GE(at(0, 0), 0);
    // Above the highest height allowed.
    FeatureFill = { 0, 99, 0 };
    at(5, 2) = classTAMap::NoFeature;
    // Heights of 100 are above the new top of 99, so the cell stays empty.
    toolEvent(80, 32, 1, false);
    EXPECT_LT(at(5, 2), 0);
}

TEST_F(FeatureBrush, TheRightButtonErasesFeaturesAndVoidsWhereTheTestsPass)
{
    SelectedFeatures = { tree, rock };
    FeatureRadius = 1;
    map.MapFeatures.push_back(rock);
    for (int32_t col = 1; col <= 3; ++col)
        for (int32_t row = 1; row <= 3; ++row)
            at(col, row) = 0;
    at(1, 1) = classTAMap::VoidCell;
    map.Heights[size_t(cell(3, 3))] = 200;
    // Range 0 to 150: cell (3, 3) at 200 fails the height test, while the others at 100 pass it.
    FeatureFill = { 0, 150, 0 };
    // Density 1: the probes at cells (1, 1) and (3, 2) pass, the others fail.
    FeatureDensity = 1;
    // Columns outer, rows inner; each passing probe draws its pick next.
    ScriptedRandom random(
        { 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f });
    toolEvent(32, 32, 2, false);
    EXPECT_EQ(at(1, 1), classTAMap::NoFeature) << "a void mark erased";
    EXPECT_EQ(at(3, 2), classTAMap::NoFeature);
    EXPECT_EQ(at(2, 2), 0) << "its density draw failed";
    EXPECT_EQ(at(3, 3), 0) << "too high";
    EXPECT_EQ(at(3, 1), 0);
    EXPECT_EQ(map.MapFeatures.size(), 2u) << "the table is not changed";
}
