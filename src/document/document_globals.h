// Program-wide state of the map documents and files subsystem.
#pragma once

#include "document/classHPI.h"
#include "platform/pixels/pixels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class classTAMap;

// --- Game archive index ---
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

// --- BMP files ---
// The last bitmap read by LoadBitmapFile: its pixels (palette indexes, top row first, biWidth
// bytes per row), its header and its palette (256 entries of blue, green, red, reserved).
extern std::vector<uint8_t> BmpData;
extern pixels::BitmapInfoHeader BmpHeader;
extern std::array<uint8_t, 1024> BmpPalette;

// Starts the document state afresh (tests): the bitmap buffers and the open maps.
void resetDocumentGlobals();

// --- Open maps ---
// The open map documents by slot; a slot is free while its document's MapLoaded is false.
// Slots are never removed, so an index names the same slot for the whole run.
extern std::vector<std::unique_ptr<classTAMap>> Maps;
// The slot of the map the commands act on; -1 while no map is loaded.
extern int32_t CurrentMap;
