// The floating selection: lifting a block of the map, dropping the palette's section, moving the
// block, putting it down or discarding it, and its outline over the canvas.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/map_geometry.h"
#include "canvas/view_changes.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "view/tool_grid.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

classSection& classTAMap::overlayHolder() const
{
    return OverlayOrigin ? *OverlayOrigin : *OverlaySection;
}

void classTAMap::placeOverlay(int32_t Left, int32_t Top)
{
    OverlayArea.Left = Left;
    OverlayArea.Top = Top;
    OverlayArea.Width = OverlaySection->Width;
    OverlayArea.Height = OverlaySection->Height;
    OverlayArea.Usable = true;
}

void classTAMap::showDroppedBlock()
{
    OverlaySection->RegionTiles = RegionTexturesFilter;
    OverlaySection->RegionHeight = RegionHeightFilter;
    OverlayRefreshView();
    changes::recordWholeView();
    ClearSectionChoice(true);
}

void classTAMap::letGoOfOverlay()
{
    OverlaySection = std::make_shared<classSection>();
    OverlayOrigin.reset();
    OverlayArea = classRubberband {};
    OverlayRefreshView();
}

bool classTAMap::deselectFeatures()
{
    if (SelectedFeatureCells.none())
        return false;
    SelectedFeatureCells.reset();
    // Their frames go.
    changes::recordWholeView();
    return true;
}

void classTAMap::keepSelectedTile()
{
    const int64_t tiles = int64_t(TileData.size() / TileBytes);
    if (SelectedTile < 0 || SelectedTile >= tiles)
        SelectedTile = 0;
}

bool classTAMap::putDown()
{
    if (!OverlayArea.Usable)
        return true;
    ui::BusyPointer busy;
    ui::DoEvents();
    if (!OverlayArea.Usable)
        return true;
    classSection& section = *OverlaySection;
    const bool tiles = section.RegionTiles != 0, heights = section.RegionHeight != 0;
    // The grids are written in copies and swapped in at the end; the tiles the map gains are
    // appended, and cut off again when the put-down fails, so a failure leaves the map as it was.
    const size_t tileBytes = TileData.size(), checksums = TileChecksums.size();
    std::vector<int32_t> grid;
    std::vector<uint8_t> cells;
    bool pasted = false;
    try {
        if (tiles)
            grid = TileMap;
        if (heights)
            cells = Heights;
        pasted = section.PasteSection(OverlayArea.Left, OverlayArea.Top, Width() / 2, Height() / 2,
            grid, cells, TileData, TileChecksums);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("There was an error pasting this section: ")
                + QString::fromUtf8(e.what()),
            ui::vbExclamation);
    }
    if (!pasted) {
        TileData.resize(tileBytes);
        TileChecksums.resize(checksums);
        return false;
    }
    if (tiles)
        TileMap.swap(grid);
    if (heights)
        Heights.swap(cells);
    classSection& holder = overlayHolder();
    holder.Holds = int16_t(holder.Holds - 1);
    if (holder.Holds == 0)
        holder.FreeSection();
    letGoOfOverlay();
    changes::recordWholeView();
    keepSelectedTile();
    TileCreatePalette();
    return true;
}

void classTAMap::OverlayPaste(bool)
{
    ui::OperationGuard guard(mOverlayRunning);
    if (guard.entered())
        putDown();
}

bool classTAMap::lift(
    int32_t Left, int32_t Top, int32_t Wide, int32_t High, bool WithTiles, bool WithHeights)
{
    if (Wide <= 0 || High <= 0)
        return false;
    auto section = std::make_shared<classSection>();
    section->RegionTiles = WithTiles ? -1 : 0;
    section->RegionHeight = WithHeights ? -1 : 0;
    // Lifted from copies of the grids, swapped in once the section holds the whole block.
    std::vector<int32_t> grid;
    std::vector<uint8_t> cells;
    if (WithTiles)
        grid = TileMap;
    if (WithHeights)
        cells = Heights;
    section->CopySection(Left, Top, Wide, High, Width() / 2, Height() / 2, grid, cells, TileData);
    // A lift the section refuses takes nothing and leaves it without a size.
    if (section->Width != Wide || section->Height != High)
        return false;
    if (WithTiles)
        TileMap.swap(grid);
    if (WithHeights)
        Heights.swap(cells);
    OverlaySection = std::move(section);
    OverlayOrigin.reset();
    placeOverlay(Left, Top);
    return true;
}

void classTAMap::OverlaySet(classRubberband& Area)
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !putDown() || !Area.Usable)
        return;
    // The rectangle drawn is the new selection, also where it holds nothing to lift: Cut and
    // Clear then act on it, not on features placed earlier.
    deselectFeatures();
    // In map pixels: a view scrolled to its end shows blank tiles past the map, which hold
    // nothing to lift.
    const int64_t mapWide = int64_t(Width()) * CellSide, mapHigh = int64_t(Height()) * CellSide;
    const int64_t left = int64_t(Area.Left) + int64_t(ViewX) * TileSide;
    const int64_t top = int64_t(Area.Top) + int64_t(ViewY) * TileSide;
    if (left >= mapWide || top >= mapHigh)
        return;
    if (left + Area.Width > mapWide)
        Area.Width = int32_t(mapWide - left);
    if (top + Area.Height > mapHigh)
        Area.Height = int32_t(mapHigh - top);

    ui::BusyPointer busy;
    ui::DoEvents();
    // A command run meanwhile may have closed the map.
    if (!MapLoaded)
        return;
    int64_t tileLeft = floorDiv(Area.Left, TileSide) + ViewX,
            tileTop = floorDiv(Area.Top, TileSide) + ViewY;
    int64_t wide = floorDiv(Area.Width, TileSide), high = floorDiv(Area.Height, TileSide);
    if (tileLeft < 0) {
        wide += tileLeft;
        tileLeft = 0;
    }
    if (tileTop < 0) {
        high += tileTop;
        tileTop = 0;
    }
    wide = std::min<int64_t>(wide, Width() / 2 - tileLeft);
    high = std::min<int64_t>(high, Height() / 2 - tileTop);
    try {
        if (wide > 0 && high > 0)
            lift(int32_t(tileLeft), int32_t(tileTop), int32_t(wide), int32_t(high),
                RegionTexturesFilter != 0, RegionHeightFilter != 0);
    } catch (const std::exception&) {
        // Nothing was lifted and the map is as it was.
    }
    OverlayRefreshView();
    changes::recordWholeView();
}

