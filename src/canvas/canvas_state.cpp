// The canvas as the map view keeps it.
#include "canvas/canvas_state.h"

MapCanvasState MapCanvas;
bool UpdatingScrollBars = false;
bool CheckKeptViews = false;
