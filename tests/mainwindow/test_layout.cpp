// The layout pass and the splitter, checked in pixels from the twips the layout computes.
#include "main_window_fixture.h"

#include "mainwindow/modInterface.h"
#include "platform/ui/settings.h"
#include "widgets/controls.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

namespace {

// Converts twips to pixels at 15 twips a pixel, rounded to the nearest: 2460 gives 164 and 45
// gives 3.
int px(int twips) { return int(std::nearbyint(twips / 15.0)); }

} // namespace

// Drives the splitter bar PicToolSize with mouse events sent straight to it, x in the bar's own
// pixels and y fixed at 5, and reads the bar back in twips.
class Layout : public StartedWindow
{
protected:
    QSize client() const { return window->centralWidget()->size(); }

    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x)
    {
        QMouseEvent event(type, QPointF(x, 5), QPointF(x, 5), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window->PicToolSize, &event);
    }
    void press(double x, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, button, button, x);
    }
    // The left button is reported as held, so the bar treats the move as part of a drag.
    void move(double x) { mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x); }
    void release(double x) { mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x); }
    // The splitter's place is the bar's left edge in twips.
    int splitter() const { return window->twipsGeometry(window->PicToolSize).left(); }
};

TEST_F(Layout, PlacesPanelsCanvasAndScrollBarsForTwoWindowSizes)
{
    // Both sizes run in one test, and the TearDown at the end of the loop closes the window so the
    // next start begins fresh.
    for (QSize size : { QSize(1024, 768), QSize(800, 600) }) {
        start({ "quorvane" }, size);
        const int cw = client().width(), ch = client().height();
        // The client area in twips, from which the expected twip rectangles are built.
        const int SW = cw * 15, SH = ch * 15;
        // Toolbar 420 twips at the top, status bar 315 at the bottom.
        EXPECT_EQ(window->twipsGeometry(window->PicToolbox), QRect(0, 420, 2460, SH - 735));
        // In pixels the toolbar's 420 twips are 28, toolbar plus status bar make 735 twips or 49,
        // and the toolbox is 2460 twips or 164 wide.
        EXPECT_EQ(window->PicToolbox->geometry(), QRect(0, 28, 164, ch - 49));
        // The bar is 45 twips (3 pixels) wide and starts right where the toolbox ends.
        EXPECT_EQ(window->twipsGeometry(window->PicToolSize), QRect(2460, 420, 45, SH - 735));
        // One map or none: no tabs, the canvas starts under the toolbar, right of the splitter.
        EXPECT_FALSE(window->TabMaps->isVisible());
        // 2460 + 45 = 2505 twips, which is 167 pixels in the line after.
        EXPECT_EQ(window->twipsGeometry(window->Canvas), QRect(2505, 420, SW - 2505, SH - 735));
        EXPECT_EQ(window->Canvas->geometry(), QRect(167, 28, cw - 167, ch - 49));
        const QRect canvas = window->Canvas->geometry();
        // The scroll bars lie inside the canvas, 17 pixels thick, with PicScroll filling the
        // corner between them.
        EXPECT_EQ(window->CanvasVScroll->geometry(),
            QRect(canvas.width() - 17, 0, 17, canvas.height() - 17));
        EXPECT_EQ(window->CanvasHScroll->geometry(),
            QRect(0, canvas.height() - 17, canvas.width() - 17, 17));
        EXPECT_EQ(window->PicScroll->geometry(),
            QRect(canvas.width() - 17, canvas.height() - 17, 17, 17));
        // The command button is placed 1000 twips beyond the right edge, outside the visible
        // client area.
        EXPECT_EQ(window->twipsGeometry(window->CmdBtn).left(), SW + 1000);
        // The status bar is 21 pixels, 315 twips.
        EXPECT_EQ(window->Status->geometry(), QRect(0, ch - 21, cw, 21));

        // Inside the toolbox: the palettes under the toolbox bar, their pictures inset.
        const int W = 164, H = ch - 49, T = window->Toolbox->height();
        EXPECT_EQ(window->Toolbox->width(), W);
        // The two lines lie directly under the toolbox bar, one pixel apart.
        EXPECT_EQ(window->ToolboxLine1->y(), T);
        EXPECT_EQ(window->ToolboxLine2->y(), T + 1);
        EXPECT_EQ(window->ToolboxLine1->x2(), W);
        for (PictureBox* panel : { window->PicSectionPalette, window->PicFeaturePalette,
                 window->PicSpecial, window->PicTilePalette, window->PicHeightPalette })
            EXPECT_EQ(panel->geometry(), QRect(0, T + 6, W, H - T - 6))
                << panel->objectName().toStdString();
        const int panelHeight = H - T - 6;
        EXPECT_EQ(window->TabSectionWorld->geometry(), QRect(0, 0, W, panelHeight));
        // 4 pixels in from each side and 24 from the top; 28 lower than the tab strip.
        EXPECT_EQ(window->PicSections->geometry(), QRect(4, 24, W - 8, panelHeight - 28));
        EXPECT_EQ(window->PicFeatures->geometry(), QRect(4, 24, W - 8, panelHeight - 28));
        EXPECT_EQ(window->PicHeightEditing->geometry(), QRect(4, 24, W - 8, panelHeight - 28));
        // The section scroll bar lies at the right of PicSections, which is W - 8 wide.
        EXPECT_EQ(window->ScrollSections->x(), W - 8 - 17);
        EXPECT_EQ(window->ScrollTiles->geometry(), QRect(W - 17, 0, 17, panelHeight));
        TearDown();
    }
}

