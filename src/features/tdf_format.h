// The game's TDF feature definitions: the sections of one text, read into load records.
#pragma once

#include "features/classFeatures.h"

#include <functional>
#include <string>
#include <string_view>

namespace tdf {

// Reads the feature sections of one TDF text (Windows-1252 bytes) and hands each complete one
// to store, World set to world; store may keep the record's texts. A line ends at CR LF, at a
// carriage return alone or at a line feed alone.
void readFeatureSections(std::string_view text, const std::string& world,
    const std::function<void(classFeatureLoad&&)>& store);

} // namespace tdf
