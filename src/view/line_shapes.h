// The pixels of the short lines the height views draw by the ten thousand on every redraw,
// worked out once by the pixel library's own line rule and then set straight from a table.
#pragma once

#include "canvas/classFastWin.h"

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

// The part of a surface its drawing keeps to (its clip), cut to the rows its pixel memory
// really holds.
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

private:
    friend class LinePen;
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

// Draws lines from one table into one target, which must have the table's stride. Made for
// the scope of one walk, so that what it holds stays at hand however many pixels it sets.
class LinePen
{
public:
    LinePen(const LineShapes& shapes, const LineTarget& target)
        : mShapes(shapes.mShapes.data())
        , mFirstSlot(shapes.mDxMin * shapes.mDyCount + shapes.mDyMin)
        , mPixels(shapes.mPixels.data())
        , mOffsets(shapes.mOffsets.data())
        , mDyCount(shapes.mDyCount)
        , mStoresEach(shapes.mStoresEach)
        , mTarget(target)
    { }

    // The line from (x1, y1) to (x2, y2), both ends included, in color, cut to the target. The
    // line's (x2 - x1, y2 - y1) must be in the table. Stores, when not 0, is the number of
    // pixels the table gives every shape, known where the pen is used.
    template <uint32_t Stores = 0>
    void draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color) const
    {
        const LineShapes::Shape& shape = shapeOf(x2 - x1, y2 - y1);
        if (!holds(x1 + shape.left, y1 + shape.top, x1 + shape.right, y1 + shape.bottom)) {
            drawCut(shape, x1, y1, color);
            return;
        }
        set<Stores>(shape, x1, y1, color);
    }

    // Whether the box from (left, top) to (right, bottom), both included, lies inside the target.
    bool holds(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        return left >= mTarget.left && right < mTarget.right && top >= mTarget.top
            && bottom < mTarget.bottom;
    }

    // As draw, for a line whose ends lie in a box the target holds.
    template <uint32_t Stores = 0>
    void drawInside(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t color) const
    {
        set<Stores>(shapeOf(x2 - x1, y2 - y1), x1, y1, color);
    }

private:
    const LineShapes::Shape& shapeOf(int32_t dx, int32_t dy) const
    {
        return mShapes[dx * mDyCount + dy - mFirstSlot];
    }

    // The pixels of a line whose shape lies wholly inside the target.
    template <uint32_t Stores>
    void set(const LineShapes::Shape& shape, int32_t x1, int32_t y1, uint8_t color) const
    {
        const int32_t* offset = mOffsets + shape.first;
        uint8_t* const bits = mTarget.bits + (int64_t(y1) * mTarget.stride + x1);
        if (Stores != 0 && Stores == mStoresEach) {
            for (uint32_t k = 0; k < Stores; ++k)
                bits[offset[k]] = color;
            return;
        }
        for (uint32_t k = 0; k < shape.count; ++k)
            bits[offset[k]] = color;
    }

    // The pixels of a line that lies partly or wholly outside the target.
    void drawCut(const LineShapes::Shape& shape, int32_t x1, int32_t y1, uint8_t color) const;

    const LineShapes::Shape* mShapes;
    int32_t mFirstSlot; // where the shape of (dx, dy) is: dx x mDyCount + dy - mFirstSlot
    const LineShapes::Pixel* mPixels;
    const int32_t* mOffsets;
    int32_t mDyCount;
    uint32_t mStoresEach;
    LineTarget mTarget;
};
