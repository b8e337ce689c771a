// What of the map view is to be drawn anew. This is the one place that learns what changed:
// the map's cells record themselves as they are written (classTAMap's cell setters), every
// change of what the view shows (a tool, a view switch, a setting the view is drawn with, the
// sea level, the floating block, a command that rewrites the whole map, a full refresh) records
// the whole view, and a scroll records that the view moved. The first record after a drawing
// asks the window to draw the view once the act that changed it ends (ui::Window::viewChanged),
// as Qt paints many update() calls once; the view then composes and paints what was recorded
// (classTAMap::drawChanges). Tools, commands and dialogs draw nothing themselves.
#pragma once

#include <QRect>

#include <cstdint>

namespace changes {

// The map's cells (a rectangle of map cells) changed: their tiles, heights, features, start
// markers or the floating block over them.
void recordCells(const void* map, const QRect& cells);
// The side x side cells from (col, row) changed. As recordCells, but cheap enough for every
// cell a brush writes: once the act recorded cells of the map, it only widens their rectangle.
inline void recordSquare(const void* map, int32_t col, int32_t row, int32_t side = 1);
// Anything the view shows may have changed.
void recordWholeView();
// The view moved: what the canvas holds moves along with it.
void recordMove();

// What was recorded since the view was last drawn.
struct Recorded
{
    bool wholeView = false;
    // Map cells of the map the view is drawn for; empty when none changed.
    QRect cells;
};
// What was recorded for the map being drawn, which is then forgotten: cells recorded for
// another map are not the map's, and the view of two maps recorded at once is drawn whole.
Recorded take(const void* map);
// Forgets every record and the request to draw (tests start with none).
void reset();

namespace detail {

// The cells recorded since the view was last drawn, and whose they are.
struct PendingCells
{
    const void* map = nullptr;
    QRect cells;
};
extern PendingCells pendingCells;

} // namespace detail

inline void recordSquare(const void* map, int32_t col, int32_t row, int32_t side)
{
    QRect& cells = detail::pendingCells.cells;
    // The act's first cells of this map take the road that asks the window to draw.
    if (detail::pendingCells.map != map || cells.isEmpty())
        return recordCells(map, QRect(col, row, side, side));
    const int32_t right = col + side - 1, bottom = row + side - 1;
    if (col < cells.left())
        cells.setLeft(col);
    if (right > cells.right())
        cells.setRight(right);
    if (row < cells.top())
        cells.setTop(row);
    if (bottom > cells.bottom())
        cells.setBottom(bottom);
}

} // namespace changes
