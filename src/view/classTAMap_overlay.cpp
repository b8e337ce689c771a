// The floating selection: putting it down and showing its outline.
#include "document/classTAMap.h"

void classTAMap::OverlayPaste(bool)
{
    // Not built yet: putting the floating selection down.
}

void classTAMap::OverlayRefreshView()
{
    // Not built yet: the floating selection's outline.
}

void classTAMap::OverlaySetHeight(uint8_t)
{
    // Not built yet: giving the whole floating selection one height.
}
