// The started editor's canvas under the mouse: the rubber band, the status panels, the tool
// cursor drawn over the map, the auto-scroll while a button is held, the wheel and the keys.
#include "canvas_map_fixture.h"
#include "main_window_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/tool_state.h"
#include "sections/classSection.h"
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

constexpr int WheelNotch = 120;

class CanvasInput : public CanvasMapTest
{
protected:
    // The editor started with a map of that many tiles on its command line.
    void startWithMap(int32_t tilesWide, int32_t tilesHigh)
    {
        CanvasMapTest::startWithMap("input.tnt", tilesWide, tilesHigh);
    }

    QString panel(int i) const { return window->StatusPanels[size_t(i)]->text(); }

    // Through the window system, which then knows the button is held, as for a real mouse.
    QPoint inWindow(QPoint canvasPos) const
    {
        return window->Canvas->mapTo(window.get(), canvasPos);
    }
    void systemPress(QPoint canvasPos)
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow(canvasPos));
    }
    void systemRelease(QPoint canvasPos)
    {
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, inWindow(canvasPos));
    }

    // A turn of the wheel over the canvas, held against a full redraw.
    void wheel(
        QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier, CalledFrom at = {})
    {
        act([&] { turnWheel(window->Canvas, QPoint(100, 100), angleDelta, modifiers); },
            "the wheel", at);
    }
};

// The paint events a widget gets, by region.
class PaintRecorder : public QObject
{
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

} // namespace

using CanvasAutoScroll = ProgramTest;

TEST_F(CanvasInput, ADragInSelectionModeDrawsTheSnappedBandAndTheStatusFollows)
{
    startWithMap(32, 32);
    Mode = CursorMode::Selection;
    // Halves go to the even neighbour: 40.5 is 40, 10.5 is 10.
    press(QPointF(40.5, 10.5));
    EXPECT_TRUE(window->AutoScroll->isActive());
    ASSERT_TRUE(SelectionRubberband.Dragging);
    EXPECT_EQ(SelectionRubberband.Left, 32);
    EXPECT_EQ(SelectionRubberband.Top, 0);
    EXPECT_TRUE(MapCanvas.Rubber.Visible());

    moveTo(QPointF(100, 70));
    EXPECT_EQ(SelectionRubberband.Width, 64);
    EXPECT_EQ(SelectionRubberband.Height, 64);
    EXPECT_EQ(MapCanvas.Rubber.Left(), 32);
    EXPECT_EQ(MapCanvas.Rubber.Width(), 64);
    // The pointer's cell from the view's corner, its height, the band's size.
    EXPECT_EQ(panel(2), "x: 6, y: 4, h: 0 ");
    EXPECT_EQ(panel(3), "(64, 64) ");
    EXPECT_TRUE(window->StatusPanels[4]->isHidden()) << "no feature under the pointer";

    act([&] { release(QPointF(100, 70)); }, "the release");
    EXPECT_FALSE(window->AutoScroll->isActive());
    EXPECT_FALSE(SelectionRubberband.Dragging);
    EXPECT_TRUE(SelectionRubberband.Usable);
    EXPECT_FALSE(MapCanvas.Rubber.Visible());
    // The rectangle was lifted: the status now shows the floating selection's size.
    ASSERT_TRUE(map().OverlayArea.Usable);
    EXPECT_EQ(map().OverlayArea.Left, 1);
    moveTo(QPointF(101, 70), Qt::NoButton);
    EXPECT_EQ(panel(3), "(64, 64) ") << "the size of the block the release lifted";
}

