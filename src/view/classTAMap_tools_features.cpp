// The feature brush: one feature placed, or several sprayed and erased.
#include "document/classTAMap.h"

void classTAMap::ToolsFeatures(int32_t, int32_t, int16_t, bool)
{
    // Not built yet: the feature brush.
}
