// Drawing surfaces: their memory, the drawing operations through them, painting onto a screen
// and their release at shut-down.
#include "canvas/classFastWin.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "platform/parallel.h"
#include "platform/pixels/game_palette.h"
#include "support/palette_colours.h"
#include "support/program_test.h"

#include <QImage>
#include <QObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// SetUp copies the game palette into Palette so that shown colours can be compared with
// gameColour. mWindow is the owner every surface is given.
class FastWin : public ProgramTest
{
protected:
    void SetUp() override
    {
        auto game = pixels::gamePaletteBgr0();
        std::copy(game.begin(), game.end(), Palette.begin());
    }

    QObject mWindow;
};

} // namespace

// Each slot of FastWins is sized from the same entry of FastWinSizes, to Width * Height bytes, all
// zero. hBitmap is 0 until Initialize succeeds.
TEST_F(FastWin, EverySurfaceOfTheProgramGetsZeroedMemory)
{
    ASSERT_EQ(FastWins.size(), FastWinSizes.size());
    for (size_t i = 0; i < FastWins.size(); ++i) {
        classFastWin& surface = FastWins[i];
        EXPECT_EQ(surface.hBitmap, 0);
        ASSERT_TRUE(surface.Initialize(FastWinSizes[i].Width, FastWinSizes[i].Height, &mWindow));
        EXPECT_NE(surface.hBitmap, 0);
        EXPECT_EQ(surface.addrBits, surface.bits().data());
        EXPECT_EQ(surface.bits().size(), size_t(surface.BmpWidth) * size_t(surface.BmpHeight));
        EXPECT_EQ(surface.hWindow, &mWindow);
        EXPECT_TRUE(std::all_of(
            surface.bits().begin(), surface.bits().end(), [](uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(FastWins[0].BmpWidth, 2000);
    EXPECT_EQ(FastWins[1].BmpHeight, 252);
    EXPECT_NE(FastWins[0].hBitmap, FastWins[1].hBitmap);

    // Growing the array moves the surfaces; their memory stays where addrBits says.
    uint8_t* canvas = FastWins[0].addrBits;
    // Growing the array moves the surface objects but not their pixels, so an addrBits pointer
    // held elsewhere stays valid.
    FastWins.resize(40);
    EXPECT_EQ(FastWins[0].addrBits, canvas);
    EXPECT_EQ(FastWins[0].bits().data(), canvas);

    classFastWin none;
    // A zero width fails and leaves addrBits null. 100000 x 100000, which is 10^10 bytes, is
    // refused as well.
    EXPECT_FALSE(none.Initialize(0, 10, &mWindow));
    EXPECT_EQ(none.addrBits, nullptr);
    EXPECT_FALSE(none.Initialize(100000, 100000, &mWindow));
}

TEST_F(FastWin, DrawingGoesThroughTheSurfaceClipped)
{
    classFastWin canvas;
    ASSERT_TRUE(canvas.Initialize(2000, 2000, &mWindow));
    // Three tiles; the second one is drawn at the right edge.
    std::vector<uint8_t> tiles(3 * 1024);
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = uint8_t(1 + i / 1024);
    // Each 32 x 32 tile is 1024 bytes, filled 1, 2 and 3 by tile. Offset 1024 draws tile 2 at x
    // 1984, and 1984 + 32 = 2016 passes 2000, so only columns 1984 to 1999 of rows 10 to 41 are
    // drawn.
    canvas.TileDraw(1984, 10, 32, 32, tiles, 1024);
    auto at = [&](int x, int y) { return canvas.bits()[size_t(y) * 2000 + size_t(x)]; };
    EXPECT_EQ(at(1984, 10), 2);
    EXPECT_EQ(at(1999, 41), 2);
    EXPECT_EQ(at(1983, 10), 0);
    EXPECT_EQ(at(0, 11), 0) << "nothing wraps onto the next row";
    // The last tile read from a position near the end stops at the buffer's end.
    canvas.TileDraw(0, 0, 32, 32, tiles, 3 * 1024 - 40);
    EXPECT_EQ(at(31, 0), 3);
    EXPECT_EQ(at(7, 1), 3);
    EXPECT_EQ(at(8, 1), 0);
    // An offset past the buffer's end, or a negative one, draws nothing.
    canvas.TileDraw(100, 100, 32, 32, tiles, 3 * 1024 + 1);
    canvas.TileDraw(100, 100, 32, 32, tiles, -1);
    EXPECT_EQ(at(100, 100), 0);

    // The line from x -10 is clipped to x 0 to 10. Colour 0x163 is stored as its low byte, 0x63.
    canvas.LineDraw(-10, 500, 10, 500, 0x163);
    EXPECT_EQ(at(0, 500), 0x63);
    EXPECT_EQ(at(10, 500), 0x63);
    std::vector<uint8_t> feature = { 9, 5, 5, 9 };
    // Of this 2 x 2 block placed at (-1, -1), only its bottom-right byte, a 9, falls inside the
    // surface at (0, 0), where the test expects 100.
    canvas.ClearTileDraw(-1, -1, 2, 2, feature, 9, 100, 0);
    EXPECT_EQ(at(0, 0), 100);
    // Only the block's top row reaches the last row of the surface: its 9 leaves (1998, 1999) at
    // 0, and its 5 puts 44 at (1999, 1999).
    canvas.MaskTileDraw(1998, 1999, 2, 2, feature, 9, 44);
    EXPECT_EQ(at(1998, 1999), 0);
    EXPECT_EQ(at(1999, 1999), 44);

    std::vector<uint8_t> grab(8, 0xCC);
    // Only x 1996 to 1999 lie inside the surface, and they hold tile 2's value, 2. The other four
    // bytes of grab stay 0xCC.
    canvas.GrabRegion(1996, 10, 8, 1, grab);
    EXPECT_EQ(grab, (std::vector<uint8_t> { 2, 2, 2, 2, 0xCC, 0xCC, 0xCC, 0xCC }));
}

TEST_F(FastWin, ShowPaintsTheSurfaceInTheGamePalette)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(4, 2, &mWindow));
    const std::vector<uint8_t> picture = { 1, 2, 3, 4, 5, 6, 7, 8 };
    surface.TileDraw(0, 0, 4, 2, picture, 0);
    // The image wraps the surface's own memory, so showing it needs no copy.
    EXPECT_EQ(surface.image().constBits(), surface.addrBits) << "painted without a copy";

    QImage screen(8, 4, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        // One to one: the source's 3 x 2 block at (1, 0) goes to (5, 1); SrcWidth is unused.
        surface.Show(&painter, 5, 1, 3, 2, 1, 0, 99, 99, false);
    }
    // (5, 1) shows source (1, 0), which holds 2. (7, 2) shows source (3, 1), which holds
    // picture[7] = 8.
    EXPECT_EQ(screen.pixel(5, 1), gameColour(2));
    EXPECT_EQ(screen.pixel(7, 2), gameColour(8));
    EXPECT_EQ(screen.pixel(4, 1), qRgb(0, 0, 0));

    // Stretched: each source pixel becomes a 2 x 2 block, colours unmixed.
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        // The 4 x 2 source stretched to 8 x 4 doubles each pixel both ways, and the last argument
        // true asks for stretching.
        surface.Show(&painter, 0, 0, 8, 4, 0, 0, 4, 2, true);
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.pixel(x, y), gameColour(picture[size_t(y / 2) * 4 + size_t(x / 2)]))
                << x << "," << y;

    // A source reaching past the surface paints only the part inside.
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        // From source (2, 1) only two pixels, 7 and 8, exist on the 4 x 2 surface. Everything else
        // stays black.
        surface.Show(&painter, 0, 0, 8, 4, 2, 1, 8, 4, false);
    }
    EXPECT_EQ(screen.pixel(0, 0), gameColour(7));
    EXPECT_EQ(screen.pixel(1, 0), gameColour(8));
    EXPECT_EQ(screen.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(0, 1), qRgb(0, 0, 0));
}

