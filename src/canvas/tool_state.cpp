// The tool and view state shared by the main window, the tools and the views.
#include "canvas/tool_state.h"

// Tool(0) names no tool; the main window sets every one of these at start-up.
ViewSetting<Tool> ToolType = Tool(0);
CursorMode Mode = CursorMode::Default;
int16_t FeatureDensity = 0;
int16_t FeatureRadius = 0;
FeatureFillSettings FeatureFill;
HeightBrushSettings HeightBrush;
int16_t HeightCursorSize = 0;
bool VoidHeight = false;
uint8_t HeightInterval = 0;
ViewSetting<uint8_t> ContourInterval = 0;
bool ShowMinimap = false;
int16_t MiniSize = 0;
ViewSetting<bool> ShowGrid = false;
ViewSetting<bool> ShowHeight = false;
ViewSetting<bool> ShowContour = false;
ViewSetting<bool> ShowFeatures = false;
ViewSetting<bool> ShowStartingPositions = false;
ViewSetting<int16_t> GridWidth = int16_t(0);
ViewSetting<int16_t> GridHeight = int16_t(0);
uint8_t SelectedStartPosition = 0;
ViewSetting<bool> HeightColorsSwitched = false;
// StartColors are zero here, not DefaultStartColors, and BlankTile is zero here, not index 255.
std::array<uint8_t, 11> StartColors {};
std::array<uint8_t, 1024> BlankTile {};

void resetToolGlobals()
{
    // The ViewSetting variables are reset by plain assignment like the rest; by tool_state.h, a
    // change to one records the whole view as changed.
    ToolType = Tool(0);
    Mode = CursorMode::Default;
    FeatureDensity = FeatureRadius = 0;
    FeatureFill = FeatureFillSettings();
    HeightBrush = HeightBrushSettings();
    HeightCursorSize = 0;
    VoidHeight = false;
    HeightInterval = ContourInterval = 0;
    ShowMinimap = false;
    MiniSize = 0;
    ShowGrid = ShowHeight = ShowContour = ShowFeatures = ShowStartingPositions = false;
    GridWidth = GridHeight = 0;
    SelectedStartPosition = 0;
    HeightColorsSwitched = false;
    // Zeros, as at program start; neither DefaultStartColors nor the 255 tile is restored here.
    StartColors.fill(0);
    BlankTile.fill(0);
}
