// Program-wide drawing and tool state read by the drawing code: the game palette, the start
// marker, and the tool and view settings the main window sets at start-up.
#pragma once

#include "view/classFastWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The game's palette, 256 entries of blue, green, red, reserved; from quorvane.bin.
extern std::array<uint8_t, 1024> Palette;
// The 32x32 start-position image; 255 is transparent.
extern std::array<uint8_t, 1024> StartMarker;

// Reads Palette and StartMarker from the palette file. Bytes the file does not hold are zero;
// the file is only read. Returns the number of bytes read (2048 for a whole file).
size_t readPaletteFile(const std::string& path);

// The drawing surfaces, one per picture box: 0 the map canvas, 1 the minimap, 2 the section
// palette, 3 the feature palette, 4 the start-position palette, 5 the tile palette.
extern std::vector<classFastWin> FastWins;

struct FastWinSize
{
    int32_t Width;
    int32_t Height;
};
// The size of each surface of FastWins, in index order.
constexpr std::array<FastWinSize, 6> FastWinSizes { { { 2000, 2000 }, { 252, 252 }, { 320, 320 },
    { 640, 640 }, { 320, 320 }, { 320, 320 } } };

// Releases every surface and cuts FastWins down to one empty entry (at shut-down).
void FreeFastWins();

// Starts the drawing state afresh (tests).
void resetViewGlobals();
