// Program-wide state of the game archive index.
#pragma once

#include "archive_index/classHPI.h"

#include <string>
#include <vector>

// The index of the game's archives.
extern classHPI HPIIndex;
// Slot 0 empty; then each archive found at start-up as its folder followed by the lower-cased
// file name.
extern std::vector<std::string> HPIArchives;
// The folders searched for archives, each ending in "/" or empty: 0 the game folder, 1 the
// program's folder, 2 onward the user's extra folders.
extern std::vector<std::string> TADirectories;
// Slot 0 empty; AI profile names in the order found, never two equal ignoring case.
extern std::vector<std::string> AIProfiles;
// Feature folder names left out of the index; empty entries are ignored.
extern std::vector<std::string> FeatureExcludes;

// Starts the archive index and its lists afresh (tests).
void resetIndexGlobals();
