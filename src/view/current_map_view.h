// The view commands on the current map.
#pragma once

// Redraws the current map's view whole.
void DrawCurrentMap();
// Draws what was recorded as changed of the current map's view since it was last drawn
// (canvas/view_changes.h); with no map current the record is let go of. The window calls it
// once an act that recorded a change has ended: nothing else draws the view.
void DrawViewChanges();
// Removes the current map's unused tile graphics, under the busy pointer.
void CompressCurrentMap();
