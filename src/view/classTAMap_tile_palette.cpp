// The tile palette of the current map.
#include "document/classTAMap.h"

void classTAMap::TileCreatePalette()
{
    // Not built yet: the tile palette.
}
