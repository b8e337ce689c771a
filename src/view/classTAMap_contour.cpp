// The contour view: lines of equal height over the tiles, found square by square over the grid
// of cell corners and raised by half their level.
#include "document/classTAMap.h"

#include "view/cell_view.h"
#include "view/contour_square.h"
#include "view/fast_wins.h"
#include "view/tool_state.h"

namespace {

constexpr int64_t CellSide = 16;

// Draws the contour map of the view, reading the corner heights with heightOf (a cell that
// cannot be read leaves its squares out). Rows of squares down to rowsBelow rows past the
// canvas are drawn, so raised ground below still reaches up.
template <HeightReader heightOf> void drawContours(const classTAMap& map, int64_t rowsBelow)
{
    const std::optional<CellView> view = visibleCells(map);
    if (!view)
        return;
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = *view;
    classFastWin& canvas = FastWins[0];
    const int32_t interval = usableContourInterval(ContourInterval);
    const int32_t seaLevel = map.GetSealevel();
    const ContourColors colors = contourColors(seaLevel);
    ContourCrossings crossings;
    for (int64_t i = 0; i <= rows + rowsBelow && firstRow + i + 1 < H; ++i) {
        for (int64_t j = 0; j <= columns + 2 && firstColumn + j + 1 < W; ++j) {
            const int64_t cell = start + i * W + j;
            const std::optional<uint8_t> TL = heightOf(map, cell);
            const std::optional<uint8_t> TR = heightOf(map, cell + 1);
            const std::optional<uint8_t> BL = heightOf(map, cell + W);
            const std::optional<uint8_t> BR = heightOf(map, cell + W + 1);
            if (!TL || !TR || !BL || !BR)
                continue;
            collectContourCrossings(*TL, *TR, *BL, *BR, interval, seaLevel, crossings);
            const int32_t x = int32_t(j * CellSide), y = int32_t(i * CellSide);
            joinContourCrossings(crossings, colors, [&](const ContourSegment& s) {
                canvas.LineDraw(x + s.x1, y + s.y1, x + s.x2, y + s.y2, s.Color);
            });
        }
    }
}

} // namespace

void classTAMap::DrawHeightMesh()
{
    drawContours<storedHeight>(*this, 8);
}

void classTAMap::DrawOverHeightMesh()
{
    // Through a floating selection the squares stop four rows below the canvas.
    drawContours<shownHeight>(*this, 4);
}
