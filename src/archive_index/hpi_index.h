// Finding the game's archives and indexing them at start-up, and the string routines every
// archive listing uses.
#pragma once

#include "platform/ui/progress.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Lists the archives of every folder of TADirectories into HPIArchives and indexes them all,
// reporting each archive before it is indexed. While it runs the program counts as busy with a
// long operation, so commands that would change the lists are refused.
void IndexGameArchives(const StartupUpdate& update = {});
// The game's folder ending in "/", or "" when there is none.
std::string GetGameDirectory();

// The file that marks the sample game folder, which the editor makes for a first run without
// the game; it tells that folder from the game's own.
inline constexpr const char* SampleGameMarker = "quorvane-sample.txt";
// True when folder holds the sample game's marker.
bool isSampleGameFolder(const std::string& folder);

// The archive files of one folder in the order they are indexed: the kinds that the game lets
// override the others first (".gp3", ".ccx", ".ufo", then ".hpi" and ".gpf"), by name ignoring
// case within a kind. Real file names, not paths.
std::vector<std::string> listGameArchives(const std::string& folder);

// Cuts the text at its first NUL, in place, and returns it.
std::string& TrimAtNull(std::string& text);
// The bytes before the first zero, at most 256, as text.
std::string BytesToString(std::span<const uint8_t> buffer);
