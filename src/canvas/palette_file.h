// The game palette and the start marker the editor reads from quorvane.bin at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The game's palette, 256 entries of blue, green, red, reserved; from quorvane.bin.
extern std::array<uint8_t, 1024> Palette;
// The 32x32 start-position image; 255 is transparent.
extern std::array<uint8_t, 1024> StartMarker;

// Reads Palette and StartMarker from the palette file. Bytes the file does not hold are zero;
// the file is only read. Returns the number of bytes read (2048 for a whole file).
size_t readPaletteFile(const std::string& path);
