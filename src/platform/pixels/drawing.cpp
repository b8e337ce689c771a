// The clipped drawing operations on 8-bit surfaces.
#include "platform/pixels/pixels.h"

#include <algorithm>
#include <cstring>

namespace pixels {

namespace {

// The rows of a surface of sw x sh pixels that its buffer of `bytes` bytes really holds.
int64_t surfaceRows(int64_t sw, int64_t sh, size_t bytes)
{
    if (uint64_t(sw) * uint64_t(sh) <= bytes)
        return sh;
    return std::min<int64_t>(sh, int64_t(bytes / size_t(sw)));
}

// Copies a short run of bytes between two separate buffers with a few fixed-size moves, which
// beats a call to the library copy at the lengths of a sprite row.
inline void copyRun(uint8_t* to, const uint8_t* from, size_t n)
{
    if (n >= 16) {
        size_t i = 0;
        for (; i + 16 <= n; i += 16)
            std::memcpy(to + i, from + i, 16);
        if (i < n)
            std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// The part of a surface of sw x sh pixels that an operation may set: its clip cut to the
// surface, [left, right) x [top, bottom).
struct Bounds
{
    int64_t left, top, right, bottom;
};

Bounds bounds(const Clip& clip, int64_t sw, int64_t sh)
{
    return { std::max<int64_t>(clip.Left, 0), std::max<int64_t>(clip.Top, 0),
        std::min<int64_t>(clip.Right, sw), std::min<int64_t>(clip.Bottom, sh) };
}

// Calls fn(surfaceOffset, imageOffset, count) for each row piece of a Width x Height image
// placed at (x, y) that lies inside the surface, its clip and the image buffer. The surface is
// cut to the rows its buffer really holds.
template <typename RowFn>
void forEachVisibleRow(int64_t x, int64_t y, int64_t w, int64_t h, int64_t sw, int64_t sh,
    size_t surfaceBytes, size_t imageBytes, const Clip& clip, RowFn fn)
{
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    const Bounds b = bounds(clip, sw, surfaceRows(sw, sh, surfaceBytes));
    int64_t c0 = std::max<int64_t>(0, b.left - x);
    int64_t c1 = std::min<int64_t>(w, b.right - x);
    int64_t r0 = std::max<int64_t>(0, b.top - y);
    int64_t r1 = std::min<int64_t>(h, b.bottom - y);
    if (c0 >= c1 || r0 >= r1)
        return;
    // Rows whose visible part the image holds whole, then at most one row it holds in part.
    int64_t image = int64_t(imageBytes);
    // Only a short image costs a division; this runs for every tile and sprite drawn.
    int64_t wholeEnd = r1;
    if (image < r1 * w)
        wholeEnd = image < c1 ? 0 : std::min<int64_t>(r1, (image - c1) / w + 1);
    size_t surfaceAt = size_t((y + r0) * sw + x + c0);
    size_t imageAt = size_t(r0 * w + c0);
    size_t count = size_t(c1 - c0);
    int64_t r = r0;
    for (; r < wholeEnd; ++r) {
        fn(surfaceAt, imageAt, count);
        surfaceAt += size_t(sw);
        imageAt += size_t(w);
    }
    if (r < r1 && int64_t(imageAt) < image)
        fn(surfaceAt, imageAt, size_t(image - int64_t(imageAt)));
}

// Floor of p / q for q > 0.
__int128 floorDiv(__int128 p, __int128 q) { return p >= 0 ? p / q : -((-p + q - 1) / q); }

} // namespace

void WriteTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    const Clip& Within)
{
    forEachVisibleRow(x, y, Width, Height, SurfaceWidth, SurfaceHeight, SurfaceBits.size(),
        Source.size(), Within, [&](size_t to, size_t from, size_t n) {
            // Whole tile rows are the common case; a fixed length lets the copy be inlined.
            if (n == size_t(TileSide))
                std::memcpy(SurfaceBits.data() + to, Source.data() + from, size_t(TileSide));
            else
                std::memcpy(SurfaceBits.data() + to, Source.data() + from, n);
        });
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, const Clip& Within)
{
    if (SurfaceWidth <= 0 || SurfaceHeight <= 0)
        return;
    int64_t sw = SurfaceWidth;
    int64_t sh = std::min<int64_t>(SurfaceHeight, int64_t(SurfaceBits.size() / size_t(sw)));
    const Bounds kept = bounds(Within, sw, sh);
    int64_t dx = int64_t(x2) - x1;
    int64_t dy = int64_t(y2) - y1;
    // Step along the longer axis, always upwards, so a line and its reverse set the same pixels;
    // the other coordinate is computed per step, so clipping never shifts the pixels.
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    int64_t a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
    if (a2 < a1) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int64_t da = a2 - a1, db = b2 - b1;
    // The range of each axis that may be set: [aLow, aHigh) and [bLow, bHigh).
    const int64_t aLow = xMajor ? kept.left : kept.top, aHigh = xMajor ? kept.right : kept.bottom;
    const int64_t bLow = xMajor ? kept.top : kept.left, bHigh = xMajor ? kept.bottom : kept.right;
    if (std::max(b1, b2) < bLow || std::min(b1, b2) >= bHigh)
        return;
    uint8_t colour = uint8_t(Color);
    int64_t first = std::max<int64_t>(a1, aLow), last = std::min<int64_t>(a2, aHigh - 1);
    if (first > last)
        return;
    // b = b1 + floor(((a - a1) * 2 db + da) / (2 da)): worked out once at the first column,
    // then carried along with its remainder, so every pixel lands where the formula puts it.
    const int64_t denominator = std::max<int64_t>(2 * da, 1);
    int64_t quotient, remainder;
    if (first == a1) {
        // The line starts on the surface: the formula gives 0 with da left over.
        quotient = 0;
        remainder = da;
    } else if (first - a1 < (int64_t(1) << 30) && db < (int64_t(1) << 30)
        && -db < (int64_t(1) << 30)) {
        // The usual short line: 64 bits hold the product.
        const int64_t start = (first - a1) * db * 2 + da;
        quotient = start >= 0 ? start / denominator : -((-start + denominator - 1) / denominator);
        remainder = start - quotient * denominator;
    } else {
        const __int128 start = __int128(first - a1) * db * 2 + da;
        quotient = int64_t(floorDiv(start, denominator));
        remainder = int64_t(start - __int128(quotient) * denominator);
    }
    const int64_t stepRemainder = da != 0 ? 2 * db : 0;
    for (int64_t a = first; a <= last; ++a) {
        int64_t b = b1 + quotient;
        if (b >= bLow && b < bHigh) {
            int64_t px = xMajor ? a : b, py = xMajor ? b : a;
            SurfaceBits[size_t(py * sw + px)] = colour;
        }
        remainder += stepRemainder;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        } else if (remainder < 0) {
            remainder += denominator;
            --quotient;
        }
    }
}

void ClearTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    int32_t MaskColor, int32_t BackColor, int32_t ClearFlag, const Clip& Within)
{
    uint8_t mask = uint8_t(MaskColor), back = uint8_t(BackColor);
    bool keepSurface = ClearFlag != 0;
    forEachVisibleRow(x, y, Width, Height, SurfaceWidth, SurfaceHeight, SurfaceBits.size(),
        Source.size(), Within, [&](size_t to, size_t from, size_t n) {
            uint8_t* out = SurfaceBits.data() + to;
            const uint8_t* in = Source.data() + from;
            // Branch-free selects, so that the compiler can work on many pixels at once.
            if (keepSurface) {
                for (size_t i = 0; i < n; ++i)
                    out[i] = in[i] != mask ? in[i] : out[i];
            } else {
                for (size_t i = 0; i < n; ++i)
                    out[i] = in[i] != mask ? in[i] : back;
            }
        });
}

