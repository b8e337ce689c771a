// The heightfield view drawn over the map's tiles.
#include "document/classTAMap.h"

void classTAMap::DrawHeight()
{
    // Not built yet: the heightfield view.
}

void classTAMap::DrawOverHeight()
{
    // Not built yet: the heightfield view through the floating selection.
}
