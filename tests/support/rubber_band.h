// Rubber bands for tests, as the canvas hands them over.
#pragma once

#include "canvas/classRubberband.h"

#include <cstdint>

// A usable rubber band over canvas pixels [left, left + width) x [top, top + height).
inline classRubberband band(int32_t left, int32_t top, int32_t width, int32_t height)
{
    classRubberband area;
    area.Left = left;
    area.Top = top;
    area.Width = width;
    area.Height = height;
    area.Usable = true;
    return area;
}
