// The section, start-position and tile tools.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "view/tool_grid.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Calls visit(bx, by) for every 32-pixel block that the segment from map pixel (x0, y0) to
// (x1, y1) passes through, in order from the first, each once; a step crosses one block edge,
// so the blocks visited always join side by side.
template <typename Visit>
void forEachTileOnLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Visit visit)
{
    int64_t bx = floorDiv(x0, TileSide), by = floorDiv(y0, TileSide);
    const int64_t endX = floorDiv(x1, TileSide), endY = floorDiv(y1, TileSide);
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    // How far along each axis the segment runs before it enters the next column or row; going
    // left or up, it enters it one pixel past the block's edge.
    double toX = double(stepX > 0 ? (bx + 1) * TileSide - x0 : x0 - bx * TileSide + 1);
    double toY = double(stepY > 0 ? (by + 1) * TileSide - y0 : y0 - by * TileSide + 1);
    const double runX = double(std::abs(dx)), runY = double(std::abs(dy));
    visit(bx, by);
    while (bx != endX || by != endY) {
        // The edge met first is crossed: toX / runX against toY / runY, without dividing.
        if (bx != endX && (by == endY || toX * runY <= toY * runX)) {
            bx += stepX;
            toX += double(TileSide);
        } else {
            by += stepY;
            toY += double(TileSide);
        }
        visit(bx, by);
    }
}

} // namespace

void classTAMap::ToolsSections(
    int32_t CursorLeft, int32_t CursorTop, int32_t X, int32_t Y, int16_t Button, bool MouseMove)
{
    if (MouseMove)
        return;
    if (SelectedSection && !SelectedSection->Name.empty()) {
        // Floats a copy of the section at the cursor's tile, which may lie partly off the map;
        // any right or middle press only lets go of the choice.
        if (Button == 1)
            OverlayPutAt(int32_t(floorDiv(CursorLeft, TileSide) + ViewX),
                int32_t(floorDiv(CursorTop, TileSide) + ViewY));
        ClearSectionChoice(true);
        return;
    }
    OverlayCheckMouseOver(X, Y);
    if (RegionMouseOver)
        SelectionRubberband.StartMove(MapCanvas.Selected, X, Y, int32_t(TileSide));
    else
        SelectionRubberband.Initialize(MapCanvas.Rubber, X, Y, int32_t(TileSide));
}

void classTAMap::ToolsStartPositions(int32_t X, int32_t Y, int16_t Button)
{
    const size_t p = SelectedStartPosition;
    if (Button == 0 || p == 0 || p >= StartX.size())
        return;
    // Kept on the map: 0 means "not set", and a position past the edge is no place to start.
    const int64_t xMax = std::max<int64_t>(int64_t(Width()) * CellSide - 1, 1);
    const int64_t zMax = std::max<int64_t>(int64_t(Height()) * CellSide - 1, 1);
    // The marker's cell before and after the move.
    const auto markerCell = [&] { return QRect(StartX[p] / CellSide, StartZ[p] / CellSide, 1, 1); };
    const QRect before = markerCell();
    StartX[p] = int32_t(std::clamp<int64_t>(int64_t(X) + int64_t(ViewX) * TileSide, 1, xMax));
    StartZ[p] = int32_t(std::clamp<int64_t>(int64_t(Y) + int64_t(ViewY) * TileSide, 1, zMax));
    changes::recordCells(this, before | markerCell());
}

void classTAMap::paintTile(int64_t bx, int64_t by)
{
    if (bx < 0 || by < 0 || bx >= Width() / 2 || by >= Height() / 2)
        return;
    const int32_t tile = GetMapIndex(int32_t(bx * TileSide), int32_t(by * TileSide));
    if (tile >= 0)
        setTile(size_t(tile), SelectedTile);
}

void classTAMap::ToolsTiles(int32_t X, int32_t Y, int16_t Button, bool MouseMove)
{
    if (Button != 1)
        return;
    // A block floated while the tool was held (pasted, dropped, or lifted in selection mode) is
    // put down before the stroke paints under it.
    if (!MouseMove)
        OverlayAnchorTiles();
    // In map pixels, so that a stroke held while the view scrolls paints what passed under the
    // pointer.
    const std::pair<int64_t, int64_t> at { int64_t(X) + int64_t(ViewX) * TileSide,
        int64_t(Y) + int64_t(ViewY) * TileSide };
    const std::pair<int64_t, int64_t> from = MouseMove && mTileStroke ? *mTileStroke : at;
    mTileStroke = at;
    const int64_t tiles = int64_t(TileData.size() / TileBytes);
    // A tile number the map has no graphics for would make the map unreadable.
    if (SelectedTile >= 0 && SelectedTile < tiles)
        forEachTileOnLine(from.first, from.second, at.first, at.second,
            [&](int64_t bx, int64_t by) { paintTile(bx, by); });
}
