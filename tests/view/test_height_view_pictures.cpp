// The heightfield and contour views against a plain drawing of the same lines kept here: one
// line call per line, every level of every edge tried, every pair of crossings compared. Maps
// of many kinds, views and settings go through the editor's redraw and must come out the same
// to the last pixel.
#include "map_view_fixture.h"

#include "platform/parallel.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "view/cell_view.h"
#include "view/column_strips.h"
#include "view/height_colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The height a plain drawing reads: the map's own, or through the floating selection.
std::optional<uint8_t> plainHeight(const classTAMap& map, int64_t cell, bool throughSelection)
{
    // Either reader may come back empty, and the callers then skip the line or square that needs
    // the height.
    return throughSelection ? shownHeight(map, cell) : storedHeight(map, cell);
}

// Half the height, halves to the even side.
int32_t plainLift(uint8_t h) { return int32_t(std::nearbyint(h / 2.0)); }

// Draws, for each cell in view, one LineDraw to its right neighbour and one to the neighbour
// below, each end raised by half its height, in the void colour or the cell's height band.
void plainHeightfield(const classTAMap& map, bool throughSelection)
{
    const std::optional<CellView> view = visibleCells(map);
    if (!view)
        return;
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = *view;
    classFastWin& canvas = FastWins[0];
    // The line down is drawn only while the cell below still lies inside Heights, which a damaged
    // map may cut short.
    const int64_t lastCell = int64_t(map.Heights.size()) - 1;
    // Rows go 8 past the view because height 255 lifts a point by 128 pixels, 8 rows of 16, so
    // cells that far below still reach up into the canvas.
    for (int64_t i = 0; i <= rows + 8 && firstRow + i < H; ++i) {
        const int32_t top = int32_t(i * 16);
        // One column past the view, so the line entering from the right is drawn too.
        for (int64_t j = 0; j <= columns + 1 && firstColumn + j < W; ++j) {
            const int64_t cell = start + i * W + j;
            const std::optional<uint8_t> h = plainHeight(map, cell, throughSelection);
            // A cell past the end of FeatureMap has no colour to take and draws nothing.
            if (!h || size_t(cell) >= map.FeatureMap.size())
                continue;
            const uint8_t color = map.FeatureMap[size_t(cell)] == classTAMap::VoidCell
                ? VoidCellColor
                : heightBandColor(*h, map.GetSealevel(), HeightColorsSwitched);
            const int32_t x = int32_t(j * 16), y1 = top - plainLift(*h);
            // The map's last column draws no line right, since cell + 1 would be the first cell of
            // the next row.
            if (firstColumn + j + 1 < W) {
                if (const auto right = plainHeight(map, cell + 1, throughSelection))
                    canvas.LineDraw(x, y1, x + 16, top - plainLift(*right), color);
            }
            if (cell + W <= lastCell) {
                if (const auto below = plainHeight(map, cell + W, throughSelection))
                    canvas.LineDraw(x, y1, x, top + 16 - plainLift(*below), color);
            }
        }
    }
}

// A crossing inside one square: its offset from the square's top left corner, the level it
// crosses, and whether the height falls along its edge walked clockwise.
struct PlainPoint
{
    int32_t x, y, level;
    bool descending;
};

// The crossings of one square, edge by edge, every level of each edge tried in turn; no more
// than 255 are kept.
std::vector<PlainPoint> plainCrossings(
    uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t I, int32_t S)
{
    // The edges run top, right, bottom, left; descending compares corners in clockwise order, so
    // the bottom edge falls when BR is above BL and the left edge when BL is above TL, though both
    // offsets are measured from their left or top end.
    struct Edge
    {
        int32_t first, second, x, y, dx, dy;
        bool descending;
    } edges[] = { { TL, TR, 0, 0, 1, 0, TL > TR }, { TR, BR, 16, 0, 0, 1, TR > BR },
        { BL, BR, 0, 16, 1, 0, BR > BL }, { TL, BL, 0, 0, 0, 1, BL > TL } };
    std::vector<PlainPoint> points;
    for (const Edge& e : edges) {
        if (e.first == e.second)
            continue;
        const int32_t lo = std::min(e.first, e.second), hi = std::max(e.first, e.second);
        // Pixels per height step along the edge: corners 0 and 10 give 1.6.
        const float f = float(16.0 / double(hi - lo));
        for (int32_t L = lo; L < hi; ++L) {
            // Only levels on the interval, or the sea level itself, make a crossing, and points
            // past the 255th are dropped.
            if ((L % I != 0 && L != S) || points.size() >= 255)
                continue;
            // The offset counts from the edge's first corner: first 10, second 0, level 5 gives
            // floor(5 * 1.6) = 8, the edge's middle.
            const auto offset = int32_t(std::floor(double(std::abs(L - e.first)) * double(f)));
            points.push_back({ e.x + e.dx * offset, e.y + e.dy * offset, L, e.descending });
        }
    }
    return points;
}