void classTAMap::OverlaySelectAll()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered())
        return;
    ui::BusyPointer busy;
    try {
        if (putDown()) {
            deselectFeatures();
            lift(0, 0, Width() / 2, Height() / 2, true, true);
        }
    } catch (const std::exception&) {
        // Nothing was lifted and the map is as it was.
    }
    OverlayRefreshView();
    changes::recordWholeView();
}

bool classTAMap::floatPaletteCopy(int32_t Left, int32_t Top)
{
    const std::shared_ptr<classSection> origin = SelectedSection;
    if (!origin || origin->Name.empty())
        return false;
    // Brushing, setting heights or filling the floating block works on a copy of its own, so
    // the library's section, which its exports write, stays as it is.
    auto copy = std::make_shared<classSection>(*origin);
    copy->Holds = 0;
    // The hold comes first, so that putting down a copy of this same section keeps its data.
    origin->Holds = int16_t(origin->Holds + 1);
    if (!putDown()) {
        origin->Holds = int16_t(origin->Holds - 1);
        return false;
    }
    deselectFeatures();
    OverlaySection = std::move(copy);
    OverlayOrigin = origin;
    placeOverlay(Left, Top);
    return true;
}

bool classTAMap::OverlayPutAt(int32_t Left, int32_t Top)
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !floatPaletteCopy(Left, Top))
        return false;
    OverlayRefreshView();
    changes::recordWholeView();
    return true;
}

void classTAMap::OverlayPut()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (guard.entered() && floatPaletteCopy(ViewX, ViewY))
        showDroppedBlock();
}

void classTAMap::OverlayClear()
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered())
        return;
    if (!SelectedFeatureCells.none()) {
        for (size_t i = 1; i < SelectedFeatureCells.size(); ++i) {
            // A cell the map no longer has (the list outlived a resize) is passed over.
            const int32_t cell = SelectedFeatureCells[i];
            if (cell >= 0)
                setFeature(size_t(cell), NoFeature);
        }
        // Their frames go with them, from the cells just recorded.
        SelectedFeatureCells.reset();
    } else if (OverlayArea.Usable) {
        // What the lift left under the block stays: clearing a fresh lift empties the place.
        classSection& holder = overlayHolder();
        holder.Holds = int16_t(holder.Holds - 1);
        if (!holder.Selected)
            holder.FreeSection();
        letGoOfOverlay();
        changes::recordWholeView();
    }
}

void classTAMap::OverlayReposition(const classRubberband& Area)
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered())
        return;
    // Not clipped: the block may lie partly or wholly off the map until it is put down.
    OverlayArea.Left = int32_t(floorDiv(Area.Left, TileSide) + ViewX);
    OverlayArea.Top = int32_t(floorDiv(Area.Top, TileSide) + ViewY);
    OverlayRefreshView();
    changes::recordWholeView();
}

void classTAMap::OverlayRefreshView()
{
    CanvasShape& outline = MapCanvas.Selected;
    if (!OverlayArea.Usable || !OverlaySection) {
        outline.Hide();
        return;
    }
    const auto clamp
        = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    outline.Move(clamp((int64_t(OverlayArea.Left) - ViewX) * TileSide),
        clamp((int64_t(OverlayArea.Top) - ViewY) * TileSide),
        clamp(int64_t(OverlaySection->Width) * TileSide),
        clamp(int64_t(OverlaySection->Height) * TileSide));
    outline.Show();
}

void classTAMap::OverlayCheckMouseOver(int32_t X, int32_t Y)
{
    const CanvasShape& outline = MapCanvas.Selected;
    const int64_t x = X, y = Y;
    // Every edge counts as inside.
    const bool over = outline.Visible() && outline.Left() <= x
        && x <= int64_t(outline.Left()) + outline.Width() && outline.Top() <= y
        && y <= int64_t(outline.Top()) + outline.Height();
    SetCanvasPointer(over ? CanvasPointer::SizeAll : CanvasPointer::Default);
    RegionMouseOver = over ? -1 : 0;
}

void classTAMap::OverlayAnchorTiles()
{
    // Heights need no such care: the height tools reach the block's own heights.
    if (OverlayArea.Usable && OverlaySection && OverlaySection->RegionTiles)
        OverlayPaste(false);
}

void classTAMap::OverlaySetHeight(uint8_t Value)
{
    ui::OperationGuard guard(mOverlayRunning);
    if (!guard.entered() || !OverlayArea.Usable)
        return;
    OverlaySection->HeightSet(Value);
    changes::recordWholeView();
}

void classTAMap::ClearSectionChoice(bool HideCursor)
{
    SelectedSection = std::make_shared<classSection>();
    ui::window().redrawPalette(ui::Surface::SectionPalette);
    if (!HideCursor)
        return;
    MapCanvas.CanvasCursor.Hide();
}
