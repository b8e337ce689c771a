// The cells of a map that the canvas shows.
#include "view/cell_view.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "document/classTAMap.h"

#include <algorithm>

ViewSize composedSize()
{
    // Each side is held between 0 and surface 0's side, so a canvas larger than the surface counts
    // only what the surface holds.
    const classFastWin& surface = FastWins[0];
    return { std::clamp(MapCanvas.ScaleWidth, 0, surface.BmpWidth),
        std::clamp(MapCanvas.ScaleHeight, 0, surface.BmpHeight) };
}

std::optional<CellView> visibleCells(const classTAMap& map)
{
    const int32_t start = map.GetMapAttrIndex(map.ViewX * 32, map.ViewY * 32);
    if (start < 0)
        return std::nullopt;
    const ViewSize view = composedSize();
    // Counts whole 16-pixel cells, so a part 1000 pixels wide gives 62 columns. ViewX counts
    // 32-pixel steps of two cells each.
    return CellView { map.Width(), map.Height(), view.Width / 16, view.Height / 16, start,
        int64_t(map.ViewX) * 2, int64_t(map.ViewY) * 2 };
}
