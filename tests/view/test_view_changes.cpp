// The view learns what changed from one place: an act's records are drawn once, and what each
// tool records draws the picture a full redraw gives, for the rules of what a drawing reaches
// (a start marker moved, features erased, a region's heights, wide features on a large view,
// after a scroll and on ground raised under them, the frames of a selection let go of), and
// through random acts that switch tools, view filters and view modes between edits.
#include "map_features_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "features/feature_globals.h"
#include "platform/parallel.h"
#include "sections/section_globals.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class ViewChangesTest : public MapFeaturesTest
{
protected:
    QImage screen;

    // A map of 30 x 20 tiles under a canvas of 200 x 140 pixels, the screen kept as the window
    // keeps it, and the whole view drawn once. The kept-view check is left to the test, so that
    // a stale pixel fails it where it shows.
    void SetUp() override
    {
        MapFeaturesTest::SetUp();
        CheckKeptViews = false;
        showOn(200, 140);
        makeMap(30, 20);
        map.ResizeMapScrollBars();
        FeatureFill.MaxHeight = 255;
        FeatureDensity = 10;
        FeatureRadius = 1;
    }
    void TearDown() override { CheckKeptViews = true; }

    void showOn(int32_t width, int32_t height)
    {
        ASSERT_TRUE(FastWins[0].Initialize(width + 40, height + 40, &canvasWindow));
        MapCanvas.ScaleWidth = width;
        MapCanvas.ScaleHeight = height;
        screen = QImage(width, height, QImage::Format_RGB32);
        screen.fill(Qt::black);
        seam.canvasScreen = &screen;
    }
    // The entry of the feature of that name in the map's table, added when it has none.
    int16_t entry(const char* name)
    {
        for (size_t i = 1; i < map.MapFeatures.size(); ++i)
            if (map.MapFeatures[i] && map.MapFeatures[i]->Name == name)
                return int16_t(i);
        map.MapFeatures.push_back(feature(name));
        return int16_t(map.MapFeatures.size() - 1);
    }
    // What the act recorded drawn as the window draws it when the act ends; where the screen
    // then differs from a full redraw of the same view, as text.
    std::string staleAfter(const std::function<void()>& act)
    {
        act();
        drawAsTheWindowDoes();
        return difference(screen, freshPicture(screen.size()));
    }
    // The records drawn as the window draws them once an act ends; the tool cursor, which the
    // window paints over the view, is hidden first, so that the screen shows the view alone.
    void drawAsTheWindowDoes()
    {
        MapCanvas.CanvasCursor.Hide();
        MapCanvas.Rubber.Hide();
        map.drawChanges();
    }
    void press(int32_t x, int32_t y, int16_t button) { map.ToolsProcess(x, y, button, false); }
};

} // namespace

TEST_F(ViewChangesTest, WhatAnActRecordsIsDrawnOnceWhenItEnds)
{
    map.DrawMap();
    const size_t drawings = seam.canvasChanges().size();
    const int requests = seam.viewChangeRequests;
    // Three switches, a tool taken and an edit of two cells in one act.
    ShowGrid = true;
    ShowFeatures = false;
    ShowFeatures = true;
    ToolType = Tool::Height;
    changes::recordCells(&map, QRect(3, 3, 1, 1));
    changes::recordCells(&map, QRect(8, 5, 1, 1));
    EXPECT_EQ(seam.viewChangeRequests, requests + 1) << "the window is asked once";
    EXPECT_EQ(seam.canvasChanges().size(), drawings) << "nothing is drawn before the act ends";
    map.drawChanges();
    EXPECT_EQ(seam.canvasChanges().size(), drawings + 1);
    EXPECT_EQ(difference(screen, freshPicture(screen.size())), "");
    // A setting set to what it holds changes nothing and asks for nothing.
    ShowGrid = true;
    ToolType = Tool::Height;
    EXPECT_EQ(seam.viewChangeRequests, requests + 1);
    // The next act asks again.
    ToolType = Tool::Tiles;
    EXPECT_EQ(seam.viewChangeRequests, requests + 2);
    ShowGrid = false;

    // An act that writes cells of another map too: the view of this one still shows its own.
    classTAMap other;
    other.CreateNewMap(4, 4);
    map.drawChanges();
    const size_t tilesWide = size_t(map.Width() / 2);
    map.setTile(1 + tilesWide, 7);
    other.setCellHeight(5, 90);
    map.setTile(3 + 2 * tilesWide, 8);
    other.setFeature(9, classTAMap::VoidCell);
    map.drawChanges();
    EXPECT_EQ(difference(screen, freshPicture(screen.size())), "") << "cells of two maps";
}

