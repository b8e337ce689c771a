// The clipped drawing operations: what lands inside the surface, and that nothing outside the
// surface or the source is touched.
#include "platform/pixels/game_palette.h"
#include "platform/pixels/pixels.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Marks the bytes outside the surface. It is never a surface fill or an image pixel in these
// tests, so any change to it is a stray write.
constexpr uint8_t Guard = 0xEE;
constexpr size_t GuardBytes = 64;

// A surface inside a larger buffer, so writes past either end of the surface show up in the
// guard bytes around it.
struct GuardedSurface
{
    // The surface takes width * height bytes in the middle of the buffer, with GuardBytes of Guard
    // on each side.
    int32_t width, height;
    std::vector<uint8_t> buffer;

    // The whole buffer starts as Guard, and then only the surface part is set to fill.
    GuardedSurface(int32_t w, int32_t h, uint8_t fill = 0)
        : width(w)
        , height(h)
        , buffer(size_t(w) * size_t(h) + 2 * GuardBytes, Guard)
    {
        std::fill(bits().begin(), bits().end(), fill);
    }
    // The span handed to the operations covers the surface alone, so its length is exactly width *
    // height and the guards lie just outside it.
    std::span<uint8_t> bits()
    {
        return std::span(buffer).subspan(GuardBytes, size_t(width) * height);
    }
    // Reads in row order with no bounds check of its own, so callers keep x and y inside the
    // surface.
    uint8_t at(int32_t x, int32_t y) { return bits()[size_t(y) * width + x]; }
    bool guardsIntact() const
    {
        auto isGuard = [](uint8_t b) { return b == Guard; };
        return std::all_of(buffer.begin(), buffer.begin() + GuardBytes, isGuard)
            && std::all_of(buffer.end() - GuardBytes, buffer.end(), isGuard);
    }
};

// An image whose every pixel differs from its neighbours, never 0 and never Guard.
std::vector<uint8_t> patternImage(int32_t w, int32_t h)
{
    // Values run from 1 to 200. The transparent key 9 also occurs naturally (for example at byte
    // 8), and each rule in allOps covers those pixels too.
    std::vector<uint8_t> image(size_t(w) * h);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(1 + i % 200);
    return image;
}

using Op = std::function<void(int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface&,
    std::span<const uint8_t>, const pixels::Clip&)>;

// What each operation leaves at one surface pixel, given the source pixel there and the old
// surface byte: the rule the clipping must apply pixel by pixel.
struct OpCase
{
    // Used in the trace messages.
    const char* name;
    Op op;
    // Maps the source byte and the old surface byte to the byte expected at that pixel; the
    // surface tests pass 42 as the old byte.
    std::function<uint8_t(uint8_t source, uint8_t old)> rule;
};

// Five operations that take the same arguments. In every one, 9 is the source value treated
// specially.
std::vector<OpCase> allOps()
{
    return {
        { "WriteTile",
            [](int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface& s, auto src,
                const pixels::Clip& clip) {
                // Copies every source pixel, 9 included.
                pixels::WriteTile(x, y, w, h, s.width, s.height, s.bits(), src, clip);
            },
            [](uint8_t in, uint8_t) { return in; } },
        { "ClearTile keep",
            [](int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface& s, auto src,
                const pixels::Clip& clip) {
                // Keep mode: where the source is 9 the surface keeps its old byte; every other
                // pixel is copied.
                pixels::ClearTile(x, y, w, h, s.width, s.height, s.bits(), src, 9, 100, 1, clip);
            },
            [](uint8_t in, uint8_t old) { return in == 9 ? old : in; } },
        { "ClearTile back",
            [](int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface& s, auto src,
                const pixels::Clip& clip) {
                // With the last argument 0, a source 9 is painted as 255 instead of leaving the
                // surface as it was.
                pixels::ClearTile(x, y, w, h, s.width, s.height, s.bits(), src, 9, 255, 0, clip);
            },
            [](uint8_t in, uint8_t) { return in == 9 ? uint8_t(255) : in; } },
        { "opaque runs",
            [](int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface& s, auto src,
                const pixels::Clip& clip) {
                // The runs of non-9 pixels are found once and then drawn, so the result must match
                // keep mode.
                const pixels::OpaqueRuns runs = pixels::FindOpaqueRuns(src, w, h, 9);
                pixels::DrawOpaqueRuns(x, y, s.width, s.height, s.bits(), src, runs, clip);
            },
            [](uint8_t in, uint8_t old) { return in == 9 ? old : in; } },
        { "MaskTile",
            [](int32_t x, int32_t y, int32_t w, int32_t h, GuardedSurface& s, auto src,
                const pixels::Clip& clip) {
                // The colour 0x107 lands as 7, its low byte, on every non-9 pixel; a 9 leaves the
                // surface as it was.
                pixels::MaskTile(x, y, w, h, s.width, s.height, s.bits(), src, 9, 0x107, clip);
            },
            [](uint8_t in, uint8_t old) { return in == 9 ? old : uint8_t(7); } },
    };
}