// Draws, for each square of four neighbouring cells, a line from every falling to every rising
// crossing of the same level, raised by half the level, without choosing which of them belong
// together.
void plainContours(const classTAMap& map, bool throughSelection)
{
    const std::optional<CellView> view = visibleCells(map);
    if (!view)
        return;
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = *view;
    classFastWin& canvas = FastWins[0];
    // The interval is cut to 1 to 16, so the tests' interval of 255 draws as 16.
    const int32_t I = std::clamp<int32_t>(ContourInterval, 1, 16), S = map.GetSealevel();
    // Through a selection the squares reach 4 rows below the view, otherwise 8, as the views test
    // of rows below the canvas also expects.
    const int64_t rowsBelow = throughSelection ? 4 : 8;
    // A square needs the row and column after it, so the map's last row and column start none.
    for (int64_t i = 0; i <= rows + rowsBelow && firstRow + i + 1 < H; ++i) {
        for (int64_t j = 0; j <= columns + 2 && firstColumn + j + 1 < W; ++j) {
            const int64_t cell = start + i * W + j;
            const auto TL = plainHeight(map, cell, throughSelection);
            const auto TR = plainHeight(map, cell + 1, throughSelection);
            const auto BL = plainHeight(map, cell + W, throughSelection);
            const auto BR = plainHeight(map, cell + W + 1, throughSelection);
            // A square with any corner missing, as on a damaged map, is skipped whole.
            if (!TL || !TR || !BL || !BR)
                continue;
            const std::vector<PlainPoint> points = plainCrossings(*TL, *TR, *BL, *BR, I, S);
            const int32_t x = int32_t(j * 16), y = int32_t(i * 16);
            for (size_t p = 0; p < points.size(); ++p) {
                for (size_t q = p + 1; q < points.size(); ++q) {
                    const PlainPoint &a = points[p], &b = points[q];
                    if (a.level != b.level || a.descending == b.descending)
                        continue;
                    // Integer halving here, unlike the heightfield's round-half-to-even lift:
                    // level 5 is raised by 2.
                    const int32_t lift = a.level / 2;
                    canvas.LineDraw(x + a.x, y + a.y - lift, x + b.x, y + b.y - lift,
                        contourLevelColor(a.level, S));
                }
            }
        }
    }
}

enum class Ground { Random, Hills, Rough, Flat, Checkers, Ramps, Cliff };

// One map to draw: its size in tiles, how its heights are made, its sea level, the view's scroll
// and the canvas size.
struct MapCase
{
    const char* name;
    int32_t tilesWide, tilesHigh;
    Ground ground;
    int32_t sea;
    int32_t viewX, viewY;
    int32_t canvasWidth, canvasHeight;
    bool voids = false;
    bool floating = false; // a floating selection with heights of its own
    size_t heightsKept = 0; // a damaged map keeps only this many heights, 0 all
};

class HeightViewPictures : public MapViewTest
{
protected:
    // The surface is filled with this before each drawing, so pixels neither drawing touches
    // compare equal; the floating selection's tiles use it too.
    static constexpr uint8_t Background = 7;

    void SetUp() override
    {
        MapViewTest::SetUp();
        // Larger than the canvases below, as on screen, so lines reach past the canvas.
        surface(640, 400);
        WaterColors = DefaultWaterColors;
        LandColors = DefaultLandColors;
        ShowFeatures = ShowStartingPositions = false;
    }
    // SectionHeightOffset is a global that floatHeights sets to 40, so it goes back to 0 before
    // the next test.
    void TearDown() override
    {
        SectionHeightOffset = 0;
        MapViewTest::TearDown();
    }

