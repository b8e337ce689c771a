// The drawing surfaces of the editor.
#include "canvas/fast_wins.h"

// One default surface for each entry of FastWinSizes, at its ui::Surface number.
std::vector<classFastWin> FastWins(FastWinSizes.size());

classFastWin* fastWin(ui::Surface surface)
{
    const size_t at = size_t(surface);
    // Numbers at or past the vector's end give null; after FreeFastWins only number 0 is held.
    return at < FastWins.size() ? &FastWins[at] : nullptr;
}

void FreeFastWins()
{
    for (classFastWin& surface : FastWins) {
        // Only surfaces that hold a bitmap handle are released.
        if (surface.hBitmap != 0)
            surface.release();
    }
    FastWins.clear();
    FastWins.emplace_back();
}
