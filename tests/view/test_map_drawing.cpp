// Composing the map view: tiles, grid, features, start markers, the playable-area edges, the
// sea-level strip and the pixel lookups, checked pixel by pixel on a small canvas.
#include "map_features_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "features/classFeature.h"
#include "sections/classSection.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "view/height_colors.h"
#include "platform/parallel.h"

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <optional>

namespace {

struct PixelCase
{
    int32_t viewX, viewY, x, y;
    int expected;
};

} // namespace

TEST_F(MapViewTest, TilesFollowTheViewAndBlankTilesFillEverythingOffTheMap)
{
    makeMap(3, 2);
    const PixelCase cases[] = {
        { 0, 0, 0, 0, 10 },
        { 0, 0, 31, 31, 10 },
        { 0, 0, 32, 0, 11 },
        { 0, 0, 95, 63, 15 },
        // Right of and below the map: the blank tile.
        { 0, 0, 96, 0, 255 },
        { 0, 0, 0, 64, 255 },
        // Scrolled one tile each way, the map moves up and left by 32 pixels.
        { 1, 1, 0, 0, 14 },
        { 1, 1, 63, 31, 15 },
        { 1, 1, 64, 0, 255 },
        { 1, 1, 0, 32, 255 },
        // The partly visible tiles at the right and bottom edges are drawn whole.
        { 0, 0, 127, 95, 255 },
    };
    for (const PixelCase& c : cases) {
        fillSurface(77);
        map.ViewX = c.viewX;
        map.ViewY = c.viewY;
        map.DrawTiles();
        EXPECT_EQ(pixel(c.x, c.y), c.expected)
            << "view " << c.viewX << "," << c.viewY << " pixel " << c.x << "," << c.y;
    }
}

TEST_F(MapViewTest, ATileNumberWithoutGraphicsShowsBlankInsteadOfWhatLiesPast)
{
    makeMap(3, 2);
    map.TileMap[1] = 6; // one past the six tiles
    map.TileMap[2] = -3;
    map.TileData.resize(map.TileData.size() + 100, 99); // a part tile is no tile
    fillSurface(77);
    map.DrawTiles();
    EXPECT_EQ(pixel(40, 10), 255);
    EXPECT_EQ(pixel(70, 10), 255);
    EXPECT_EQ(pixel(10, 40), 13);
}

TEST_F(MapViewTest, ACanvasOf700By500DrawsTwentyTwoByFifteenTilesAndOneRowMore)
{
    ASSERT_TRUE(FastWins[0].Initialize(760, 560, &canvasWindow));
    MapCanvas.ScaleWidth = 700;
    MapCanvas.ScaleHeight = 500;
    makeMap(30, 20);
    std::fill(FastWins[0].bits().begin(), FastWins[0].bits().end(), 7);
    map.DrawTiles();
    const auto at = [](int x, int y) { return FastWins[0].bits()[size_t(x + y * 760)]; };
    EXPECT_EQ(at(703, 0), 10 + 21);
    EXPECT_EQ(at(704, 0), 7);
    EXPECT_EQ(at(0, 511), uint8_t(10 + 15 * 30));
    EXPECT_EQ(at(0, 512), 7);
}

TEST_F(MapViewTest, LookupsGiveMinusOneForEveryPointOffTheMap)
{
    makeMap(32, 4); // 64 x 8 cells
    const struct
    {
        int32_t x, y, tile, cell;
    } cases[] = {
        { 0, 0, 0, 0 },
        { 31, 31, 0, 65 },
        { 16, 16, 0, 65 },
        { 32, 0, 1, 2 },
        { -1, 40, -1, -1 },
        { 40, -1, -1, -1 },
        // One column past the right edge reads no tile of the next row.
        { 64 * 16, 0, -1, -1 },
        { 64 * 16 - 1, 0, 31, 63 },
        // One row past the bottom reads nothing past the arrays.
        { 0, 8 * 16, -1, -1 },
        { 0, 8 * 16 - 1, 96, 7 * 64 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.GetMapIndex(c.x, c.y), c.tile) << c.x << "," << c.y;
        EXPECT_EQ(map.GetMapAttrIndex(c.x, c.y), c.cell) << c.x << "," << c.y;
    }
    // Arrays shorter than the header says: the lookups stay inside them.
    map.TileMap.resize(10);
    map.FeatureMap.resize(10);
    EXPECT_EQ(map.GetMapIndex(32 * 10, 0), -1);
    EXPECT_EQ(map.GetMapAttrIndex(16 * 10, 0), -1);
}

