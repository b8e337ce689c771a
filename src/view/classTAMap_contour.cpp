// The contour view: lines of equal height over the tiles, found square by square over the grid
// of cell corners and raised by half their level.
#include "document/classTAMap.h"

#include "view/cell_view.h"
#include "view/contour_square.h"
#include "view/fast_wins.h"
#include "view/tool_state.h"

namespace {

constexpr int64_t CellSide = 16;

// Draws the contour map of the view, reading the corner heights with heightOf(cell) (false
// for a cell that cannot be read, which leaves its squares out). Rows of squares down to
// rowsBelow rows past the canvas are drawn, so raised ground below still reaches up.
template <class HeightOf>
void drawContours(const classTAMap& map, int64_t rowsBelow, HeightOf&& heightOf)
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
            uint8_t TL, TR, BL, BR;
            if (!heightOf(cell, TL) || !heightOf(cell + 1, TR) || !heightOf(cell + W, BL)
                || !heightOf(cell + W + 1, BR))
                continue;
            collectContourCrossings(TL, TR, BL, BR, interval, seaLevel, crossings);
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
    drawContours(*this, 8, [this](int64_t cell, uint8_t& height) {
        if (cell < 0 || size_t(cell) >= Heights.size())
            return false;
        height = Heights[size_t(cell)];
        return true;
    });
}

void classTAMap::DrawOverHeightMesh()
{
    // Through a floating selection the squares stop four rows below the canvas.
    drawContours(*this, 4, [this](int64_t cell, uint8_t& height) {
        height = cell >= 0 && cell <= INT32_MAX ? GetHeight(int32_t(cell)) : 0;
        return true;
    });
}
