// The heightfield view: the height grid as a wireframe over the tiles, each cell's corner raised
// by half its height and coloured by its height band.
#include "document/classTAMap.h"

#include "platform/ui/ui.h"
#include "view/cell_view.h"
#include "view/fast_wins.h"
#include "view/height_colors.h"
#include "view/tool_state.h"

#include <array>
#include <optional>

namespace {

constexpr int64_t CellSide = 16;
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

// Draws the heightfield of the view with heightOf giving each height. Returns true when some
// cell of the view could not be read.
template <HeightReader heightOf> bool drawHeightfield(const classTAMap& map)
{
    const std::optional<CellView> view = visibleCells(map);
    if (!view)
        return false;
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = *view;
    classFastWin& canvas = FastWins[0];
    const HeightTables tables = heightTables(map.GetSealevel());
    const int64_t lastCell = int64_t(map.Heights.size()) - 1;
    bool failed = false;
    for (int64_t i = 0; i <= rows + RowsBelow && firstRow + i < H; ++i) {
        const int32_t top = int32_t(i * CellSide);
        const int64_t rowStart = start + i * W;
        for (int64_t j = 0; j <= columns + 1 && firstColumn + j < W; ++j) {
            const int64_t cell = rowStart + j;
            const std::optional<uint8_t> h = heightOf(map, cell);
            const bool known = size_t(cell) < map.FeatureMap.size();
            if (!h || !known) {
                failed = true;
                continue;
            }
            const uint8_t color = map.FeatureMap[size_t(cell)] == classTAMap::VoidCell
                ? VoidCellColor
                : tables.color[*h];
            const int32_t x = int32_t(j * CellSide), y1 = top - tables.lift[*h];
            if (firstColumn + j + 1 < W) {
                if (const std::optional<uint8_t> right = heightOf(map, cell + 1))
                    canvas.LineDraw(x, y1, x + 16, top - tables.lift[*right], color);
                else
                    failed = true;
            }
            if (cell + W <= lastCell) {
                if (const std::optional<uint8_t> below = heightOf(map, cell + W))
                    canvas.LineDraw(x, y1, x, top + 16 - tables.lift[*below], color);
                else
                    failed = true;
            }
        }
    }
    return failed;
}

} // namespace

void classTAMap::DrawHeight()
{
    const bool failed = drawHeightfield<storedHeight>(*this);
    // A damaged map would fail on every line: one message for the whole drawing.
    if (failed)
        ui::MsgBox(QString("Height draw: %1").arg(OutOfRange), ui::vbOKOnly);
}

void classTAMap::DrawOverHeight()
{
    drawHeightfield<shownHeight>(*this);
}
