// One square of the contour map: where lines of equal height cross its edges, and the lines that
// join those crossings.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// The levels contours are drawn at: every multiple of the interval and the sea level, lowest
// first, and for each height h (0..256) how many of them lie below h, so that the levels an
// edge from lo to hi crosses are levels[below[lo]] .. levels[below[hi] - 1].
struct ContourLevels
{
    int32_t interval; // 1..16
    int32_t seaLevel;
    std::array<uint8_t, 256> levels;
    std::array<uint16_t, 257> below;
};

ContourLevels contourLevels(int32_t interval, int32_t seaLevel);

// One edge of a square from its first corner (offset 0) to its second (offset 16): a crossing
// at an offset lies at (x, y) + offset x (dx, dy).
struct ContourEdge
{
    uint8_t first, second;
    uint8_t x, y, dx, dy;
    bool descending;
    uint8_t lo() const { return std::min(first, second); }
    uint8_t hi() const { return std::max(first, second); }
};

// Where the edges of a square start and which way they run, in the order they are crossed:
// top, right, bottom, left.
constexpr uint8_t ContourEdgeX[] = { 0, 16, 0, 0 }, ContourEdgeY[] = { 0, 0, 16, 0 };
constexpr uint8_t ContourEdgeDx[] = { 1, 0, 1, 0 }, ContourEdgeDy[] = { 0, 1, 0, 1 };

// The four edges of the square with corner heights TL, TR, BL, BR in the order they are
// crossed.
inline std::array<ContourEdge, 4> contourEdges(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR)
{
    const auto edge = [](size_t e, uint8_t first, uint8_t second, bool descending) {
        return ContourEdge { first, second, ContourEdgeX[e], ContourEdgeY[e], ContourEdgeDx[e],
            ContourEdgeDy[e], descending };
    };
    return { edge(0, TL, TR, TL > TR), edge(1, TR, BR, TR > BR), edge(2, BL, BR, BR > BL),
        edge(3, TL, BL, BL > TL) };
}

// The step along an edge per unit of height, by the edge's height difference d (1..255): kept
// in single precision, so a corner's own crossing can land at 15 rather than 16. It is held
// here times 2^40, a whole number for every d, so that a height difference times the step is
// exact in 64-bit integers and its whole part is the product shifted down.
constexpr int32_t ContourStepShift = 40;
constexpr std::array<uint64_t, 256> ContourSteps = [] {
    std::array<uint64_t, 256> steps {};
    for (size_t d = 1; d < steps.size(); ++d)
        steps[d]
            = uint64_t(double(float(16.0 / double(d))) * double(uint64_t(1) << ContourStepShift));
    return steps;
}();

// The step of an edge.
inline uint64_t edgeStep(const ContourEdge& edge)
{
    return ContourSteps[size_t(edge.hi() - edge.lo())];
}

// How far along an edge the crossing of level lies, 0..16: first is the height of the edge's
// first corner and step its edgeStep. The product is never negative, so it rounds down.
inline int32_t crossingOffset(int32_t level, int32_t first, uint64_t step)
{
    return int32_t((uint64_t(std::abs(level - first)) * step) >> ContourStepShift);
}

// Records the crossings of the square with corner heights TL, TR, BL, BR at the levels, edge by
// edge (top, right, bottom, left), each edge from its lowest level up.
void collectContourCrossings(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR,
    const ContourLevels& levels, ContourCrossings& crossings);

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

// An edge as the joins walk it: the levels lo..hi-1 it crosses, and how far along it each lies.
// Which edge it is, and so where its crossings lie, the joins know from its place.
struct ContourSpan
{
    int32_t lo, hi, first;
    uint64_t step;
    bool descending;

    explicit ContourSpan(const ContourEdge& edge)
        : lo(edge.lo())
        , hi(edge.hi())
        , first(edge.first)
        , step(edgeStep(edge))
        , descending(edge.descending)
    { }
    bool crosses(int32_t level) const { return level >= lo && level < hi; }
};

