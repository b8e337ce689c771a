// The height colour tables shared by the heightfield and contour views, and the rules that turn
// a height or a contour level into a palette index.
#pragma once

#include <array>
#include <cstdint>

// Palette indexes of the ten depth bands below the sea level, nearest the sea bed first, and
// of the ten height bands from the sea level up. Filled once when the editor starts.
extern std::array<uint8_t, 10> WaterColors;
extern std::array<uint8_t, 10> LandColors;

constexpr std::array<uint8_t, 10> DefaultWaterColors { 105, 104, 103, 102, 101, 100, 99, 98, 97,
    96 };
constexpr std::array<uint8_t, 10> DefaultLandColors { 192, 193, 194, 195, 196, 197, 198, 199, 200,
    201 };

// Lines that start at a void cell, and the contour at the sea level.
constexpr uint8_t VoidCellColor = 249;
constexpr uint8_t SeaLevelContourColor = 211;

// Both tables back to zero, as before start-up (tests).
void resetHeightColors();

// The heightfield's colour of a cell of height h at sea level S: its band of the water or land
// table, or with switched set the other table in reverse order.
uint8_t heightBandColor(int32_t h, int32_t S, bool switched);

// How far a vertex of height h is raised on the screen: h / 2, halves rounded to even.
constexpr int32_t heightLift(int32_t h) { return (h + ((h >> 1) & 1)) >> 1; }

// The contour view's colour of a line of level L at sea level S: 211 at the sea level, else the
// band of the water or land table (never switched).
uint8_t contourLevelColor(int32_t L, int32_t S);
