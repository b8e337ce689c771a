// The contour view drawn over the map's tiles.
#include "document/classTAMap.h"

void classTAMap::DrawHeightMesh()
{
    // Not built yet: the contour view.
}

void classTAMap::DrawOverHeightMesh()
{
    // Not built yet: the contour view through the floating selection.
}
