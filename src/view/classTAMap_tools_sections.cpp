// The section, start-position and tile tools.
#include "document/classTAMap.h"

void classTAMap::ToolsSections(int32_t, int32_t, int32_t, int32_t, int16_t, bool)
{
    // Not built yet: dropping the palette section and selecting with the section tool.
}

void classTAMap::ToolsStartPositions(int32_t, int32_t, int16_t)
{
    // Not built yet: placing the chosen start position.
}

void classTAMap::ToolsTiles(int32_t, int32_t, int16_t)
{
    // Not built yet: painting the chosen tile.
}
