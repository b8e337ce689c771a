// The window seam and its silent default.
#include "platform/ui/window.h"

namespace ui {

namespace {

Window silentWindow;
Window* currentWindow = &silentWindow;

} // namespace

Window* setWindow(Window* window)
{
    Window* previous = currentWindow;
    currentWindow = window ? window : &silentWindow;
    return previous == &silentWindow ? nullptr : previous;
}

Window& window() { return *currentWindow; }

} // namespace ui