struct Placement
{
    int32_t x, y, w, h;
};

} // namespace

using Drawing = ProgramTest;

// Every operation, placed inside, across each edge and corner, and wholly outside, writes
// exactly the pixels of its image that fall inside the surface, and nothing else.
TEST_F(Drawing, BlocksClipToTheSurface)
{
    // The placements: inside; across the top-left corner; past the right edge (17 + 5 > 20); past
    // the bottom (13 + 6 > 16); the bottom-right corner; past the left edge; wholly right and
    // wholly above; covering everything; zero width; negative height; and origins at the int32
    // limits, where x + w overflows for INT32_MAX.
    const Placement placements[] = { { 3, 4, 5, 6 }, { -2, -3, 5, 6 }, { 17, 1, 5, 6 },
        { 2, 13, 5, 6 }, { 18, 14, 5, 6 }, { -5, 2, 5, 6 }, { 20, 0, 5, 6 }, { 0, -6, 5, 6 },
        { -30, -30, 80, 80 }, { 0, 0, 0, 6 }, { 0, 0, 5, -1 }, { INT32_MIN, INT32_MIN, 5, 6 },
        { INT32_MAX, 3, 5, 6 } };
    for (const OpCase& c : allOps()) {
        for (const Placement& p : placements) {
            SCOPED_TRACE(testing::Message()
                << c.name << " at " << p.x << "," << p.y << " size " << p.w << "x" << p.h);
            GuardedSurface surface(20, 16, 42);
            // A negative size gives an empty image, so nothing may be read from it.
            auto image = patternImage(std::max(p.w, 0), std::max(p.h, 0));
            if (!image.empty())
                image[image.size() / 2] = 9;
            // A default clip must draw the same as no clip at all; these expectations depend on
            // it.
            c.op(p.x, p.y, p.w, p.h, surface, image, {});
            for (int32_t y = 0; y < surface.height; ++y) {
                for (int32_t x = 0; x < surface.width; ++x) {
                    // Computed in 64 bits because x - INT32_MIN is 2^31 and would overflow int32.
                    int64_t ix = int64_t(x) - p.x, iy = int64_t(y) - p.y;
                    bool covered = ix >= 0 && ix < p.w && iy >= 0 && iy < p.h;
                    // The image is indexed only for covered pixels, so a pixel outside the block
                    // never reads out of range.
                    uint8_t expected = covered ? c.rule(image[size_t(iy * p.w + ix)], 42) : 42;
                    ASSERT_EQ(surface.at(x, y), expected) << "pixel " << x << "," << y;
                }
            }
            EXPECT_TRUE(surface.guardsIntact());
        }
    }
}

