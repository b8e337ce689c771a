// Program-wide state of the map documents and files subsystem.
#pragma once

#include "document/classHPI.h"
#include "platform/pixels/pixels.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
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

// --- Map documents: what a document asks of the main window and the view ---

// The main window fills these in when it starts; left empty (tests, tools) they do nothing.
struct MapViewHooks
{
    // Shows a text in the first panel of the status bar.
    std::function<void(const QString& text)> SetStatusText;
    // Sets the sea-level slider and strip from the map's sea level.
    std::function<void(classTAMap& map)> DrawSeaLevel;
    // Sizes the minimap's view frame and, with use set, moves the main view to (x, y).
    std::function<void(classTAMap& map, float x, float y, bool canvasCoord, bool use)>
        MiniMapUpdateView;
    // Commits the map's floating selection into the map.
    std::function<void(classTAMap& map)> OverlayPaste;
    // Rebuilds the tab strip of open maps and selects the current map's tab.
    std::function<void()> RefreshMapTabs;
    // Brings the window up to date after a map was opened, closed or switched.
    std::function<void()> RefreshInterface;
    // Redraws the map's view.
    std::function<void(classTAMap& map)> DrawMap;
    // Removes the tile graphics that no tile position refers to.
    std::function<void(classTAMap& map)> CompressMap;
};
extern MapViewHooks ViewHooks;

// Starts the document state afresh (tests): the bitmap buffers and the view hooks.
void resetDocumentGlobals();

// --- Open maps ---
// The open map documents by slot; a slot is free while its document's MapLoaded is false.
// Slots are never removed, so an index names the same slot for the whole run.
extern std::vector<std::unique_ptr<classTAMap>> Maps;
// The slot of the map the commands act on; -1 while no map is loaded.
extern int32_t CurrentMap;
