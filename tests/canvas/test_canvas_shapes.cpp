// The outlines over the canvas: XOR drawing, the pixels a change repaints, the composed picture.
#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "support/palette_colours.h"
#include "support/program_test.h"
#include "support/scripted_window.h"

#include <QImage>
#include <QObject>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr QRgb Ground = 0xFF204060u;

QImage ground(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Ground);
    return image;
}

// The pixels that differ from the ground colour.
QRegion marked(const QImage& image)
{
    QRegion region;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Ground)
                region += QRect(x, y, 1, 1);
    return region;
}

// Two regions that cover the same pixels, however they are cut into rectangles.
bool samePixels(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

class CanvasShapes : public ProgramTest
{
protected:
    ScriptedWindow seam;
};

} // namespace

TEST_F(CanvasShapes, AnOutlineInvertsEachOfItsPixelsOnceAndLeavesTheRest)
{
    const struct
    {
        const char* name;
        QRect shape;
        QRegion pixels;
    } cases[] = {
        { "a box", QRect(2, 3, 5, 4),
            QRegion(2, 3, 5, 1) + QRegion(2, 6, 5, 1) + QRegion(2, 3, 1, 4) + QRegion(6, 3, 1, 4) },
        { "a press without a movement: one pixel", QRect(4, 4, 0, 0), QRegion(4, 4, 1, 1) },
        { "no width: a line down", QRect(4, 1, 0, 3), QRegion(4, 1, 1, 3) },
        { "two rows", QRect(1, 1, 3, 2), QRegion(1, 1, 3, 2) },
        { "cut by the picture's edge", QRect(-2, -2, 5, 5),
            QRegion(0, 2, 3, 1) + QRegion(2, 0, 1, 3) },
    };
    for (const auto& c : cases) {
        CanvasShape shape;
        shape.Move(c.shape.x(), c.shape.y(), c.shape.width(), c.shape.height());
        shape.Show();
        QImage image = ground(10, 9);
        shape.xorInto(image, QPoint(0, 0));
        EXPECT_TRUE(samePixels(marked(image), c.pixels)) << c.name;
        for (const QRect& r : c.pixels)
            EXPECT_EQ(image.pixel(r.topLeft()), Ground ^ 0x00FFFFFFu) << c.name;
        // Drawn again, the XOR takes it away.
        shape.xorInto(image, QPoint(0, 0));
        EXPECT_TRUE(marked(image).isEmpty()) << c.name;
    }
}

TEST_F(CanvasShapes, ADottedOutlineDrawsRunsOfTwoAndAPieceIsDrawnWhereItLies)
{
    CanvasShape dotted(ShapeBorder::Dotted);
    dotted.Move(0, 0, 8, 1);
    dotted.Show();
    QImage image = ground(8, 1);
    dotted.xorInto(image, QPoint(0, 0));
    EXPECT_TRUE(samePixels(marked(image), QRegion(0, 0, 2, 1) + QRegion(4, 0, 2, 1)));

    // A piece of the canvas starting at (4, 0) gets the same pixels, shifted.
    QImage piece = ground(4, 1);
    dotted.xorInto(piece, QPoint(4, 0));
    EXPECT_TRUE(samePixels(marked(piece), QRegion(0, 0, 2, 1)));

    CanvasShape hidden;
    hidden.Move(0, 0, 8, 1);
    QImage untouched = ground(8, 1);
    hidden.xorInto(untouched, QPoint(0, 0));
    EXPECT_TRUE(marked(untouched).isEmpty());
}

TEST_F(CanvasShapes, AChangeRepaintsTheOldAndNewOutlinesOnly)
{
    CanvasShape& cursor = MapCanvas.CanvasCursor;
    cursor.Move(0, 0, 32, 32);
    EXPECT_TRUE(seam.shapeChanges.empty()) << "a hidden outline repaints nothing";
    cursor.Show();
    ASSERT_EQ(seam.shapeChanges.size(), 1u);
    EXPECT_TRUE(samePixels(seam.shapeChanges[0], cursor.outline()));

    cursor.Move(32, 0, 32, 32);
    ASSERT_EQ(seam.shapeChanges.size(), 2u);
    const QRegion moved = seam.shapeChanges[1];
    EXPECT_TRUE(moved.contains(QPoint(0, 16)));
    EXPECT_TRUE(moved.contains(QPoint(63, 16)));
    EXPECT_FALSE(moved.contains(QPoint(16, 16))) << "the inside is not repainted";
    EXPECT_FALSE(moved.contains(QPoint(48, 16)));

    // Nothing that changes nothing is reported.
    cursor.Move(32, 0, 32, 32);
    cursor.Show();
    EXPECT_EQ(seam.shapeChanges.size(), 2u);
    cursor.Hide();
    ASSERT_EQ(seam.shapeChanges.size(), 3u);
    EXPECT_TRUE(samePixels(
        seam.shapeChanges[2], QRegion(QRect(32, 0, 32, 32)).subtracted(QRect(33, 1, 30, 30))));
}

