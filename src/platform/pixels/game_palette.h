// The game's 256 colours, as the project carries them.
#pragma once

#include <array>
#include <cstdint>

namespace pixels {

struct Rgb
{
    uint8_t red, green, blue;
};

extern const std::array<Rgb, 256> GamePalette;

// The palette as 256 entries of blue, green, red, reserved (0): the layout of quorvane.bin.
std::array<uint8_t, 1024> gamePaletteBgr0();

} // namespace pixels

namespace pixels {

// The 32x32 start-position marker of quorvane.bin: a ring with a dot, 255 where transparent.
std::array<uint8_t, 1024> startMarkerImage();

// The 2048 bytes of quorvane.bin: the palette, then the start marker.
std::array<uint8_t, 2048> paletteFileBytes();

} // namespace pixels
