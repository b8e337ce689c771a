// The view commands on the current map.
#pragma once

// Redraws the current map's view.
void DrawCurrentMap();
// Removes the current map's unused tile graphics, under the busy pointer.
void CompressCurrentMap();
