// The started editor's canvas through storms of scrolls (wheel notches, arrow and page keys, the
// bars' arrows and jumps, the auto-scroll of a held drag) with the tool cursor, a lifted block's
// outline and a selection band over a map of tall features: after every scroll what the canvas
// shows, as the window system holds it, is what a fresh redraw of the view shows. Offscreen the
// window's own copy is compared; on a real display (the tests named OnDisplay, run under a
// virtual X display of their own) what the display shows, read back from it, at full HD and 4K,
// and with another window over the canvas while it scrolls.
#include "canvas_map_fixture.h"

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "features/classFeature.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"
#include "support/pixel_difference.h"
#include "view/current_map_view.h"
#include "widgets/controls.h"

#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int WheelNotch = 120;

class CanvasScroll : public CanvasMapTest
{
protected:
    // The editor with a map larger than the canvas each way, the canvas of that size.
    void start(QSize canvas)
    {
        const int32_t tilesWide = canvas.width() / 32 + 60, tilesHigh = canvas.height() / 32 + 40;
        startWithMap("storm.tnt", tilesWide, tilesHigh);
        window->resize(window->size() + canvas - window->Canvas->size());
        if (onDisplay()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        // A window manager may take a while to give the window its size.
        for (int tries = 0; tries < 50 && window->Canvas->size() != canvas; ++tries) {
            window->resize(window->size() + canvas - window->Canvas->size());
            settle();
        }
        ASSERT_EQ(window->Canvas->size(), canvas);
        dressMap();
        settle();
    }
    static bool onDisplay() { return QGuiApplication::platformName() == "xcb"; }

    // Towers taller than a tile on every fifth cell, whose pictures reach into the tiles above
    // them; the grid; the start positions; a lifted block; the tile tool's cursor.
    void dressMap()
    {
        const std::string archive = QDir(dir.path()).filePath("towers.hpi").toStdString();
        std::vector<uint8_t> tower(10 * 90, 70);
        for (size_t i = 0; i < tower.size(); i += 7)
            tower[i] = classFeature::TransparentIndex;
        const auto sprites
            = fixture::writeGaf({ { "Tower", { fixture::gafRawFrame(10, 90, tower, 5, 86) } } });
        ASSERT_TRUE(fixture::writeGameArchive(
            archive, { { "anims\\towers.gaf", std::string(sprites.begin(), sprites.end()) } }));
        classTAMap& m = map();
        m.MapFeatures.push_back(spriteFeature(archive, "anims\\towers.gaf", "Tower"));
        ASSERT_GT(m.MapFeatures.back()->Width, 0);
        // Laid out at random, so that no part of the picture repeats another a whole number of
        // tiles away, where a pixel left unmoved would pass for a moved one.
        std::mt19937 random(7);
        for (int32_t& tile : m.TileMap)
            tile = int32_t(random() % 7);
        for (size_t cell = 0; cell < m.FeatureMap.size(); ++cell) {
            if (random() % 6 == 0) {
                m.FeatureMap[cell] = 0;
                m.Heights[cell] = uint8_t(random() % 120);
            }
        }
        ShowGrid = true;
        GridWidth = 80;
        GridHeight = 48;
        for (size_t i = 1; i <= 10; ++i) {
            m.StartX[i] = int32_t(100 + i * 290);
            m.StartZ[i] = int32_t(80 + i * 170);
        }
        DrawCurrentMap();
        QApplication::processEvents();

        // A block of three by two tiles lifted by a drag in selection mode.
        Mode = CursorMode::Selection;
        send(QEvent::MouseButtonPress, QPointF(100, 70), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPointF(180, 120), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPointF(180, 120), Qt::LeftButton, Qt::NoButton);
        ASSERT_TRUE(map().OverlayArea.Usable);
        Mode = CursorMode::Default;
        ToolType = Tool::Tiles;
        pointAt(QPoint(300, 200));
        ASSERT_TRUE(MapCanvas.Selected.Visible());
        ASSERT_TRUE(MapCanvas.CanvasCursor.Visible());
    }
    void pointAt(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

    // The events of the act handled, the view drawn, and what the display reports back of the
    // pixels it moved handled too, until the window system holds what the canvas painted.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QGuiApplication::sync();
    }

    // The part of the canvas its scroll bars and corner box leave free.
    QRegion uncovered() const
    {
        QRegion free(window->Canvas->rect());
        for (QWidget* control : { static_cast<QWidget*>(window->CanvasHScroll),
                 static_cast<QWidget*>(window->CanvasVScroll),
                 static_cast<QWidget*>(window->PicScroll) })
            if (control->isVisible())
                free -= control->geometry();
        return free;
    }
    // What the window system holds of the canvas against a fresh redraw, where the bars and
    // whatever else is given leave it free.
    std::string shownDiffers(const QRegion& hidden = QRegion()) const
    {
        return pixelDifference(canvasOnScreen(), freshPicture(WithOutlines), uncovered() - hidden);
    }

    // One scroll of the storm.
    struct Act
    {
        const char* name;
        std::function<void(std::mt19937&)> run;
    };
    std::vector<Act> acts()
    {
        ScrollBar* h = window->CanvasHScroll;
        ScrollBar* v = window->CanvasVScroll;
        const auto wheel = [this](std::mt19937& random, Qt::KeyboardModifiers modifiers) {
            const int notches = std::uniform_int_distribution<int>(-2, 2)(random);
            turnWheel(window->Canvas, QPoint(200, 150), QPoint(0, notches * WheelNotch), modifiers);
        };
        const auto key = [this](std::mt19937& random, std::initializer_list<Qt::Key> keys) {
            const auto n = std::uniform_int_distribution<size_t>(0, keys.size() - 1)(random);
            QTest::keyClick(window->Canvas, *(keys.begin() + n));
        };
        const auto jump = [](std::mt19937& random, ScrollBar* bar) {
            bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(random));
        };
        return {
            { "a wheel notch", [=](std::mt19937& r) { wheel(r, Qt::NoModifier); } },
            { "a wheel notch with shift", [=](std::mt19937& r) { wheel(r, Qt::ShiftModifier); } },
            // Each drawn before the display has answered for the one before.
            { "notches in a row",
                [=](std::mt19937& r) {
                    for (int n = 0; n < 3; ++n) {
                        wheel(r, r() % 2 ? Qt::ShiftModifier : Qt::NoModifier);
                        QCoreApplication::sendPostedEvents();
                    }
                } },
            { "an arrow key",
                [=](std::mt19937& r) {
                    key(r, { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down });
                } },
            { "a page key",
                [=](std::mt19937& r) {
                    key(r, { Qt::Key_PageUp, Qt::Key_PageDown });
                } },
            { "a bar's arrow clicked",
                [=](std::mt19937& r) {
                    ScrollBar* bar = r() % 2 ? h : v;
                    clickArrow(
                        bar, r() % 2 ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
                } },
            { "a bar moved by a tile",
                [=](std::mt19937& r) {
                    ScrollBar* bar = r() % 2 ? h : v;
                    bar->setValue(bar->value() + (r() % 2 ? 1 : -1));
                } },
            { "a bar moved to a far place", [=](std::mt19937& r) { jump(r, r() % 2 ? h : v); } },
            { "to an end",
                [=](std::mt19937& r) {
                    ScrollBar* bar = r() % 2 ? h : v;
                    bar->setValue(r() % 2 ? bar->maximum() : 0);
                } },
            { "the pointer moved",
                [this](std::mt19937& r) {
                    const QRegion free = uncovered();
                    const QRect box = free.boundingRect();
                    QPoint at;
                    do {
                        at = QPoint(std::uniform_int_distribution<int>(0, box.right())(r),
                            std::uniform_int_distribution<int>(0, box.bottom())(r));
                    } while (!free.contains(at));
                    pointAt(at);
                } },
        };
    }
    static void clickArrow(ScrollBar* bar, QStyle::SubControl arrow)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderValue = option.sliderPosition = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect place = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
    }

