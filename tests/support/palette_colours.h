// The colours that palette indices show as, for tests that read pictures.
#pragma once

#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"

#include <QColor>

#include <cstdint>

// The colour of index in the game's own palette.
inline QRgb gameColour(uint8_t index)
{
    const auto& c = pixels::GamePalette[index];
    return qRgb(c.red, c.green, c.blue);
}

// The colour of index in the current palette, which holds blue, green, red and a spare byte each.
inline QRgb currentColour(uint8_t index)
{
    return qRgb(Palette[index * 4u + 2], Palette[index * 4u + 1], Palette[index * 4u]);
}
