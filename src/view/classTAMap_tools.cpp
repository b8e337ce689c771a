// The dispatch from the canvas into the editing tools.
#include "document/classTAMap.h"

void classTAMap::ToolsProcess(int32_t, int32_t, int16_t, bool)
{
    // Not built yet: the tool dispatch and the tools.
}