    // Scrolls of each kind in a random order, the canvas checked after each.
    void storm(int scrolls, const QRegion& hidden = QRegion())
    {
        const std::vector<Act> kinds = acts();
        std::mt19937 random(20240611);
        for (int n = 0; n < scrolls; ++n) {
            const Act& act = kinds[size_t(n) < kinds.size() ? size_t(n) : random() % kinds.size()];
            act.run(random);
            settle();
            SCOPED_TRACE(std::to_string(n) + ": " + act.name + ", the view at "
                + std::to_string(map().ViewX) + "," + std::to_string(map().ViewY));
            ASSERT_EQ(shownDiffers(hidden), "");
        }
    }

    // A selection band dragged from near the top, then held in the bottom band while the view
    // scrolls down under it, then the pointer moved to the right band.
    void dragBandAcross()
    {
        Mode = CursorMode::Selection;
        // Away from the lifted block, which the press puts down.
        const QPoint from(window->Canvas->width() / 2, 90);
        QTest::mousePress(
            window->windowHandle(), Qt::LeftButton, {}, window->Canvas->mapTo(window.get(), from));
        ASSERT_TRUE(SelectionRubberband.Dragging);
        window->AutoScroll->setInterval(3600 * 1000);
        const QPoint bottom(from.x() + 100, window->CanvasHScroll->y() - 8);
        const QPoint right(window->CanvasVScroll->x() - 8, bottom.y() - 200);
        for (const QPoint held : { bottom, right }) {
            QTest::mouseMove(window->windowHandle(), window->Canvas->mapTo(window.get(), held));
            for (int tick = 0; tick < 4; ++tick) {
                window->AutoScroll_Timer();
                settle();
                SCOPED_TRACE("tick " + std::to_string(tick) + " at " + std::to_string(held.x())
                    + "," + std::to_string(held.y()));
                ASSERT_TRUE(MapCanvas.Rubber.Visible());
                ASSERT_EQ(shownDiffers(), "");
            }
        }
        QTest::mouseRelease(
            window->windowHandle(), Qt::LeftButton, {}, window->Canvas->mapTo(window.get(), right));
        settle();
        EXPECT_EQ(shownDiffers(), "");
    }
};