OpaqueRuns FindOpaqueRuns(
    std::span<const uint8_t> Source, int32_t Width, int32_t Height, int32_t MaskColor)
{
    OpaqueRuns runs;
    if (Width <= 0 || Height <= 0)
        return runs;
    runs.Width = Width;
    runs.Height = Height;
    const uint8_t mask = uint8_t(MaskColor);
    const size_t w = size_t(Width);
    for (size_t r = 0; r < size_t(Height); ++r) {
        const size_t rowAt = r * w;
        const size_t n = rowAt >= Source.size() ? 0 : std::min(w, Source.size() - rowAt);
        const uint8_t* row = Source.data() + rowAt;
        for (size_t c = 0; c < n;) {
            while (c < n && row[c] == mask)
                ++c;
            const size_t start = c;
            while (c < n && row[c] != mask)
                ++c;
            if (c > start)
                runs.Runs.push_back({ int32_t(r), int32_t(start), int32_t(c - start) });
        }
    }
    return runs;
}

void DrawOpaqueRuns(int32_t x, int32_t y, int32_t SurfaceWidth, int32_t SurfaceHeight,
    std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source, const OpaqueRuns& Runs,
    const Clip& Within)
{
    const int64_t w = Runs.Width, h = Runs.Height, sw = SurfaceWidth;
    if (w <= 0 || h <= 0 || sw <= 0 || SurfaceHeight <= 0)
        return;
    const Bounds b = bounds(Within, sw, surfaceRows(sw, SurfaceHeight, SurfaceBits.size()));
    // The image columns and rows that land on the surface, within its clip.
    const int64_t c0 = std::max<int64_t>(0, b.left - x), c1 = std::min<int64_t>(w, b.right - x);
    const int64_t r0 = std::max<int64_t>(0, b.top - y), r1 = std::min<int64_t>(h, b.bottom - y);
    if (c0 >= c1 || r0 >= r1)
        return;
    const int64_t image = int64_t(Source.size());
    uint8_t* const surface = SurfaceBits.data();
    const uint8_t* const source = Source.data();
    if (c0 == 0 && c1 == w && r0 == 0 && r1 == h && image >= w * h) {
        // Wholly on the surface, the common case: nothing to cut.
        const int64_t origin = int64_t(y) * sw + x;
        for (const OpaqueRuns::Run& run : Runs.Runs)
            copyRun(surface + (origin + run.Row * sw + run.Start),
                source + (run.Row * w + run.Start), size_t(run.Length));
        return;
    }
    for (const OpaqueRuns::Run& run : Runs.Runs) {
        if (run.Row < r0 || run.Row >= r1)
            continue;
        const int64_t rowAt = run.Row * w;
        const int64_t from = std::max<int64_t>(run.Start, c0);
        const int64_t to = std::min({ int64_t(run.Start) + run.Length, c1, image - rowAt });
        if (from < to)
            copyRun(surface + ((y + run.Row) * sw + x + from), source + (rowAt + from),
                size_t(to - from));
    }
}

void MaskTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    int32_t MaskColor, int32_t ReplaceColor, const Clip& Within)
{
    uint8_t mask = uint8_t(MaskColor), replace = uint8_t(ReplaceColor);
    forEachVisibleRow(x, y, Width, Height, SurfaceWidth, SurfaceHeight, SurfaceBits.size(),
        Source.size(), Within, [&](size_t to, size_t from, size_t n) {
            uint8_t* out = SurfaceBits.data() + to;
            const uint8_t* in = Source.data() + from;
            for (size_t i = 0; i < n; ++i)
                out[i] = in[i] != mask ? replace : out[i];
        });
}

void GetRegion(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<const uint8_t> SurfaceBits, std::span<uint8_t> Destination)
{
    forEachVisibleRow(x, y, Width, Height, SurfaceWidth, SurfaceHeight, SurfaceBits.size(),
        Destination.size(), Clip {}, [&](size_t from, size_t to, size_t n) {
            std::memcpy(Destination.data() + to, SurfaceBits.data() + from, n);
        });
}

} // namespace pixels
