// The feature palette: its world and category tabs and its column of features.
#include "features/classFeatures.h"

void classFeatures::CreateTabs()
{
    // Not built yet: the feature palette's tabs.
}