TEST_F(MapViewTest, GridLinesStayAnchoredAtMapPixelZeroAndStopAtTheMapEdge)
{
    makeMap(8, 8);
    GridWidth = 50;
    GridHeight = 40;
    map.ViewX = 3; // 96 pixels: lines at -46, 4, 54
    map.ViewY = 1; // 32 pixels: lines at -32, 8, 48
    map.DrawTiles();
    map.DrawGrid();
    for (int y : { 0, 30, 69 }) {
        EXPECT_EQ(pixel(4, y), 255) << y;
        EXPECT_EQ(pixel(54, y), 255) << y;
        EXPECT_NE(pixel(5, y), 255) << y;
    }
    for (int x : { 0, 30, 99 }) {
        EXPECT_EQ(pixel(x, 8), 255) << x;
        EXPECT_EQ(pixel(x, 48), 255) << x;
        EXPECT_NE(pixel(x, 9), 255) << x;
    }
    // The lines end with the canvas, not with the wider surface.
    EXPECT_NE(pixel(120, 8), 255);
    EXPECT_NE(pixel(4, 80), 255);

    // A map narrower than the canvas: the lines end at its right edge.
    makeMap(2, 4);
    map.ViewX = map.ViewY = 0;
    GridWidth = GridHeight = 32;
    fillSurface(77);
    map.DrawGrid();
    EXPECT_EQ(pixel(64, 0), 255);
    EXPECT_EQ(pixel(65, 0), 77);
    EXPECT_EQ(pixel(96, 10), 77);
}

TEST_F(MapViewTest, OnlyOneOverlayViewIsDrawnAndTheHeightfieldComesFirst)
{
    makeMap(4, 4);
    LandColors = DefaultLandColors;
    // Height 2 raises the heightfield's lines by one pixel, off the grid's lines.
    std::fill(map.Heights.begin(), map.Heights.end(), uint8_t(2));
    ShowGrid = true;
    ShowHeight = true;
    map.DrawMap();
    EXPECT_EQ(pixel(5, 32), 14);
    EXPECT_EQ(pixel(5, 31), 192);
    ShowHeight = false;
    map.DrawMap();
    EXPECT_EQ(pixel(5, 32), 255);
}

TEST_F(MapViewTest, MarkersAreDrawnStrictlyInsideTheViewAndCutAtItsEdges)
{
    makeMap(8, 8);
    StartMarker.fill(0);
    StartMarker[0] = 255; // transparent
    map.ViewX = 1;
    map.ViewY = 0;
    map.StartX[1] = 33; // one pixel right of the view's left edge
    map.StartZ[1] = 40;
    map.StartX[2] = 32; // exactly on the left edge
    map.StartZ[2] = 40;
    map.StartX[4] = 32 + 99; // the last pixel inside the right edge
    map.StartZ[4] = 20;
    map.StartX[5] = 32 + 100; // on the right edge
    map.StartZ[5] = 60;
    map.DrawTiles();
    map.DrawStartingLocations();
    EXPECT_EQ(pixel(0, 24), 66);
    EXPECT_EQ(pixel(16, 55), 66);
    EXPECT_EQ(pixel(17, 30), 10 + 1);
    EXPECT_EQ(pixel(0, 23), 10 + 1);
    EXPECT_EQ(pixel(0, 56), 10 + 9);
    EXPECT_EQ(pixel(83, 4), 10 + 3); // its transparent corner
    EXPECT_EQ(pixel(84, 4), 165);
    EXPECT_EQ(pixel(114, 35), 165);
    EXPECT_EQ(pixel(100, 50), 10 + 4 + 8); // no marker for the one on the edge

    // Off by the view switch unless the start-position tool is chosen.
    ShowStartingPositions = false;
    map.DrawMap();
    EXPECT_EQ(pixel(0, 24), 11);
    ToolType = Tool::Special;
    map.DrawMap();
    EXPECT_EQ(pixel(0, 24), 66);
}

