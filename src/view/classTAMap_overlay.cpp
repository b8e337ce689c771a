// The floating selection: lifting, moving and putting it down, and showing its outline.
#include "document/classTAMap.h"

void classTAMap::OverlaySet(classRubberband&)
{
    // Not built yet: lifting a rectangle into a floating selection.
}

void classTAMap::OverlayPaste(bool)
{
    // Not built yet: putting the floating selection down.
}

void classTAMap::OverlayReposition(classRubberband&)
{
    // Not built yet: moving the floating selection.
}

void classTAMap::OverlayRefreshView()
{
    // Not built yet: the floating selection's outline.
}

void classTAMap::OverlaySetHeight(uint8_t)
{
    // Not built yet: giving the whole floating selection one height.
}

void classTAMap::OverlayCheckMouseOver(int32_t, int32_t)
{
    // Not built yet: the pointer over the floating selection.
}
