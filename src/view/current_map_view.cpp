// The view commands on the current map.
#include "view/current_map_view.h"

#include "canvas/view_changes.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

void DrawCurrentMap()
{
    classTAMap* map = currentDocument();
    if (!map)
        return;
    try {
        map->DrawMap();
    } catch (const std::exception&) {
        // A view that cannot be drawn now is drawn again with the next change.
    }
}

void DrawViewChanges()
{
    classTAMap* map = currentDocument();
    if (!map) {
        changes::reset();
        return;
    }
    try {
        map->drawChanges();
    } catch (const std::exception&) {
        // A view that cannot be drawn now is drawn again with the next change.
    }
}

void CompressCurrentMap()
{
    if (ui::OperationRunning())
        return;
    classTAMap* map = currentDocument();
    if (!map)
        return;
    ui::BusyPointer busy;
    try {
        map->CompressMap();
    } catch (const std::exception&) {
        // Compression reports its own outcome; a failure leaves the map as it was.
    }
}
