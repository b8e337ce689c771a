// Where the contour levels cross the edges of one square of cell corners.
#include "view/contour_square.h"

#include "view/height_colors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One edge from its first corner (offset 0) to its second (offset 16): a point at an offset
// lies at (x, y) + offset x (dx, dy).
struct Edge
{
    uint8_t first, second;
    uint8_t x, y, dx, dy;
    bool descending;
};

void record(ContourCrossings& crossings, const Edge& edge, int32_t level, float step)
{
    if (crossings.Count >= ContourCrossings::MaxPoints)
        return;
    // The step is kept in single precision, so a corner's own crossing can land at 15. The
    // product is never negative: truncating it rounds it down.
    const int32_t distance = std::abs(level - int32_t(edge.first));
    const int32_t offset = int32_t(double(distance) * double(step));
    ContourPoint& point = crossings.Points[crossings.Count++];
    point.X = uint8_t(edge.x + edge.dx * offset);
    point.Y = uint8_t(edge.y + edge.dy * offset);
    point.Level = uint8_t(level);
    point.Descending = edge.descending;
}

// The levels lo..hi-1 that are multiples of the interval or the sea level, lowest first.
void crossEdge(ContourCrossings& crossings, const Edge& edge, int32_t interval, int32_t seaLevel)
{
    if (edge.first == edge.second)
        return;
    const int32_t lo = std::min(edge.first, edge.second), hi = std::max(edge.first, edge.second);
    const float step = float(16.0 / double(hi - lo));
    bool seaPending = seaLevel >= lo && seaLevel < hi && seaLevel % interval != 0;
    for (int32_t level = (lo + interval - 1) / interval * interval;; level += interval) {
        if (seaPending && seaLevel < std::min(level, hi)) {
            record(crossings, edge, seaLevel, step);
            seaPending = false;
        }
        if (level >= hi)
            break;
        record(crossings, edge, level, step);
    }
}

} // namespace

int32_t usableContourInterval(int32_t interval) { return std::clamp(interval, 1, 16); }

ContourColors contourColors(int32_t seaLevel)
{
    ContourColors colors;
    for (int32_t level = 0; level < 256; ++level)
        colors[size_t(level)] = contourLevelColor(level, seaLevel);
    return colors;
}

void collectContourCrossings(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval,
    int32_t seaLevel, ContourCrossings& crossings)
{
    interval = usableContourInterval(interval);
    crossings.Count = 0;
    const Edge edges[] = { { TL, TR, 0, 0, 1, 0, TL > TR }, { TR, BR, 16, 0, 0, 1, TR > BR },
        { BL, BR, 0, 16, 1, 0, BR > BL }, { TL, BL, 0, 0, 0, 1, BL > TL } };
    for (const Edge& edge : edges)
        crossEdge(crossings, edge, interval, seaLevel);
}

std::vector<ContourSegment> contourSquare(
    uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval, int32_t seaLevel)
{
    ContourCrossings crossings;
    collectContourCrossings(TL, TR, BL, BR, interval, seaLevel, crossings);
    std::vector<ContourSegment> lines;
    joinContourCrossings(
        crossings, contourColors(seaLevel), [&](const ContourSegment& s) { lines.push_back(s); });
    return lines;
}