    void surface(int32_t width, int32_t height)
    {
        // ASSERT_TRUE in a void helper ends only the helper; the test itself runs on.
        ASSERT_TRUE(FastWins[0].Initialize(width, height, &canvasWindow));
    }

    void build(const MapCase& c)
    {
        makeMap(c.tilesWide, c.tilesHigh);
        // Each tile in a colour of its own that no line takes, so that every line pixel and
        // every tile shows.
        for (size_t n = 0; n < map.TileMap.size(); ++n)
            std::fill_n(map.TileData.begin() + std::ptrdiff_t(n * classTAMap::TileBytes),
                classTAMap::TileBytes, uint8_t(10 + n % 80));
        // The case's sea level goes into header byte 9.
        map.TNTHeader[9] = c.sea;
        const int32_t W = map.Width(), H = map.Height();
        // Seeded from the map's size, so each case builds the same map on every run.
        std::mt19937 random(uint32_t(W * 1000 + H));
        for (int32_t r = 0; r < H; ++r)
            for (int32_t col = 0; col < W; ++col)
                map.Heights[size_t(r * W + col)] = groundHeight(c.ground, col, r, random);
        if (c.voids) {
            // About one cell in seven becomes void, which both drawings show in the void colour.
            for (size_t i = 0; i < map.FeatureMap.size(); ++i)
                if (random() % 7 == 0)
                    map.FeatureMap[i] = classTAMap::VoidCell;
        }
        if (c.floating)
            floatHeights(random);
        // Cut after everything else is built, so FeatureMap keeps its full size and only Heights
        // runs short.
        if (c.heightsKept)
            map.Heights.resize(c.heightsKept);
        map.ViewX = c.viewX;
        map.ViewY = c.viewY;
        MapCanvas.ScaleWidth = c.canvasWidth;
        MapCanvas.ScaleHeight = c.canvasHeight;
    }

    // Random takes the low byte of each draw; Hills and Rough wave between 40 and 180 with noise
    // of 20 or 60 either way, clamped to 0 to 255; Ramps wraps through uint8_t, so column 31 of
    // row 15 gives 262 - 256 = 6; Checkers alternates 0 and 255; Cliff puts 255 on two columns in
    // five and 0 to 2 elsewhere.
    static uint8_t groundHeight(Ground ground, int32_t col, int32_t row, std::mt19937& random)
    {
        switch (ground) {
        case Ground::Random:
            return uint8_t(random());
        case Ground::Hills: {
            const double h
                = 110 + 70 * std::sin(col / 7.0) * std::cos(row / 5.0) + int(random() % 41) - 20;
            return uint8_t(std::clamp(h, 0.0, 255.0));
        }
        case Ground::Rough: {
            const double h
                = 110 + 70 * std::sin(col / 7.0) * std::cos(row / 5.0) + int(random() % 121) - 60;
            return uint8_t(std::clamp(h, 0.0, 255.0));
        }
        case Ground::Flat:
            return 100;
        case Ground::Checkers:
            return (col + row) % 2 ? 255 : 0;
        case Ground::Ramps:
            return uint8_t(col * 7 + row * 3);
        case Ground::Cliff:
            return col % 5 < 2 ? 255 : uint8_t(row % 3);
        }
        return 0;
    }

    // A floating selection of 3 x 2 tiles at tile (1, 1) with rough heights and an offset.
    void floatHeights(std::mt19937& random)
    {
        // Three by two tiles give 6 x 4 = 24 cells; their heights of 0 to 199 show raised by the
        // offset of 40, up to 239.
        auto section = std::make_shared<classSection>();
        const std::vector<uint8_t> tiles(6 * 1024, Background);
        const std::vector<int32_t> checksums(6, 0);
        const std::vector<int16_t> grid(24, -1);
        std::vector<uint8_t> heights(24);
        for (uint8_t& h : heights)
            h = uint8_t(random() % 200);
        section->Copy("Clip", 3, 2, tiles, checksums, grid, heights);
        section->RegionHeight = -1;
        map.OverlaySection = section;
        map.OverlayArea.Left = map.OverlayArea.Top = 1;
        map.OverlayArea.Width = 3;
        map.OverlayArea.Height = 2;
        map.OverlayArea.Usable = true;
        SectionHeightOffset = 40;
    }