TEST_F(MapViewTest, BoundsMarkThePlayableAreaOverTheCanvasPicture)
{
    makeMap(3, 6); // 96 x 192 pixels: right edge at 64, bottom edge at 64
    QImage picture(100, 70, QImage::Format_RGB32);
    picture.fill(Qt::black);
    seam.canvasScreen = &picture;
    map.DrawMap();
    ASSERT_EQ(seam.canvasChanges().size(), 1u);
    EXPECT_EQ(seam.canvasChanges()[0], picture.rect());
    auto grey = [](int n) { return qRgb(n, n, n); };
    auto xored = [](int n) { return qRgb(n, n ^ 255, n); };
    // The canvas shows the surface through the palette.
    EXPECT_EQ(picture.pixel(10, 10), grey(10));
    EXPECT_EQ(picture.pixel(63, 10), grey(11));
    // The right edge: white dashes of 18 with the inverted green between them.
    EXPECT_EQ(picture.pixel(64, 0), grey(255));
    EXPECT_EQ(picture.pixel(64, 17), grey(255));
    EXPECT_EQ(picture.pixel(64, 18), xored(12));
    EXPECT_EQ(picture.pixel(64, 23), xored(12));
    EXPECT_EQ(picture.pixel(64, 24), grey(255));
    EXPECT_EQ(picture.pixel(65, 20), grey(12));
    // The bottom edge runs to the map's right edge and no further.
    EXPECT_EQ(picture.pixel(0, 64), grey(255));
    EXPECT_EQ(picture.pixel(95, 64), xored(18));
    EXPECT_EQ(picture.pixel(96, 64), grey(255));
    EXPECT_EQ(picture.pixel(10, 63), grey(13));
    EXPECT_EQ(picture.pixel(10, 65), grey(16));

    // The edges past the canvas are not drawn: every pixel is the surface's.
    makeMap(8, 8);
    map.DrawMap();
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(picture.pixel(x, y), grey(pixel(x, y))) << x << "," << y;
}

