// Program-wide state of the feature library: the catalogue, the parsed definitions and the
// image-memory setting.
#pragma once

#include "features/classFeatures.h"

#include <memory>
#include <string>
#include <vector>

// The one feature catalogue of the program.
extern classFeatures FeatureLibrary;
// Every definition section filed since the list was last reset; slot 0 always exists.
extern std::vector<classFeatureLoad> FeatureLoads;
// While on, no feature image is released (the "RetainFeatures" option).
extern bool RetainFeatures;

// The world and category the feature palette shows (names as the catalogue holds them, or their
// tab captions; compared ignoring case); empty while none is chosen.
extern std::string CurrentFeatureWorld;
extern std::string CurrentFeatureCategory;
// The features chosen in the palette, the catalogue's own objects; slot 0 always exists. No
// entry is null: one with an empty Name is no feature.
extern std::vector<std::shared_ptr<classFeature>> SelectedFeatures;
// SelectedFeatures back to one slot holding no feature.
void resetSelectedFeatures();

// FeatureLoads back to one unused record.
void resetFeatureLoads();
// Starts the feature library afresh (tests).
void resetFeatureGlobals();