// The QImage form returns the rectangle it wrote. For example, a destination at (-2, -1) of 6 x 4
// writes (0, 0) to (3, 2), a 4 x 3 block, reading the source from (2, 1). A source starting at x
// 6, the surface's width, writes nothing.
TEST_F(FastWin, ShowIntoAPictureConvertsOnlyThePartInsideBoth)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(6, 4, &mWindow));
    std::vector<uint8_t> picture(24);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint8_t(40 + i);
    surface.TileDraw(0, 0, 6, 4, picture, 0);
    const auto colourAt = [&](int x, int y) { return gameColour(picture[size_t(y * 6 + x)]); };

    struct Case
    {
        const char* name;
        int destLeft, destTop, width, height, srcLeft, srcTop;
        QRect written;
    };
    const Case cases[] = {
        { "all of it one to one", 0, 0, 6, 4, 0, 0, QRect(0, 0, 6, 4) },
        { "a part, moved", 3, 2, 2, 2, 1, 1, QRect(3, 2, 2, 2) },
        { "reaching past the surface", 0, 0, 9, 9, 4, 2, QRect(0, 0, 2, 2) },
        { "reaching past the picture", 6, 3, 6, 4, 0, 0, QRect(6, 3, 2, 2) },
        { "starting above and left of the picture", -2, -1, 6, 4, 0, 0, QRect(0, 0, 4, 3) },
        { "nothing inside", 0, 0, 3, 3, 6, 0, QRect() },
    };
    for (const Case& c : cases) {
        QImage screen(8, 5, QImage::Format_RGB32);
        screen.fill(Qt::black);
        const QRect written
            = surface.Show(screen, c.destLeft, c.destTop, c.width, c.height, c.srcLeft, c.srcTop);
        EXPECT_EQ(written, c.written) << c.name;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                // Each written screen pixel is traced back to the source through the destination
                // and source offsets.
                const QRgb expected = c.written.contains(x, y)
                    ? colourAt(x - c.destLeft + c.srcLeft, y - c.destTop + c.srcTop)
                    : qRgb(0, 0, 0);
                ASSERT_EQ(screen.pixel(x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(FastWin, ALargeShowGivesWhatQtsOwnConversionGives)
{
    // Large enough to be shared out among threads in bands of rows.
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(1100, 700, &mWindow));
    // Varied bytes across the surface let a misplaced row or band show up as a difference.
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i * 2654435761u >> 24);
    // Qt's own conversion of the wrapped indexed image is the reference. It is compared with one
    // thread and with four.
    const QImage expected
        = surface.image().copy(50, 30, 1000, 650).convertToFormat(QImage::Format_RGB32);
    for (unsigned threads : { 1u, 4u }) {
        parallel::setThreadCount(threads);
        QImage screen(1000, 650, QImage::Format_RGB32);
        screen.fill(Qt::black);
        EXPECT_EQ(surface.Show(screen, 0, 0, 1000, 650, 50, 30), screen.rect());
        EXPECT_TRUE(screen == expected) << threads << " threads";

        // The same through a painter on a plain picture; a scaled show still goes through Qt.
        QImage painted(1000, 650, QImage::Format_RGB32);
        painted.fill(Qt::black);
        {
            QPainter painter(&painted);
            surface.Show(&painter, 0, 0, 1000, 650, 50, 30, 0, 0, false);
        }
        EXPECT_TRUE(painted == expected) << threads << " threads";
    }
}

// A scroll of the surface moves the pixels that stay in the area by the move and leaves the
// rest as it was: across, down by one and by several rows (whose chains of rows read each
// other), up, diagonally, and by as much as the area, on one thread and on four; the area the
// whole surface and a part of it.
TEST_F(FastWin, AScrollMovesWhatStaysInTheAreaAndLeavesTheRest)
{
    // The moves include zero, moves of 32 and more, and moves as large as the whole surface, 700
    // down and 1100 across, after which nothing stays in place.
    const QPoint moves[] = { { 32, 0 }, { -7, 0 }, { 0, 1 }, { 0, 3 }, { 0, -32 }, { 5, -3 },
        { -33, 29 }, { 0, 700 }, { 1100, 0 }, { 0, 0 } };
    const QRect areas[] = { QRect(0, 0, 1100, 700), QRect(13, 21, 1000, 650) };
    for (const unsigned threads : { 1u, 4u }) {
        parallel::setThreadCount(threads);
        for (const QRect& area : areas) {
            for (const QPoint delta : moves) {
                SCOPED_TRACE(testing::Message()
                    << threads << " threads, area " << area.x() << "," << area.y() << ", by "
                    << delta.x() << "," << delta.y());
                classFastWin surface;
                ASSERT_TRUE(surface.Initialize(1100, 700, &mWindow));
                for (size_t i = 0; i < surface.bits().size(); ++i)
                    surface.bits()[i] = uint8_t((i * 2654435761u) >> 24);
                const std::vector<uint8_t> before(surface.bits().begin(), surface.bits().end());
                surface.Scroll(area, delta);
                for (int y = 0; y < 700; ++y)
                    for (int x = 0; x < 1100; ++x) {
                        // A pixel takes the value from delta back only if both it and that source
                        // lie in the area; every other pixel keeps its old value. For example,
                        // with (0, 3) over the whole surface, (x, 5) gets the old (x, 2), and rows
                        // 0 to 2 are unchanged.
                        const QPoint from = QPoint(x, y) - delta;
                        const bool moved = area.contains(x, y) && area.contains(from);
                        const QPoint read = moved ? from : QPoint(x, y);
                        ASSERT_EQ(surface.bits()[size_t(y * 1100 + x)],
                            before[size_t(read.y() * 1100 + read.x())])
                            << "pixel " << x << "," << y;
                    }
            }
        }
    }
}

// Drawing keeps to the clip, and a clip set for a while narrows the one there was and gives it
// back.
TEST_F(FastWin, DrawingKeepsToTheClipSetForIt)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(40, 30, &mWindow));
    EXPECT_EQ(surface.clip(), QRect(0, 0, 40, 30));
    const std::vector<uint8_t> block(40 * 30, 7);
    {
        const classFastWin::ClipTo outer(surface, QRect(5, 5, 10, 10));
        // The inner clip is intersected with the outer one: x 10 to 14 and y 5 to 14 give
        // QRect(10, 5, 5, 10).
        const classFastWin::ClipTo inner(surface, QRect(10, -5, 30, 40));
        EXPECT_EQ(surface.clip(), QRect(10, 5, 5, 10));
        surface.TileDraw(0, 0, 40, 30, block, 0);
        surface.LineDraw(0, 12, 39, 12, 9);
    }
    // Once both clips are gone, the clip is the whole surface again.
    EXPECT_EQ(surface.clip(), QRect(0, 0, 40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = QRect(10, 5, 5, 10).contains(x, y);
            ASSERT_EQ(surface.bits()[size_t(y * 40 + x)], inside ? (y == 12 ? 9 : 7) : 0)
                << x << "," << y;
        }
    {
        // A clip that misses the surface leaves an empty clip, and nothing is drawn through it.
        const classFastWin::ClipTo none(surface, QRect(50, 50, 4, 4));
        EXPECT_TRUE(surface.clip().isEmpty());
        surface.TileDraw(0, 0, 40, 30, std::vector<uint8_t>(40 * 30, 1), 0);
    }
    EXPECT_EQ(std::count(surface.bits().begin(), surface.bits().end(), uint8_t(1)), 0);
}