TEST_F(MapViewTest, ACanvasLargerThanItsSurfaceGrowsTheSurfaceAndIsDrawnToItsLastPixel)
{
    makeMap(4, 4); // 128 x 128 pixels of map, blank tiles around it
    MapCanvas.ScaleWidth = 300;
    MapCanvas.ScaleHeight = 200;
    QImage picture(300, 200, QImage::Format_RGB32);
    const QRgb undrawn = qRgb(1, 2, 3);
    picture.fill(undrawn);
    seam.canvasScreen = &picture;
    map.DrawMap();
    EXPECT_EQ(FastWins[0].BmpWidth, 300);
    EXPECT_EQ(FastWins[0].BmpHeight, 200);
    auto grey = [](int n) { return qRgb(n, n, n); };
    EXPECT_EQ(picture.pixel(10, 10), grey(10));
    EXPECT_EQ(picture.pixel(299, 199), grey(255));
    EXPECT_EQ(picture.pixel(200, 10), grey(255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_NE(picture.pixel(x, y), undrawn) << x << "," << y;
    ASSERT_EQ(seam.canvasChanges().size(), 1u);
    EXPECT_EQ(seam.canvasChanges()[0], picture.rect());

    // A smaller canvas again keeps the larger surface.
    MapCanvas.ScaleWidth = 100;
    MapCanvas.ScaleHeight = 70;
    map.DrawMap();
    EXPECT_EQ(FastWins[0].BmpWidth, 300);
    EXPECT_EQ(FastWins[0].BmpHeight, 200);
}

TEST_F(MapViewTest, TheSeaLevelStripShowsBlueBelowAndGreenFromTheLevelOn)
{
    makeMap(2, 2);
    map.SetSealevel(128);
    QImage strip(32, 4, QImage::Format_RGB32);
    seam.seaLevelStrip = &strip;
    map.DrawSeaLevel();
    EXPECT_EQ(seam.seaLevelSliders, std::vector<int32_t> { 128 });
    EXPECT_EQ(seam.seaLevelChanges, 1);
    // Column i stands for height i x 255 / 32, brightening in 16 steps.
    EXPECT_EQ(strip.pixel(0, 0), qRgb(0, 0, 128));
    EXPECT_EQ(strip.pixel(16, 3), qRgb(0, 0, 7 * 8 + 128)); // 127.5
    EXPECT_EQ(strip.pixel(17, 0), qRgb(0, 7 * 8 + 128, 0)); // 135.5
    EXPECT_EQ(strip.pixel(31, 0), qRgb(0, 14 * 8 + 128, 0));
    // A collapsed strip draws nothing and divides by nothing.
    QImage none;
    seam.seaLevelStrip = &none;
    map.DrawSeaLevel();
}

TEST_F(MapFeaturesTest, AFeatureStandsOnItsCellLiftedByHalfItsHeight)
{
    const struct
    {
        uint8_t height;
        int lift;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 3, 2 }, { 5, 2 }, { 7, 4 }, { 60, 30 } };
    for (const auto& c : cases) {
        map.FeatureMap.assign(map.FeatureMap.size(), classTAMap::NoFeature);
        place(2, 2, 1, c.height);
        map.DrawTiles();
        map.DrawFeatures();
        // x = 2 x 16 + 8 - 1, y = 2 x 16 + 8 - lift - 5
        const int x = 39, y = 35 - c.lift;
        EXPECT_EQ(pixel(x + 1, y), 40) << int(c.height);
        EXPECT_EQ(pixel(x + 3, y + 5), 40) << int(c.height);
        EXPECT_NE(pixel(x + 1, y - 1), 40) << int(c.height);
        // Index 9 is transparent: the tile shows through.
        EXPECT_EQ(pixel(x, y), 10 + 1 + 4 * (y / 32)) << int(c.height);
    }
}

TEST_F(MapFeaturesTest, AFeatureUnderTheFloatingSelectionStandsOnTheHeightItCarries)
{
    place(2, 2, 1, 0);
    // A block over tile (1, 1), height 60 in every cell; the map under it is at 0.
    floatBlock(1, 1, 1, 1, 10);
    map.DrawTiles();
    map.DrawFeatures();
    const int x = 39, y = 35 - 30;
    EXPECT_EQ(pixel(x + 1, y), 40);
    EXPECT_EQ(pixel(x + 3, y + 5), 40);
    EXPECT_NE(pixel(x + 1, 35), 40) << "not where the map's own height would put it";
}

TEST_F(MapFeaturesTest, SelectedFeaturesGetTheirFrameAndLowerFeaturesCoverUpperOnes)
{
    place(1, 0, 1); // Tree at x 23, y 3..8
    place(1, 1, 2); // Bush at x 23, y 5..24, drawn later
    place(3, 0, 1); // Tree at x 55, y 3
    map.SelectedFeatureCells = { 0, 3 };
    map.DrawTiles();
    map.DrawFeatures();
    EXPECT_EQ(pixel(24, 3), 40);
    EXPECT_EQ(pixel(24, 6), 50);
    EXPECT_EQ(pixel(24, 24), 50);
    // The frame runs round the picture's rectangle, its far edges one pixel outside.
    EXPECT_EQ(pixel(55, 3), classFeature::SelectionIndex);
    EXPECT_EQ(pixel(59, 9), classFeature::SelectionIndex);
    EXPECT_EQ(pixel(59, 5), classFeature::SelectionIndex);
    EXPECT_EQ(pixel(56, 3), 40);
    EXPECT_EQ(pixel(23, 3), 10); // not selected: its transparent pixel shows the tile
    EXPECT_NE(pixel(27, 9), classFeature::SelectionIndex);
}

TEST_F(MapFeaturesTest, FeaturesSevenRowsBelowTheViewReachIntoItAndBadCellsAreSkipped)
{
    place(0, 11, 3); // rows = 70 / 16 = 4: row 11 is the last one visited
    place(2, 12, 3); // row 12 is not
    map.FeatureMap[1] = 40; // a number past the table: skipped, the rest still drawn
    map.DrawTiles();
    map.DrawFeatures();
    // Tower at x = 8, y = 11 x 16 + 8 - 119 = 65.
    EXPECT_EQ(pixel(8, 65), 60);
    EXPECT_EQ(pixel(9, 69), 60);
    EXPECT_EQ(pixel(8, 64), 10 + 8);
    EXPECT_NE(pixel(40, 90), 60);
}

TEST_F(MapFeaturesTest, TheFeaturesToolShowsFeaturesWhileTheViewIsOff)
{
    place(1, 0, 1);
    ShowFeatures = false;
    map.DrawMap();
    EXPECT_EQ(pixel(24, 3), 10);
    ToolType = Tool::Features;
    map.DrawMap();
    EXPECT_EQ(pixel(24, 3), 40);
}

TEST_F(MapFeaturesTest, EachRedrawLeavesThePictureAFreshRedrawGivesAndTellsWhereItChanged)
{
    // Features, the grid, start markers and a floating selection, the playable-area edges in
    // view, the view moved and the map edited between redraws.
    place(1, 1, 1, 10);
    place(2, 2, 2, 40);
    place(0, 3, 3, 0);
    place(3, 5, 1, 90);
    ShowGrid = true;
    GridWidth = GridHeight = 50;
    map.StartX[1] = 40;
    map.StartZ[1] = 70;
    map.StartX[2] = 90;
    map.StartZ[2] = 150;
    floatBlock(1, 1, 1, 1, 77);
    QImage screen(100, 70, QImage::Format_RGB32);
    screen.fill(Qt::black);
    seam.canvasScreen = &screen;

    // Each step changes the map or the view and tells the redraw what it changed: the cells
    // of an edit, none for a view that only moved, or nothing, and all is composed anew.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::optional<QRect> cells;
        bool partial; // a small change: the view is not painted whole
    };
    const Step steps[] = {
        { "at an offset", [&] { map.ViewY = 1; }, std::nullopt, false },
        { "scrolled", [&] { map.ViewX = 1, map.ViewY = 2; }, QRect(), false },
        { "drawn again where it stands", [] {}, QRect(), true },
        { "a feature taken away", [&] { place(2, 2, 0); }, QRect(2, 2, 1, 1), true },
        { "the ground raised under a feature", [&] { map.Heights[size_t(5 * 8 + 3)] = 20; },
            QRect(3, 5, 1, 1), true },
        { "the floating selection moved", [&] { map.OverlayArea.Top = 2; }, QRect(2, 2, 2, 4),
            true },
        // The marker spans map pixels 64 .. 105 across, 134 .. 165 down, before and after.
        { "a start position moved", [&] { map.StartX[2] = 80; }, QRect(4, 8, 3, 3), true },
        { "the grid switched off", [&] { ShowGrid = false; }, std::nullopt, false },
        { "nothing changed", [] {}, QRect(), true },
        { "scrolled back", [&] { map.ViewX = map.ViewY = 0; }, QRect(), false },
    };
    for (const Step& step : steps) {
        step.change();
        if (step.cells) {
            changes::recordCells(&map, *step.cells);
            map.drawChanges();
        } else {
            map.DrawMap();
        }
        ASSERT_EQ(difference(screen, freshPicture(screen.size())), "") << step.name;
        const QRegion told = seam.canvasChanges().back();
        if (step.partial) {
            EXPECT_LT(area(told), 100 * 70) << step.name;
        }
    }
    EXPECT_TRUE(seam.canvasChanges()[8].isEmpty()) << "nothing changed, nothing to paint";
}

