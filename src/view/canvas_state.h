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

// The canvas's size in pixels, its two scroll bars and the corner box between them. The main
// window keeps the size in step with the canvas; the view sets the bars.
struct MapCanvasState
{
    int32_t ScaleWidth = 0;
    int32_t ScaleHeight = 0;
    ViewScrollBar HScroll;
    ViewScrollBar VScroll;
    bool CornerVisible = false;
};
extern MapCanvasState MapCanvas;

// True while a full refresh moves the canvas scroll bars: their handlers then do nothing.
extern bool UpdatingScrollBars;
