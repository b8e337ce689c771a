// The record of what changed of the map view, and the one request to draw it.
#include "canvas/view_changes.h"

#include "platform/ui/window.h"

namespace changes {

namespace {

struct Record
{
    bool wholeView = false;
    const void* map = nullptr;
    QRect cells;
    // Two maps' cells were recorded: the view is drawn whole.
    bool mixed = false;
    // The window asked to draw the view, which has not drawn it yet; another window (the one
    // installed later, say) is asked again.
    const ui::Window* requestedOf = nullptr;
};

Record pending;

void request()
{
    ui::Window& window = ui::window();
    if (pending.requestedOf == &window)
        return;
    pending.requestedOf = &window;
    window.viewChanged();
}

} // namespace

void recordCells(const void* map, const QRect& cells)
{
    if (cells.isEmpty())
        return;
    if (pending.map && pending.map != map && !pending.cells.isEmpty())
        pending.mixed = true;
    pending.cells = pending.map == map ? pending.cells | cells : cells;
    pending.map = map;
    request();
}

void recordWholeView()
{
    pending.wholeView = true;
    request();
}

void recordMove() { request(); }

Recorded take(const void* map)
{
    Recorded recorded { pending.wholeView || pending.mixed, QRect() };
    if (pending.map == map)
        recorded.cells = pending.cells;
    pending = Record {};
    return recorded;
}

void reset() { pending = Record {}; }

} // namespace changes
