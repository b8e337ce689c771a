// The features on the map: selecting by picture rectangle, filling the floating selection's
// cells, removing them there or everywhere, and the case-blind look-up of the feature table.
#include "map_view_fixture.h"

#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "support/rubber_band.h"
#include "support/scripted_random.h"

#include <set>

namespace {

// A feature whose picture is 20 x 30 with its hot spot at (4, 10) and a footprint of 1 x 1:
// on cell (col, row) at height 0 its picture spans x col*16 + 4 .. + 20, y row*16 - 2 .. + 30.
std::shared_ptr<classFeature> feature(const char* name)
{
    auto f = std::make_shared<classFeature>();
    f->Name = name;
    f->FootprintX = f->FootprintY = 1;
    f->PositionX = 4;
    f->PositionY = 10;
    f->Width = 20;
    f->Height = 30;
    f->Loaded = true;
    return f;
}

// A map of 4 x 7 tiles, 8 x 14 cells at height 0, with a "Tree" in the feature table.
class MapFeatures : public MapViewTest
{
protected:
    std::shared_ptr<classFeature> tree = feature("Tree");

    void SetUp() override
    {
        MapViewTest::SetUp();
        makeMap(4, 7);
        map.MapFeatures = { nullptr, tree };
        tree->Holds = 1;
        FeatureDensity = 10;
        FeatureFill = { 0, 255, 0 };
    }

    std::set<int32_t> selected() const
    {
        const auto& e = map.SelectedFeatureCells.entries();
        return std::set<int32_t>(e.begin() + 1, e.end());
    }
    // A floating selection of tiles only, at tile (left, top).
    void floating(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        map.OverlayArea = band(left, top, width, height);
    }
};

} // namespace

TEST_F(MapFeatures, SelectionTakesThePicturesThatMeetTheRectangleEdgesIncluded)
{
    at(2, 2) = 0; // picture x 36..56, y 30..60
    at(5, 2) = 0; // picture x 84..104
    const struct
    {
        const char* name;
        classRubberband area;
        std::set<int32_t> cells;
    } cases[] = {
        { "touching the right edge of the first", band(56, 40, 10, 10), { cell(2, 2) } },
        { "one pixel past it", band(57, 40, 10, 10), {} },
        { "touching its top edge from above", band(40, 20, 5, 10), { cell(2, 2) } },
        { "both", band(40, 40, 50, 5), { cell(2, 2), cell(5, 2) } },
        { "left of the canvas, cut at the map", band(-30, 0, 70, 40), { cell(2, 2) } },
    };
    for (const auto& c : cases) {
        classRubberband area = c.area;
        map.FeaturesSelect(area);
        EXPECT_EQ(selected(), c.cells) << c.name;
    }

    // Starting right of the map: the selection is emptied and nothing is drawn.
    const size_t draws = seam.canvasChanges().size();
    classRubberband outside = band(8 * 16, 0, 10, 10);
    map.FeaturesSelect(outside);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(seam.canvasChanges().size(), draws);
    // Hanging over the bottom edge: cut to the map.
    classRubberband low = band(0, 200, 50, 50);
    map.FeaturesSelect(low);
    EXPECT_EQ(low.Height, 14 * 16 - 200);
}

TEST_F(MapFeatures, HalfTheCellsHeightRoundedToEvenLiftsThePicture)
{
    at(2, 2) = 0;
    // Picture bottom at height 0: y 60. A rectangle whose top is at 59 meets it, one lifted
    // past 59 does not.
    const struct
    {
        uint8_t height;
        int32_t top;
        bool selected;
    } cases[] = {
        { 0, 60, true },
        { 2, 60, false }, // lifted by 1
        { 2, 59, true },
        { 5, 58, true }, // 2.5 lifts by 2
        { 5, 59, false },
        { 7, 56, true }, // 3.5 lifts by 4
        { 7, 57, false },
    };
    for (const auto& c : cases) {
        map.Heights[size_t(cell(2, 2))] = c.height;
        classRubberband area = band(40, c.top, 5, 5);
        map.FeaturesSelect(area);
        EXPECT_EQ(!selected().empty(), c.selected) << int(c.height) << " " << c.top;
    }
}

TEST_F(MapFeatures, SelectionLooksSevenRowsBelowTheCanvas)
{
    // The canvas is 70 high: rows 0 .. 4 + 7 are looked at.
    auto tall = feature("Tall");
    tall->PositionY = 200;
    tall->Height = 220;
    map.MapFeatures.push_back(tall);
    at(1, 11) = 1; // picture y 176 - 200 + 8 = -16 .. 204
    at(3, 12) = 1; // one row further down: not looked at
    classRubberband area = band(0, 0, 100, 10);
    map.FeaturesSelect(area);
    EXPECT_EQ(selected(), (std::set<int32_t> { cell(1, 11) }));
}