TEST_F(ViewChangesTest, TheCellSettersRecordTheRectangleOfTheCellsTheyWrite)
{
    // Each write through the map's setters, and the tools' steps made of them, against the
    // rectangle of map cells recorded: no cell is left out, and none is added.
    struct Case
    {
        const char* name;
        std::function<void()> write;
        QRect recorded;
    };
    const int32_t W = map.Width();
    const Case cases[] = {
        { "a tile position: its four cells", [&] { map.setTile(size_t(3 + 2 * (W / 2)), 4); },
            QRect(6, 4, 2, 2) },
        { "a height and a feature far apart: the rectangle round both",
            [&] {
                map.setCellHeight(size_t(cell(2, 9)), 40);
                map.setFeature(size_t(cell(50, 3)), classTAMap::VoidCell);
            },
            QRect(QPoint(2, 3), QPoint(50, 9)) },
        { "outside the grids: nothing",
            [&] {
                map.setTile(map.TileMap.size(), 1);
                map.setCellHeight(map.Heights.size(), 1);
                map.setFeature(map.FeatureMap.size() + 7, 0);
                map.SetHeight(-1, 9);
            },
            QRect() },
        { "a height through a floating block: the map cell under it",
            [&] {
                floatBlock(4, 4, 2, 2, 33);
                map.SetHeight(cell(9, 8), 120);
            },
            QRect(9, 8, 1, 1) },
        { "a brush step of 3 x 3 cells",
            [&] {
                ToolType = Tool::Height;
                HeightCursorSize = 3;
                HeightInterval = 5;
                press(64, 32, 1);
            },
            QRect(4, 2, 3, 3) },
        { "a tile stroke across three blocks",
            [&] {
                ToolType = Tool::Tiles;
                map.SelectedTile = 2;
                press(10, 40, 1);
                map.ToolsProcess(80, 40, 1, true);
            },
            QRect(0, 2, 6, 2) },
    };
    for (const Case& c : cases) {
        makeMap(30, 20);
        map.OverlayArea = classRubberband {};
        changes::reset();
        c.write();
        EXPECT_EQ(changes::take(&map).cells, c.recorded) << c.name;
    }
}

TEST_F(ViewChangesTest, EachToolHandsOverTheCellsItsDrawingReaches)
{
    // Features of four cells' width about the places the tools act on, the heightfield off and
    // on; each act is drawn from what it recorded, over the whole view drawn before it.
    const int16_t across = entry("Across"), tree = entry("Tree"), bush = entry("Bush");
    const int16_t east = entry("Eastward");
    struct Act
    {
        const char* name;
        std::function<void()> prepare, act;
    };
    const Act acts[] = {
        { "a start position moved far",
            [&] {
                ToolType = Tool::Special;
                SelectedStartPosition = 2;
                map.StartX[2] = 40;
                map.StartZ[2] = 50;
            },
            [&] { press(170, 110, 1); } },
        { "a start position moved a little",
            [&] {
                ToolType = Tool::Special;
                SelectedStartPosition = 3;
                map.StartX[3] = 100;
                map.StartZ[3] = 60;
            },
            [&] { press(108, 66, 1); } },
        { "features sprayed away",
            [&] {
                ToolType = Tool::Features;
                SelectedFeatures = { map.MapFeatures[size_t(tree)], map.MapFeatures[size_t(bush)] };
                for (int32_t col = 4; col <= 7; ++col)
                    for (int32_t row = 3; row <= 6; ++row)
                        place(col, row, col % 2 ? tree : across, uint8_t(col * 9));
            },
            [&] { press(88, 72, 2); } },
        { "a region's heights set under features",
            [&] {
                // The rectangle's right and bottom edges on grid points, inside the view: on
                // them features reaching farthest right and down, lifted off their old pictures.
                place(2, 4, across, 10);
                place(6, 3, east, 10);
                const int16_t kinds[] = { tree, bush, entry("Tower"), entry("Wall"), east,
                    entry("Westward"), across };
                for (int32_t col = 0; col <= 6; ++col)
                    place(col, 5, kinds[col], 10);
                SelectionRubberband.Left = 4;
                SelectionRubberband.Top = 40;
                SelectionRubberband.Width = 96;
                SelectionRubberband.Height = 48;
                SelectionRubberband.Usable = true;
            },
            [&] { map.ToolsRegionHeight(90, 0); } },
        { "the ground raised under a wide feature",
            [&] {
                ToolType = Tool::Height;
                HeightCursorSize = 1;
                HeightInterval = 40;
                place(6, 4, across, 0);
            },
            [&] { press(96, 64, 1); } },
    };
    for (const bool heights : { false, true }) {
        for (const Act& a : acts) {
            makeMap(30, 20);
            map.StartX.fill(0);
            map.StartZ.fill(0);
            ShowHeight = heights;
            a.prepare();
            map.DrawMap();
            EXPECT_EQ(staleAfter(a.act), "") << a.name << (heights ? ", heightfield" : "");
        }
    }
    ShowHeight = false;
}