TEST_F(CanvasInput, TheToolCursorIsDrawnOverTheMapAndAMoveRepaintsOnlyItsOutline)
{
    startWithMap(32, 32);
    ToolType = Tool::Tiles;
    Mode = CursorMode::Default;
    moveTo(QPointF(70, 40), Qt::NoButton);
    ASSERT_TRUE(MapCanvas.CanvasCursor.Visible());
    EXPECT_EQ(MapCanvas.CanvasCursor.Left(), 64);
    EXPECT_EQ(MapCanvas.CanvasCursor.Top(), 32);

    // On screen the outline inverts the map's pixels; inside it the map shows as it is.
    const QImage picture = canvasPicture();
    const QImage shown = window->Canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(64, 40), picture.pixel(64, 40) ^ 0x00FFFFFFu);
    EXPECT_EQ(shown.pixel(95, 63), picture.pixel(95, 63) ^ 0x00FFFFFFu);
    EXPECT_EQ(shown.pixel(80, 48), picture.pixel(80, 48));
    EXPECT_EQ(picture.pixel(64, 40), shown.pixel(64, 40) ^ 0x00FFFFFFu)
        << "the picture itself keeps no outline";

    PaintRecorder paints;
    window->Canvas->installEventFilter(&paints);
    QApplication::processEvents();
    paints.regions.clear();
    moveTo(QPointF(110, 40), Qt::NoButton);
    QApplication::processEvents();
    window->Canvas->removeEventFilter(&paints);
    QRegion painted;
    for (const QRegion& r : paints.regions)
        painted += r;
    ASSERT_FALSE(painted.isEmpty());
    const QRegion outlines = QRegion(64, 32, 64, 32)
                                 .subtracted(QRegion(65, 33, 30, 30))
                                 .subtracted(QRegion(97, 33, 30, 30));
    EXPECT_TRUE(painted.subtracted(outlines).isEmpty())
        << "painted beyond the two outlines: " << painted.boundingRect().width() << " x "
        << painted.boundingRect().height();
}

TEST_F(CanvasInput, TheToolsPointerShowsOnTheCanvas)
{
    startWithMap(32, 32);
    Mode = CursorMode::Default;
    const struct
    {
        Tool tool;
        Qt::CursorShape shape;
    } cases[] = { { Tool::Height, Qt::SizeVerCursor }, { Tool::Special, Qt::CrossCursor },
        { Tool::Tiles, Qt::ArrowCursor } };
    for (const auto& c : cases) {
        ToolType = c.tool;
        moveTo(QPointF(50, 50), Qt::NoButton);
        EXPECT_EQ(window->Canvas->cursor().shape(), c.shape) << int(c.tool);
    }
}

TEST_F(CanvasInput, APressWithoutAMapHidesTheCursorAndStartsNoScrolling)
{
    start();
    // The canvas is disabled without a map; its handlers are called as its events would.
    EXPECT_FALSE(window->Canvas->isEnabled());
    MapCanvas.CanvasCursor.Show();
    SetCanvasPointer(CanvasPointer::SizeNS);
    window->Canvas_MouseDown(1, 30, 30);
    EXPECT_FALSE(MapCanvas.CanvasCursor.Visible());
    EXPECT_EQ(MapCanvas.MousePointer, CanvasPointer::Default);
    EXPECT_FALSE(window->AutoScroll->isActive());
    // A release still stops scrolling that runs.
    window->AutoScroll->start();
    window->Canvas_MouseUp(1, 30, 30);
    EXPECT_FALSE(window->AutoScroll->isActive());
}

TEST_F(CanvasInput, AReleaseInAnotherModeOnlyStopsTheScrolling)
{
    startWithMap(32, 32);
    Mode = CursorMode::Selection;
    press(QPointF(40, 40));
    moveTo(QPointF(120, 120));
    Mode = CursorMode(1);
    release(QPointF(120, 120));
    EXPECT_FALSE(window->AutoScroll->isActive());
    EXPECT_TRUE(SelectionRubberband.Dragging);
}

TEST_F(CanvasInput, ATooSmallDragWithTheSectionsToolPutsTheSelectionDown)
{
    startWithMap(32, 32);
    ToolType = Tool::Sections;
    Mode = CursorMode::Default;
    MapCanvas.Selected.Move(0, 0, 64, 64);
    MapCanvas.Selected.Show();
    // The sections tool starts a band where no section is chosen.
    SelectionRubberband.Initialize(MapCanvas.Rubber, 40, 40, 32);
    moveTo(QPointF(60, 60));
    act([&] { release(QPointF(60, 60)); }, "the release");
    EXPECT_FALSE(SelectionRubberband.Usable);
    EXPECT_FALSE(MapCanvas.Selected.Visible());
}

