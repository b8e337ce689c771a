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
#include <functional>
#include <vector>

namespace {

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
    FastWins.resize(40);
    EXPECT_EQ(FastWins[0].addrBits, canvas);
    EXPECT_EQ(FastWins[0].bits().data(), canvas);

    classFastWin none;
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
    canvas.TileDraw(100, 100, 32, 32, tiles, 3 * 1024 + 1);
    canvas.TileDraw(100, 100, 32, 32, tiles, -1);
    EXPECT_EQ(at(100, 100), 0);

    canvas.LineDraw(-10, 500, 10, 500, 0x163);
    EXPECT_EQ(at(0, 500), 0x63);
    EXPECT_EQ(at(10, 500), 0x63);
    std::vector<uint8_t> feature = { 9, 5, 5, 9 };
    canvas.ClearTileDraw(-1, -1, 2, 2, feature, 9, 100, 0);
    EXPECT_EQ(at(0, 0), 100);
    canvas.MaskTileDraw(1998, 1999, 2, 2, feature, 9, 44);
    EXPECT_EQ(at(1998, 1999), 0);
    EXPECT_EQ(at(1999, 1999), 44);

    std::vector<uint8_t> grab(8, 0xCC);
    canvas.GrabRegion(1996, 10, 8, 1, grab);
    EXPECT_EQ(grab, (std::vector<uint8_t> { 2, 2, 2, 2, 0xCC, 0xCC, 0xCC, 0xCC }));
}

TEST_F(FastWin, ShowPaintsTheSurfaceInTheGamePalette)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(4, 2, &mWindow));
    const std::vector<uint8_t> picture = { 1, 2, 3, 4, 5, 6, 7, 8 };
    surface.TileDraw(0, 0, 4, 2, picture, 0);
    EXPECT_EQ(surface.image().constBits(), surface.addrBits) << "painted without a copy";

    QImage screen(8, 4, QImage::Format_RGB32);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        // One to one: the source's 3 x 2 block at (1, 0) goes to (5, 1); SrcWidth is unused.
        surface.Show(&painter, 5, 1, 3, 2, 1, 0, 99, 99, false);
    }
    EXPECT_EQ(screen.pixel(5, 1), gameColour(2));
    EXPECT_EQ(screen.pixel(7, 2), gameColour(8));
    EXPECT_EQ(screen.pixel(4, 1), qRgb(0, 0, 0));

    // Stretched: each source pixel becomes a 2 x 2 block, colours unmixed.
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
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
        surface.Show(&painter, 0, 0, 8, 4, 2, 1, 8, 4, false);
    }
    EXPECT_EQ(screen.pixel(0, 0), gameColour(7));
    EXPECT_EQ(screen.pixel(1, 0), gameColour(8));
    EXPECT_EQ(screen.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(0, 1), qRgb(0, 0, 0));
}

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
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i * 2654435761u >> 24);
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

namespace {

// One redraw of the surface into the picture: draw changes the surface, drawOver draws over
// the picture within overdraw.
PictureChange redrawn(
    classFastWin& surface, QImage& picture, const QRect& view,
    const std::function<void()>& draw = [] {}, QPoint origin = QPoint(),
    const QRegion& overdraw = QRegion(),
    const std::function<void(QImage&)>& drawOver = [](QImage&) {})
{
    return surface.redraw(&picture, view, origin, overdraw, draw, drawOver);
}

// What a picture of the surface looks like: each pixel of view in the game palette, the rest
// as picture had it.
QImage converted(const classFastWin& surface, QImage picture, const QRect& view)
{
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x)
            picture.setPixel(x, y, gameColour(surface.bits()[size_t(y * surface.BmpWidth + x)]));
    return picture;
}

// What a screen showing the picture looks like after the change, when it moved the scrolled
// pixels itself and took the changed ones from the picture.
void showOnScreen(QImage& screen, const QImage& picture, const PictureChange& change)
{
    if (!change.Delta.isNull()) {
        const QImage before = screen.copy();
        const QRect to = change.Scrolled.intersected(change.Scrolled.translated(change.Delta));
        for (int y = to.top(); y <= to.bottom(); ++y)
            for (int x = to.left(); x <= to.right(); ++x)
                screen.setPixel(x, y, before.pixel(QPoint(x, y) - change.Delta));
    }
    for (const QRect& r : change.Changed)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                screen.setPixel(x, y, picture.pixel(x, y));
}

} // namespace

