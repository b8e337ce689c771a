// Starting the view's program-wide state afresh.
#pragma once

// The palette and start marker, the surfaces, the canvas state, the rubber band and the start-up
// flag back to what they are at program start (tests).
void resetViewGlobals();
