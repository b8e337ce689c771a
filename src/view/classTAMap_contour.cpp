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

#include <algorithm>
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
// cannot be read leaves its squares out). Rows of squares down to rowsBelow rows past the
// canvas are drawn, so raised ground below still reaches up.
template <HeightReader heightOf> void drawContours(const classTAMap& map, int64_t rowsBelow)
{
    const std::optional<CellView> view = visibleCells(map);
    if (!view)
        return;
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = *view;
    const int32_t seaLevel = map.GetSealevel();
    const ContourLevels levels = contourLevels(ContourInterval, seaLevel);
    const ContourColors colors = contourColors(seaLevel);
    const LineTarget whole = wholeSurface(FastWins[0]);
    const LineShapes& lines = contourLines(whole.stride);
    // A square needs the row and the column after its own inside the map.
    const int64_t rowCount = std::clamp<int64_t>(H - firstRow - 1, 0, rows + rowsBelow + 1);
    const int64_t columnCount = std::clamp<int64_t>(W - firstColumn - 1, 0, columns + 3);
    const auto drawStrip = [&](const ColumnStrip& strip) {
        const LinePen pen(lines, strip.target);
        ContourCrossings crossings;
        for (int64_t i = 0; i < rowCount; ++i) {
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
                forEachContourSegment(
                    *TL, *TR, *BL, *BR, levels, colors, crossings, [&](const ContourSegment& s) {
                        pen.draw<LongestLine>(x + s.x1, y + s.y1, x + s.x2, y + s.y2, s.Color);
                    });
            }
        }
    };
    drawInColumnStrips(whole, columnCount, rowCount * columnCount, drawStrip);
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
