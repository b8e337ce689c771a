// The contour view: lines of equal height over the tiles, found square by square over the grid
// of cell corners and raised by half their level.
#include "document/classTAMap.h"

#include "canvas/fast_wins.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "view/cell_view.h"
#include "view/column_strips.h"
#include "view/contour_square.h"
#include "view/line_shapes.h"
#include "view/view_tiles.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The most pixels a line inside one square sets.
constexpr uint32_t LongestLine = 17;

// Every line of a square joins two points of its border raised by the same lift. Made again
// only when the canvas surface changes its width (drawing runs on the GUI thread alone).
const LineShapes& contourLines(int64_t stride)
{
    static std::unique_ptr<LineShapes> shapes;
    if (!shapes || shapes->stride() != stride)
        shapes = std::make_unique<LineShapes>(-16, 16, -16, 16, stride);
    return *shapes;
}

// Draws the contour map of the view, reading the corner heights with heightOf (a cell that
// cannot be read leaves its squares out), over the map's tiles drawn strip by strip first when
// withTiles. Rows of squares down to rowsBelow rows past the canvas are drawn, so raised
// ground below still reaches up.
template <HeightReader heightOf>
void drawContours(const classTAMap& map, int64_t rowsBelow, bool withTiles)
{
    const std::optional<CellView> view = visibleCells(map);
    // A square needs the column after its own inside the map.
    const int64_t columnCount
        = view ? std::clamp<int64_t>(view->W - view->firstColumn - 1, 0, view->columns + 3) : 0;
    if (columnCount == 0) {
        if (withTiles)
            drawTilesBetween(map, 0, INT32_MAX);
        return;
    }
    // Plain copies, for the strip lambda below to capture.
    const int64_t W = view->W, start = view->start;
    // And the row after its own.
    const int64_t rowCount
        = std::clamp<int64_t>(view->H - view->firstRow - 1, 0, view->rows + rowsBelow + 1);
    const int32_t seaLevel = map.GetSealevel();
    const ContourLevels levels = contourLevels(ContourInterval, seaLevel);
    const ContourColors colors = contourColors(seaLevel);
    const LineTarget whole = wholeSurface(FastWins[0]);
    const LineShapes& lines = contourLines(whole.stride);
    const auto drawStrip = [&](const ColumnStrip& strip) {
        if (withTiles)
            drawTilesBetween(map, strip.target.left, strip.target.right);
        const LinePen pen(lines, strip.target);
        ContourCrossings crossings;
        for (int64_t i = strip.firstRow; i < strip.endRow; ++i) {
            const int32_t y = int32_t(i * CellSide);
            // A square's right corners are the next one's left corners.
            std::optional<uint8_t> TR = heightOf(map, start + i * W + strip.first);
            std::optional<uint8_t> BR = heightOf(map, start + (i + 1) * W + strip.first);
            for (int64_t j = strip.first; j < strip.end; ++j) {
                const int64_t cell = start + i * W + j;
                const std::optional<uint8_t> TL = TR, BL = BR;
                TR = heightOf(map, cell + 1);
                BR = heightOf(map, cell + W + 1);
                if (!TL || !TR || !BL || !BR)
                    continue;
                const int32_t x = int32_t(j * CellSide);
                const auto draw = [&](const ContourSegment& s) {
                    pen.draw<LongestLine>(x + s.x1, y + s.y1, x + s.x2, y + s.y2, s.Color);
                };
                // Of the column before the strip's own, only a line with an end on its right
                // edge sets a pixel of the strip.
                if (strip.columnBefore && j == strip.first) {
                    forEachContourSegment(*TL, *TR, *BL, *BR, levels, colors, crossings,
                        [&](const ContourSegment& s) {
                            if (s.x1 == CellSide || s.x2 == CellSide)
                                draw(s);
                        });
                    continue;
                }
                // Every line of the square lies across it, raised by half a level it crosses:
                // where the target holds all of that, no line needs cutting.
                const int32_t low = std::min({ *TL, *TR, *BL, *BR });
                const int32_t high = std::max({ *TL, *TR, *BL, *BR });
                if (pen.holds(x, y - high / 2, x + CellSide, y + CellSide - low / 2)) {
                    forEachContourSegment(*TL, *TR, *BL, *BR, levels, colors, crossings,
                        [&](const ContourSegment& s) {
                            pen.drawInside<LongestLine>(
                                x + s.x1, y + s.y1, x + s.x2, y + s.y2, s.Color);
                        });
                } else {
                    forEachContourSegment(*TL, *TR, *BL, *BR, levels, colors, crossings, draw);
                }
            }
        }
    };
    drawInColumnStrips(whole, columnCount, rowCount, drawStrip);
}

} // namespace

void classTAMap::DrawHeightMesh(bool WithTiles) { drawContours<storedHeight>(*this, 8, WithTiles); }

void classTAMap::DrawOverHeightMesh(bool WithTiles)
{
    // Through a floating selection the squares stop four rows below the canvas.
    drawContours<shownHeight>(*this, 4, WithTiles);
}
