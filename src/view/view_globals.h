// Starting the view's program-wide state afresh.
#pragma once

// The palette and start marker, the surfaces, the canvas state, the height colours, the
// minimap's display and the rubber band back to what they are at program start (tests).
void resetViewGlobals();
