// The tile palette of the current map.
#include "document/classTAMap.h"

void classTAMap::TileCreatePalette()
{
    // Not built yet: the tile palette.
}

void classTAMap::TileSelect(int32_t, int32_t)
{
    // Not built yet: picking a tile in the tile palette.
}
