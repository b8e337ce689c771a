// Starting the view's program-wide state afresh.
#include "view/view_globals.h"

#include "view/canvas_state.h"
#include "view/classMinimap.h"
#include "view/classRubberband.h"
#include "view/fast_wins.h"
#include "view/height_colors.h"
#include "view/palette_file.h"

void resetViewGlobals()
{
    Palette.fill(0);
    StartMarker.fill(0);
    FastWins.clear();
    FastWins.resize(FastWinSizes.size());
    MapCanvas = MapCanvasState();
    UpdatingScrollBars = false;
    resetHeightColors();
    resetMinimapDisplay();
    SelectionRubberband = classRubberband();
}
