// The canvas shared out among threads by strips of cell columns, for the views that draw each
// cell's lines within its own column.
#pragma once

#include "canvas/map_geometry.h"
#include "platform/parallel.h"
#include "view/line_shapes.h"

#include <algorithm>
#include <cstdint>

// A strip of the view's cell columns and the part of the canvas it owns.
struct ColumnStrip
{
    int64_t first, end; // the columns to walk, first .. end - 1
    LineTarget target; // the pixels the strip sets
    // The strip's own columns start at first + 1: column first is the one before, walked only
    // for the lines that end on the strip's left edge.
    bool columnBefore = false;
};

// Calls drawStrip(strip) for strips of columns 0 .. columnCount - 1 of a view whose cells draw
// only from their own left edge to their right neighbour's (x from 16 j to 16 j + 16). Each
// strip owns the pixels from its first column's left edge to its next strip's, and walks the
// column before its own too, whose lines end on that edge: every pixel belongs to one strip,
// and there it is set by the same lines in the same order as by one walk of the whole view,
// so the picture is the same however the strips are shared out. Strips start on a tile's left
// edge. From cellCount cells on the strips run on several threads; on one, the whole view is
// one strip.
template <class DrawStrip>
void drawInColumnStrips(
    const LineTarget& whole, int64_t columnCount, int64_t cellCount, DrawStrip&& drawStrip)
{
    constexpr int64_t ParallelCells = 4000;
    // Wide enough that two strips seldom share a cache line of the canvas and that the column
    // walked twice costs little.
    constexpr int64_t NarrowestStrip = 8;
    if (columnCount <= 0)
        return;
    const unsigned threads = cellCount >= ParallelCells ? parallel::threadCount() : 1;
    // Two strips a thread, so that a thread the rest of the machine holds up leaves its second
    // strip to the others.
    // Whole tiles wide, so that the tiles under the view can be drawn strip by strip too.
    constexpr int64_t TileColumns = TileSide / CellSide;
    const int64_t even = (columnCount + 2 * threads - 1) / (2 * threads);
    const int64_t width = threads <= 1
        ? columnCount
        : std::max(NarrowestStrip, (even + TileColumns - 1) / TileColumns * TileColumns);
    const int64_t strips = (columnCount + width - 1) / width;
    // Two strips drawn at once side by side would share the cache lines their common edge
    // crosses (the surface's rows seldom start on a cache line), and pass them to and fro: the
    // threads take every other strip first, then those in between.
    const int64_t evenStrips = (strips + 1) / 2;
    const auto runStrip = [&](size_t piece) {
        const int64_t s = int64_t(piece) < evenStrips ? 2 * int64_t(piece)
                                                      : 2 * (int64_t(piece) - evenStrips) + 1;
        const int64_t first = s * width;
        const int64_t end = std::min(columnCount, first + width);
        ColumnStrip strip { std::max<int64_t>(first - 1, 0), end, whole, first > 0 };
        if (first > 0)
            strip.target.left = int32_t(std::clamp<int64_t>(first * CellSide, 0, whole.right));
        if (end < columnCount)
            strip.target.right = int32_t(std::clamp<int64_t>(end * CellSide, 0, whole.right));
        drawStrip(strip);
    };
    parallel::WorkerPool::shared().run(size_t(strips), threads, runStrip);
}
