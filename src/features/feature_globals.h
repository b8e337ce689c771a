// Program-wide state of the feature library: the catalogue, the parsed definitions and the
// image-memory setting.
#pragma once

#include "features/classFeatures.h"

#include <vector>

// The one feature catalogue of the program.
extern classFeatures FeatureLibrary;
// Every definition section filed since the list was last reset; slot 0 always exists.
extern std::vector<classFeatureLoad> FeatureLoads;
// While on, no feature image is released (the "RetainFeatures" option).
extern bool RetainFeatures;

// FeatureLoads back to one unused record.
void resetFeatureLoads();
// Starts the feature library afresh (tests).
void resetFeatureGlobals();
