// The canvas scroll bars' ranges, moving the view with ScrollMap and the full refresh.
#include "canvas/canvas_state.h"
#include "canvas/view_changes.h"
#include "canvas/fast_wins.h"
#include "map_view_fixture.h"
#include "support/program_test.h"

#include <functional>

namespace {

// A user whose pending events run a given handler, as a click during a scroll would.
class BusyUser : public ScriptedUi
{
public:
    // Handler run after each pump of pending events; left empty, the pump does nothing more.
    std::function<void()> duringEvents;
    void doEvents() override
    {
        // The base pump runs first, so ScriptedUi still counts it, which is why the closed-map
        // test expects exactly one pump.
        ScriptedUi::doEvents();
        if (duringEvents)
            duringEvents();
    }
};

} // namespace

using MapViewScrolling = ProgramTest;

TEST_F(MapViewTest, ScrollRangesFollowTheCanvasAndMapSizes)
{
    // Each expected maximum is tiles − page + 1, floored at 0, and page is the canvas size / 32.
    // For example, 64 − 20 + 1 = 45. A bar shows only when its maximum is above 0, and the corner
    // shows when either bar does.
    const struct
    {
        const char* name;
        int32_t tilesWide, tilesHigh, canvasWidth, canvasHeight;
        int32_t pageX, pageY, maxX, maxY;
        bool barX, barY, corner;
    } cases[] = {
        { "128 x 128 cells in 640 x 480", 64, 64, 640, 480, 20, 15, 45, 50, true, true, true },
        { "16 x 16 cells in a large canvas", 8, 8, 1600, 1200, 50, 38, 0, 0, false, false, false },
        // 656 / 32 = 20.5 goes to the even 20, 688 / 32 = 21.5 to 22.
        { "halves to even", 64, 64, 656, 688, 20, 22, 45, 43, true, true, true },
        { "only the vertical bar", 10, 64, 352, 480, 11, 15, 0, 50, false, true, true },
        { "a map just one tile wider", 21, 2, 640, 480, 20, 15, 2, 0, true, false, true },
    };
    for (const auto& c : cases) {
        makeMap(c.tilesWide, c.tilesHigh);
        MapCanvas.ScaleWidth = c.canvasWidth;
        MapCanvas.ScaleHeight = c.canvasHeight;
        map.ResizeMapScrollBars();
        EXPECT_EQ(MapCanvas.HScroll.LargeChange, c.pageX) << c.name;
        EXPECT_EQ(MapCanvas.VScroll.LargeChange, c.pageY) << c.name;
        EXPECT_EQ(MapCanvas.HScroll.Max, c.maxX) << c.name;
        EXPECT_EQ(MapCanvas.VScroll.Max, c.maxY) << c.name;
        EXPECT_EQ(MapCanvas.HScroll.SmallChange, 1) << c.name;
        EXPECT_EQ(MapCanvas.HScroll.Visible, c.barX) << c.name;
        EXPECT_EQ(MapCanvas.VScroll.Visible, c.barY) << c.name;
        EXPECT_EQ(MapCanvas.CornerVisible, c.corner) << c.name;
    }
}

TEST_F(MapViewTest, AWiderCanvasPullsAViewAtTheFarRightBackToTheNewMaximum)
{
    makeMap(64, 64);
    MapCanvas.ScaleWidth = 640;
    MapCanvas.ScaleHeight = 480;
    map.ResizeMapScrollBars();
    map.ViewX = MapCanvas.HScroll.Value = 45;
    map.ViewY = MapCanvas.VScroll.Value = 50;
    // 960 / 32 gives a page of 30, so the new maximum is 64 − 30 + 1 = 35. A view at 45 is pulled
    // back to 35, and the untouched height leaves ViewY at 50.
    MapCanvas.ScaleWidth = 960;
    map.ResizeMapScrollBars();
    EXPECT_EQ(MapCanvas.HScroll.Max, 35);
    EXPECT_EQ(map.ViewX, 35);
    EXPECT_EQ(MapCanvas.HScroll.Value, 35);
    EXPECT_EQ(map.ViewY, 50);

    // A document without a map leaves the bars alone.
    classTAMap empty;
    // Applied, a 64-wide canvas would change the maximum, so an unchanged 35 shows the call did
    // nothing.
    MapCanvas.ScaleWidth = 64;
    empty.ResizeMapScrollBars();
    EXPECT_EQ(MapCanvas.HScroll.Max, 35);
}

