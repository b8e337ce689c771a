// The drawing surfaces of the editor.
#include "canvas/fast_wins.h"

#include <algorithm>

std::vector<classFastWin> FastWins(FastWinSizes.size());

classFastWin* fastWin(ui::Surface surface)
{
    const size_t at = size_t(surface);
    return at < FastWins.size() ? &FastWins[at] : nullptr;
}

bool fitCanvasSurface(int32_t CanvasWidth, int32_t CanvasHeight)
{
    classFastWin* canvas = fastWin(ui::Surface::Canvas);
    if (!canvas || !canvas->addrBits)
        return false;
    if (CanvasWidth <= canvas->BmpWidth && CanvasHeight <= canvas->BmpHeight)
        return true;
    classFastWin larger;
    if (!larger.Initialize(std::max(CanvasWidth, canvas->BmpWidth),
            std::max(CanvasHeight, canvas->BmpHeight), canvas->hWindow))
        return false;
    *canvas = std::move(larger);
    return true;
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