TEST_F(Layout, HiddenStatusBarAndToolboxGiveTheirRoomToTheCanvas)
{
    start();
    const int cw = client().width(), ch = client().height();
    run("mnuViewStatusBar");
    EXPECT_FALSE(window->Status->isVisible());
    // Hiding the status bar gives its 21 pixels to the canvas and the toolbox, leaving ch - 28.
    EXPECT_EQ(window->Canvas->geometry(), QRect(167, 28, cw - 167, ch - 28));
    EXPECT_EQ(window->PicToolbox->height(), ch - 28);
    run("mnuViewStatusBar");
    EXPECT_EQ(window->Canvas->height(), ch - 49);

    // Hiding the toolbox hides the bar as well, and the canvas then starts at x 0.
    run("mnuViewToolbox");
    EXPECT_FALSE(window->PicToolbox->isVisible());
    EXPECT_FALSE(window->PicToolSize->isVisible());
    EXPECT_EQ(window->Canvas->geometry(), QRect(0, 28, cw, ch - 49));
}

TEST_F(Layout, FeatureOptionsFrameShortensTheWorldTabs)
{
    start();
    run("Features");
    const int ph = window->PicFeaturePalette->height();
    window->FrameFeatureOptions->show();
    // The layout is run directly so the frame shown just before is included without waiting for a
    // resize event.
    window->Form_Resize();
    const int frame = window->FrameFeatureOptions->height();
    // The frame sits 5 pixels above the palette's bottom and reaches 4 pixels past each side; the
    // world tabs end 2 pixels above it.
    EXPECT_EQ(window->FrameFeatureOptions->y(), ph - frame - 5);
    EXPECT_EQ(window->FrameFeatureOptions->x(), -4);
    EXPECT_EQ(window->FrameFeatureOptions->width(), window->PicFeaturePalette->width() + 8);
    EXPECT_EQ(window->TabFeatureWorld->height(), ph - frame - 7);
    EXPECT_EQ(window->PicFeatures->height(), ph - frame - 7 - 28);
}

TEST_F(Layout, AWindowBelow400PixelsIsNotLaidOut)
{
    start();
    const QRect canvas = window->Canvas->geometry();
    // A 390-pixel width is under 400, so the layout is skipped and the canvas keeps its old
    // geometry.
    window->resize(390, 700);
    QApplication::processEvents();
    EXPECT_EQ(window->Canvas->geometry(), canvas);
}

