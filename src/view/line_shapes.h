// The pixels of the short lines the height views draw by the ten thousand on every redraw,
// worked out once by the pixel library's own line rule and then set straight from a table.
#pragma once

#include "view/classFastWin.h"

#include <cstdint>
#include <vector>

// The part of a surface that lines are drawn into, [left, right) x [top, bottom): pixels
// outside it are left alone, as a line leaving the surface leaves the pixels beyond its edge.
struct LineTarget
{
    uint8_t* bits;
    int64_t stride;
    int32_t left, top, right, bottom;
};

// The whole of a surface, cut to the rows its pixel memory really holds.
LineTarget wholeSurface(classFastWin& surface);

// The shapes of every line from (0, 0) to (dx, dy) for dx and dy in two ranges: for each, the
// pixels classFastWin::LineDraw sets and the box around them, on surfaces whose rows are stride
// bytes apart. Where no shape has more than a few pixels, every shape sets as many, its last
// one again as often as needed: the same loop for every line costs less than a loop whose end
// the processor cannot foresee.
class LineShapes
{
public:
    LineShapes(int32_t dxMin, int32_t dxMax, int32_t dyMin, int32_t dyMax, int64_t stride);

    int64_t stride() const { return mStride; }

    // The line from (x1, y1) to (x2, y2), both ends included, in color, cut to the target,
    // which must have the table's stride. The line's (x2 - x1, y2 - y1) must be in the table.
    void draw(const LineTarget& target, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
        uint8_t color) const
    {
        const size_t slot = size_t(x2 - x1 - mDxMin) * size_t(mDyCount) + size_t(y2 - y1 - mDyMin);
        const Shape& shape = mShapes[slot];
        const int32_t* offset = mOffsets.data() + shape.first;
        uint8_t* const bits = target.bits;
        const int64_t origin = int64_t(y1) * mStride + x1;
        if (x1 + shape.left >= target.left && x1 + shape.right < target.right
            && y1 + shape.top >= target.top && y1 + shape.bottom < target.bottom) {
            const uint32_t count = mStoresEach ? mStoresEach : shape.count;
            for (uint32_t k = 0; k < count; ++k)
                bits[origin + offset[k]] = color;
            return;
        }
        const Pixel* pixel = mPixels.data() + shape.first;
        for (uint32_t k = 0; k < shape.count; ++k) {
            const int32_t x = x1 + pixel[k].x, y = y1 + pixel[k].y;
            if (x >= target.left && x < target.right && y >= target.top && y < target.bottom)
                bits[origin + offset[k]] = color;
        }
    }

private:
    struct Pixel
    {
        int16_t x, y;
    };
    // Where its pixels start in mPixels and mOffsets, how many there are, and their box.
    struct Shape
    {
        uint32_t first = 0;
        uint16_t count = 0;
        int16_t left = 0, right = 0, top = 0, bottom = 0;
    };

    int64_t mStride;
    int32_t mDxMin, mDyMin, mDyCount;
    std::vector<Shape> mShapes;
    std::vector<Pixel> mPixels;
    std::vector<int32_t> mOffsets; // of each pixel from the line's first end, in bytes
    uint32_t mStoresEach = 0; // the pixels of every shape, when they all have as many
};