TEST_F(MapFeaturesTest, AScrollLeavesThePictureAFullRedrawGivesAndTellsAMoveAndAStrip)
{
    // A map of 12 x 10 tiles under a canvas of about 3 x 2 tiles: tall towers below the view
    // reach into it, features stand on raised ground, start markers and the floating tiles lie
    // across tile edges; at the map's far corner the playable-area edges and blank tiles show.
    makeMap(12, 10);
    for (int32_t row = 0; row < map.Height(); row += 3) {
        for (int32_t col = (row / 3) % 2; col < map.Width(); col += 2)
            place(col, row, int16_t(1 + (col + row) % 3), uint8_t((col * 11 + row * 5) % 90));
    }
    map.StartX[1] = 100;
    map.StartZ[1] = 60;
    map.StartX[2] = 350;
    map.StartZ[2] = 300;
    floatBlock(3, 2, 2, 1, 77);
    QImage screen(100, 70, QImage::Format_RGB32);
    seam.canvasScreen = &screen;

    struct Move
    {
        const char* name;
        QPoint from, to; // views, in tiles
    };
    const Move moves[] = {
        { "one tile right", { 0, 0 }, { 1, 0 } },
        { "one tile down", { 2, 1 }, { 2, 2 } },
        { "up and left", { 3, 3 }, { 2, 2 } },
        { "two tiles down and right", { 1, 1 }, { 3, 3 } },
        { "nowhere", { 4, 4 }, { 4, 4 } },
        { "more than a screen across", { 0, 0 }, { 5, 0 } },
        { "more than a screen down", { 0, 0 }, { 0, 4 } },
        { "into the far corner", { 9, 8 }, { 10, 9 } },
        { "out of the far corner", { 10, 9 }, { 9, 9 } },
    };
    struct Overlay
    {
        const char* name;
        bool grid, height;
    };
    for (const Overlay overlay :
        { Overlay { "grid", true, false }, Overlay { "heights", false, true } }) {
        ShowGrid = overlay.grid;
        ShowHeight = overlay.height;
        for (const Move& m : moves) {
            const std::string name = std::string(overlay.name) + ", " + m.name;
            map.ViewX = m.from.x();
            map.ViewY = m.from.y();
            map.DrawMap();
            // As the view's scroll redraws it: nothing on the map changed.
            map.ViewX = m.to.x();
            map.ViewY = m.to.y();
            map.drawChanges();
            ASSERT_EQ(difference(screen, freshPicture(screen.size())), "") << name;
            // Every pixel of a moved view is shown again, none of one that stayed.
            const QRegion told = seam.canvasChanges().back();
            EXPECT_EQ(told, m.to == m.from ? QRegion() : QRegion(0, 0, 100, 70)) << name;
        }
    }
    ShowGrid = ShowHeight = false;
}

