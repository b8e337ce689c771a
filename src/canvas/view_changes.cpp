// The record of what changed of the map view, and the one request to draw it.
#include "canvas/view_changes.h"

#include "platform/ui/window.h"

namespace changes {

namespace detail {

PendingCells pendingCells;

} // namespace detail

namespace {

using detail::pendingCells;

struct Record
{
    bool wholeView = false;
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
    const bool sameMap = pendingCells.map == map;
    if (!sameMap && !pendingCells.cells.isEmpty())
        pending.mixed = true;
    pendingCells.cells = sameMap ? pendingCells.cells | cells : cells;
    pendingCells.map = map;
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
    if (pendingCells.map == map)
        recorded.cells = pendingCells.cells;
    reset();
    return recorded;
}

void reset()
{
    pending = Record {};
    pendingCells = detail::PendingCells {};
}

} // namespace changes
