// The sample game folder: sections, features and two maps drawn and written by the editor's own
// code, which stands in for the game's folder on a first run without the game.
#pragma once

#include <string>

namespace sample {

// The names of what the folder holds.
inline constexpr const char* SectionArchive = "sample_sections.hpi";
inline constexpr const char* FeatureArchive = "sample_features.hpi";
inline constexpr const char* IsleMap = "Sample Isle.ufo"; // a map archive
inline constexpr const char* DunesMap = "maps/Sample Dunes.tnt"; // with its .ota beside it

// Writes the sample into folder, which is made when missing, and marks it as the sample with
// SampleGameMarker, written last. Throws std::runtime_error naming the file and the reason when
// anything cannot be written.
void writeSampleGame(const std::string& folder);

} // namespace sample