TEST_F(ViewChangesTest, AFeatureReachingIntoTheViewFromItsLeftIsGoneOnceItsCellScrollsOut)
{
    // Features reaching far right of their cells in the view's first columns, on every row the
    // view shows; the view scrolled right cell column by cell column, its left edge crossing them.
    const int16_t east = entry("Eastward"), across = entry("Across");
    for (int32_t row = 0; row < 12; ++row)
        place(row % 2, row, row % 3 ? east : across, uint8_t(row * 7));
    map.DrawMap();
    for (int32_t x = 1; x <= 3; ++x) {
        int32_t toX = x, toY = 0;
        EXPECT_EQ(staleAfter([&] { map.ScrollMap(toX, toY, false); }), "") << "to tile " << x;
    }
    // And back, the features coming into view at the left edge again.
    for (int32_t x = 2; x >= 0; --x) {
        int32_t toX = x, toY = 0;
        EXPECT_EQ(staleAfter([&] { map.ScrollMap(toX, toY, false); }), "") << "back to " << x;
    }
}

TEST_F(ViewChangesTest, FeaturesReachingIntoAColumnStripFromEitherSideOnALargeView)
{
    // A view of 1920 x 1080 pixels, large enough for the features to be drawn in strips of its
    // columns on several threads: features four cells wide on rows of their own, whose pictures
    // cross every place a strip may begin from the left and from the right, and, once the
    // ground under them is raised, where they stood before too.
    showOn(1920, 1080);
    makeMap(70, 40);
    map.ResizeMapScrollBars();
    parallel::setThreadCount(4);
    const int16_t east = entry("Eastward"), west = entry("Westward"), across = entry("Across");
    const int16_t kinds[] = { east, west, across };
    for (int32_t row = 1; row < 60; row += 2)
        for (int32_t col = row % 4; col < map.Width(); col += 4)
            place(col, row, kinds[(row / 2) % 3], uint8_t((col * 5 + row) % 40));
    map.ViewX = 1;
    map.DrawMap();
    EXPECT_EQ(difference(screen, freshPicture(screen.size())), "") << "drawn whole";
    // The strips' pictures against features drawn one after the other on one thread.
    parallel::setThreadCount(1);
    const QImage oneThread = freshPicture(screen.size());
    parallel::setThreadCount(4);
    EXPECT_EQ(difference(screen, oneThread), "") << "in strips";
    ToolType = Tool::Height;
    HeightCursorSize = 64;
    HeightInterval = 30;
    EXPECT_EQ(staleAfter([&] { press(900, 300, 1); }), "") << "the ground raised";
    EXPECT_EQ(staleAfter([&] { press(100, 600, 2); }), "") << "and lowered";
    parallel::setThreadCount(0);
}

