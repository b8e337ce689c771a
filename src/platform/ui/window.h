// The one way core code reaches the editor's windows: status bar, map tabs, the canvas and its
// scroll bars, the sea-level controls, the minimap window and the palettes. The main window
// installs the real one; without it every call does nothing, so the documents, libraries and
// views run in tests, benchmarks and headless runs as they are.
#pragma once

#include <QRect>
#include <QRegion>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

class QImage;

namespace ui {

// The drawing surfaces, one per picture box, numbered as their entries of FastWins.
enum class Surface : size_t {
    Canvas = 0,
    Minimap = 1,
    SectionPalette = 2,
    FeaturePalette = 3,
    StartPalette = 4,
    TilePalette = 5,
};
constexpr size_t SurfaceCount = 6;

// The two tab strips of a palette: its worlds, and the categories of the world shown.
enum class PaletteTabs { World, Category };

// What core code asks of the windows. Calls run one way: the windows call the documents,
// libraries and views; these call back only through here.
//
// Where a new part plugs in: a tool, palette or dialog that needs something of the windows adds
// one virtual method here with a body that does nothing (or answers "none"), overrides it in
// the main window's implementation (mainwindow/main_window_seam.cpp) and records it in the
// scripted double (tests/support/scripted_window.h). Work that belongs to a document or a
// library is a method of it, called directly, never a method here.
class Window
{
public:
    virtual ~Window() = default;

    // --- Status bar ---
    // Shows text in the first panel.
    virtual void setStatusText([[maybe_unused]] const QString& text) { }
    // Rewrites the panels from the current map: Which is the map panel to rewrite (6 to 8, or
    // -1 for all), then the pointer's map position and height, the selection's size and the
    // name of the item under the pointer.
    virtual void updateStatusBar([[maybe_unused]] int16_t Which, [[maybe_unused]] int32_t PosX,
        [[maybe_unused]] int32_t PosY, [[maybe_unused]] int32_t PosHeight,
        [[maybe_unused]] int32_t SelWidth, [[maybe_unused]] int32_t SelHeight,
        [[maybe_unused]] const QString& ItemName)
    { }
    // Every panel from the current map, nothing under the pointer.
    void refreshStatusBar() { updateStatusBar(-1, 0, 0, 0, 0, 0, QString()); }

    // --- Map tabs and the interface ---
    // Rebuilds the tab strip of open maps and selects the current map's tab.
    virtual void refreshMapTabs() { }
    // Brings the window up to date after a map was opened, closed or switched.
    virtual void refreshInterface() { }
    // Switches the map commands, the toolbox and the canvas on or off, as a long operation
    // that changes the map does while it runs.
    virtual void enableInterface([[maybe_unused]] bool enabled) { }
    // Whether they were last switched on.
    virtual bool interfaceEnabled() const { return true; }

    // --- Pictures of the picture boxes ---
    // The retained 32-bit picture of a surface's picture box, which the surface is shown on;
    // null while there is none. The canvas has none: it is painted from its surface.
    virtual QImage* picture([[maybe_unused]] Surface surface) { return nullptr; }
    // That picture changed within the area (picture pixels): it is shown again. For the canvas,
    // what its surface holds there changed.
    virtual void pictureChanged(
        [[maybe_unused]] Surface surface, [[maybe_unused]] const QRegion& changed)
    { }
    // The canvas's picture is about to move by delta within area (a scroll): what the window
    // shows of it moves along, on the display itself where it can, and what comes into view or
    // differs is told with pictureChanged after. False when nothing was moved: the whole area
    // is then told as changed. What the window had still to paint is painted first, from the
    // picture as it stands before the move.
    virtual bool canvasScrolled([[maybe_unused]] const QRect& area, [[maybe_unused]] QPoint delta)
    {
        return false;
    }

    // --- The map view ---
    // Something of what the map view shows was recorded as changed (canvas/view_changes.h):
    // the window draws the view once the act that changed it has ended
    // (DrawViewChanges, view/current_map_view.h), once however many changes it recorded.
    virtual void viewChanged() { }

    // --- The canvas scroll bars ---
    // Brings the canvas scroll bars and the corner box in line with the ones the view keeps.
    virtual void canvasScrollBarsChanged() { }