// Given a clip, every operation writes what it writes without one, but only inside the clip:
// a clip inside the surface, one reaching past its edges, one of a single pixel and one empty.
TEST_F(Drawing, BlocksAndLinesKeepToTheirClip)
{
    // Right and Bottom are exclusive, as in inside below, so a clip whose Right is not greater
    // than its Left holds no pixel at all.
    const pixels::Clip clips[] = { { 4, 3, 15, 11 }, { -10, 5, 100, 100 }, { 7, 7, 8, 8 },
        { 6, 6, 6, 9 }, { 12, 2, 3, 10 } };
    const Placement placements[]
        = { { 3, 4, 5, 6 }, { -2, -3, 9, 10 }, { 10, 8, 12, 9 }, { -30, -30, 80, 80 } };
    const auto inside = [](const pixels::Clip& c, int32_t x, int32_t y) {
        return x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom;
    };
    for (const pixels::Clip& clip : clips) {
        for (const OpCase& c : allOps()) {
            for (const Placement& p : placements) {
                SCOPED_TRACE(testing::Message()
                    << c.name << " at " << p.x << "," << p.y << " in " << clip.Left << ","
                    << clip.Top << " to " << clip.Right << "," << clip.Bottom);
                auto image = patternImage(p.w, p.h);
                image[image.size() / 2] = 9;
                GuardedSurface whole(20, 16, 42), clipped(20, 16, 42);
                // The same block is drawn twice, once without a clip and once with it; outside the
                // clip the second surface must still hold its fill of 42.
                c.op(p.x, p.y, p.w, p.h, whole, image, {});
                c.op(p.x, p.y, p.w, p.h, clipped, image, clip);
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 20; ++x)
                        ASSERT_EQ(clipped.at(x, y), inside(clip, x, y) ? whole.at(x, y) : 42)
                            << "pixel " << x << "," << y;
                EXPECT_TRUE(clipped.guardsIntact());
            }
        }
        // The lines: a diagonal entering and leaving the surface, a steep one, a horizontal one on
        // row 9, one drawn in reverse, a vertical one and an anti-diagonal.
        const int32_t lines[][4] = { { -20, -7, 30, 13 }, { 3, -50, 11, 40 }, { 0, 9, 19, 9 },
            { 15, 15, -4, -30 }, { 5, 0, 5, 15 }, { 19, 0, 0, 15 } };
        for (const auto& l : lines) {
            SCOPED_TRACE(testing::Message()
                << "line " << l[0] << "," << l[1] << " to " << l[2] << "," << l[3] << " in "
                << clip.Left << "," << clip.Top << " to " << clip.Right << "," << clip.Bottom);
            GuardedSurface whole(20, 16, 42), clipped(20, 16, 42);
            pixels::DrawLine(l[0], l[1], l[2], l[3], 3, 20, 16, whole.bits());
            pixels::DrawLine(l[0], l[1], l[2], l[3], 3, 20, 16, clipped.bits(), clip);
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 20; ++x)
                    ASSERT_EQ(clipped.at(x, y), inside(clip, x, y) ? whole.at(x, y) : 42)
                        << "pixel " << x << "," << y;
        }
    }
}

TEST_F(Drawing, TileAtTheCanvasRightEdgeWritesOnlyItsFirstSixteenColumns)
{
    // A tile at x = 1984 spans columns 1984 to 2015, so only 16 of them fit. At the corner only 16
    // x 16 fit, which gives 16 * 32 + 16 * 16 = 768 written pixels. The canvas starts at 0 and
    // tile bytes are never 0, so counting non-zero bytes counts the pixels written.
    GuardedSurface canvas(2000, 2000);
    auto tile = patternImage(32, 32);
    pixels::WriteTile(1984, 100, 32, 32, 2000, 2000, canvas.bits(), tile);
    pixels::WriteTile(1984, 1984, 32, 32, 2000, 2000, canvas.bits(), tile);
    size_t written = size_t(std::count_if(
        canvas.bits().begin(), canvas.bits().end(), [](uint8_t b) { return b != 0; }));
    EXPECT_EQ(written, 16u * 32 + 16u * 16);
    for (int32_t row = 0; row < 32; ++row) {
        for (int32_t col = 0; col < 16; ++col)
            ASSERT_EQ(canvas.at(1984 + col, 100 + row), tile[size_t(row) * 32 + col]);
    }
    // Pixel (1999, 1999) is row 15, column 15 of the corner tile.
    EXPECT_EQ(canvas.at(1999, 1999), tile[15 * 32 + 15]);
    EXPECT_TRUE(canvas.guardsIntact());
}

