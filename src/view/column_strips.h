// The canvas shared out among threads by strips of cell columns, for the views that draw each
// cell's lines within its own column.
#pragma once

#include "canvas/map_geometry.h"
#include "platform/parallel.h"
#include "view/line_shapes.h"

#include <algorithm>
#include <cstdint>

// A strip of the view's cell columns and rows and the part of the canvas it owns.
struct ColumnStrip
{
    int64_t first, end; // the columns to walk, first .. end - 1
    LineTarget target; // the pixels the strip sets
    // The strip's own columns start at first + 1: column first is the one before, walked only
    // for the lines that end on the strip's left edge.
    bool columnBefore = false;
    int64_t firstRow = 0, endRow = 0; // the rows to walk, firstRow .. endRow - 1
};

// The cells whose lines can set a pixel of a target, of a view of columnCount x rowCount cells
// whose cell (j, i) draws only within x 16 j .. 16 j + 16 and y 16 i - 128 .. 16 i + 16.
struct CellRange
{
    int64_t first, end, firstRow, endRow;
};

inline CellRange cellsReaching(const LineTarget& target, int64_t columnCount, int64_t rowCount)
{
    constexpr int64_t Lift = 128;
    const auto floorDiv = [](int64_t p, int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); };
    const auto ceilDiv = [&](int64_t p, int64_t q) { return -floorDiv(-p, q); };
    return { std::clamp<int64_t>(floorDiv(int64_t(target.left) - 1, CellSide), 0, columnCount),
        std::clamp<int64_t>(ceilDiv(target.right, CellSide), 0, columnCount),
        std::clamp<int64_t>(floorDiv(int64_t(target.top) - 1, CellSide), 0, rowCount),
        std::clamp<int64_t>(ceilDiv(int64_t(target.bottom) + Lift, CellSide), 0, rowCount) };
}

// Calls drawStrip(strip) for strips of the cells of a view of columnCount x rowCount cells
// whose lines reach into the target, cell (j, i) drawing only from its own left edge to its
// right neighbour's (x from 16 j to 16 j + 16) and from 128 pixels above its top edge to the
// one below (y from 16 i - 128 to 16 i + 16). Each strip owns the pixels from its first
// column's left edge to its next strip's, and walks the column before its own too, whose lines
// end on that edge: every pixel belongs to one strip, and there it is set by the same lines in
// the same order as by one walk of the whole view, so the picture is the same however the
// strips are shared out. Strips start on a tile's left edge. From 4000 cells on the strips run
// on several threads, unless the target is narrower than the surface; on one, all the cells
// are one strip.
template <class DrawStrip>
void drawInColumnStrips(
    const LineTarget& target, int64_t columnCount, int64_t rowCount, DrawStrip&& drawStrip)
{
    constexpr int64_t ParallelCells = 4000;
    // Wide enough that two strips seldom share a cache line of the canvas and that the column
    // walked twice costs little.
    constexpr int64_t NarrowestStrip = 8;
    const CellRange cells = cellsReaching(target, columnCount, rowCount);
    const int64_t columns = cells.end - cells.first;
    if (columns <= 0 || cells.endRow <= cells.firstRow)
        return;
    // Strips side by side each draw the tiles under them: only a target as wide as the surface
    // starts them on tiles' edges.
    const bool wholeWidth = target.left == 0 && target.right == target.stride;
    const unsigned threads
        = wholeWidth && columns * (cells.endRow - cells.firstRow) >= ParallelCells
        ? parallel::threadCount()
        : 1;
    // Two strips a thread, so that a thread the rest of the machine holds up leaves its second
    // strip to the others.
    // Whole tiles wide, so that the tiles under the view can be drawn strip by strip too.
    constexpr int64_t TileColumns = TileSide / CellSide;
    const int64_t even = (columns + 2 * threads - 1) / (2 * threads);
    const int64_t width = threads <= 1
        ? columns
        : std::max(NarrowestStrip, (even + TileColumns - 1) / TileColumns * TileColumns);
    const int64_t strips = (columns + width - 1) / width;
    // Two strips drawn at once side by side would share the cache lines their common edge
    // crosses (the surface's rows seldom start on a cache line), and pass them to and fro: the
    // threads take every other strip first, then those in between.
    const int64_t evenStrips = (strips + 1) / 2;
    const auto runStrip = [&](size_t piece) {
        const int64_t s = int64_t(piece) < evenStrips ? 2 * int64_t(piece)
                                                      : 2 * (int64_t(piece) - evenStrips) + 1;
        const int64_t first = cells.first + s * width;
        const int64_t end = std::min(cells.end, first + width);
        const bool before = s > 0;
        ColumnStrip strip { before ? first - 1 : first, end, target, before, cells.firstRow,
            cells.endRow };
        if (before)
            strip.target.left = int32_t(std::clamp<int64_t>(first * CellSide, 0, target.right));
        if (end < cells.end)
            strip.target.right = int32_t(std::clamp<int64_t>(end * CellSide, 0, target.right));
        drawStrip(strip);
    };
    parallel::WorkerPool::shared().run(size_t(strips), threads, runStrip);
}
