// The map's minimap in the minimap window: the view frame and the redraw.
#include "document/classTAMap.h"

void classTAMap::MiniMapUpdateView(float, float, bool, bool)
{
    // Not built yet: the minimap's view frame.
}

void classTAMap::MiniMapRefresh()
{
    // Not built yet: the minimap window's picture.
}
