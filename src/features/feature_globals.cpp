// Program-wide state of the feature library.
#include "features/feature_globals.h"

#include "features/feature_image_loader.h"

classFeatures FeatureLibrary;
// Starts with one unused record, as resetFeatureLoads leaves it, so slot 0 always exists.
std::vector<classFeatureLoad> FeatureLoads(1);
bool RetainFeatures = false;
std::string CurrentFeatureWorld;
std::string CurrentFeatureCategory;
// One nameless feature fills slot 0, which counts as no choice.
std::vector<std::shared_ptr<classFeature>> SelectedFeatures { std::make_shared<classFeature>() };

void resetSelectedFeatures() { SelectedFeatures.assign(1, std::make_shared<classFeature>()); }

void resetFeatureLoads() { FeatureLoads.assign(1, classFeatureLoad {}); }

void resetFeatureGlobals()
{
    // Thawed first, because Initialize changes nothing while the catalogue is frozen.
    FeatureLibrary.freeze(false);
    FeatureLibrary.Initialize();
    resetFeatureLoads();
    RetainFeatures = false;
    CurrentFeatureWorld.clear();
    CurrentFeatureCategory.clear();
    resetSelectedFeatures();
    forgetToldImageFiles();
}