    // The canvas surface after the redraw with the view on, and after the tile-only redraw
    // with the plain drawing over it.
    std::vector<uint8_t> redrawn(bool height, bool contour)
    {
        // Every redraw starts from the background, so both pictures are compared from the same
        // surface.
        std::fill(FastWins[0].bits().begin(), FastWins[0].bits().end(), Background);
        ShowHeight = height;
        ShowContour = contour;
        map.DrawMap();
        // Both views are switched off again, so the next redraw draws tiles only.
        ShowHeight = ShowContour = false;
        return { FastWins[0].bits().begin(), FastWins[0].bits().end() };
    }
    using PlainDrawing = void (*)(const classTAMap& map, bool throughSelection);
    std::vector<uint8_t> plainlyDrawn(PlainDrawing draw)
    {
        redrawn(false, false);
        // The editor reads through the selection when it carries heights.
        draw(map, map.OverlayArea.Usable && map.OverlaySection && map.OverlaySection->RegionHeight);
        return { FastWins[0].bits().begin(), FastWins[0].bits().end() };
    }

    // The pixels of the view that differ, with the first of them, or "" when none does: the
    // surface past the view is not shown.
    static std::string difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want)
    {
        // Counts the differing pixels across the surface, BmpWidth bytes to a row, and keeps the
        // index of the first.
        size_t count = 0, first = 0;
        const size_t width = size_t(FastWins[0].BmpWidth);
        for (size_t i = 0; i < want.size(); ++i) {
            if (got[i] == want[i] || int64_t(i % width) >= MapCanvas.ScaleWidth
                || int64_t(i / width) >= MapCanvas.ScaleHeight)
                continue;
            if (count++ == 0)
                first = i;
        }
        if (count == 0)
            return "";
        return std::to_string(count) + " pixels differ, the first at ("
            + std::to_string(first % width) + ", " + std::to_string(first / width)
            + "): " + std::to_string(got[first]) + " for " + std::to_string(want[first]);
    }

    // The heightfield is tried with the colour tables as they are and switched, then the contours
    // at four intervals, which run with HeightColorsSwitched left at true.
    void expectSamePictures(const MapCase& c)
    {
        for (const bool switched : { false, true }) {
            HeightColorsSwitched = switched;
            EXPECT_EQ(difference(redrawn(true, false), plainlyDrawn(plainHeightfield)), "")
                << c.name << ", heightfield" << (switched ? ", colours switched" : "");
        }
        for (const int32_t interval : { 1, 2, 6, 255 }) {
            ContourInterval = uint8_t(interval);
            EXPECT_EQ(difference(redrawn(false, true), plainlyDrawn(plainContours)), "")
                << c.name << ", contour at interval " << interval;
        }
    }
};

} // namespace

TEST_F(HeightViewPictures, EveryPixelAsThePlainDrawingOfTheLines)
{
    const MapCase cases[] = {
        { "random heights", 12, 10, Ground::Random, 70, 0, 0, 220, 150 },
        { "rough hills", 20, 16, Ground::Hills, 110, 2, 1, 400, 280, true },
        { "flat ground", 10, 10, Ground::Flat, 100, 1, 1, 300, 200 },
        { "checkers of 0 and 255", 12, 10, Ground::Checkers, 128, 0, 0, 180, 120 },
        { "ramps that wrap", 16, 16, Ground::Ramps, 60, 0, 3, 350, 250 },
        { "cliffs", 14, 12, Ground::Cliff, 2, 1, 0, 260, 170 },
        { "sea level 0", 12, 10, Ground::Random, 0, 0, 0, 220, 150 },
        { "sea level 255", 12, 10, Ground::Hills, 255, 0, 0, 300, 200 },
        { "sea level 255 on random ground", 12, 10, Ground::Random, 255, 1, 2, 220, 150 },
        { "odd canvas size", 18, 14, Ground::Hills, 90, 1, 2, 377, 233, true },
        { "map smaller than the canvas", 5, 3, Ground::Random, 100, 0, 0, 500, 300 },
        { "scrolled to the last column and row", 24, 20, Ground::Hills, 80, 14, 13, 330, 230 },
        { "floating selection with heights", 12, 10, Ground::Hills, 90, 0, 0, 300, 200, true,
            true },
        { "floating selection, scrolled", 14, 12, Ground::Random, 60, 1, 1, 220, 150, false, true },
        { "damaged map with heights missing", 12, 10, Ground::Hills, 90, 0, 0, 300, 200, false,
            false, 300 },
    };
    // Each case rebuilds the map from scratch before its pictures are compared.
    for (const MapCase& c : cases) {
        build(c);
        expectSamePictures(c);
    }
}

