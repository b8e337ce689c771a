// The canvas as the map view keeps it.
#include "view/canvas_state.h"

MapCanvasState MapCanvas;
bool UpdatingScrollBars = false;