TEST_F(CanvasShapes, ThePointerIsReportedWhenItChanges)
{
    SetCanvasPointer(CanvasPointer::Default);
    EXPECT_EQ(seam.pointerChanges, 0);
    SetCanvasPointer(CanvasPointer::SizeNS);
    SetCanvasPointer(CanvasPointer::SizeNS);
    EXPECT_EQ(seam.pointerChanges, 1);
    EXPECT_EQ(MapCanvas.MousePointer, CanvasPointer::SizeNS);
}

// The canvas paints the map's view from the canvas surface in the game palette, the playable
// area's edges and the shown outlines over it, only within the area asked for, and leaves to
// the window what shows no map; alike straight into the painter's picture and through a clip.
TEST_F(CanvasShapes, TheCanvasShowsTheSurfaceWithTheEdgesAndOutlinesOverItInTheAreaAskedFor)
{
    const auto game = pixels::gamePaletteBgr0();
    std::copy(game.begin(), game.end(), Palette.begin());
    QObject window;
    classFastWin& surface = FastWins[0];
    ASSERT_TRUE(surface.Initialize(48, 30, &window));
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i * 7 + 3);
    const auto mapPixel
        = [&](int x, int y) { return gameColour(surface.bits()[size_t(y * 48 + x)]); };
    // The surface holds the view over the canvas's top 26 rows.
    MapCanvas.Shown = QRect(0, 0, 40, 26);
    MapCanvas.ShownSurface = surface.hBitmap;
    MapCanvas.Bounds = { CanvasEdge { true, 33, 2, 26 } };
    MapCanvas.Rubber.Move(4, 4, 10, 10);
    MapCanvas.Rubber.Show();
    MapCanvas.Selected.Move(20, 2, 8, 8);
    MapCanvas.Selected.Show();
    MapCanvas.CanvasCursor.Move(0, 0, 40, 30); // hidden
    const QRegion area = QRegion(0, 0, 16, 30) + QRegion(30, 0, 10, 30);

    for (const bool clipped : { false, true }) {
        SCOPED_TRACE(clipped ? "through a clip" : "straight into the picture");
        QImage screen(40, 30, QImage::Format_RGB32);
        screen.fill(Qt::black);
        QRegion left;
        {
            QPainter painter(&screen);
            if (clipped)
                painter.setClipRect(0, 0, 39, 30);
            left = PaintCanvas(painter, area);
        }
        EXPECT_EQ(left, area.subtracted(QRect(0, 0, 40, 26))) << "the rows below the view";
        const auto inverted = [&](int x, int y) { return mapPixel(x, y) ^ 0x00FFFFFFu; };
        EXPECT_EQ(screen.pixel(4, 4), inverted(4, 4));
        EXPECT_EQ(screen.pixel(13, 9), inverted(13, 9));
        EXPECT_EQ(screen.pixel(8, 8), mapPixel(8, 8)) << "inside the band";
        EXPECT_EQ(screen.pixel(0, 0), mapPixel(0, 0)) << "the hidden cursor draws nothing";
        EXPECT_EQ(screen.pixel(35, 20), mapPixel(35, 20));
        EXPECT_EQ(screen.pixel(20, 2), qRgb(0, 0, 0)) << "outside the area nothing is painted";
        EXPECT_EQ(screen.pixel(5, 27), qRgb(0, 0, 0)) << "below the view nothing is painted";
        // The edge: white dashes of 18 from its start, the gaps in XOR green.
        EXPECT_EQ(screen.pixel(33, 2), qRgb(255, 255, 255));
        EXPECT_EQ(screen.pixel(33, 19), qRgb(255, 255, 255));
        EXPECT_EQ(screen.pixel(33, 20), (mapPixel(33, 20) ^ qRgb(0, 255, 0)) | 0xFF000000u);
        EXPECT_EQ(screen.pixel(33, 1), mapPixel(33, 1)) << "before the edge starts";
    }
    // Nothing of the surface is changed by painting it.
    EXPECT_EQ(surface.bits()[4 * 48 + 4], uint8_t((4 * 48 + 4) * 7 + 3));
    // A canvas that shows no map paints nothing.
    ForgetCanvasView();
    QImage screen(40, 30, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    EXPECT_EQ(PaintCanvas(painter, area), area);
}
