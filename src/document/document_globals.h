// Program-wide variables of the map documents and files.
#pragma once

#include "platform/pixels/pixels.h"

#include <array>
#include <cstdint>
#include <vector>

// The last bitmap read by LoadBitmapFile: its pixels (palette indexes, top row first, biWidth
// bytes per row), its header and its palette (256 entries of blue, green, red, reserved).
extern std::vector<uint8_t> BmpData;
extern pixels::BitmapInfoHeader BmpHeader;
extern std::array<uint8_t, 1024> BmpPalette;

// Starts the document state afresh (tests).
void resetDocumentGlobals();
