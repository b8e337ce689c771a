// Where the contour levels cross the edges of one square of cell corners.
#include "view/contour_square.h"

#include "view/height_colors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Appends one crossing of the edge at the level; once 255 are kept, later crossings of the square
// are dropped, so Count never wraps its uint8_t.
void record(ContourCrossings& crossings, const ContourEdge& edge, int32_t level)
{
    if (crossings.Count >= ContourCrossings::MaxPoints)
        return;
    const int32_t offset = crossingOffset(level, edge.first, edgeStep(edge));
    ContourPoint& point = crossings.Points[crossings.Count++];
    // The point is the edge's start plus the offset along its direction: a top edge from height 0
    // to 16 crossing level 8 has step 16/16 = 1, so offset 8 and the point (8, 0).
    point.X = uint8_t(edge.x + edge.dx * offset);
    point.Y = uint8_t(edge.y + edge.dy * offset);
    point.Level = uint8_t(level);
    point.Descending = edge.descending;
}

} // namespace

// Zero or a negative interval becomes 1, and anything above 16 becomes 16.
int32_t usableContourInterval(int32_t interval) { return std::clamp(interval, 1, 16); }

ContourLevels contourLevels(int32_t interval, int32_t seaLevel)
{
    ContourLevels table { usableContourInterval(interval), seaLevel, {}, {} };
    uint16_t count = 0;
    for (int32_t level = 0; level < 256; ++level) {
        // Set before this level is added, so below[h] counts only levels lower than h. With
        // interval 4 and sea level 10, below[10] = 3 and below[11] = 4.
        table.below[size_t(level)] = count;
        if (level % table.interval == 0 || level == seaLevel)
            table.levels[count++] = uint8_t(level);
    }
    table.below[256] = count;
    return table;
}

ContourColors contourColors(int32_t seaLevel)
{
    ContourColors colors;
    for (int32_t level = 0; level < 256; ++level)
        colors[size_t(level)] = contourLevelColor(level, seaLevel);
    return colors;
}

void collectContourCrossings(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR,
    const ContourLevels& levels, ContourCrossings& crossings)
{
    // Cleared first, because the same list is reused from square to square.
    crossings.Count = 0;
    for (const ContourEdge& edge : contourEdges(TL, TR, BL, BR)) {
        // An edge crosses the levels from lo up to hi - 1, so an edge whose corners are equal
        // crosses none.
        for (int32_t k = levels.below[edge.lo()]; k < levels.below[edge.hi()]; ++k)
            record(crossings, edge, levels.levels[size_t(k)]);
    }
}

std::vector<ContourSegment> contourSquare(
    uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval, int32_t seaLevel)
{
    ContourCrossings crossings;
    std::vector<ContourSegment> lines;
    // Both tables are built again on every call.
    forEachContourSegment(TL, TR, BL, BR, contourLevels(interval, seaLevel),
        contourColors(seaLevel), crossings, [&](const ContourSegment& s) { lines.push_back(s); });
    return lines;
}
