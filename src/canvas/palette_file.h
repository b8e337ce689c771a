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

// Where the palette file of the program in programFolder lies: beside it, as the build leaves it,
// else in the data folder of the prefix it was installed into when that folder holds the file.
std::string paletteFilePath(const std::string& programFolder);
// Reads Palette and StartMarker from the palette file. Bytes the file does not hold are zero;
// the file is only read. Returns the number of bytes read (2048 for a whole file).
size_t readPaletteFile(const std::string& path);
