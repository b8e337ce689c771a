// The parts of the sample game folder, each written by its own file of the generator.
#pragma once

#include "sample_game/tile_art.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sample {

// An archive member: its "\"-separated path and its bytes.
struct Member
{
    std::string path;
    std::vector<uint8_t> bytes;
};

// Writes an archive with the archive library (zlib) of what addMembers adds to the pack it is
// given; it answers false when a member could not be added. Throws std::runtime_error naming
// the archive and the reason when it cannot be written; nothing is left then.
void writeArchive(const std::string& path, const std::function<bool(int32_t pack)>& addMembers);
void writeArchive(const std::string& path, const std::vector<Member>& members);

// The sections: three worlds of two categories each.
void writeSectionArchive(const std::string& path);
// The features: sprites of trees, a bush, a boulder and a cactus, and the model of a wrecked
// aircraft, with their definitions.
void writeFeatureArchive(const std::string& path);
// The two maps: one as a map archive in folder, one as a map file with its settings in
// folder's "maps" folder.
void writeMaps(const std::string& folder);

// Ground that wanders around a straight edge: -0.5..0.5, repeating as the ground patterns do.
double wobble(double x, double y, uint32_t seed);

} // namespace sample