TEST_F(FastWin, AKeptPictureTakesOnlyWhatChanged)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(40, 30, &mWindow));
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i * 7);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QImage black = picture.copy();
    const QRect view(0, 0, 36, 28);

    // The first show converts the whole view and nothing past it.
    EXPECT_EQ(redrawn(surface, picture, view).Changed, QRegion(view));
    EXPECT_EQ(picture, converted(surface, black, view));
    EXPECT_TRUE(redrawn(surface, picture, view).Changed.isEmpty()) << "nothing changed";

    // Two pixels change, one past the view. A pixel written behind the picture's back away from
    // them stays: it is not converted again.
    auto* behind = reinterpret_cast<QRgb*>(const_cast<uchar*>(picture.constScanLine(20)));
    const PictureChange change = redrawn(surface, picture, view, [&] {
        surface.bits()[3 * 40 + 5] = 200;
        surface.bits()[10 * 40 + 20] = 201;
        surface.bits()[29 * 40 + 38] = 202;
        behind[30] = qRgb(1, 2, 3);
    });
    EXPECT_EQ(change.Changed.boundingRect(), QRect(5, 3, 16, 8));
    EXPECT_TRUE(change.Delta.isNull());
    EXPECT_EQ(picture.pixel(30, 20), qRgb(1, 2, 3));
    behind[30] = gameColour(surface.bits()[20 * 40 + 30]);
    EXPECT_EQ(picture, converted(surface, black, view));
    redrawn(surface, picture, view);

    // Whatever may have changed the picture otherwise, it is converted whole.
    struct Case
    {
        const char* name;
        std::function<void(QImage&, classFastWin&)> before;
        QRect view;
    };
    const Case cases[] = {
        { "drawn on since", [](QImage& p, classFastWin&) { p.setPixel(1, 1, qRgb(9, 9, 9)); },
            view },
        { "another picture", [](QImage& p, classFastWin&) { p = p.copy(); }, view },
        { "another view", [](QImage&, classFastWin&) {}, QRect(2, 2, 30, 20) },
        { "a surface made again",
            [](QImage&, classFastWin& s) {
                s.Initialize(40, 30, s.hWindow);
                for (size_t i = 0; i < s.bits().size(); ++i)
                    s.bits()[i] = uint8_t(i * 5);
            },
            view },
    };
    for (const Case& c : cases) {
        c.before(picture, surface);
        const QImage start = picture.copy();
        EXPECT_EQ(redrawn(surface, picture, c.view).Changed, QRegion(c.view)) << c.name;
        EXPECT_EQ(picture, converted(surface, start, c.view)) << c.name;
        redrawn(surface, picture, view);
    }
}

TEST_F(FastWin, AScrolledPictureMovesAlongAndTakesOnlyWhatComesIntoViewOrDiffers)
{
    // The surface shows a map of distinct pixels from the view's origin on; the view is drawn
    // at one place and then at another, with one pixel of the map changed in between.
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(48, 40, &mWindow));
    const QRect view(0, 0, 40, 30);
    const auto mapAt = [&](QPoint origin, QPoint changed) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const QPoint p = origin + QPoint(x, y);
                surface.bits()[size_t(y * 48 + x)]
                    = uint8_t(p.x() * 7 + p.y() * 13 + (p == changed ? 100 : 0));
            }
    };
    struct Move
    {
        const char* name;
        QPoint from, to;
        QRect comingIn; // what comes into view, in picture pixels
    };
    const QPoint at(64, 64);
    const Move moves[] = {
        { "nowhere", at, at, QRect() },
        { "right", at, at + QPoint(32, 0), QRect(8, 0, 32, 30) },
        { "left", at, at - QPoint(32, 0), QRect(0, 0, 32, 30) },
        { "down", at, at + QPoint(0, 3), QRect(0, 27, 40, 3) },
        { "up and left", at, at - QPoint(5, 29), QRect() },
        { "a screen across", at, at + QPoint(40, 0), QRect() },
        { "further than a screen", at, at + QPoint(100, -70), QRect() },
    };
    for (const Move& m : moves) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::black);
        redrawn(
            surface, picture, view, [&] { mapAt(m.from, QPoint(-1, -1)); }, m.from);
        QImage screen = picture.copy();
        // A map pixel that stays in view changes as well.
        const QPoint changed = m.to + QPoint(2, 1);
        const PictureChange change = redrawn(
            surface, picture, view, [&] { mapAt(m.to, changed); }, m.to);
        ASSERT_EQ(picture, converted(surface, picture, view)) << m.name;
        showOnScreen(screen, picture, change);
        EXPECT_EQ(screen, picture) << m.name;
        const QPoint delta = m.from - m.to;
        const bool overlaps = std::abs(delta.x()) < 40 && std::abs(delta.y()) < 30;
        if (delta.isNull() || !overlaps) {
            EXPECT_TRUE(change.Delta.isNull()) << m.name;
            EXPECT_EQ(change.Changed, overlaps ? QRegion(2, 1, 1, 1) : QRegion(view)) << m.name;
            continue;
        }
        EXPECT_EQ(change.Delta, delta) << m.name;
        EXPECT_EQ(change.Scrolled, view) << m.name;
        const QRegion comingIn = QRegion(view).subtracted(view.translated(delta));
        if (!m.comingIn.isEmpty()) {
            EXPECT_EQ(comingIn, QRegion(m.comingIn)) << m.name;
        }
        EXPECT_EQ(change.Changed, comingIn.united(QRect(2, 1, 1, 1))) << m.name;
    }
}

