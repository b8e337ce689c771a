// What of the map view is to be drawn anew. This is the one place that learns what changed:
// every edit of a map's data records the cells it changed, every change of what the view shows
// (a tool, a view switch, a setting the view is drawn with, the sea level, the floating block,
// a full refresh) records the whole view, and a scroll records that the view moved. The first
// record after a drawing asks the window to draw the view once the act that changed it ends
// (ui::Window::viewChanged), as Qt paints many update() calls once; the view then composes and
// paints what was recorded (classTAMap::drawChanges). Tools, commands and dialogs record what
// they changed here and draw nothing themselves.
#pragma once

#include <QRect>

namespace changes {

// The map's cells (a rectangle of map cells) changed: their tiles, heights, features, start
// markers or the floating block over them.
void recordCells(const void* map, const QRect& cells);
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

} // namespace changes