TEST_F(ViewChangesTest, RandomActsSwitchingToolsFiltersAndViewsKeepThePictureAFullRedrawGives)
{
    // Brush strokes, sprays, start positions, tiles and scrolls on a dressed map, with the tool,
    // the view filters, the overlay view and the grid switched at random between them; after
    // every act the screen is what a full redraw gives.
    CheckKeptViews = true;
    const int16_t tree = entry("Tree"), bush = entry("Bush"), across = entry("Across");
    const int16_t tower = entry("Tower");
    for (int32_t row = 0; row < map.Height(); row += 2)
        for (int32_t col = row % 3; col < map.Width(); col += 3)
            place(col, row, int16_t(1 + (col + row) % 4), uint8_t((col * 7 + row * 3) % 80));
    for (size_t p = 1; p <= 6; ++p) {
        map.StartX[p] = int32_t(30 + p * 70);
        map.StartZ[p] = int32_t(20 + p * 40);
    }
    SelectedFeatures = { map.MapFeatures[size_t(tree)], map.MapFeatures[size_t(bush)],
        map.MapFeatures[size_t(across)], map.MapFeatures[size_t(tower)] };
    map.SelectedTile = 5;
    HeightInterval = 25;
    map.DrawMap();
    std::mt19937 random(59);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const Tool tools[]
        = { Tool::Sections, Tool::Features, Tool::Height, Tool::Special, Tool::Tiles };
    for (int step = 0; step < 160; ++step) {
        std::string what;
        const int32_t x = pick(MapCanvas.ScaleWidth), y = pick(MapCanvas.ScaleHeight);
        switch (pick(8)) {
        case 0:
            ToolType = tools[pick(5)];
            what = "tool " + std::to_string(int(ToolType.value()));
            break;
        case 1:
            ShowFeatures = !ShowFeatures;
            ShowStartingPositions = pick(2) == 0;
            what = "filters";
            break;
        case 2: {
            const int view = pick(4);
            ShowGrid = view == 1;
            ShowHeight = view == 2;
            ShowContour = view == 3;
            GridWidth = GridHeight = int16_t(32 + 16 * pick(4));
            what = "view " + std::to_string(view);
            break;
        }
        case 3: {
            int32_t toX = std::max(map.ViewX + pick(5) - 2, 0);
            int32_t toY = std::max(map.ViewY + pick(5) - 2, 0);
            map.ScrollMap(toX, toY, false);
            what = "scroll";
            break;
        }
        default:
            HeightCursorSize = int16_t(1 + pick(4));
            SelectedStartPosition = uint8_t(1 + pick(8));
            // One or several features chosen: a placement or a spray.
            SelectedFeatures.resize(size_t(1 + 3 * pick(2)), map.MapFeatures[size_t(tree)]);
            map.ToolsProcess(x, y, int16_t(1 + pick(2)), false);
            what = "tool at " + std::to_string(x) + "," + std::to_string(y);
            break;
        }
        drawAsTheWindowDoes();
        ASSERT_EQ(difference(screen, freshPicture(screen.size())), "")
            << "step " << step << ": " << what;
    }
}

TEST_F(ViewChangesTest, ASelectionBegunPastTheMapsEdgeTakesTheFramesAway)
{
    // A map narrower and lower than the canvas; its features selected and framed, then a
    // selection rectangle handed over that begins past the map's right or bottom edge.
    makeMap(5, 3);
    map.ResizeMapScrollBars();
    const int16_t tree = entry("Tree"), across = entry("Across");
    for (int32_t col = 1; col < map.Width(); col += 2)
        place(col, 2 + col % 3, col % 4 == 1 ? across : tree);
    for (const QRect begun : { QRect(5 * 32 + 4, 10, 20, 20), QRect(10, 3 * 32 + 4, 20, 20) }) {
        classRubberband all;
        all.Left = all.Top = 0;
        all.Width = 150;
        all.Height = 90;
        all.Usable = true;
        EXPECT_EQ(staleAfter([&] { map.FeaturesSelect(all); }), "");
        ASSERT_FALSE(map.SelectedFeatureCells.none());
        classRubberband past;
        past.Left = begun.left();
        past.Top = begun.top();
        past.Width = begun.width();
        past.Height = begun.height();
        past.Usable = true;
        EXPECT_EQ(staleAfter([&] { map.FeaturesSelect(past); }), "")
            << "begun at " << begun.x() << "," << begun.y();
        EXPECT_TRUE(map.SelectedFeatureCells.none());
        // Nor does an edit drawn after it bring them back.
        ToolType = Tool::Tiles;
        map.SelectedTile = 3;
        EXPECT_EQ(staleAfter([&] { press(40, 40, 1); }), "") << "a tile painted";
        ToolType = Tool::Sections;
    }
}
