// The height brush and the region height.
#include "document/classTAMap.h"

void classTAMap::ToolsHeight(int32_t, int32_t, int16_t)
{
    // Not built yet: the height brush.
}

void classTAMap::ToolsRegionHeight(uint8_t, uint8_t)
{
    // Not built yet: setting the heights of the dragged rectangle.
}
