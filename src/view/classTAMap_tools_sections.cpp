// The section, start-position and tile tools.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "view/tool_grid.h"

#include <algorithm>

namespace {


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
    StartX[p] = int32_t(std::clamp<int64_t>(int64_t(X) + int64_t(ViewX) * TileSide, 1, xMax));
    StartZ[p] = int32_t(std::clamp<int64_t>(int64_t(Y) + int64_t(ViewY) * TileSide, 1, zMax));
    DrawMap();
}

void classTAMap::ToolsTiles(int32_t X, int32_t Y, int16_t Button)
{
    if (Button != 1)
        return;
    const int64_t x = floorDiv(X, TileSide) * TileSide + int64_t(ViewX) * TileSide;
    const int64_t y = floorDiv(Y, TileSide) * TileSide + int64_t(ViewY) * TileSide;
    const int64_t tiles = int64_t(TileData.size() / TileBytes);
    // A tile number the map has no graphics for would make the map unreadable.
    if (x >= 0 && y >= 0 && x <= INT32_MAX && y <= INT32_MAX && SelectedTile >= 0
        && SelectedTile < tiles) {
        const int32_t tile = GetMapIndex(int32_t(x), int32_t(y));
        if (tile >= 0)
            TileMap[size_t(tile)] = SelectedTile;
    }
    DrawMap();
}
