// The small controls of the windows: a tab strip that reports every selection, a scroll bar that
// refuses values out of range and turns a wheel's turns into whole steps, and a picture box that
// keeps its drawing and its memory as it is resized.
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

using TabStripControl = ProgramTest;
using ScrollBarControl = ProgramTest;
using PictureBoxMemory = ProgramTest;
using PictureBoxGrowth = ProgramTest;

} // namespace

TEST_F(TabStripControl, FillingRaisesNothingAndCodeSelectionRaisesOneClick)
{
    TabStrip tabs;
    struct
    {
        int n = 0;
        int count() const { return n; }
    } clicks;
    QObject::connect(&tabs, &TabStrip::Click, [&clicks] { ++clicks.n; });
    tabs.Add("t0", "a.ufo");
    tabs.Add("t2", "b.ufo");
    EXPECT_EQ(clicks.count(), 0);
    tabs.SelectKey("t2");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(tabs.selectedKey(), "t2");
    tabs.SelectKey("t2");
    EXPECT_EQ(clicks.count(), 2) << "selecting the selected tab again still clicks";
    tabs.SelectKey("t9");
    EXPECT_EQ(clicks.count(), 2);
    // A user's click on a tab raises Click once too, also on the selected tab.
    tabs.resize(300, 60);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(tabs.selectedKey(), "t0");
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(clicks.count(), 4);
    tabs.Clear();
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(tabs.count(), 0);
}

TEST_F(TabStripControl, TheRowHeightFollowsTheFont)
{
    TabStrip tabs;
    QFont font = tabs.font();
    const int row = tabs.rowHeight();
    // Measured without a tab, the row is as high as the strip's own tabs once it holds some.
    tabs.Add("t0", "Greenworld");
    EXPECT_EQ(tabs.tabBar()->sizeHint().height(), row);
    EXPECT_GE(row, QFontMetrics(font).height()) << "a row holds a line of its font";
    font.setPointSizeF(font.pointSizeF() * 3);
    tabs.setFont(font);
    EXPECT_GT(tabs.rowHeight(), row) << "measured again for the larger font";
}

TEST_F(ScrollBarControl, RefusesValuesOutOfRange)
{
    ScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 10);
    EXPECT_TRUE(bar.setValueChecked(7));
    EXPECT_FALSE(bar.setValueChecked(11));
    EXPECT_FALSE(bar.setValueChecked(-1));
    EXPECT_EQ(bar.value(), 7);
}

TEST_F(ScrollBarControl, AWheelScrollsByTheDesktopsLinesPerNotchAndAddsUpSmallTurns)
{
    constexpr int Notch = 120;
    const int desktopLines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(3);
    ScrollBar bar(Qt::Vertical);
    bar.setRange(0, 20);
    bar.setValue(10);
    // A turn away from the user scrolls towards the minimum.
    bar.turnWheel(Notch);
    EXPECT_EQ(bar.value(), 7);
    bar.turnWheel(-2 * Notch);
    EXPECT_EQ(bar.value(), 13);
    // A touchpad's small turns add up until they make a step, in either direction.
    bar.turnWheel(Notch / 6);
    EXPECT_EQ(bar.value(), 13);
    bar.turnWheel(Notch / 6);
    EXPECT_EQ(bar.value(), 12);
    // Held within the range at either end.
    bar.turnWheel(-100 * Notch);
    EXPECT_EQ(bar.value(), 20);
    bar.turnWheel(100 * Notch);
    EXPECT_EQ(bar.value(), 0);

    WheelSteps steps;
    EXPECT_EQ(steps.take(-Notch / 2), -1); // half a notch of three lines: one step and a half
    EXPECT_EQ(steps.take(-Notch / 2), -2);
    QApplication::setWheelScrollLines(desktopLines);
}