TEST_F(Layout, SplitterDragStaysBetween2000TwipsAndAThird)
{
    start();
    const int SW = client().width() * 15;
    const int third = SW / 3, half = SW / 2;
    // The release at x 100 below adds 1500 twips to the third, and that must still fall short of
    // the half.
    ASSERT_GT(half - third, 1600) << "the window leaves room between a third and a half";

    // A press starts the drag and turns the bar grey without moving it.
    press(1);
    EXPECT_EQ(window->PicToolSize->backColor(), QColor(0x80, 0x80, 0x80));
    // x is in the bar's own pixels, so each move puts the bar x times 15 twips from where it
    // stood: 2460 - 600 = 1860, raised to the 2000 minimum.
    move(-40);
    EXPECT_EQ(splitter(), 2000);
    EXPECT_EQ(window->twipsGeometry(window->PicToolSize).top(), SplitterMargin);
    // 2000 + 6000 = 8000 is beyond a third of the width, so the bar stops at the third.
    move(400);
    EXPECT_EQ(splitter(), third);
    // Released between the third and the half: the bar stays at the release point.
    release(100);
    EXPECT_EQ(splitter(), third + 1500);
    // The release ends the drag, and the toolbox and canvas are resized to the new place.
    EXPECT_EQ(SplitterDragX, NotDragging);
    EXPECT_EQ(window->PicToolbox->width(), px(third + 1500));
    EXPECT_EQ(window->twipsGeometry(window->Canvas).left(), third + 1500 + 45);
    EXPECT_EQ(window->PicToolSize->backColor(), window->palette().color(QPalette::Button));

    // Released at or past the half: the bar keeps the place the last move gave it.
    press(1);
    move(400);
    // A release x of half / 15 moves by about half the width from the third, which is at or past
    // the half, so the bar stays at the third.
    release(half / 15);
    EXPECT_EQ(splitter(), third);
}

TEST_F(Layout, ARightPressEndsTheDragAndAStrayReleaseDoesNothing)
{
    start();
    press(1);
    move(100);
    // 2460 + 100 × 15 = 3960.
    EXPECT_EQ(splitter(), 2460 + 1500);
    // A right press ends the drag and still applies its x: 10 pixels add 150 twips.
    press(10, Qt::RightButton);
    EXPECT_EQ(SplitterDragX, NotDragging);
    EXPECT_EQ(splitter(), 2460 + 1500 + 150);
    EXPECT_EQ(window->PicToolbox->width(), px(splitter()));

    const QRect toolbox = window->PicToolbox->geometry();
    // With no drag running, this release and move change nothing and leave the bar's colour as it
    // was.
    release(50);
    move(60);
    EXPECT_EQ(window->PicToolbox->geometry(), toolbox);
    EXPECT_EQ(window->PicToolSize->backColor(), window->palette().color(QPalette::Button));
}

TEST_F(Layout, AStoredSplitterIsPlacedWithinTheWindow)
{
    const struct
    {
        const char* stored;
        int expected; // -1: up to, not including, half the window's width
    } cases[] = { { "99999999", -1 }, { "1e300", 2460 }, { "100", 2000 }, { "-5000", 2000 },
        { "3100.5", 3100 }, { "0", 2460 }, { "abc", 2460 } };
    for (const auto& c : cases) {
        // Each case is stored before start, which reads the setting when the window opens.
        ui::SaveSetting("Startup", "SliderLeft", c.stored);
        start();
        // The outcomes traced: 99999999 stops just under half the width; 1e300, 0 and abc get the
        // default 2460; 100 and -5000 are raised to 2000; 3100.5 gives 3100.
        const int expected = c.expected < 0 ? client().width() * 15 / 2 - 1 : c.expected;
        EXPECT_EQ(splitter(), expected) << c.stored;
        EXPECT_EQ(window->PicToolbox->width(), px(expected)) << c.stored;
        EXPECT_EQ(window->twipsGeometry(window->Canvas).left(), expected + 45) << c.stored;
    }
}

TEST_F(Layout, ANarrowerWindowPullsTheSplitterInAndAWiderOneGivesItsPlaceBack)
{
    ui::SaveSetting("Startup", "SliderLeft", "7000");
    start();
    ASSERT_EQ(splitter(), 7000);
    window->resize(700, 600);
    QApplication::processEvents();
    // At 700 pixels a stored 7000 twips is past the half, so the bar is pulled to half the client
    // width in twips, less one.
    EXPECT_EQ(splitter(), client().width() * 15 / 2 - 1);
    EXPECT_GT(window->Canvas->width(), client().width() / 2 - 5) << "the canvas keeps its room";
    window->resize(1024, 768);
    QApplication::processEvents();
    // Widening again restores 7000, so the stored place is kept and not replaced by the clamped
    // one.
    EXPECT_EQ(splitter(), 7000);
}