namespace contour_detail {

// The point where edge E (by its place) crosses level.
template <size_t E> void crossingAt(const ContourSpan& span, int32_t level, int32_t& x, int32_t& y)
{
    const int32_t offset = crossingOffset(level, span.first, span.step);
    x = ContourEdgeX[E] + ContourEdgeDx[E] * offset;
    y = ContourEdgeY[E] + ContourEdgeDy[E] * offset;
}

// Joins each level of edge A to the same level on each later edge that runs the other way,
// level by level from the lowest, the later edges in their order at each level.
template <size_t A, class Line>
void joinLaterEdges(const std::array<ContourSpan, 4>& spans, const ContourLevels& levels,
    const ContourColors& colors, Line& line)
{
    const ContourSpan& edge = spans[A];
    std::array<bool, 4> joins {};
    int32_t from = edge.hi, to = edge.lo;
    for (size_t b = A + 1; b < 4; ++b) {
        joins[b] = spans[b].lo != spans[b].hi && spans[b].descending != edge.descending;
        if (joins[b]) {
            from = std::min(from, spans[b].lo);
            to = std::max(to, spans[b].hi);
        }
    }
    from = std::max(from, edge.lo);
    to = std::min(to, edge.hi);
    if (from >= to)
        return;
    const auto join = [&]<size_t B>(int32_t level, int32_t x1, int32_t y1, int32_t lift) {
        if (!joins[B] || !spans[B].crosses(level))
            return;
        int32_t x2, y2;
        crossingAt<B>(spans[B], level, x2, y2);
        line(ContourSegment { x1, y1 - lift, x2, y2 - lift, colors[size_t(level)] });
    };
    const int32_t end = levels.below[size_t(to)];
    for (int32_t k = levels.below[size_t(from)]; k < end; ++k) {
        const int32_t level = levels.levels[size_t(k)];
        const int32_t lift = level / 2;
        int32_t x1, y1;
        crossingAt<A>(edge, level, x1, y1);
        if constexpr (A < 1)
            join.template operator()<1>(level, x1, y1, lift);
        if constexpr (A < 2)
            join.template operator()<2>(level, x1, y1, lift);
        join.template operator()<3>(level, x1, y1, lift);
    }
}

} // namespace contour_detail

// Calls line(segment) for the lines of the square with corner heights TL, TR, BL, BR in the
// order joinContourCrossings gives them after collectContourCrossings, without recording the
// crossings: each level of an edge is joined straight to the same level on each later edge
// that runs the other way round the square. A square whose crossings would overfill the list
// goes the long way, so that the crossings past its end are dropped as they are there.
template <class Line>
void forEachContourSegment(uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR,
    const ContourLevels& levels, const ContourColors& colors, ContourCrossings& crossings,
    Line&& line)
{
    const std::array<ContourEdge, 4> edges = contourEdges(TL, TR, BL, BR);
    int32_t total = 0;
    for (const ContourEdge& edge : edges)
        total += levels.below[edge.hi()] - levels.below[edge.lo()];
    if (total == 0)
        return;
    if (total > ContourCrossings::MaxPoints) {
        collectContourCrossings(TL, TR, BL, BR, levels, crossings);
        joinContourCrossings(crossings, colors, line);
        return;
    }
    const std::array<ContourSpan, 4> spans { ContourSpan(edges[0]), ContourSpan(edges[1]),
        ContourSpan(edges[2]), ContourSpan(edges[3]) };
    contour_detail::joinLaterEdges<0>(spans, levels, colors, line);
    contour_detail::joinLaterEdges<1>(spans, levels, colors, line);
    contour_detail::joinLaterEdges<2>(spans, levels, colors, line);
}

// The lines of one square in the order they are drawn.
std::vector<ContourSegment> contourSquare(
    uint8_t TL, uint8_t TR, uint8_t BL, uint8_t BR, int32_t interval, int32_t seaLevel);