TEST_F(FastWin, ShowWithoutASurfaceOrPainterDoesNothing)
{
    QImage screen(4, 4, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QImage before = screen;
    // A surface that was never initialized has no memory. Showing it, with a painter or with null,
    // and drawing onto it change nothing, and a grab from it leaves the buffer as it was.
    classFastWin never;
    {
        QPainter painter(&screen);
        never.Show(&painter, 0, 0, 4, 4, 0, 0, 4, 4, true);
        never.Show(&painter, 0, 0, 4, 4, 0, 0, 4, 4, false);
    }
    never.Show(nullptr, 0, 0, 4, 4, 0, 0, 4, 4, false);
    EXPECT_EQ(screen, before);
    std::vector<uint8_t> grab(4, 0xCC);
    never.TileDraw(0, 0, 2, 2, grab, 0);
    never.GrabRegion(0, 0, 2, 2, grab);
    EXPECT_EQ(grab, std::vector<uint8_t>(4, 0xCC));
}

TEST_F(FastWin, FreeFastWinsReleasesEverySurface)
{
    for (size_t i = 0; i < FastWins.size(); ++i)
        ASSERT_TRUE(
            FastWins[i].Initialize(FastWinSizes[i].Width, FastWinSizes[i].Height, &mWindow));
    // Releasing leaves one surface in FastWins, with no bitmap, no memory and a null image.
    FreeFastWins();
    ASSERT_EQ(FastWins.size(), 1u);
    EXPECT_EQ(FastWins[0].hBitmap, 0);
    EXPECT_EQ(FastWins[0].addrBits, nullptr);
    EXPECT_TRUE(FastWins[0].bits().empty());
    EXPECT_TRUE(FastWins[0].image().isNull());
}
