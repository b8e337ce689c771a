// Program-wide drawing and tool state read by the drawing code.
#include "view/view_globals.h"

#include "view/classMinimap.h"
#include "view/height_colors.h"

#include <fstream>

std::array<uint8_t, 1024> Palette {};
std::array<uint8_t, 1024> StartMarker {};
std::vector<classFastWin> FastWins(FastWinSizes.size());
bool StartupFinished = false;
MapCanvasState MapCanvas;
bool UpdatingScrollBars = false;

size_t readPaletteFile(const std::string& path)
{
    Palette.fill(0);
    StartMarker.fill(0);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    in.read(reinterpret_cast<char*>(Palette.data()), std::streamsize(Palette.size()));
    size_t got = size_t(in.gcount());
    if (got < Palette.size())
        return got;
    in.read(reinterpret_cast<char*>(StartMarker.data()), std::streamsize(StartMarker.size()));
    return got + size_t(in.gcount());
}

void FreeFastWins()
{
    for (classFastWin& surface : FastWins) {
        if (surface.hBitmap != 0)
            surface.release();
    }
    FastWins.clear();
    FastWins.emplace_back();
}

void resetViewGlobals()
{
    Palette.fill(0);
    StartMarker.fill(0);
    FastWins.clear();
    FastWins.resize(FastWinSizes.size());
    StartupFinished = false;
    MapCanvas = MapCanvasState();
    UpdatingScrollBars = false;
    resetHeightColors();
    resetMinimapDisplay();
}
