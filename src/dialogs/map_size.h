// Map sizes as the new-map and resize dialogs take them: tiles per side and 512-pixel size units.
#pragma once

#include <QString>

#include <cstdint>

namespace map_size {

// The smallest and largest side the dialogs' up-downs hold, in tiles.
constexpr int32_t MinTiles = 16;
constexpr int32_t MaxTiles = 4096;
// The largest side a map file can have, in tiles (4096 cells).
constexpr int32_t MapSideTiles = 2048;

// The size units of a box's text: its number of tiles times 32 pixels over 512, rounded up.
int64_t SizeUnits(const QString& text);
// "<width units> x <height units>" from the texts of the two boxes.
QString sizeLabel(const QString& widthText, const QString& heightText);
// True when a map of width x height tiles can be saved; otherwise tells the user (with the
// dialog's title) and is false.
bool sideAllowed(int32_t width, int32_t height, const QString& title);

} // namespace map_size
