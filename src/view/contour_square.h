// One square of the contour map: where lines of equal height cross its edges, and the lines that
// join those crossings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A crossing point on the border of a 16 x 16 square.
struct ContourPoint
{
    uint8_t X = 0; // pixels right of the square's left edge, 0..16
    uint8_t Y = 0; // pixels below its top edge, 0..16
    uint8_t Level = 0; // the contour level through the point
    // The height falls along the point's edge, walking the border clockwise.
    bool Descending = false;
};

// The crossings of one square, reused from square to square. At most 255 are kept: further
// crossings of a square are dropped.
struct ContourCrossings
{
    static constexpr uint8_t MaxPoints = 255;
    std::array<ContourPoint, 256> Points;
    uint8_t Count = 0;
};

// A line of the contour map in pixels relative to the square's top-left, already raised by half
// its level.
struct ContourSegment
{
    int32_t x1, y1, x2, y2;
    uint8_t Color;
    bool operator==(const ContourSegment&) const = default;
};

// The contour interval as it is used: 1..16.
int32_t usableContourInterval(int32_t interval);

// Records the crossings of the square with corner heights TL, TR, BL, BR at every multiple of
// interval and at seaLevel, edge by edge (top, right, bottom, left), each edge from its lowest
// level up.
void collectContourCrossings(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval,
    int32_t seaLevel, ContourCrossings& crossings);

// The colour of the contour line of each level 0..255 at seaLevel.
using ContourColors = std::array<uint8_t, 256>;
ContourColors contourColors(int32_t seaLevel);

// Joins every crossing to each later one of the same level and the opposite direction, calling
// line(segment) for each join in that order.
template <class Line>
void joinContourCrossings(
    const ContourCrossings& crossings, const ContourColors& colors, Line&& line)
{
    // Each edge crosses a level at most once, so a level has at most four points: link each
    // point to the next one of its level instead of comparing every pair.
    const int n = crossings.Count;
    std::array<int16_t, 256> next;
    std::array<int16_t, 256> lastOfLevel;
    for (int p = 0; p < n; ++p)
        lastOfLevel[crossings.Points[size_t(p)].Level] = -1;
    for (int p = n - 1; p >= 0; --p) {
        const uint8_t level = crossings.Points[size_t(p)].Level;
        next[size_t(p)] = lastOfLevel[level];
        lastOfLevel[level] = int16_t(p);
    }
    for (int p = 0; p < n; ++p) {
        const ContourPoint& a = crossings.Points[size_t(p)];
        const int32_t lift = a.Level / 2;
        for (int q = next[size_t(p)]; q >= 0; q = next[size_t(q)]) {
            const ContourPoint& b = crossings.Points[size_t(q)];
            if (a.Descending == b.Descending)
                continue;
            line(ContourSegment { a.X, a.Y - lift, b.X, b.Y - lift, colors[a.Level] });
        }
    }
}

// The lines of one square in the order they are drawn.
std::vector<ContourSegment> contourSquare(
    uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval, int32_t seaLevel);
