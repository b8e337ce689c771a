// The map's tiles under the views that draw their lines strip by strip, so that each strip's
// tiles and lines are drawn together.
#pragma once

#include "document/classTAMap.h"

#include <cstdint>

// Draws, in every row of tiles of the composed view, the tiles whose left edges lie in
// [left, right) of the canvas surface, as classTAMap::DrawTiles draws them.
void drawTilesBetween(const classTAMap& map, int32_t left, int32_t right);
