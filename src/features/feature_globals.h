// Program-wide state of the feature library: the catalogue, the parsed definitions, the
// features chosen in the palette and the image-memory setting.
#pragma once

#include "features/classFeatures.h"

#include <memory>
#include <vector>

// The one feature catalogue of the program.
extern classFeatures FeatureLibrary;
// Every definition section filed since the list was last reset; slot 0 always exists.
extern std::vector<classFeatureLoad> FeatureLoads;
// While on, no feature image is released (the "RetainFeatures" option).
extern bool RetainFeatures;
// The features chosen in the feature palette, the catalogue's own objects, from slot 0; slot 0
// always exists. A null or nameless slot is no feature.
extern std::vector<std::shared_ptr<classFeature>> SelectedFeatures;

// FeatureLoads back to one unused record.
void resetFeatureLoads();
// Starts the feature library and the palette's choice afresh (tests).
void resetFeatureGlobals();
