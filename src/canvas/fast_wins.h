// The drawing surfaces of the editor, one per picture box, kept for the whole run.
#pragma once

#include "canvas/classFastWin.h"
#include "platform/ui/window.h"

#include <array>
#include <cstdint>
#include <vector>

// The surfaces by their ui::Surface number: the map canvas, the minimap, the section, feature,
// start-position and tile palettes.
extern std::vector<classFastWin> FastWins;

struct FastWinSize
{
    int32_t Width;
    int32_t Height;
};
// The size of each surface of FastWins, in index order.
constexpr std::array<FastWinSize, ui::SurfaceCount> FastWinSizes { { { 2000, 2000 }, { 252, 252 },
    { 320, 320 }, { 640, 640 }, { 320, 320 }, { 320, 320 } } };

// The surface's entry of FastWins; null while FastWins does not hold it (after FreeFastWins).
classFastWin* fastWin(ui::Surface surface);

// Releases every surface and cuts FastWins down to one empty entry (at shut-down).
void FreeFastWins();
