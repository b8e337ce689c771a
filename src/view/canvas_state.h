// The main window's canvas as the map view keeps it: its size and its two scroll bars.
#pragma once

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

// An outline drawn over the canvas, in canvas pixels.
struct CanvasShape
{
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = false;
};

// The canvas's size in pixels, its two scroll bars and the corner box between them, and the
// outlines over it: the floating selection's (Selected) and the tool's (CanvasCursor). The main
// window keeps the size in step with the canvas; the view sets the bars and the outlines and
// tells the window (ui::Window::canvasShapesChanged).
struct MapCanvasState
{
    int32_t ScaleWidth = 0;
    int32_t ScaleHeight = 0;
    ViewScrollBar HScroll;
    ViewScrollBar VScroll;
    bool CornerVisible = false;
    CanvasShape Selected;
    CanvasShape CanvasCursor;
};
extern MapCanvasState MapCanvas;

// True while a full refresh moves the canvas scroll bars: their handlers then do nothing.
extern bool UpdatingScrollBars;