// A source shorter than Width x Height draws only the bytes it has and reads none past them.
TEST_F(Drawing, BlocksClipToTheirSourceBuffer)
{
    // The backing bytes after the first 10 are 0xAA. If an operation read past the 10-byte span,
    // that value, or 7 for MaskTile, would appear where the surface must keep 42.
    std::vector<uint8_t> backing(64, 0xAA);
    auto image = patternImage(4, 4);
    std::copy(image.begin(), image.begin() + 10, backing.begin());
    std::span<const uint8_t> shortSource(backing.data(), 10);
    for (const OpCase& c : allOps()) {
        SCOPED_TRACE(c.name);
        GuardedSurface surface(8, 8, 42);
        c.op(1, 1, 4, 4, surface, shortSource, {});
        for (int32_t i = 0; i < 16; ++i) {
            // Image byte i belongs at (1 + i % 4, 1 + i / 4); bytes 10 to 15 are missing, so those
            // pixels keep 42.
            uint8_t expected = i < 10 ? c.rule(image[size_t(i)], 42) : 42;
            EXPECT_EQ(surface.at(1 + i % 4, 1 + i / 4), expected) << "image byte " << i;
        }
    }
}

// A surface buffer shorter than its stated size is written only as far as it reaches.
TEST_F(Drawing, BlocksClipToTheSurfaceBuffer)
{
    // The span holds 8 x 4 bytes while the stated height is 100. Only 4 rows can be written,
    // ending at (7, 3) with image byte 31, and the vertical line stops at row 3.
    GuardedSurface surface(8, 4, 42);
    auto image = patternImage(8, 8);
    pixels::WriteTile(0, 0, 8, 8, 8, 100, surface.bits(), image);
    EXPECT_EQ(surface.at(7, 3), image[31]);
    EXPECT_TRUE(surface.guardsIntact());
    pixels::DrawLine(0, 0, 0, 99, 5, 8, 100, surface.bits());
    EXPECT_EQ(surface.at(0, 3), 5);
    EXPECT_TRUE(surface.guardsIntact());
}

TEST_F(Drawing, ClearTileShowsTheMapThroughTheMaskOrPaintsTheBackground)
{
    // Map bytes run from 20 to 83, so none of them equals the feature's 1 or 2 or the background
    // 255.
    GuardedSurface map(8, 8);
    for (size_t i = 0; i < map.bits().size(); ++i)
        map.bits()[i] = uint8_t(20 + i);
    std::vector<uint8_t> feature = { 9, 1, 9, 2 };
    // A full copy of the buffer, guards included, so that the second call starts from the same
    // map.
    GuardedSurface over = map;
    pixels::ClearTile(3, 3, 2, 2, 8, 8, over.bits(), feature, 9, 100, 1);
    EXPECT_EQ(over.at(3, 3), map.at(3, 3));
    EXPECT_EQ(over.at(4, 3), 1);
    EXPECT_EQ(over.at(3, 4), map.at(3, 4));
    EXPECT_EQ(over.at(4, 4), 2);

    GuardedSurface cell = map;
    // With the last argument 0 the key pixels are painted 255 and the map no longer shows through.
    pixels::ClearTile(3, 3, 2, 2, 8, 8, cell.bits(), feature, 9, 255, 0);
    EXPECT_EQ(cell.at(3, 3), 255);
    EXPECT_EQ(cell.at(3, 4), 255);
    EXPECT_EQ(cell.at(4, 4), 2);
}

