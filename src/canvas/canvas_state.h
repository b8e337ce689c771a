// The main window's canvas as the map view keeps it: its size, its two scroll bars, the outlines
// over it and its mouse pointer.
#pragma once

#include "canvas/canvas_shapes.h"

#include <cstdint>

// One canvas scroll bar as the view keeps it; the window shows it as kept here when told
// (ui::Window::canvasScrollBarsChanged).
struct ViewScrollBar
{
    int32_t Max = 0;
    int32_t LargeChange = 1;
    int32_t SmallChange = 1;
    int32_t Value = 0;
    bool Visible = false;
};

// The canvas's size in pixels, its two scroll bars and the corner box between them, the three
// outlines drawn over the map and the pointer. The main window keeps the size in step with the
// canvas and shows the rest as kept here; the view and the tools set them.
struct MapCanvasState
{
    int32_t ScaleWidth = 0;
    int32_t ScaleHeight = 0;
    ViewScrollBar HScroll;
    ViewScrollBar VScroll;
    bool CornerVisible = false;
    // The floating selection's outline, dotted.
    CanvasShape Selected { ShapeBorder::Dotted };
    // The tool cursor.
    CanvasShape CanvasCursor { ShapeBorder::Solid };
    // The rectangle being dragged.
    CanvasShape Rubber { ShapeBorder::Solid };
    CanvasPointer MousePointer = CanvasPointer::Default;
};
extern MapCanvasState MapCanvas;

// True while a full refresh moves the canvas scroll bars: their handlers then do nothing.
extern bool UpdatingScrollBars;