TEST_F(MapFeatures, FillDrawsOverTheSelectionsCellsAndOnePastIt)
{
    SelectedFeatures = { tree };
    floating(1, 1, 1, 1);
    // Density 10 over 1 x 1 tile: 2 + 1 draws, each a column, a row and a pick.
    ScriptedRandom random({ 0.0f, 0.0f, 0.0f, 0.999f, 0.999f, 0.0f, 0.5f, 0.5f, 0.0f, 0.7f });
    map.FeaturesFillOverlay();
    EXPECT_EQ(cellsWithFeatures(), (std::set<int32_t> { cell(2, 2), cell(4, 4), cell(3, 3) }));
    EXPECT_EQ(random.draws, 9u);
    EXPECT_EQ(map.SelectedFeatureCells.size(), 1u) << "a fill selects nothing";

    // Touching the map's right edge: draws past it place nothing.
    map.FeatureMap.assign(map.FeatureMap.size(), classTAMap::NoFeature);
    floating(3, 0, 1, 1);
    random.script({ 0.999f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f });
    map.FeaturesFillOverlay();
    EXPECT_EQ(cellsWithFeatures(), (std::set<int32_t> { cell(6, 0), cell(7, 0) }));
}

TEST_F(MapFeatures, FillKeepsToTheHeightsAroundACellAndNeedsAChosenFeatureAndASelection)
{
    SelectedFeatures = { tree };
    map.Heights[size_t(cell(3, 3))] = 250;
    FeatureFill = { 0, 200, 1 };
    floating(1, 1, 1, 1);
    // Draws at (2, 2) and (4, 2), next to the high cell, and at the high cell itself.
    ScriptedRandom random({ 0.0f, 0.0f, 0.999f, 0.0f, 0.5f, 0.5f });
    map.FeaturesFillOverlay();
    EXPECT_TRUE(cellsWithFeatures().empty());
    EXPECT_EQ(random.draws, 6u) << "a rejected draw picks nothing";
    // Away from it the same fill places.
    floating(0, 5, 1, 1);
    random.script({ 0.0f });
    map.FeaturesFillOverlay();
    EXPECT_EQ(cellsWithFeatures(), (std::set<int32_t> { cell(0, 10) }));

    const size_t draws = random.draws;
    SelectedFeatures = { nullptr };
    map.FeaturesFillOverlay();
    EXPECT_EQ(random.draws, draws) << "nothing chosen: nothing drawn";
    SelectedFeatures = { tree };
    map.OverlayArea.Usable = false;
    map.FeaturesFillOverlay();
    EXPECT_EQ(random.draws, draws) << "no floating selection";
}

TEST_F(MapFeatures, RemovingTheRegionClearsThreeByThreeCellsPerTileAndKeepsVoids)
{
    for (int32_t col = 0; col < 6; ++col)
        for (int32_t row = 0; row < 6; ++row)
            at(col, row) = 0;
    at(3, 3) = classTAMap::VoidCell;
    floating(1, 1, 1, 1);
    map.FeaturesRemoveRegion();
    for (int32_t col = 0; col < 6; ++col)
        for (int32_t row = 0; row < 6; ++row) {
            const bool inside = col >= 2 && col <= 4 && row >= 2 && row <= 4;
            const int16_t expected = col == 3 && row == 3 ? classTAMap::VoidCell
                : inside                                  ? classTAMap::NoFeature
                                                          : 0;
            EXPECT_EQ(at(col, row), expected) << col << "," << row;
        }
    EXPECT_EQ(map.MapFeatures.size(), 2u);

    // Past the map's edge nothing is touched.
    floating(3, 6, 2, 2);
    map.FeaturesRemoveRegion();
}

TEST_F(MapFeatures, RemovingAllKeepsVoidsAndStartsANewTable)
{
    at(1, 1) = 0;
    at(2, 2) = classTAMap::VoidCell;
    map.FeaturesRemoveAll();
    EXPECT_EQ(at(1, 1), classTAMap::NoFeature);
    EXPECT_EQ(at(2, 2), classTAMap::VoidCell);
    EXPECT_EQ(map.MapFeatures.size(), 1u);
    EXPECT_EQ(tree->Holds, 0);
    auto rock = feature("Rock");
    EXPECT_EQ(map.FeatureAdd(rock), 0);
    EXPECT_EQ(rock->Holds, 1);
}

TEST_F(MapFeatures, TheTableIsSearchedByNameIgnoringCase)
{
    EXPECT_EQ(map.FeatureAdd(feature("TREE")), 0);
    EXPECT_EQ(map.MapFeatures.size(), 2u);
    EXPECT_EQ(map.FeatureAdd(feature("Rock")), 1);
    EXPECT_EQ(map.FeatureAdd(feature("rock")), 1);
    // A table replaced as a whole, of the same length, is searched afresh.
    map.MapFeatures = { nullptr, feature("Bush"), feature("Tree") };
    EXPECT_EQ(map.FeatureAdd(feature("tree")), 1);
    EXPECT_EQ(map.FeatureAdd(feature("BUSH")), 0);
    EXPECT_EQ(map.FeatureAdd(feature("Stone")), 2);
    EXPECT_EQ(map.FeatureAdd(feature("stone")), 2);
    EXPECT_EQ(map.MapFeatures.size(), 4u);
}
