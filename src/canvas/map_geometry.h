// The map's geometry in pixels: a tile is 32 x 32 pixels, a cell (one height, one feature place)
// 16 x 16, so a tile is 2 x 2 cells. 64-bit, so that sums over the largest maps cannot overflow.
#pragma once

#include <cstdint>

inline constexpr int64_t TileSide = 32;
inline constexpr int64_t CellSide = 16;
