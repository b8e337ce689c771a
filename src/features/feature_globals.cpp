// Program-wide state of the feature library.
#include "features/feature_globals.h"

classFeatures FeatureLibrary;
std::vector<classFeatureLoad> FeatureLoads(1);
bool RetainFeatures = false;
std::vector<std::shared_ptr<classFeature>> SelectedFeatures(1);

void resetFeatureLoads() { FeatureLoads.assign(1, classFeatureLoad {}); }

void resetFeatureGlobals()
{
    FeatureLibrary.freeze(false);
    FeatureLibrary.Initialize();
    resetFeatureLoads();
    RetainFeatures = false;
    SelectedFeatures.assign(1, nullptr);
}
