// The height brush and the region height.
#include "document/classTAMap.h"

#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "platform/random.h"
#include "platform/text.h"
#include "view/tool_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A height kept within 0..255 and rounded, halves to even.
uint8_t heightByte(double value)
{
    if (!(value > 0))
        return 0;
    if (value > 255)
        return 255;
    return uint8_t(text::roundHalfEven(value));
}

// "Set Height": the height asked for, give or take the randomness, folded up at 0.
uint8_t setHeightValue()
{
    const double a = HeightBrush.Height, r = HeightBrush.Randomness;
    const double drawn = double(text::roundHalfEven(2.0 * double(random_numbers::rnd()) * r));
    return heightByte(std::fabs((a + r) - drawn));
}

// The slope's height at brush offset (a, b) pixels of a brush of Size cells: the peak at the
// centre falling to the base at the cone's rim and beyond. A brush of one cell has no cone.
std::optional<uint8_t> slopeValue(int32_t a, int32_t b, int32_t Size)
{
    const float c = float(Size - 1) * CellSide / 2.0f;
    if (c <= 0)
        return std::nullopt;
    const float d = std::sqrt((c - float(a)) * (c - float(a)) + (c - float(b)) * (c - float(b)));
    const double base = HeightBrush.SlopeBase, peak = HeightBrush.SlopePeak;
    if (c < d)
        return heightByte(base);
    return heightByte(base + (peak - base) * double(c - d) / double(c));
}

} // namespace

void classTAMap::ToolsHeight(int32_t X, int32_t Y, int16_t Button)
{
    const int64_t x0 = gridPoint(X) + int64_t(ViewX) * TileSide;
    const int64_t y0 = gridPoint(Y) + int64_t(ViewY) * TileSide;
    const int32_t n = std::max<int32_t>(HeightCursorSize, 1);
    for (int32_t a = 0; a < n * CellSide; a += CellSide) {
        for (int32_t b = 0; b < n * CellSide; b += CellSide) {
            const int64_t x = x0 + a, y = y0 + b;
            const int32_t cell = cellAt(x, y);
            if (cell < 0)
                continue;
            if (Button == 1)
                raiseCell(cell, a, b, n);
            else if (Button == 2)
                lowerCell(cell);
        }
    }
}

void classTAMap::raiseCell(int32_t cell, int32_t a, int32_t b, int32_t Size)
{
    if (VoidHeight) {
        setFeature(size_t(cell), VoidCell);
        return;
    }
    const uint8_t h = GetHeight(cell);
    if (HeightBrush.AbsoluteHeight) {
        SetHeight(cell, setHeightValue());
    } else if (HeightBrush.Slope) {
        const std::optional<uint8_t> v = slopeValue(a, b, Size);
        if (!v)
            return;
        // The slope only lowers when its base lies above its peak, else it only raises.
        const bool lowers = HeightBrush.SlopeBase > HeightBrush.SlopePeak;
        if (lowers ? *v < h : *v > h)
            SetHeight(cell, *v);
    } else {
        SetHeight(cell, uint8_t(std::min(int32_t(h) + HeightInterval, 255)));
    }
}

void classTAMap::lowerCell(int32_t cell)
{
    if (VoidHeight) {
        setFeature(size_t(cell), NoFeature);
        return;
    }
    SetHeight(cell, uint8_t(std::max(int32_t(GetHeight(cell)) - HeightInterval, 0)));
}

void classTAMap::ToolsRegionHeight(uint8_t nHeight, uint8_t nRandom)
{
    const classRubberband& area = SelectionRubberband;
    const int64_t x0 = int64_t(area.Left) + int64_t(ViewX) * TileSide;
    const int64_t y0 = int64_t(area.Top) + int64_t(ViewY) * TileSide;
    // Both ends included: the grid points on the rectangle's right and bottom edges too.
    for (int64_t a = 0; a <= area.Width; a += CellSide) {
        for (int64_t b = 0; b <= area.Height; b += CellSide) {
            const int64_t x = x0 + a, y = y0 + b;
            const int32_t cell = cellAt(x, y);
            if (cell < 0)
                continue;
            const float v = float(int32_t(nHeight) - int32_t(nRandom))
                + float(nRandom) * random_numbers::rnd() * 2.0f;
            SetHeight(cell, heightByte(double(v)));
        }
    }
}
