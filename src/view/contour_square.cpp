// Where the contour levels cross the edges of one square of cell corners.
#include "view/contour_square.h"

#include <algorithm>
#include <cmath>

namespace {

// One edge from its first corner (offset 0) to its second (offset 16).
struct Edge
{
    uint8_t first, second;
    // The point at an offset along the edge.
    ContourPoint (*place)(int32_t offset);
    bool descending;
};

ContourPoint topPoint(int32_t o) { return { uint8_t(o), 0, 0, false }; }
ContourPoint rightPoint(int32_t o) { return { 16, uint8_t(o), 0, false }; }
ContourPoint bottomPoint(int32_t o) { return { uint8_t(o), 16, 0, false }; }
ContourPoint leftPoint(int32_t o) { return { 0, uint8_t(o), 0, false }; }

void record(ContourCrossings& crossings, const Edge& edge, int32_t level, float step)
{
    if (crossings.Count >= ContourCrossings::MaxPoints)
        return;
    // The step is kept in single precision, so a corner's own crossing can land at 15.
    const int32_t distance = std::abs(level - int32_t(edge.first));
    ContourPoint point = edge.place(int32_t(std::floor(double(distance) * double(step))));
    point.Level = uint8_t(level);
    point.Descending = edge.descending;
    crossings.Points[crossings.Count++] = point;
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

void collectContourCrossings(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval,
    int32_t seaLevel, ContourCrossings& crossings)
{
    interval = usableContourInterval(interval);
    crossings.Count = 0;
    const Edge edges[] = { { TL, TR, topPoint, TL > TR }, { TR, BR, rightPoint, TR > BR },
        { BL, BR, bottomPoint, BR > BL }, { TL, BL, leftPoint, BL > TL } };
    for (const Edge& edge : edges)
        crossEdge(crossings, edge, interval, seaLevel);
}

std::vector<ContourSegment> contourSquare(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR,
    int32_t interval, int32_t seaLevel)
{
    ContourCrossings crossings;
    collectContourCrossings(TL, TR, BL, BR, interval, seaLevel, crossings);
    std::vector<ContourSegment> lines;
    joinContourCrossings(
        crossings, seaLevel, [&](const ContourSegment& s) { lines.push_back(s); });
    return lines;
}
