// The heightfield and contour views drawn into the canvas surface: band colours, the lift, void
// cells, the map's edges, rows below the canvas, a floating selection and damaged maps.
#include "map_view_fixture.h"

#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/program_test.h"
#include "view/height_colors.h"

#include <algorithm>
#include <memory>

namespace {

class HeightViews : public MapViewTest
{
protected:
    static constexpr uint8_t Untouched = 7;

    void SetUp() override
    {
        MapViewTest::SetUp();
        WaterColors = DefaultWaterColors;
        LandColors = DefaultLandColors;
        ContourInterval = 6;
        fillSurface(Untouched);
    }
    void TearDown() override
    {
        SectionHeightOffset = 0;
        MapViewTest::TearDown();
    }

    int32_t cellsWide() const { return map.Width(); }
    void setHeight(int32_t column, int32_t row, uint8_t h)
    {
        map.Heights[size_t(row * cellsWide() + column)] = h;
    }
    void setRow(int32_t row, uint8_t h)
    {
        for (int32_t c = 0; c < cellsWide(); ++c)
            setHeight(c, row, h);
    }
    size_t touched() const
    {
        auto bits = FastWins[0].bits();
        return size_t(
            std::count_if(bits.begin(), bits.end(), [](uint8_t b) { return b != Untouched; }));
    }
    // A floating selection of one tile at tile (column, row) whose four cells are all h.
    void floatHeights(int32_t column, int32_t row, uint8_t h)
    {
        auto section = std::make_shared<classSection>();
        const std::vector<uint8_t> tile(1024, 3), heights(4, h);
        const std::vector<int32_t> checksums { 0 };
        const std::vector<int16_t> grid { 0 };
        section->Copy("Clip", 1, 1, tile, checksums, grid, heights);
        section->RegionHeight = -1;
        map.OverlaySection = section;
        map.OverlayArea.Left = column;
        map.OverlayArea.Top = row;
        map.OverlayArea.Width = map.OverlayArea.Height = 1;
        map.OverlayArea.Usable = true;
    }
};

} // namespace

using HeightColors = ProgramTest;

