// View geometry and scrolling of a map document: the canvas scroll bars, moving the view, the
// sea level the view is drawn with and the full refresh of the view.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace {

void scrollBarsChanged() { ui::window().canvasScrollBarsChanged(); }

// The largest value of a bar over a map of `tiles` tiles when `page` tiles fit the canvas:
// at the maximum the last whole tile shown is the blank one past the map.
int32_t scrollMaximum(int32_t tiles, int32_t page) { return std::max(tiles - page + 1, 0); }

} // namespace

void classTAMap::MapInitializeView()
{
    // Another map's view, or none, was shown for the document.
    changes::recordWholeView();
    DrawSeaLevel();
    MiniMapUpdateView(0.0f, 0.0f, false, true);
}

void classTAMap::SetSealevel(int32_t Value)
{
    if (Value == TNTHeader[9])
        return;
    TNTHeader[9] = Value;
    // The other views do not show it; switching one of these two on records the view anyway.
    if (ShowHeight || ShowContour)
        changes::recordWholeView();
}

void classTAMap::ScrollMap(int32_t& xPos, int32_t& yPos, bool LetEventsRun)
{
    if (xPos == ViewX && yPos == ViewY)
        return;
    if (xPos > MapCanvas.HScroll.Max || xPos < 0)
        xPos = ViewX;
    if (yPos > MapCanvas.VScroll.Max || yPos < 0)
        yPos = ViewY;
    // The view moves before its bar, so the bar's own notification finds it there already.
    ViewX = xPos;
    ViewY = yPos;
    MapCanvas.HScroll.Value = ViewX;
    MapCanvas.VScroll.Value = ViewY;
    scrollBarsChanged();
    if (ShowMinimap) {
        showMinimapViewShape(true);
        Minimap.MiniMapViewPosition();
    }
    if (LetEventsRun) {
        ui::DoEvents();
        // A handler run meanwhile may have closed the map.
        if (!MapLoaded)
            return;
    }
    // Nothing on the map changed: what the canvas shows moves along with the view.
    changes::recordMove();
    OverlayRefreshView();
}

void classTAMap::ResizeMapScrollBars()
{
    if (!MapLoaded)
        return;
    const int32_t a = int32_t(text::roundHalfEven(MapCanvas.ScaleWidth / 32.0));
    const int32_t b = int32_t(text::roundHalfEven(MapCanvas.ScaleHeight / 32.0));
    ViewScrollBar& h = MapCanvas.HScroll;
    ViewScrollBar& v = MapCanvas.VScroll;
    h.LargeChange = a;
    v.LargeChange = b;
    h.SmallChange = v.SmallChange = 1;
    h.Max = scrollMaximum(Width() / 2, a);
    v.Max = scrollMaximum(Height() / 2, b);
    h.Visible = h.Max != 0;
    v.Visible = v.Max != 0;
    MapCanvas.CornerVisible = h.Visible || v.Visible;
    ViewX = std::min(ViewX, h.Max);
    ViewY = std::min(ViewY, v.Max);
    h.Value = std::min(h.Value, h.Max);
    v.Value = std::min(v.Value, v.Max);
    scrollBarsChanged();
    if (ShowMinimap)
        MiniMapUpdateView(float(ViewX), float(ViewY), true);
}

void classTAMap::Refresh()
{
    UpdatingScrollBars = true;
    ResizeMapScrollBars();
    MapCanvas.HScroll.Value = ViewX;
    MapCanvas.VScroll.Value = ViewY;
    scrollBarsChanged();
    UpdatingScrollBars = false;
    ui::window().setSeaLevelSlider(GetSealevel());
    changes::recordWholeView();
    ui::window().scrollPaletteTo(ui::Surface::TilePalette, 0);
    TileCreatePalette();
    MiniMapRefresh();
    OverlayRefreshView();
}
