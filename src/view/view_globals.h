// Program-wide drawing and tool state read by the drawing code: the game palette, the start
// marker, and the tool and view settings the main window sets at start-up.
#pragma once

#include "view/classFastWin.h"

class QImage;

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The game's palette, 256 entries of blue, green, red, reserved; from quorvane.bin.
extern std::array<uint8_t, 1024> Palette;
// The 32x32 start-position image; 255 is transparent.
extern std::array<uint8_t, 1024> StartMarker;

// Reads Palette and StartMarker from the palette file. Bytes the file does not hold are zero;
// the file is only read. Returns the number of bytes read (2048 for a whole file).
size_t readPaletteFile(const std::string& path);

// The drawing surfaces, one per picture box: 0 the map canvas, 1 the minimap, 2 the section
// palette, 3 the feature palette, 4 the start-position palette, 5 the tile palette.
extern std::vector<classFastWin> FastWins;

struct FastWinSize
{
    int32_t Width;
    int32_t Height;
};
// The size of each surface of FastWins, in index order.
constexpr std::array<FastWinSize, 6> FastWinSizes { { { 2000, 2000 }, { 252, 252 }, { 320, 320 },
    { 640, 640 }, { 320, 320 }, { 320, 320 } } };

// Releases every surface and cuts FastWins down to one empty entry (at shut-down).
void FreeFastWins();

// On once the start-up window is done with: the library loaders then stop reporting to it.
extern bool StartupFinished;

// Starts the drawing state afresh (tests).
void resetViewGlobals();

// Tool and view state: the current tool and mode, the brush, fill and filter settings, the view
// switches and grid, the start-position colours and the blank tile. The main window sets them
// at start-up; the tools, views and palettes read and change them. The section settings
// (height offset, selection filters) live with the sections, RetainFeatures with the features.

struct FeatureFillSettings
{
    uint8_t MinHeight = 0;
    uint8_t MaxHeight = 0;
    int16_t Padding = 0;
};

// Current tool: 10 Sections, 11 Features, 12 Height, 14 Special (start positions), 15 Tiles.
extern int16_t ToolType;
// Cursor mode: 0 default, 2 selection region.
extern int16_t Mode;
// Feature spray and fill density in tenths, 1..10.
extern int16_t FeatureDensity;
// Feature spray reach in 16-pixel steps on each side of the pointer, 0..10.
extern int16_t FeatureRadius;
extern FeatureFillSettings FeatureFill;
// Height brush size in 16-pixel cells, 1..64.
extern int16_t HeightCursorSize;
// The height tool marks and clears void cells instead of changing heights.
extern bool VoidHeight;
extern uint8_t HeightInterval;
// Contour interval, 1..16.
extern uint8_t ContourInterval;
extern bool ShowMinimap;
// Minimap window size in pixels: 64, 128, 256 or 512.
extern int16_t MiniSize;
extern bool ShowGrid;
extern bool ShowHeight;
extern bool ShowContour;
extern bool ShowFeatures;
extern bool ShowStartingPositions;
// Grid cell size in map pixels, at least 32.
extern int16_t GridWidth;
extern int16_t GridHeight;
// Start position 1..10 placed by the start-position tool.
extern uint8_t SelectedStartPosition;
// The heightfield view swaps its water and land colours.
extern bool HeightColorsSwitched;
// Palette index of each start position's marker, entries 1..10; entry 0 is not used.
extern std::array<uint8_t, 11> StartColors;
// A 32x32 tile of palette index 255, drawn where no map tile can be shown.
extern std::array<uint8_t, 1024> BlankTile;

// The start-position colours, entries 1..10.
constexpr std::array<uint8_t, 11> DefaultStartColors { 0, 66, 227, 200, 165, 229, 219, 208, 0, 131,
    255 };

// Every tool and view variable back to zero, False or empty, as before start-up (tests).
void resetToolGlobals();

// --- The map canvas ---

// One canvas scroll bar as the view keeps it; the main window shows it as kept here.
struct ViewScrollBar
{
    int32_t Max = 0;
    int32_t LargeChange = 1;
    int32_t SmallChange = 1;
    int32_t Value = 0;
    bool Visible = false;
};

// The main window's canvas as the map view sees it: its size in pixels, its two scroll bars
// and the corner box between them, and what the window does for the view. Hooks left empty
// (tests, benchmarks) do nothing.
struct MapCanvasState
{
    int32_t ScaleWidth = 0;
    int32_t ScaleHeight = 0;
    ViewScrollBar HScroll;
    ViewScrollBar VScroll;
    bool CornerVisible = false;

    // The canvas's retained picture (32-bit pixels), which the composed view is copied to.
    std::function<QImage*()> Picture;
    // Shows the canvas's picture on screen again.
    std::function<void()> PictureChanged;
    // Brings the window's scroll bars and corner box in line with the ones kept here.
    std::function<void()> ScrollBarsChanged;
    // The sea-level slider's value, the strip's retained picture, and showing it again.
    std::function<void(int32_t value)> SetSeaLevelSlider;
    std::function<QImage*()> SeaLevelPicture;
    std::function<void()> SeaLevelChanged;
};
extern MapCanvasState MapCanvas;

// True while a full refresh moves the canvas scroll bars: their handlers then do nothing.
extern bool UpdatingScrollBars;
