// The table of short line shapes, drawn once through the pixel library.
#include "view/line_shapes.h"

#include "platform/pixels/pixels.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lines of at most this many pixels all get as many stores.
constexpr size_t EvenUpTo = 32;

} // namespace

LineTarget wholeSurface(classFastWin& surface)
{
    const std::span<uint8_t> bits = surface.bits();
    const int32_t width = std::max(surface.BmpWidth, 0);
    const int64_t held = width > 0 ? int64_t(bits.size()) / width : 0;
    const int32_t height = int32_t(std::clamp<int64_t>(held, 0, surface.BmpHeight));
    const QRect clip = surface.clip().intersected(QRect(0, 0, width, height));
    if (clip.isEmpty())
        return { bits.data(), width, 0, 0, 0, 0 };
    return { bits.data(), width, clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1 };
}

LineShapes::LineShapes(int32_t dxMin, int32_t dxMax, int32_t dyMin, int32_t dyMax, int64_t stride)
    : mStride(stride)
    , mDxMin(dxMin)
    , mDyMin(dyMin)
    , mDyCount(dyMax - dyMin + 1)
{
    // Each line is drawn on a scratch surface just large enough; its pixels are kept relative
    // to its first end.
    std::vector<std::vector<Pixel>> lines;
    std::vector<uint8_t> scratch;
    for (int32_t dx = dxMin; dx <= dxMax; ++dx) {
        for (int32_t dy = dyMin; dy <= dyMax; ++dy) {
            const int32_t w = std::abs(dx) + 1, h = std::abs(dy) + 1;
            const int32_t x0 = std::max(-dx, 0), y0 = std::max(-dy, 0);
            scratch.assign(size_t(w) * size_t(h), 0);
            pixels::DrawLine(x0, y0, x0 + dx, y0 + dy, 1, w, h, scratch);
            // Row by row from the top, as the pen's cut at the top and the bottom needs them.
            std::vector<Pixel>& line = lines.emplace_back();
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (scratch[size_t(y) * size_t(w) + size_t(x)])
                        line.push_back({ int16_t(x - x0), int16_t(y - y0) });
        }
    }
    size_t longest = 0;
    for (const std::vector<Pixel>& line : lines)
        longest = std::max(longest, line.size());
    mStoresEach = longest <= EvenUpTo ? uint32_t(longest) : 0;
    for (std::vector<Pixel>& line : lines) {
        // Both ends are drawn, so every line has a last pixel to repeat.
        line.resize(std::max<size_t>(line.size(), mStoresEach), line.back());
        Shape& shape = mShapes.emplace_back();
        shape.first = uint32_t(mPixels.size());
        shape.count = uint16_t(line.size());
        shape.left = shape.top = INT16_MAX;
        shape.right = shape.bottom = INT16_MIN;
        for (const Pixel& p : line) {
            mPixels.push_back(p);
            mOffsets.push_back(int32_t(p.y * stride + p.x));
            shape.left = std::min(shape.left, p.x);
            shape.right = std::max(shape.right, p.x);
            shape.top = std::min(shape.top, p.y);
            shape.bottom = std::max(shape.bottom, p.y);
        }
    }
}

void LinePen::drawCut(const LineShapes::Shape& shape, int32_t x1, int32_t y1, uint8_t color) const
{
    const LineTarget& t = mTarget;
    if (x1 + shape.right < t.left || x1 + shape.left >= t.right || y1 + shape.bottom < t.top
        || y1 + shape.top >= t.bottom)
        return;
    const LineShapes::Pixel* pixel = mPixels + shape.first;
    const int32_t* offset = mOffsets + shape.first;
    const int64_t origin = int64_t(y1) * t.stride + x1;
    const uint32_t n = shape.count;
    if (x1 + shape.left >= t.left && x1 + shape.right < t.right) {
        // Cut at the top or the bottom only: a shape's pixels run from its top row down.
        uint32_t k = 0;
        while (k < n && y1 + pixel[k].y < t.top)
            ++k;
        for (; k < n && y1 + pixel[k].y < t.bottom; ++k)
            t.bits[origin + offset[k]] = color;
        return;
    }
    const bool rowsInside = y1 + shape.top >= t.top && y1 + shape.bottom < t.bottom;
    for (uint32_t k = 0; k < n; ++k) {
        const int32_t x = x1 + pixel[k].x, y = y1 + pixel[k].y;
        if (x >= t.left && x < t.right && (rowsInside || (y >= t.top && y < t.bottom)))
            t.bits[origin + offset[k]] = color;
    }
}
