// A rectangle that snaps to a grid: the canvas rubber band, and the plain place-and-size record
// of a map's floating selection.
#pragma once

#include <cstdint>

class classRubberband
{
public:
    // Top-left corner: canvas pixels for the rubber band, tiles for a floating selection.
    int32_t Left = 0;
    int32_t Top = 0;
    // Size, never negative.
    int32_t Width = 0;
    int32_t Height = 0;
    // The rectangle is there to be used; a new rubber band is not usable.
    bool Usable = false;
};
