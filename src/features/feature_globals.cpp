// Program-wide state of the feature library.
#include "features/feature_globals.h"

#include "features/feature_image_loader.h"

classFeatures FeatureLibrary;
std::vector<classFeatureLoad> FeatureLoads(1);
bool RetainFeatures = false;

void resetFeatureLoads() { FeatureLoads.assign(1, classFeatureLoad {}); }

void resetFeatureGlobals()
{
    FeatureLibrary.freeze(false);
    FeatureLibrary.Initialize();
    resetFeatureLoads();
    RetainFeatures = false;
    gaf::forgetToldTruecolourFiles();
}