TEST_F(CanvasAutoScroll, TheEdgeBandsAndTheRangeDecideTheStep)
{
    const struct
    {
        const char* name;
        int32_t last, inner, value, max;
        int32_t step;
    } cases[] = {
        { "inside the left band", 15, 640, 5, 10, -1 },
        { "on the left band's edge", 16, 640, 5, 10, 0 },
        { "left of the canvas", -40, 640, 5, 10, -1 },
        { "in the middle", 300, 640, 5, 10, 0 },
        { "on the right band's edge", 608, 640, 5, 10, 0 },
        { "inside the right band", 609, 640, 5, 10, 2 },
        { "a narrow canvas: in both bands, the right wins", 10, 40, 5, 10, 2 },
        { "a step of 2 past the maximum is dropped whole", 620, 640, 9, 10, 0 },
        { "at the maximum less 2 the step goes", 620, 640, 8, 10, 2 },
        { "at 0 no step left", 3, 640, 0, 10, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrmQuorvane::AutoScrollStep(c.last, c.inner, c.value, c.max), c.step) << c.name;
}

TEST_F(CanvasInput, HoldingTheButtonInTheBottomBandScrollsDownWithTheBandsAnchorOnItsMapPoint)
{
    startWithMap(20, 60);
    Mode = CursorMode::Selection;
    const int32_t maxY = MapCanvas.VScroll.Max;
    ASSERT_GT(maxY, 6);
    // Inside the bottom band, above the horizontal bar.
    const QPoint held(200, window->Canvas->height() - 24);
    systemPress(held);
    ASSERT_TRUE(window->AutoScroll->isActive());
    ASSERT_TRUE(SelectionRubberband.Dragging);
    const int32_t anchorOnMap = SelectionRubberband.Top + map().ViewY * 32;

    const int pumps = user.eventPumps();
    int ticks = 0;
    for (int32_t before = -1; map().ViewY != before && ticks < 100; ++ticks) {
        before = map().ViewY;
        window->AutoScroll_Timer();
        EXPECT_EQ(SelectionRubberband.Top + map().ViewY * 32, anchorOnMap) << "tick " << ticks;
        EXPECT_EQ(panel(3),
            QString("(%1, %2) ").arg(SelectionRubberband.Width).arg(SelectionRubberband.Height))
            << "tick " << ticks;
    }
    // Two tiles a tick, up to where a further step would pass the maximum.
    EXPECT_LE(map().ViewY, maxY);
    EXPECT_GT(map().ViewY + 2, maxY);
    EXPECT_EQ(map().ViewY % 2, 0);
    EXPECT_EQ(window->CanvasVScroll->value(), map().ViewY);
    EXPECT_EQ(map().ViewX, 0);
    EXPECT_TRUE(window->AutoScroll->isActive());
    EXPECT_EQ(user.eventPumps(), pumps) << "a tick runs no other events inside it";

    systemRelease(held);
    EXPECT_FALSE(window->AutoScroll->isActive());
    EXPECT_FALSE(SelectionRubberband.Dragging);
}

TEST_F(CanvasInput, AReleaseThatAPopupTookStopsTheScrollingAtTheNextTick)
{
    startWithMap(20, 60);
    Mode = CursorMode::Selection;
    const QPoint held(200, window->Canvas->height() - 24);
    systemPress(held);
    ASSERT_TRUE(window->AutoScroll->isActive());
    // Only the test's own tick runs: on a slow machine the timer's tick could otherwise come
    // while the popup's events run.
    window->AutoScroll->setInterval(3600 * 1000);

    QMenu popup;
    popup.addAction("Set Height...");
    popup.popup(window->mapToGlobal(QPoint(300, 300)));
    QApplication::processEvents();
    systemRelease(held);
    popup.close();
    QApplication::processEvents();
    EXPECT_TRUE(window->AutoScroll->isActive()) << "the canvas never saw the release";

    window->AutoScroll_Timer();
    EXPECT_FALSE(window->AutoScroll->isActive());
    EXPECT_EQ(map().ViewY, 0) << "no step once no button is held";
}

TEST_F(CanvasInput, TheWheelScrollsThroughTheBarsAndShiftTurnsItAcross)
{
    startWithMap(64, 64);
    const int lines = QApplication::wheelScrollLines();
    wheel(QPoint(0, -120));
    EXPECT_EQ(map().ViewY, lines);
    EXPECT_EQ(window->CanvasVScroll->value(), lines);
    wheel(QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(map().ViewX, lines);
    EXPECT_EQ(map().ViewY, lines);
    // Small turns add up until they make a tile: two of half a tile each.
    const int half = WheelNotch / (2 * lines);
    wheel(QPoint(0, half));
    EXPECT_EQ(map().ViewY, lines);
    wheel(QPoint(0, half));
    EXPECT_EQ(map().ViewY, lines - 1);
    // Nothing scrolls above the top.
    wheel(QPoint(0, 600));
    EXPECT_EQ(map().ViewY, 0);
    // A wheel that turns sideways itself.
    wheel(QPoint(120, 0));
    EXPECT_EQ(map().ViewX, 0);
}

TEST_F(CanvasInput, TheWheelOverAPaletteScrollsThatPaletteAndLeavesTheCanvas)
{
    startWithMap(64, 64);
    const int lines = QApplication::wheelScrollLines();
    // Seven tiles in four columns: two rows, so the bar scrolls by one.
    tool("Tiles");
    ASSERT_FALSE(window->ScrollTiles->isHidden());
    ASSERT_EQ(window->ScrollTiles->maximum(), 1);
    turnWheel(window->PicTilePalette, QPoint(20, 20), QPoint(0, -WheelNotch));
    EXPECT_EQ(window->ScrollTiles->value(), 1);
    EXPECT_EQ(map().ViewY, 0);
    turnWheel(window->PicTilePalette, QPoint(20, 20), QPoint(0, WheelNotch));
    EXPECT_EQ(window->ScrollTiles->value(), 0);

    tool("Special");
    turnWheel(window->PicSpecial, QPoint(20, 20), QPoint(0, -WheelNotch));
    EXPECT_EQ(window->ScrollSpecial->value(), lines);
    EXPECT_EQ(map().ViewY, 0);
    EXPECT_EQ(map().ViewX, 0);
    // The first player shown follows the bar.
    QTest::mouseClick(window->PicSpecial, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(SelectedStartPosition, lines + 1);

    // The canvas still scrolls by itself.
    wheel(QPoint(0, -WheelNotch));
    EXPECT_EQ(map().ViewY, lines);
    EXPECT_EQ(window->ScrollSpecial->value(), lines);
}

TEST_F(CanvasInput, ArrowKeysScrollByATileAndPageKeysByAPage)
{
    startWithMap(64, 64);
    window->Canvas->setFocus();
    const int page = window->CanvasVScroll->pageStep();
    const struct
    {
        Qt::Key key;
        int32_t x, y;
    } steps[] = { { Qt::Key_Left, 0, 0 }, { Qt::Key_Right, 1, 0 }, { Qt::Key_Down, 1, 1 },
        { Qt::Key_PageDown, 1, 1 + page }, { Qt::Key_Up, 1, page }, { Qt::Key_PageUp, 1, 0 } };
    for (const auto& s : steps) {
        act([&] { QTest::keyClick(window->Canvas, s.key); }, "a key");
        EXPECT_EQ(map().ViewX, s.x) << s.key;
        EXPECT_EQ(map().ViewY, s.y) << s.key;
    }
}

TEST_F(CanvasInput, ASelectionDragLiftsABlockThatThePointerMovesAndAClickBesideItPutsDown)
{
    startWithMap(8, 8);
    Mode = CursorMode::Selection;
    const std::vector<int32_t> before = map().TileMap;
    press(QPointF(40, 10));
    moveTo(QPointF(100, 70));
    act([&] { release(QPointF(100, 70)); }, "the release lifts the block");
    const classRubberband& area = map().OverlayArea;
    ASSERT_TRUE(area.Usable) << "the release lifted the block";
    EXPECT_EQ(area.Left, 1);
    EXPECT_EQ(area.Top, 0);
    EXPECT_EQ(map().OverlaySection->Width, 2);
    EXPECT_EQ(map().OverlaySection->Height, 2);
    EXPECT_EQ(map().TileMap[1], 0);
    EXPECT_TRUE(MapCanvas.Selected.Visible());
    EXPECT_EQ(MapCanvas.Selected.Left(), 32);
    EXPECT_EQ(MapCanvas.Selected.Width(), 64);

    moveTo(QPointF(40, 10), Qt::NoButton);
    EXPECT_EQ(MapCanvas.MousePointer, CanvasPointer::SizeAll);
    moveTo(QPointF(200, 200), Qt::NoButton);
    EXPECT_EQ(MapCanvas.MousePointer, CanvasPointer::Default);

    // Dragged by its inside a tile right and a tile down.
    press(QPointF(40, 10));
    moveTo(QPointF(72, 42));
    act([&] { release(QPointF(72, 42)); }, "the release moves the block");
    ASSERT_TRUE(area.Usable);
    EXPECT_EQ(area.Left, 2);
    EXPECT_EQ(area.Top, 1);
    EXPECT_EQ(MapCanvas.Selected.Left(), 64);

    click(QPointF(200, 200));
    EXPECT_FALSE(area.Usable) << "a click beside the block puts it down";
    EXPECT_FALSE(MapCanvas.Selected.Visible());
    EXPECT_EQ(map().TileMap[2 + 8 * 1], before[1]);
    EXPECT_EQ(map().TileMap[3 + 8 * 2], before[2 + 8 * 1]);
}
