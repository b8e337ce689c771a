// The dispatch from the canvas into the editing tools, with the status read-out and the tool
// cursor that follow the pointer.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/classRubberband.h"
#include "canvas/map_geometry.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "view/tool_grid.h"

namespace {

void hideCursor() { MapCanvas.CanvasCursor.Hide(); }

void showCursor(int32_t left, int32_t top, int32_t width, int32_t height)
{
    MapCanvas.CanvasCursor.Move(left, top, width, height);
    MapCanvas.CanvasCursor.Show();
}

// The tool cursor and pointer of the default mode.
void placeCursor(int32_t X, int32_t Y, int32_t gx, int32_t gy, int32_t h)
{
    const int32_t lift = text::roundToInt32(h / 2.0);
    switch (ToolType) {
    case Tool::Sections: {
        if (!SelectedSection || SelectedSection->Name.empty())
            return hideCursor();
        const int32_t w = SelectedSection->Width * TileSide;
        const int32_t hh = SelectedSection->Height * TileSide;
        return showCursor(floorDiv(X - floorDiv(w, 2), TileSide) * TileSide,
            floorDiv(Y - floorDiv(hh, 2), TileSide) * TileSide, w, hh);
    }
    case Tool::Features: {
        SetCanvasPointer(CanvasPointer::Default);
        if (SelectedFeatures.size() > 1) {
            const int32_t side = FeatureRadius * 32;
            return showCursor(X - FeatureRadius * 16, Y - FeatureRadius * 16, side, side);
        }
        const classFeature* f = chosenFeature(0);
        if (!f)
            return hideCursor();
        return showCursor(gx + f->FootprintX * 8 - f->PositionX,
            gy + f->FootprintY * 8 - lift - f->PositionY, f->Width, f->Height);
    }
    case Tool::Height:
        SetCanvasPointer(CanvasPointer::SizeNS);
        if (HeightCursorSize == 1)
            return showCursor(gx - 4, gy - lift - 4, 8, 8);
        return showCursor(gx, gy - lift, HeightCursorSize * CellSide, HeightCursorSize * CellSide);
    case Tool::Special:
        SetCanvasPointer(CanvasPointer::Crosshair);
        return hideCursor();
    case Tool::Tiles:
        SetCanvasPointer(CanvasPointer::Default);
        return showCursor(
            floorDiv(X, TileSide) * TileSide, floorDiv(Y, TileSide) * TileSide, TileSide, TileSide);
    }
    SetCanvasPointer(CanvasPointer::Default);
    hideCursor();
}

} // namespace

void classTAMap::ToolsProcess(int32_t X, int32_t Y, int16_t Button, bool MouseMove)
{
    ToolsUpdateCursor(X, Y, Button);
    if (Button == 0)
        return;
    // A stroke of the tile tool lasts from its own press to the next press of any tool.
    if (!MouseMove)
        mTileStroke.reset();
    // In selection mode the left button drives the rubber band; only the right one reaches
    // the tools.
    if (Mode == CursorMode::Selection && Button != 2)
        return;
    try {
        switch (ToolType) {
        case Tool::Sections:
            ToolsSections(MapCanvas.CanvasCursor.Left(), MapCanvas.CanvasCursor.Top(), X, Y, Button,
                MouseMove);
            break;
        case Tool::Features:
            ToolsFeatures(X, Y, Button, MouseMove);
            break;
        case Tool::Height:
            if (Mode != CursorMode::Selection)
                ToolsHeight(X, Y, Button);
            else if (SelectionRubberband.Usable)
                ui::window().showRegionTools();
            break;
        case Tool::Special:
            ToolsStartPositions(X, Y, Button);
            break;
        case Tool::Tiles:
            ToolsTiles(X, Y, Button, MouseMove);
            break;
        }
    } catch (const std::exception&) {
        ui::MsgBox("There was an error using the selected tool.", ui::vbExclamation, "Tool");
        // What the tool changed before it failed stays; the view shows it.
        changes::recordWholeView();
    }
}

void classTAMap::ToolsUpdateCursor(int32_t X, int32_t Y, int16_t)
{
    try {
        const int32_t gx = gridPoint(X), gy = gridPoint(Y);
        // The cell at the grid point; off the map it reads height 0 and no feature.
        const int32_t cell = GetMapAttrIndex(
            int32_t(gx + int64_t(ViewX) * TileSide), int32_t(gy + int64_t(ViewY) * TileSide));
        const int32_t height = cell >= 0 ? GetHeight(cell) : 0;
        const std::shared_ptr<classFeature> feature
            = cell >= 0 ? featureAtCell(size_t(cell)) : nullptr;
        const CanvasShape& rubber = MapCanvas.Rubber;
        int32_t selWidth = 0, selHeight = 0;
        if (rubber.Visible()) {
            selWidth = rubber.Width();
            selHeight = rubber.Height();
        } else if (OverlayArea.Usable) {
            selWidth = OverlayArea.Width * TileSide;
            selHeight = OverlayArea.Height * TileSide;
        }
        ui::window().updateStatusBar(2, floorDiv(X, CellSide), floorDiv(Y, CellSide), height,
            selWidth, selHeight, feature ? text::fromCp1252(feature->Name) : QString());
        if (Mode == CursorMode::Selection)
            hideCursor();
        else if (Mode == CursorMode::Default)
            placeCursor(X, Y, gx, gy, height);
    } catch (const std::exception&) {
        // The read-out and the cursor wait for the next movement; the tool still runs.
    }
}