TEST_F(FastWin, AKeptPictureShowsTheSurfaceAgainUnderWhatWasDrawnOverIt)
{
    classFastWin surface;
    ASSERT_TRUE(surface.Initialize(24, 16, &mWindow));
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i * 3);
    QImage picture(24, 16, QImage::Format_RGB32);
    const QRect view = picture.rect();
    // Each round the caller inverts one column over the picture, as the playable-area edges
    // are drawn; the column moves and the surface changes under it. A scroll moves the column
    // drawn last time along with the picture.
    auto invertColumn = [](QImage& p, int x) {
        for (int y = 0; y < p.height(); ++y)
            p.setPixel(x, y, p.pixel(x, y) ^ 0x00FFFFFFu);
    };
    struct Round
    {
        int column;
        int changedAt; // a pixel of row 4 the surface changes first, -1 for none
        QRect shown;
        QPoint origin;
    };
    const Round rounds[] = {
        { 10, -1, view, {} },
        { 10, -1, QRect(), {} }, // the same column again: nothing looks different
        { 10, 10, QRect(10, 4, 1, 1), {} }, // the surface changes under it
        { 14, -1, QRect(10, 0, 5, 16), {} }, // the column moves: both count
        { 14, 3, QRect(3, 4, 1, 1), {} },
        // Scrolled right by two: two columns come in on the left, the old column lands on 16
        // and is taken afresh, the new one is drawn at 14.
        { 14, -1, QRect(0, 0, 17, 16), QPoint(-2, 0) },
    };
    for (const Round& r : rounds) {
        const PictureChange change = redrawn(
            surface, picture, view,
            [&] {
                if (r.changedAt >= 0)
                    surface.bits()[size_t(4 * 24 + r.changedAt)] ^= 0x55;
                if (!r.origin.isNull())
                    for (int y = 0; y < 16; ++y)
                        std::rotate(surface.bits().begin() + y * 24,
                            surface.bits().begin() + y * 24 + 22,
                            surface.bits().begin() + y * 24 + 24);
            },
            r.origin, QRegion(r.column, 0, 1, 16), [&](QImage& p) { invertColumn(p, r.column); });
        EXPECT_EQ(change.Changed.boundingRect(), r.shown) << "column " << r.column;
        QImage expected = converted(surface, picture, view);
        invertColumn(expected, r.column);
        ASSERT_EQ(picture, expected) << "column " << r.column;
    }
}

TEST_F(FastWin, ALargeKeptPictureTakesItsChangesInBands)
{
    // Large enough to be worked through in bands on several threads.
    for (unsigned threads : { 1u, 4u }) {
        parallel::setThreadCount(threads);
        classFastWin surface;
        ASSERT_TRUE(surface.Initialize(1100, 700, &mWindow));
        for (size_t i = 0; i < surface.bits().size(); ++i)
            surface.bits()[i] = uint8_t(i * 2654435761u >> 24);
        QImage picture(1000, 650, QImage::Format_RGB32);
        EXPECT_EQ(redrawn(surface, picture, picture.rect()).Changed, QRegion(picture.rect()));
        // Changes in a few bands far apart, and one on the last row.
        const PictureChange change = redrawn(surface, picture, picture.rect(), [&] {
            for (const QPoint p :
                { QPoint(3, 40), QPoint(700, 41), QPoint(500, 300), QPoint(999, 649) })
                surface.bits()[size_t(p.y() * 1100 + p.x())] ^= 0xA5;
        });
        EXPECT_EQ(change.Changed.boundingRect(), QRect(3, 40, 997, 610));
        const QImage expected
            = surface.image().copy(0, 0, 1000, 650).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(picture == expected) << threads << " threads";
        // Scrolled up by a row of tiles and left by one, the rows moved on several threads.
        const PictureChange scrolled = redrawn(
            surface, picture, picture.rect(),
            [&] {
                std::vector<uint8_t> moved(surface.bits().size());
                for (int y = 0; y < 700; ++y)
                    for (int x = 0; x < 1100; ++x)
                        moved[size_t(y * 1100 + x)] = surface.bits()[size_t(
                            std::min(y + 32, 699) * 1100 + std::min(x + 1, 1099))];
                std::copy(moved.begin(), moved.end(), surface.bits().begin());
            },
            QPoint(1, 32));
        EXPECT_EQ(scrolled.Delta, QPoint(-1, -32));
        EXPECT_TRUE(
            picture == surface.image().copy(0, 0, 1000, 650).convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(FastWin, ShowWithoutASurfaceOrPainterDoesNothing)
{
    QImage screen(4, 4, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QImage before = screen;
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
    FreeFastWins();
    ASSERT_EQ(FastWins.size(), 1u);
    EXPECT_EQ(FastWins[0].hBitmap, 0);
    EXPECT_EQ(FastWins[0].addrBits, nullptr);
    EXPECT_TRUE(FastWins[0].bits().empty());
    EXPECT_TRUE(FastWins[0].image().isNull());
}