TEST_F(HeightColors, BandsOfWaterAndLand)
{
    WaterColors = DefaultWaterColors;
    LandColors = DefaultLandColors;
    struct Case
    {
        int32_t h, sea;
        bool switched;
        uint8_t color;
    } cases[] = {
        { 0, 0, false, 192 },
        { 255, 0, false, 201 },
        { 128, 0, false, 196 },
        { 99, 100, false, 97 },
        { 100, 100, false, 192 },
        { 0, 100, false, 105 },
        { 155, 100, false, 195 },
        { 254, 255, false, 97 },
        { 255, 255, false, 192 },
        { 255, 255, true, 96 },
        { 0, 100, true, 201 },
        { 99, 100, true, 193 },
        { 100, 100, true, 96 },
        { 255, 100, true, 105 },
        // Sea levels a damaged file may hold stay inside the tables.
        { 255, 300, false, 98 },
        { 0, -20, false, 192 },
        { 255, -20, false, 201 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(heightBandColor(c.h, c.sea, c.switched), c.color)
            << "height " << c.h << " sea " << c.sea << (c.switched ? " switched" : "");
}

TEST_F(HeightViews, HeightfieldLiftsEachCornerByHalfItsHeight)
{
    makeMap(4, 4);
    map.TNTHeader[9] = 0;
    // Row 1 lies at y = 16; its corners are raised by 2, 2, 0, 128 (3 and 5 round to even).
    setHeight(0, 1, 3);
    setHeight(1, 1, 5);
    setHeight(3, 1, 255);
    map.DrawHeight();
    EXPECT_EQ(pixel(8, 14), 192) << "from height 3 (lift 2) to height 5 (lift 2)";
    EXPECT_EQ(pixel(0, 15), 192) << "height 3 down to its neighbour below at y = 32";
    EXPECT_EQ(pixel(24, 15), 192) << "height 5 towards height 0 at y = 16";
    EXPECT_EQ(pixel(48, 0), 201) << "height 255, raised above the surface, reaches down into it";
}

TEST_F(HeightViews, HeightfieldVoidCellsAndTheMapsLastRowAndColumn)
{
    makeMap(4, 4);
    map.TNTHeader[9] = 0;
    map.FeatureMap[size_t(1 * 8 + 1)] = classTAMap::VoidCell;
    map.DrawHeight();
    EXPECT_EQ(pixel(24, 16), 249) << "the void cell's line to the right";
    EXPECT_EQ(pixel(16, 24), 249) << "the void cell's line down";
    EXPECT_EQ(pixel(8, 16), 192) << "the left neighbour's line into it keeps its colour";
    EXPECT_EQ(pixel(16, 8), 192) << "the line from the cell above keeps its colour";
    // The map is 8 cells: the last column (x = 112) draws no line right, the last row (y = 112)
    // none down. Flat ground draws on the vertex rows and columns, so the probes lie on them.
    EXPECT_EQ(pixel(112, 40), 192) << "the last column's line down";
    EXPECT_EQ(pixel(104, 32), 192) << "the line into the last column";
    EXPECT_EQ(pixel(120, 32), Untouched) << "no line right of the last column";
    EXPECT_EQ(pixel(40, 112), 192) << "the last row's line right";
    EXPECT_EQ(pixel(32, 120), Untouched) << "no line below the last row";
}

TEST_F(HeightViews, SwitchedColoursDrawWaterFromTheLandTableAndLandFromTheWaterTable)
{
    makeMap(4, 4);
    map.TNTHeader[9] = 20;
    // Water at height 10 (band 4, raised by 5) above land at height 60 (band 1, raised by 30).
    for (int32_t row = 0; row < 8; ++row)
        setRow(row, row < 4 ? 10 : 60);
    map.FeatureMap[size_t(cell(3, 2))] = classTAMap::VoidCell;
    const struct
    {
        bool switched;
        uint8_t water, land;
    } cases[] = { { false, 101, 193 }, { true, 197, 97 } };
    for (const auto& c : cases) {
        HeightColorsSwitched = c.switched;
        fillSurface(Untouched);
        map.DrawHeight();
        const char* which = c.switched ? "switched" : "as they are";
        EXPECT_EQ(pixel(8, 27), c.water) << "row 2's line right, " << which;
        EXPECT_EQ(pixel(8, 66), c.land) << "row 6's line right, " << which;
        EXPECT_EQ(pixel(56, 27), 249) << "a void cell keeps its colour, " << which;
    }
}

TEST_F(HeightViews, RowsBelowTheCanvasReachUpOnlyAsFarAsEachViewDraws)
{
    // A canvas 32 pixels high: 2 rows, so rows down to 10 are drawn, or 6 through a selection.
    MapCanvas.ScaleHeight = 32;
    makeMap(4, 8);
    map.TNTHeader[9] = 0;
    // Everything else lies at height 2, raised by 1, so no line of it falls on the rows looked at.
    std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(2));
    setRow(10, 255);
    setRow(11, 255);
    map.DrawHeight();
    EXPECT_EQ(pixel(8, 160 - 128), 201) << "view row 10 is drawn";
    EXPECT_EQ(pixel(8, 176 - 128), Untouched) << "view row 11 is not";

    fillSurface(Untouched);
    map.DrawHeightMesh();
    EXPECT_GT(touched(), 0u) << "the squares of rows 9 and 10 reach up into the surface";

    // Through a selection that carries heights (far from the high rows) the squares stop at row 6.
    floatHeights(0, 0, 2);
    ShowContour = true;
    ShowFeatures = ShowStartingPositions = false;
    map.DrawTiles();
    const std::vector<uint8_t> tilesOnly(FastWins[0].bits().begin(), FastWins[0].bits().end());
    map.DrawMap();
    EXPECT_TRUE(std::equal(tilesOnly.begin(), tilesOnly.end(), FastWins[0].bits().begin()));
}

TEST_F(HeightViews, FloatingSelectionShowsItsOwnHeightsWithTheOffset)
{
    makeMap(4, 4);
    map.TNTHeader[9] = 0;
    floatHeights(1, 1, 20);
    SectionHeightOffset = 10;
    ShowHeight = true;
    ShowFeatures = ShowStartingPositions = false;
    map.DrawMap();
    // Cell (2, 2) at y = 32 shows height 30, raised by 15, in land band 1.
    EXPECT_EQ(pixel(40, 17), 193);
    EXPECT_EQ(pixel(40, 32), 15) << "the tile shows where the map's own height 0 would draw";
    EXPECT_EQ(pixel(72, 32), 192) << "outside the selection the map's heights show";
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(HeightViews, ContourViewDrawsTheSquaresOfTheView)
{
    makeMap(4, 4);
    map.TNTHeader[9] = 100;
    ContourInterval = 5;
    // Cell column 1 is 10 high: square (0, 0) is (0, 10, 0, 10), square (1, 0) is (10, 0, 10, 0).
    for (int32_t row = 0; row < 8; ++row)
        setHeight(1, row, 10);
    map.DrawHeightMesh();
    EXPECT_EQ(pixel(0, 8), 105) << "level 0 along the left edge";
    EXPECT_EQ(pixel(8, 6), 105) << "level 5 raised by 2 in the middle of the square";
    EXPECT_EQ(pixel(24, 6), 105) << "level 5 of the falling square beside it";
    EXPECT_EQ(pixel(4, 8), Untouched);
    // The last cell row and column make no squares.
    EXPECT_EQ(pixel(16, 120), Untouched);
}

TEST_F(HeightViews, DamagedMapsReportOnceAndNeverReadPastTheGrids)
{
    makeMap(4, 4);
    map.Heights.resize(20);
    map.FeatureMap.resize(30);
    ShowHeight = true;
    map.DrawMap();
    EXPECT_EQ(user.messages(), QStringList { "Height draw: 9" });

    user.clear();
    ShowHeight = false;
    ShowContour = true;
    map.DrawMap();
    floatHeights(0, 0, 50);
    map.DrawMap();
    ShowHeight = true;
    map.DrawMap();
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}
