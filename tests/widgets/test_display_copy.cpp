// Pixels of a widget moved on the X display itself (the tests named OnDisplay run on a virtual
// display of their own): what the display shows after moves, pictures put past the backing
// store, another window over the widget and taken away, and the widget moved in its window, is
// what the widget paints.
#include "support/pixel_difference.h"
#include "support/program_test.h"
#include "widgets/display_copy.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <string>

namespace {

// A picture with no two places alike, seen from an offset that the moves change.
class Pattern : public QWidget
{
public:
    explicit Pattern(QWidget* parent)
        : QWidget(parent)
        , copy(*this)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QPoint offset;
    DisplayCopy copy;

    static QRgb at(QPoint p)
    {
        const auto x = uint32_t(p.x()), y = uint32_t(p.y());
        return 0xFF000000u | ((x * 2654435761u) ^ (y * 40503u + (y << 13)) ^ (x * y * 7u)) >> 8;
    }
    QImage picture(const QRect& area) const
    {
        QImage image(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                image.setPixel(x, y, at(QPoint(x, y) + area.topLeft() + offset));
        return image;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        copy.painted(event->region());
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), picture(r));
    }
};

class DisplayMoves : public ProgramTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs on an X display (tools/bench-display.sh)";
        ProgramTest::SetUp();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QGuiApplication::sync();
    }
    // What the display shows of the widget, where the given part leaves it free, against what
    // it paints (pixelDifference).
    static std::string differs(const Pattern& pattern, const QRegion& hidden = QRegion())
    {
        const QWidget* window = pattern.window();
        const QPoint at = pattern.mapTo(window, QPoint());
        const QImage shown
            = window->screen()
                  ->grabWindow(window->winId(), at.x(), at.y(), pattern.width(), pattern.height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32);
        return pixelDifference(
            shown, pattern.picture(pattern.rect()), QRegion(pattern.rect()) - hidden);
    }

    // The picture moved by delta, as a scroll moves it: the display moves what it shows, and
    // what comes into view is painted, through the backing store or put past it.
    static void scroll(Pattern& pattern, QPoint delta, bool putPast)
    {
        const QRect all = pattern.rect();
        pattern.copy.move(all, delta);
        pattern.offset -= delta;
        const QRegion uncovered = QRegion(all) - all.translated(delta);
        if (!putPast) {
            pattern.update(uncovered);
            return;
        }
        std::vector<QImage> pictures = pattern.copy.sharedPictures(uncovered);
        ASSERT_EQ(pictures.size(), size_t(uncovered.rectCount()));
        auto picture = pictures.begin();
        for (const QRect& r : uncovered) {
            QPainter painter(&*picture++);
            painter.drawImage(0, 0, pattern.picture(r));
        }
        pattern.copy.putShared();
    }
};

} // namespace

TEST_F(DisplayMoves, OnDisplayPixelsMovedFromUnderAnotherWindowArePaintedWhereLaterMovesTookThem)
{
    QWidget window;
    window.resize(520, 420);
    Pattern pattern(&window);
    pattern.setGeometry(30, 20, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    ASSERT_TRUE(pattern.copy.available());
    ASSERT_EQ(differs(pattern), "");

    // A window over the middle of the widget, which the window manager leaves where it is put.
    QWidget cover(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    QPalette colour = cover.palette();
    colour.setColor(QPalette::Window, Qt::magenta);
    cover.setPalette(colour);
    const QRect over(150, 100, 120, 90);
    cover.setGeometry(QRect(pattern.mapToGlobal(over.topLeft()), over.size()));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    settle();

    // Moves one after the other, each sent before the display reports what it could not copy
    // of the one before; one strip put past the backing store.
    scroll(pattern, QPoint(0, -25), false);
    scroll(pattern, QPoint(-30, 0), true);
    scroll(pattern, QPoint(20, -15), false);
    settle();
    EXPECT_EQ(differs(pattern, QRegion(over)), "");

    // Taken away, the window leaves what the widget paints now, not what the backing store
    // held before the moves.
    cover.hide();
    settle();
    EXPECT_EQ(differs(pattern), "");

    // Moved within its window after a move, the widget shows its picture there.
    scroll(pattern, QPoint(0, 40), true);
    pattern.move(pattern.pos() + QPoint(12, 9));
    settle();
    EXPECT_EQ(differs(pattern), "");
}