TEST_F(MapViewTest, ScrollMapMovesOnlyTheAxesInRangeAndRedraws)
{
    makeMap(8, 8);
    // 100 / 32 rounds to 3 and 70 / 32 to 2, so the maxima are 8 − 3 + 1 = 6 and 8 − 2 + 1 = 7.
    map.ResizeMapScrollBars(); // 100 x 70: maxima 6 and 7
    // Held by reference, so later reads see the counter as the calls below change it.
    const int& mirrored = seam.scrollBarChanges;
    const int before = mirrored;
    map.ViewX = MapCanvas.HScroll.Value = 5;
    // −1 is out of range, so X keeps 5 and ScrollMap writes 5 back into x; y = 3 is in range and
    // moves.
    int32_t x = -1, y = 3;
    map.ScrollMap(x, y);
    map.drawChanges(); // as the window does once the act ends
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(map.ViewX, 5);
    EXPECT_EQ(map.ViewY, 3);
    EXPECT_EQ(MapCanvas.VScroll.Value, 3);
    // Only one axis moved, so the bars are changed once.
    EXPECT_EQ(mirrored - before, 1);
    // The top-left pixel is 10 + ViewX + ViewY × 8 on this 8-tile-wide map, here 10 + 5 + 24 = 39.
    EXPECT_EQ(pixel(0, 0), 10 + 5 + 3 * 8);

    // Past the maximum: that axis stays too.
    x = 6;
    // 8 is past the maximum of 7, so y is rewritten to the current 3, while x = 6 is exactly the
    // maximum and is taken.
    y = 8;
    map.ScrollMap(x, y);
    map.drawChanges();
    EXPECT_EQ(map.ViewX, 6);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(pixel(0, 0), 10 + 6 + 3 * 8);
}

TEST_F(MapViewTest, ScrollingToTheCurrentPlaceDoesNothing)
{
    makeMap(8, 8);
    map.ResizeMapScrollBars();
    fillSurface(77);
    const int pumps = user.eventPumps();
    int32_t x = 0, y = 0;
    // (0, 0) is where the view already is, so the 77 fill must survive and no events may be
    // pumped.
    map.ScrollMap(x, y);
    EXPECT_EQ(pixel(0, 0), 77);
    EXPECT_EQ(user.eventPumps(), pumps);
}

TEST_F(MapViewTest, ScrollingWithoutEventsRunsNoneAndAsksForTheViewToBeDrawn)
{
    makeMap(8, 8);
    map.ResizeMapScrollBars();
    const int pumps = user.eventPumps();
    const int requests = seam.viewChangeRequests;
    changes::reset();
    int32_t x = 2, y = 1;
    // With events off, nothing is pumped; one view change is requested instead, and drawChanges
    // draws it.
    map.ScrollMap(x, y, false);
    EXPECT_EQ(user.eventPumps(), pumps);
    EXPECT_EQ(seam.viewChangeRequests, requests + 1);
    map.drawChanges();
    EXPECT_EQ(map.ViewX, 2);
    EXPECT_EQ(pixel(0, 0), 10 + 2 + 1 * 8);
}

TEST_F(MapViewScrolling, AMapClosedWhileEventsRunIsNotDrawn)
{
    BusyUser user;
    QObject window;
    ASSERT_TRUE(FastWins[0].Initialize(64, 64, &window));
    MapCanvas.ScaleWidth = MapCanvas.ScaleHeight = 64;
    classTAMap map;
    map.TNTHeader[1] = map.TNTHeader[2] = 16;
    map.TileMap.assign(64, 0);
    map.TileData.assign(1024, 5);
    map.MapLoaded = true;
    map.ResizeMapScrollBars();
    // Clearing the map while events run stands for a close during the scroll. The first surface
    // pixel staying 0 afterwards shows the scroll drew nothing.
    user.duringEvents = [&map] { map.Initialize(); };
    int32_t x = 1, y = 1;
    map.ScrollMap(x, y);
    EXPECT_EQ(user.eventPumps(), 1);
    EXPECT_EQ(FastWins[0].bits()[0], 0);
}

TEST_F(MapViewTest, RefreshPutsTheBarsAtTheViewUnderTheGuardAndRedraws)
{
    makeMap(8, 8);
    map.SetSealevel(300); // stored as given
    EXPECT_EQ(map.GetSealevel(), 300);
    map.SetSealevel(70);
    map.ViewX = 2;
    map.ViewY = 9; // past the maximum of 7
    MapCanvas.HScroll.Value = 4;
    std::vector<bool> guarded;
    // Records the guard's state at every bar change, so the check below proves Refresh set it
    // around all of them.
    seam.onScrollBarsChanged = [&guarded] { guarded.push_back(UpdatingScrollBars); };
    // Refresh clamps ViewY from 9 to the maximum of 7 and moves both bars to the view, replacing
    // the stale HScroll value of 4.
    map.Refresh();
    map.drawChanges();
    EXPECT_EQ(MapCanvas.HScroll.Value, 2);
    EXPECT_EQ(MapCanvas.VScroll.Value, 7);
    EXPECT_EQ(map.ViewY, 7);
    ASSERT_FALSE(guarded.empty());
    EXPECT_TRUE(std::all_of(guarded.begin(), guarded.end(), [](bool g) { return g; }));
    EXPECT_FALSE(UpdatingScrollBars);
    // The slider receives only the last sea level, once.
    EXPECT_EQ(seam.seaLevelSliders, std::vector<int32_t> { 70 });
    EXPECT_EQ(pixel(0, 0), 10 + 2 + 7 * 8);
}