TEST_F(Drawing, MaskTileDrawsTheStartMarkerSilhouette)
{
    auto marker = pixels::startMarkerImage();
    GuardedSurface surface(64, 64, 77);
    // The key is 255 and the colour 0, so every opaque marker pixel becomes 0 and the rest keep
    // 77.
    pixels::MaskTile(10, 20, 32, 32, 64, 64, surface.bits(), marker, 255, 0);
    size_t opaque = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            bool inside = x >= 10 && x < 42 && y >= 20 && y < 52;
            bool drawn = inside && marker[size_t(y - 20) * 32 + size_t(x - 10)] != 255;
            opaque += drawn;
            ASSERT_EQ(surface.at(x, y), drawn ? 0 : 77) << x << "," << y;
        }
    }
    // Without at least one opaque pixel, the loop above would pass without testing anything.
    EXPECT_GT(opaque, 0u);
}

TEST_F(Drawing, GetRegionCopiesOnlyWhatLiesInsideTheSurface)
{
    GuardedSurface surface(10, 6);
    for (size_t i = 0; i < surface.bits().size(); ++i)
        surface.bits()[i] = uint8_t(i);
    // Wider than the surface and starting left of it: columns -2..13 of rows 1..3.
    std::vector<uint8_t> grab(16 * 3, 0xCC);
    // Only columns 0 to 9 exist, so they land at grab positions 2 to 11; positions 0, 1 and 12 to
    // 15 keep 0xCC.
    pixels::GetRegion(-2, 1, 16, 3, 10, 6, surface.bits(), grab);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 16; ++c) {
            int32_t x = c - 2;
            uint8_t expected = x >= 0 && x < 10 ? surface.at(x, 1 + r) : 0xCC;
            ASSERT_EQ(grab[size_t(r) * 16 + c], expected) << c << "," << r;
        }
    }
    // A destination shorter than the block is filled only as far as it reaches.
    std::vector<uint8_t> backing(32, 0xCC);
    // The 6-byte span takes all 4 bytes of row 0 and the first 2 of row 1, so byte 5 holds (1, 1)
    // and byte 6 is never reached.
    pixels::GetRegion(0, 0, 4, 4, 10, 6, surface.bits(), std::span(backing).first(6));
    EXPECT_EQ(backing[5], surface.at(1, 1));
    EXPECT_EQ(backing[6], 0xCC);
}

namespace {

// Collected row by row and, within a row, left to right; the expected lists in the next test are
// written in the same order.
std::vector<std::pair<int32_t, int32_t>> linePixels(GuardedSurface& s, uint8_t colour)
{
    std::vector<std::pair<int32_t, int32_t>> set;
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.at(x, y) == colour)
                set.emplace_back(x, y);
    return set;
}

} // namespace

// The colour 0x1FE lands as its low byte 0xFE, which is why the pixels are looked for by 0xFE.
TEST_F(Drawing, LinesSetEveryPixelBetweenAndIncludingTheirEnds)
{
    struct Case
    {
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int32_t, int32_t>> pixels;
    };
    const Case cases[] = {
        { 1, 2, 4, 2, { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } } },
        { 3, 3, 3, 0, { { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 } } },
        { 0, 0, 3, 3, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        { 5, 5, 5, 5, { { 5, 5 } } },
        { 0, 0, 4, 2, { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } } },
        { 4, 2, 0, 0, { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } } },
        // Wholly above, left of, and below the surface.
        { 0, -128, 7, -100, {} },
        { -9, 0, -1, 7, {} },
        { 0, 8, 7, 30, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        GuardedSurface surface(8, 8);
        pixels::DrawLine(c.x1, c.y1, c.x2, c.y2, 0x1FE, 8, 8, surface.bits());
        EXPECT_EQ(linePixels(surface, 0xFE), c.pixels);
        EXPECT_TRUE(surface.guardsIntact());
    }
}

