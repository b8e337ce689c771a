// The main window's canvas as the map view keeps it: its size, its two scroll bars, the outlines
// over it and its mouse pointer.
#pragma once

#include "canvas/canvas_shapes.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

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
    // What the canvas surface holds of the map drawn last: the view of ShownMap with the map
    // pixel ShownOrigin at its corner over the part Shown of the canvas, composed on the surface
    // numbered ShownSurface (its hBitmap); Shown is empty while no map is drawn.
    const void* ShownMap = nullptr;
    QPoint ShownOrigin;
    QRect Shown;
    int32_t ShownSurface = 0;
    // The playable area's edges over the view.
    std::vector<CanvasEdge> Bounds;
};
extern MapCanvasState MapCanvas;

// True while a full refresh moves the canvas scroll bars: their handlers then do nothing.
extern bool UpdatingScrollBars;

// Set by the tests: every redraw that keeps what the canvas surface holds also composes the
// whole view afresh and stops the program, saying where, if the two differ.
extern bool CheckKeptViews;
