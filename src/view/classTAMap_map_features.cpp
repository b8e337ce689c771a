// The features placed on a map: selecting, filling and removing them.
#include "document/classTAMap.h"

void classTAMap::FeaturesSelect(classRubberband&)
{
    // Not built yet: selecting the features under a rectangle.
}
