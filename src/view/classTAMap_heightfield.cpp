// The heightfield view: the height grid as a wireframe over the tiles, each cell's corner raised
// by half its height and coloured by its height band.
#include "document/classTAMap.h"

#include "canvas/fast_wins.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "platform/ui/ui.h"
#include "view/cell_view.h"
#include "view/column_strips.h"
#include "view/height_colors.h"
#include "view/line_shapes.h"
#include "view/view_tiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <optional>

namespace {

// Rows below the canvas that are still drawn: ground raised by up to 128 pixels reaches up.
constexpr int64_t RowsBelow = 8;
// The number a failed read is reported under: a cell outside the document's grids.
constexpr int OutOfRange = 9;

// Line colour and lift of every height, worked out once per drawing.
struct HeightTables
{
    std::array<uint8_t, 256> color;
    std::array<int32_t, 256> lift;
};

HeightTables heightTables(int32_t seaLevel)
{
    HeightTables t;
    for (int32_t h = 0; h < 256; ++h) {
        t.color[size_t(h)] = heightBandColor(h, seaLevel, HeightColorsSwitched);
        t.lift[size_t(h)] = heightLift(h);
    }
    return t;
}

// The lines the heightfield draws from a cell: across to its right neighbour and down to the
// cell below, their two ends raised by 0 to 128 each. Made again only when the canvas surface
// changes its width (drawing runs on the GUI thread alone).
struct HeightfieldLines
{
    LineShapes across, down;
};

const HeightfieldLines& heightfieldLines(int64_t stride)
{
    static std::unique_ptr<HeightfieldLines> lines;
    if (!lines || lines->across.stride() != stride) {
        lines = std::make_unique<HeightfieldLines>(HeightfieldLines {
            LineShapes(16, 16, -128, 128, stride), LineShapes(0, 0, 16 - 128, 16 + 128, stride) });
    }
    return *lines;
}

// What every strip of one drawing shares.
struct HeightfieldDrawing
{
    const classTAMap& map;
    CellView view;
    HeightTables tables;
    const HeightfieldLines& lines;
    int64_t rowCount, columnCount;
};

// Draws the lines of one strip's cells, row by row from the top, each row from left to right.
// Returns true when some cell could not be read.
template <HeightReader heightOf>
bool drawHeightfieldStrip(const HeightfieldDrawing& d, const ColumnStrip& strip)
{
    const classTAMap& map = d.map;
    const int64_t W = d.view.W, lastCell = int64_t(map.Heights.size()) - 1;
    const LinePen across(d.lines.across, strip.target), down(d.lines.down, strip.target);
    bool failed = false;
    for (int64_t i = strip.firstRow; i < strip.endRow; ++i) {
        const int32_t top = int32_t(i * CellSide);
        for (int64_t j = strip.first; j < strip.end; ++j) {
            const int64_t cell = d.view.start + i * W + j;
            const std::optional<uint8_t> h = heightOf(map, cell);
            if (!h || size_t(cell) >= map.FeatureMap.size()) {
                failed = true;
                continue;
            }
            const uint8_t color = map.FeatureMap[size_t(cell)] == classTAMap::VoidCell
                ? VoidCellColor
                : d.tables.color[*h];
            const int32_t x = int32_t(j * CellSide), y1 = top - d.tables.lift[*h];
            if (d.view.firstColumn + j + 1 < W) {
                if (const std::optional<uint8_t> right = heightOf(map, cell + 1))
                    across.draw(x, y1, x + 16, top - d.tables.lift[*right], color);
                else
                    failed = true;
            }
            if (cell + W <= lastCell) {
                if (const std::optional<uint8_t> below = heightOf(map, cell + W))
                    down.draw(x, y1, x, top + 16 - d.tables.lift[*below], color);
                else
                    failed = true;
            }
        }
    }
    return failed;
}

// Draws the heightfield of the view with heightOf giving each height, over the map's tiles
// drawn strip by strip first when withTiles. Returns true when some cell of the view could not
// be read.
template <HeightReader heightOf> bool drawHeightfield(const classTAMap& map, bool withTiles)
{
    const std::optional<CellView> view = visibleCells(map);
    const int64_t columnCount
        = view ? std::clamp<int64_t>(view->W - view->firstColumn, 0, view->columns + 2) : 0;
    if (columnCount == 0) {
        if (withTiles)
            drawTilesBetween(map, 0, INT32_MAX);
        return false;
    }
    const LineTarget whole = wholeSurface(FastWins[0]);
    const HeightfieldDrawing drawing { map, *view, heightTables(map.GetSealevel()),
        heightfieldLines(whole.stride),
        std::clamp<int64_t>(view->H - view->firstRow, 0, view->rows + RowsBelow + 1), columnCount };
    std::atomic<bool> failed = false;
    drawInColumnStrips(whole, drawing.columnCount, drawing.rowCount, [&](const ColumnStrip& strip) {
        if (withTiles)
            drawTilesBetween(map, strip.target.left, strip.target.right);
        if (drawHeightfieldStrip<heightOf>(drawing, strip))
            failed = true;
    });
    return failed;
}

} // namespace

void classTAMap::DrawHeight(bool WithTiles)
{
    const bool failed = drawHeightfield<storedHeight>(*this, WithTiles);
    // A damaged map would fail on every line: one message for the whole drawing.
    if (failed)
        ui::MsgBox(QString("Height draw: %1").arg(OutOfRange), ui::vbOKOnly);
}

void classTAMap::DrawOverHeight(bool WithTiles) { drawHeightfield<shownHeight>(*this, WithTiles); }
