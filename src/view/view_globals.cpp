// Starting the view's program-wide state afresh.
#include "view/view_globals.h"

#include "canvas/canvas_state.h"
#include "canvas/classMinimap.h"
#include "canvas/classRubberband.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "view/height_colors.h"

void resetViewGlobals()
{
    Palette.fill(0);
    StartMarker.fill(0);
    // Cleared before the resize so that every slot is made anew: a resize alone would keep the
    // surfaces already there. There is then one empty slot for each entry of FastWinSizes.
    FastWins.clear();
    FastWins.resize(FastWinSizes.size());
    MapCanvas = MapCanvasState();
    UpdatingScrollBars = false;
    resetHeightColors();
    resetMinimapDisplay();
    SelectionRubberband = classRubberband();
}
