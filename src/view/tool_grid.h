// The arithmetic the canvas tools share: canvas pixels to tiles, cells and grid points, and the
// feature palette's chosen slots.
#pragma once

#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/text.h"

#include <cstddef>
#include <cstdint>

// "Int" of a quotient by a positive divisor: the floor, also for pixels left of or above the
// canvas.
inline int64_t floorDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// The grid point nearest a canvas pixel coordinate: a cell corner, halves to even.
inline int64_t gridPoint(int32_t v)
{
    constexpr int64_t cellSide = 16;
    return text::roundHalfEven(v / double(cellSide)) * cellSide;
}

// A feature chosen in the palette, or null for a blank slot.
inline const classFeature* chosenFeature(size_t slot)
{
    if (slot >= SelectedFeatures.size() || !SelectedFeatures[slot]
        || SelectedFeatures[slot]->Name.empty())
        return nullptr;
    return SelectedFeatures[slot].get();
}