// The same on a real display.
class CanvasScrollShown : public CanvasScroll
{
protected:
    void SetUp() override
    {
        if (!onDisplay())
            GTEST_SKIP() << "runs on an X display (tools/bench-display.sh)";
        CanvasScroll::SetUp();
    }
};

} // namespace

TEST_F(CanvasScroll, AfterEveryScrollTheWindowHoldsWhatAFreshRedrawShows)
{
    start(QSize(900, 600));
    storm(60);
    dragBandAcross();
}

TEST_F(CanvasScrollShown, OnDisplayAfterEveryScrollAtFullHdTheDisplayShowsAFreshRedraw)
{
    start(QSize(1920, 1080));
    storm(30);
    dragBandAcross();
}

TEST_F(CanvasScrollShown, OnDisplayAfterEveryScrollAt4KTheDisplayShowsAFreshRedraw)
{
    start(QSize(3840, 2160));
    // Each kind of scroll once.
    storm(10);
}

TEST_F(CanvasScrollShown, OnDisplayAWindowOverTheCanvasWhileItScrollsLeavesNoStalePixels)
{
    start(QSize(1280, 800));
    // A window the window manager leaves where it is put, over the middle of the canvas: the
    // pixels the display moves from under it are not the canvas's.
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette colour = cover.palette();
    colour.setColor(QPalette::Window, Qt::magenta);
    cover.setPalette(colour);
    const QRect over(QPoint(400, 250), QSize(300, 200));
    cover.setGeometry(QRect(window->Canvas->mapToGlobal(over.topLeft()), over.size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    settle();
    storm(20, QRegion(over));
    // Taken away, it uncovers what the canvas shows there now, not what it once showed.
    cover.hide();
    settle();
    EXPECT_EQ(shownDiffers(), "");
    storm(5);
}
