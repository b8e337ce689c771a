// The features placed on a map: selecting, filling and removing them.
#include "document/classTAMap.h"

void classTAMap::FeaturesSelect(classRubberband&)
{
    // Not built yet: selecting the features under a rectangle.
}

void classTAMap::FeaturesFillOverlay()
{
    // Not built yet: scattering the chosen features over the floating selection.
}

void classTAMap::FeaturesRemoveRegion()
{
    // Not built yet: removing the features under the floating selection.
}

void classTAMap::FeaturesRemoveAll()
{
    // Not built yet: removing every feature of the map.
}
