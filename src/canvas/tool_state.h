// Tool and view state: the current tool and mode, the brush, fill and filter settings, the view
// switches and grid, the start-position colours and the blank tile. The main window sets them
// at start-up; the tools, views and palettes read and change them. The section settings
// (height offset, selection filters) live with the sections, RetainFeatures with the features.
#pragma once

#include "canvas/view_setting.h"

#include <array>
#include <cstdint>

// The tools of the toolbox, numbered as the program numbers them.
enum class Tool : int16_t {
    Sections = 10,
    Features = 11,
    Height = 12,
    Special = 14, // start positions
    Tiles = 15,
};

// What the left button does on the canvas.
enum class CursorMode : int16_t {
    Default = 0, // the current tool
    Selection = 2, // drags a selection region
};

struct FeatureFillSettings
{
    uint8_t MinHeight = 0;
    uint8_t MaxHeight = 0;
    int16_t Padding = 0;
};

// How the height brush's left button shapes the ground, as the height palette holds it: with
// neither mode on it raises by HeightInterval. The values are the numbers their boxes' texts
// begin with (0 for a text that does not begin with one).
struct HeightBrushSettings
{
    // "Set Height": every cell to Height, give or take Randomness.
    bool AbsoluteHeight = false;
    double Height = 0;
    double Randomness = 0;
    // A cone from SlopeBase at the brush's edge to SlopePeak at its centre.
    bool Slope = false;
    double SlopeBase = 0;
    double SlopePeak = 0;
};

// The settings of type ViewSetting are the ones the map view is drawn with: a change of one
// records the whole view as changed.
extern ViewSetting<Tool> ToolType;
extern CursorMode Mode;
// Feature spray and fill density in tenths, 1..10.
extern int16_t FeatureDensity;
// Feature spray reach in 16-pixel steps on each side of the pointer, 0..10.
extern int16_t FeatureRadius;
extern FeatureFillSettings FeatureFill;
extern HeightBrushSettings HeightBrush;
// Height brush size in 16-pixel cells, 1..64.
extern int16_t HeightCursorSize;
// The height tool marks and clears void cells instead of changing heights.
extern bool VoidHeight;
extern uint8_t HeightInterval;
// Contour interval, 1..16.
extern ViewSetting<uint8_t> ContourInterval;
extern bool ShowMinimap;
// Minimap window size in pixels: 64, 128, 256 or 512.
extern int16_t MiniSize;
extern ViewSetting<bool> ShowGrid;
extern ViewSetting<bool> ShowHeight;
extern ViewSetting<bool> ShowContour;
extern ViewSetting<bool> ShowFeatures;
extern ViewSetting<bool> ShowStartingPositions;
// Grid cell size in map pixels, at least 32.
extern ViewSetting<int16_t> GridWidth;
extern ViewSetting<int16_t> GridHeight;
// Start position 1..10 placed by the start-position tool.
extern uint8_t SelectedStartPosition;
// The heightfield view swaps its water and land colours.
extern ViewSetting<bool> HeightColorsSwitched;
// Palette index of each start position's marker, entries 1..10; entry 0 is not used.
extern std::array<uint8_t, 11> StartColors;
// A 32x32 tile of palette index 255, drawn where no map tile can be shown.
extern std::array<uint8_t, 1024> BlankTile;

// The start-position colours, entries 1..10.
constexpr std::array<uint8_t, 11> DefaultStartColors { 0, 66, 227, 200, 165, 229, 219, 208, 0, 131,
    255 };

// Every tool and view variable back to zero, False or empty, as before start-up (tests). The
// tool and mode go back to their zero values too, which name no tool and the default mode.
void resetToolGlobals();