TEST_F(HeightViewPictures, LargeScreenAsThePlainDrawing)
{
    // Enough cells that the views are shared out among threads in strips, scrolled into the
    // map; on one thread the whole view is one strip.
    surface(2000, 1200);
    for (unsigned threads : { 1u, 4u }) {
        parallel::setThreadCount(threads);
        SCOPED_TRACE(std::to_string(threads) + " threads");
        // The same map is rebuilt on each pass, so both thread counts draw the same heights.
        build({ "large screen", 80, 60, Ground::Random, 100, 5, 3, 1920, 1080, true });
        for (const bool switched : { false, true }) {
            HeightColorsSwitched = switched;
            EXPECT_EQ(difference(redrawn(true, false), plainlyDrawn(plainHeightfield)), "")
                << "heightfield" << (switched ? ", colours switched" : "");
        }
        // Rough ground for the contours, whose noise of up to 60 gives the squares many crossings.
        build({ "large screen", 80, 60, Ground::Rough, 100, 5, 3, 1920, 1080, true });
        for (const int32_t interval : { 2, 6 }) {
            ContourInterval = uint8_t(interval);
            EXPECT_EQ(difference(redrawn(false, true), plainlyDrawn(plainContours)), "")
                << "contour at interval " << interval;
        }
        // The last strip of lines also takes the blank tiles past the map's right edge.
        build({ "map narrower than the screen", 41, 60, Ground::Hills, 100, 0, 2, 1920, 1080 });
        EXPECT_EQ(difference(redrawn(true, false), plainlyDrawn(plainHeightfield)), "")
            << "heightfield, map narrower than the screen";
        EXPECT_EQ(difference(redrawn(false, true), plainlyDrawn(plainContours)), "")
            << "contour, map narrower than the screen";
    }
}

using ColumnStrips = ProgramTest;

// The strips handed to the callback, gathered and sorted, must cover the target from 0 to its
// right edge without gap or overlap, each starting on a 32-pixel tile edge, for every column count
// from 1 to 260.
TEST_F(ColumnStrips, ShareTheSurfaceOutInWholeTilesWithEveryPixelOwnedOnce)
{
    // The tiles under a view are drawn strip by strip: a strip must start on a tile's edge.
    const LineTarget whole { nullptr, 4000, 0, 0, 4000, 4000 };
    for (unsigned threads : { 1u, 3u, 4u, 8u }) {
        parallel::setThreadCount(threads);
        SCOPED_TRACE(std::to_string(threads) + " threads");
        for (int64_t columns = 1; columns <= 260; ++columns) {
            std::mutex mutex;
            std::vector<ColumnStrip> strips;
            drawInColumnStrips(whole, columns, 1 << 20, [&](const ColumnStrip& strip) {
                // The callback may run on several threads at once.
                std::lock_guard lock(mutex);
                strips.push_back(strip);
            });
            std::sort(strips.begin(), strips.end(),
                [](const ColumnStrip& a, const ColumnStrip& b) { return a.first < b.first; });
            ASSERT_FALSE(strips.empty());
            int32_t edge = 0;
            for (const ColumnStrip& s : strips) {
                ASSERT_EQ(s.target.left, edge) << columns << " columns";
                // A tile is two cells of 16 pixels, 32 pixels wide.
                ASSERT_EQ(s.target.left % 32, 0) << columns << " columns";
                edge = s.target.right;
            }
            EXPECT_EQ(edge, whole.right) << columns << " columns";
            // Columns past the target's right edge set none of its pixels and are not walked.
            EXPECT_EQ(strips.back().end, std::min<int64_t>(columns, 4000 / 16));
            EXPECT_EQ(strips.front().firstRow, 0);
            // The rows run over the target's 4000 pixels plus 128, the lift of height 255, in rows
            // of 16: 4128 / 16 = 258.
            EXPECT_EQ(strips.front().endRow, (4000 + 128) / 16);
        }
    }
}