TEST_F(ScrollBarControl, AMovedBarShowsWhatQtsOwnBarShowsThoughItPaintsOnlyWhatChanged)
{
    // The bar and Qt's own side by side in one window; what reaches the window's backing store
    // of each is compared.
    QWidget window;
    window.resize(700, 300);
    ScrollBar bar(Qt::Horizontal, &window), across(Qt::Vertical, &window);
    QScrollBar plain(Qt::Horizontal, &window), plainAcross(Qt::Vertical, &window);
    bar.setGeometry(10, 10, 600, 18);
    plain.setGeometry(10, 40, 600, 18);
    across.setGeometry(630, 10, 18, 250);
    plainAcross.setGeometry(660, 10, 18, 250);
    window.show();
    QApplication::processEvents();
    const auto shown = [&window](const QWidget& w) {
        return window.screen()
            ->grabWindow(window.winId(), w.x(), w.y(), w.width(), w.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const struct
    {
        const char* name;
        int minimum, maximum, page, value;
        bool enabled;
    } steps[] = {
        { "at the start", 0, 100, 10, 0, true },
        { "a step on", 0, 100, 10, 1, true },
        { "another step on", 0, 100, 10, 2, true },
        { "a step back", 0, 100, 10, 1, true },
        { "far on", 0, 100, 10, 60, true },
        { "at the end", 0, 100, 10, 100, true },
        { "back by a step", 0, 100, 10, 99, true },
        { "a larger page", 0, 100, 40, 99, true },
        { "a shorter range", 0, 30, 40, 30, true },
        { "back to the start", 0, 30, 40, 0, true },
        { "nothing to scroll", 0, 0, 40, 0, true },
        { "disabled", 0, 50, 10, 20, false },
        { "enabled again", 0, 50, 10, 25, true },
    };
    for (const auto& step : steps) {
        for (QScrollBar* b : { static_cast<QScrollBar*>(&bar), &plain,
                 static_cast<QScrollBar*>(&across), &plainAcross }) {
            b->setRange(step.minimum, step.maximum);
            b->setPageStep(step.page);
            b->setValue(step.value);
            b->setEnabled(step.enabled);
        }
        QApplication::processEvents();
        EXPECT_EQ(shown(bar), shown(plain)) << step.name;
        EXPECT_EQ(shown(across), shown(plainAcross)) << step.name;
    }
}

TEST_F(PictureBoxMemory, ADrawingIsKeptWhereItFitsAndNewRoomTakesTheBackColour)
{
    PictureBox box;
    box.setBackColor(QColor(10, 20, 30));
    // Laid out from small to its size, as a window's first layout leaves it.
    box.resize(40, 30);
    box.image();
    box.resize(400, 300);
    box.image().fill(qRgb(200, 0, 0));
    const uchar* memory = box.image().constBits();
    const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 200, 0), back = qRgb(10, 20, 30);

    // Smaller and larger again: the same memory, the drawing where it fitted, new room in
    // the back colour.
    box.resize(300, 250);
    box.image().setPixel(0, 0, green);
    box.resize(400, 300);
    EXPECT_EQ(box.image().constBits(), memory);
    EXPECT_EQ(box.image().size(), QSize(400, 300));
    EXPECT_EQ(box.image().pixel(0, 0), green);
    EXPECT_EQ(box.image().pixel(299, 249), red);
    EXPECT_EQ(box.image().pixel(300, 0), back);
    EXPECT_EQ(box.image().pixel(0, 250), back);
    EXPECT_EQ(box.image().pixel(399, 299), back);

    // A copy held elsewhere keeps its pixels through a change of size and a drawing after it.
    const QImage held = box.image();
    box.resize(350, 280);
    box.image().fill(green);
    EXPECT_EQ(held.size(), QSize(400, 300));
    EXPECT_EQ(held.pixel(299, 249), red);
    EXPECT_EQ(held.pixel(0, 0), green);

    // Far smaller, and far larger: new memory each time, the drawing kept where it fits.
    const uchar* before = box.image().constBits();
    box.resize(40, 30);
    EXPECT_NE(box.image().constBits(), before);
    EXPECT_EQ(box.image().pixel(39, 29), green);
    box.resize(2000, 1500);
    EXPECT_EQ(box.image().pixel(39, 29), green);
    EXPECT_EQ(box.image().pixel(40, 0), back);
    EXPECT_EQ(box.image().pixel(1999, 1499), back);
}

TEST_F(PictureBoxGrowth, ABoxGrownStepByStepShowsItsDrawingAndTheBackgroundInTheNewRoom)
{
    PictureBox box;
    box.setBackColor(QColor(0, 128, 128));
    box.resize(40, 30);
    box.image().fill(QColor(0, 128, 128));
    QPainter(&box.image()).fillRect(QRect(5, 5, 10, 10), Qt::red);
    // Grown as a window opens, without a paint between the steps, and painted then.
    for (const QSize size : { QSize(60, 45), QSize(90, 60), QSize(130, 100) })
        box.resize(size);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(130, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 130; ++x) {
            const bool drawn = QRect(5, 5, 10, 10).contains(x, y);
            ASSERT_EQ(shown.pixel(x, y), drawn ? qRgb(255, 0, 0) : qRgb(0, 128, 128))
                << x << "," << y;
        }
    // Asked for, the drawing holds the background in its new room too.
    EXPECT_EQ(box.image(), shown);
}
