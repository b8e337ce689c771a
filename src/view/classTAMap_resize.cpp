// Resizing a map from its top-left corner.
#include "document/classTAMap.h"

void classTAMap::ResizeMap(int32_t, int32_t, int32_t, bool)
{
    // Not built yet: map resizing.
}