TEST_F(MapFeaturesTest, OnAScreenAnEditPaintsLittleMoreThanItChangesAndAScrollShowsTheViewMoved)
{
    // A screen of 640 x 400 over a wooded map of trees and bushes on rolling ground, the
    // heightfield over it: an edit of one cell paints what its cell's drawing can reach; after
    // a scroll by one tile the screen shows the view drawn afresh.
    ASSERT_TRUE(FastWins[0].Initialize(700, 450, &canvasWindow));
    MapCanvas.ScaleWidth = 640;
    MapCanvas.ScaleHeight = 400;
    makeMap(40, 30);
    map.MapFeatures.resize(3); // the tree and the bush
    for (int32_t row = 0; row < map.Height(); ++row)
        for (int32_t col = (row % 3); col < map.Width(); col += 3)
            place(col, row, int16_t(1 + (col + row) % 2), uint8_t((col * 5 + row * 3) % 60));
    ShowHeight = true;
    QImage screen(640, 400, QImage::Format_RGB32);
    seam.canvasScreen = &screen;
    map.ViewX = map.ViewY = 4;
    map.DrawMap();
    const int64_t whole = 640 * 400;

    place(20, 16, 2, 50);
    changes::recordCells(&map, QRect(20, 16, 1, 1));
    map.drawChanges();
    ASSERT_EQ(difference(screen, freshPicture(screen.size())), "");
    EXPECT_LT(area(seam.canvasChanges().back()), whole / 20) << "one cell";

    for (const QPoint by : { QPoint(1, 0), QPoint(0, 1), QPoint(-1, -1) }) {
        map.ViewX += by.x();
        map.ViewY += by.y();
        map.drawChanges();
        ASSERT_EQ(difference(screen, freshPicture(screen.size())), "") << by.x() << "," << by.y();
    }
    ShowHeight = false;
}

TEST_F(MapFeaturesTest, ManyFeaturesDrawnOnSeveralThreadsEndAsDrawnOneAfterAnother)
{
    // A view of 120 x 67 cells, large enough to be drawn in strips: a feature on every cell of
    // its upper part, every third one selected; below, one row of selected features on rising
    // heights, nothing drawn over them, and a row of walls wider than a cell, whose pictures
    // cover every column, the strips' edges too.
    ASSERT_TRUE(FastWins[0].Initialize(1920, 1080, &canvasWindow));
    MapCanvas.ScaleWidth = 1920;
    MapCanvas.ScaleHeight = 1080;
    makeMap(64, 40);
    map.SelectedFeatureCells.reset();
    for (int32_t row = 0; row < 20; ++row) {
        for (int32_t col = 0; col < map.Width(); ++col) {
            place(col, row, int16_t(1 + (col * 7 + row * 3) % 3), uint8_t((col * 13 + row) % 70));
            if ((col + row) % 3 == 0)
                map.SelectedFeatureCells.add(cell(col, row));
        }
    }
    for (int32_t col = 0; col < map.Width(); ++col) {
        place(col, 50, int16_t(1 + col % 3), uint8_t(col % 70));
        map.SelectedFeatureCells.add(cell(col, 50));
    }
    map.MapFeatures.push_back(feature("Wall"));
    for (int32_t col = 0; col < map.Width(); ++col)
        place(col, 60, 4);
    map.ViewX = 1;
    map.ViewY = 2;
    // The same drawing on one thread, where the features go one after the other, and on several.
    auto drawnOn = [&](unsigned threads) {
        parallel::setThreadCount(threads);
        map.DrawTiles();
        map.DrawFeatures();
        return std::vector<uint8_t>(FastWins[0].bits().begin(), FastWins[0].bits().end());
    };
    const std::vector<uint8_t> oneByOne = drawnOn(1);
    EXPECT_EQ(drawnOn(4), oneByOne);
    EXPECT_NE(std::count(oneByOne.begin(), oneByOne.end(), classFeature::SelectionIndex), 0);
}