    // --- The outlines over the canvas and its pointer ---
    // The outlines the view keeps (MapCanvas.Selected, CanvasCursor, Rubber) changed within the
    // area (canvas pixels): it is shown again, the picture with the outlines over it.
    virtual void canvasShapesChanged([[maybe_unused]] const QRegion& area) { }
    // The canvas pointer the view keeps (MapCanvas.MousePointer) changed.
    virtual void canvasPointerChanged() { }

    // --- Context menus ---
    // The region tools' menu at the pointer, its Set Height item the default.
    virtual void showRegionTools() { }

    // --- Sea-level controls ---
    virtual void setSeaLevelSlider([[maybe_unused]] int32_t value) { }
    // The retained 32-bit picture of the sea-level strip; null while there is none.
    virtual QImage* seaLevelPicture() { return nullptr; }
    virtual void seaLevelPictureChanged() { }

    // --- The minimap window ---
    // Places the minimap's view frame (picture pixels) and shows or hides it.
    virtual void setMinimapViewFrame(
        [[maybe_unused]] const QRect& frame, [[maybe_unused]] bool visible)
    { }

    // --- Palettes with world and category tabs ---
    // The slot index the key of the selected world tab of the palette names; nothing when no
    // tab is selected.
    virtual std::optional<int32_t> selectedWorldSlot([[maybe_unused]] Surface palette) const
    {
        return std::nullopt;
    }
    // The same for the palette's category tab strip.
    virtual std::optional<int32_t> selectedCategorySlot([[maybe_unused]] Surface palette) const
    {
        return std::nullopt;
    }
    // Redraws the palette of the current world and category.
    virtual void redrawPalette([[maybe_unused]] Surface palette) { }
    // Sets the palette's scroll position; a value above the bar's range leaves it as it was.
    virtual void scrollPaletteTo([[maybe_unused]] Surface palette, [[maybe_unused]] int32_t value)
    { }
    // Empties one of the palette's tab strips; nothing is clicked.
    virtual void clearPaletteTabs(
        [[maybe_unused]] Surface palette, [[maybe_unused]] PaletteTabs strip)
    { }
    // Adds a tab at the end of the strip for the item in that slot; nothing is clicked.
    virtual void addPaletteTab([[maybe_unused]] Surface palette, [[maybe_unused]] PaletteTabs strip,
        [[maybe_unused]] int32_t slot, [[maybe_unused]] const QString& caption)
    { }
    // Selects the slot's tab, which runs the strip's click handling before this returns (also
    // when the tab was selected already).
    virtual void selectPaletteTab([[maybe_unused]] Surface palette,
        [[maybe_unused]] PaletteTabs strip, [[maybe_unused]] int32_t slot)
    { }
    // Shows or hides the palette from that strip down: the world strip, the category strip and
    // the picture, or the category strip and the picture.
    virtual void showPalette([[maybe_unused]] Surface palette, [[maybe_unused]] PaletteTabs from,
        [[maybe_unused]] bool shown)
    { }
    // The height of the palette's category strip, which lies over the top of its picture.
    virtual int32_t paletteTabHeight([[maybe_unused]] Surface palette) const { return 0; }
    // The palette's scroll position: the first entry shown.
    virtual int32_t paletteScrollValue([[maybe_unused]] Surface palette) const { return 0; }
    // The scroll bar's largest value and page step (a step of 0 or less leaves the step).
    virtual void setPaletteScrollRange([[maybe_unused]] Surface palette,
        [[maybe_unused]] int32_t max, [[maybe_unused]] int32_t largeChange)
    { }
    virtual void showPaletteScrollBar([[maybe_unused]] Surface palette, [[maybe_unused]] bool shown)
    { }

    // --- The feature palette's spray options ---
    // Shows the density and radius options (while more than one feature is chosen) or hides
    // them; the window is laid out again afterwards by layOutWindow.
    virtual void showFeatureOptions([[maybe_unused]] bool shown) { }
    // Lays the whole window out again, which also redraws the palettes.
    virtual void layOutWindow() { }
    // The width of the palette's scroll bar, which lies over the right edge of its picture.
    virtual int32_t paletteScrollBarWidth([[maybe_unused]] Surface palette) const { return 0; }
};

// Installs the window every call goes to; returns the previous one. nullptr restores the silent
// default.
Window* setWindow(Window* window);
Window& window();

} // namespace ui