// A line leaving the surface sets the same pixels inside as the whole line drawn on a larger
// surface: clipping never shifts it.
TEST_F(Drawing, ClippedLinesKeepTheirPixels)
{
    // The line from INT32_MIN to INT32_MAX is only checked for stray writes, because adding the
    // offset to it would overflow.
    const int32_t lines[][4] = { { -20, -7, 30, 13 }, { 3, -50, 11, 40 }, { -1000, 5, 1000, 9 },
        { 15, 15, -4, -30 }, { INT32_MIN, 0, INT32_MAX, 15 } };
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
        GuardedSurface small(16, 16);
        pixels::DrawLine(l[0], l[1], l[2], l[3], 3, 16, 16, small.bits());
        EXPECT_TRUE(small.guardsIntact());
        if (l[0] == INT32_MIN)
            continue;
        // After adding 1100 every endpoint lies inside the 2200-pixel surface (-1000 becomes 100,
        // 1000 becomes 2100, -50 becomes 1050), so the large surface draws each line unclipped and
        // serves as the reference.
        const int32_t offset = 1100;
        GuardedSurface big(2200, 2200);
        pixels::DrawLine(
            l[0] + offset, l[1] + offset, l[2] + offset, l[3] + offset, 3, 2200, 2200, big.bits());
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(small.at(x, y), big.at(x + offset, y + offset)) << x << "," << y;
    }
}

// Runs begin and end where the mask does: at row ends, in the middle, and not at all in a row
// wholly transparent; drawn anywhere, they leave what the per-pixel masked copy leaves.
TEST_F(Drawing, OpaqueRunsFollowTheMaskAndDrawAsTheMaskedCopy)
{
    // A 5 x 4 sprite with key 9: an empty row, a gap in the middle, transparent ends, and a full
    // row.
    const std::vector<uint8_t> sprite = {
        9, 9, 9, 9, 9, //
        1, 2, 9, 3, 4, //
        9, 5, 6, 7, 9, //
        8, 8, 8, 8, 8, //
    };
    const pixels::OpaqueRuns runs = pixels::FindOpaqueRuns(sprite, 5, 4, 9);
    struct Expected
    {
        int32_t row, start, length;
    };
    // Row 0 is all 9 and gives no run; row 1 gives runs at 0 and 3 of length 2; row 2 gives one
    // run at 1 of length 3; row 3 gives one run of all 5.
    const Expected expected[] = { { 1, 0, 2 }, { 1, 3, 2 }, { 2, 1, 3 }, { 3, 0, 5 } };
    ASSERT_EQ(runs.Runs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(runs.Runs[i].Row, expected[i].row) << "run " << i;
        EXPECT_EQ(runs.Runs[i].Start, expected[i].start) << "run " << i;
        EXPECT_EQ(runs.Runs[i].Length, expected[i].length) << "run " << i;
    }
    // Every position from fully outside to fully inside, compared with keep mode over the whole
    // buffer, guards included.
    for (int32_t x = -6; x <= 8; ++x) {
        for (int32_t y = -5; y <= 7; ++y) {
            GuardedSurface drawn(8, 7, 42), masked(8, 7, 42);
            pixels::DrawOpaqueRuns(x, y, 8, 7, drawn.bits(), sprite, runs);
            pixels::ClearTile(x, y, 5, 4, 8, 7, masked.bits(), sprite, 9, 100, 1);
            ASSERT_EQ(drawn.buffer, masked.buffer) << "at " << x << "," << y;
        }
    }
    // Runs of another image than the one drawn never reach past the bytes it has.
    GuardedSurface surface(8, 7, 42);
    // Only 12 bytes: rows 0 and 1 and the first two bytes of row 2. Row 2's run covers bytes 11 to
    // 13, so only byte 11 (value 5) is drawn, at (1, 2); row 3's run draws nothing.
    pixels::DrawOpaqueRuns(0, 0, 8, 7, surface.bits(), std::span(sprite).first(12), runs);
    EXPECT_EQ(surface.at(1, 1), 2);
    EXPECT_EQ(surface.at(1, 2), 5);
    EXPECT_EQ(surface.at(2, 2), 42);
    EXPECT_EQ(surface.at(0, 3), 42);
    EXPECT_TRUE(surface.guardsIntact());
}
