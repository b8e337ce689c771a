// Map compression: removing the tile graphics no tile position uses.
#include "document/classTAMap.h"

void classTAMap::CompressMap()
{
    // Not built yet: map compression.
}
