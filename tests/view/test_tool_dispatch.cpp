// The dispatch from the canvas into the tools: the status read-out, the tool cursor and pointer,
// which events reach a tool, and a failing tool.
#include "map_view_fixture.h"

#include "canvas/canvas_shapes.h"
#include "canvas/classRubberband.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"

#include <stdexcept>

namespace {

// Compared field by field through the defaulted ==, so a whole cursor rectangle is checked in one
// expectation.
struct Rect
{
    int32_t left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// googletest finds this by name and uses it to print a Rect when an expectation fails.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

Rect cursorRect()
{
    const CanvasShape& c = MapCanvas.CanvasCursor;
    return { c.Left(), c.Top(), c.Width(), c.Height() };
}

// A feature carrying only its name; every other field keeps its default.
std::shared_ptr<classFeature> feature(const char* name)
{
    auto f = std::make_shared<classFeature>();
    f->Name = name;
    return f;
}

// A map of 4 x 3 tiles whose cell (column c, row r) stands c * 10 + r high; a "Tree" stands
// on cell (2, 0), a number past the feature table on (4, 0) and a void mark on (5, 0).
class ToolDispatch : public MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        makeMap(4, 3);
        // A 4 x 3 tile map has 8 x 6 height cells, two per tile each way, so cell (2, 0) stands 20
        // and (0, 2) stands 2.
        for (int32_t r = 0; r < 6; ++r)
            for (int32_t c = 0; c < 8; ++c)
                map.Heights[size_t(r * 8 + c)] = uint8_t(c * 10 + r);
        // Entry 0 is null and entry 1 is "Tree"; the cell marked 0 in FeatureMap is the one the
        // status names "Tree".
        map.MapFeatures = { nullptr, feature("Tree") };
        map.FeatureMap[2] = 0;
        map.FeatureMap[4] = 5;
        map.FeatureMap[5] = classTAMap::VoidCell;
    }
    // Reads the newest status update. The list must not be empty, which the status test asserts
    // before reading it.
    const ScriptedWindow::StatusUpdate& lastStatus() const { return seam.statusUpdates.back(); }
};

} // namespace

TEST_F(ToolDispatch, TheStatusShowsThePointersCellButReadsTheCellAtItsGridPoint)
{
    const struct
    {
        const char* name;
        int32_t viewX, viewY, x, y;
        int32_t posX, posY, height;
        const char* item;
    } cases[] = {
        { "x 24 shows column 1, reads column 2", 0, 0, 24, 8, 1, 0, 20, "Tree" },
        { "x 40: both column 2", 0, 0, 40, 8, 2, 0, 20, "Tree" },
        { "y 24 reads row 2", 0, 0, 8, 24, 0, 1, 2, "" },
        { "counted from the view, read from the map", 1, 1, 8, 8, 0, 0, 22, "" },
        { "left of and above the canvas", 0, 0, -8, -8, -1, -1, 0, "" },
        { "off the map", 0, 0, 200, 8, 12, 0, 0, "" },
        { "a feature number past the table", 0, 0, 64, 0, 4, 0, 40, "" },
        { "a void mark", 0, 0, 80, 0, 5, 0, 50, "" },
    };
    for (const auto& c : cases) {
        map.ViewX = c.viewX;
        map.ViewY = c.viewY;
        // Button 0 with the movement flag set is a plain pointer move.
        map.ToolsProcess(c.x, c.y, 0, true);
        ASSERT_FALSE(seam.statusUpdates.empty());
        const auto& s = lastStatus();
        EXPECT_EQ(s.Which, 2) << c.name;
        // The position is the pointer in 16-pixel cells from the view's corner: 24 / 16 = 1, 200 /
        // 16 = 12, and -8 gives -1. With the view at tile (1, 1), (8, 8) shows (0, 0) yet reads
        // map cell (2, 2), height 22.
        EXPECT_EQ(s.PosX, c.posX) << c.name;
        EXPECT_EQ(s.PosY, c.posY) << c.name;
        EXPECT_EQ(s.PosHeight, c.height) << c.name;
        // Off the map, a feature number past the table and a void mark all give an empty name.
        EXPECT_EQ(s.ItemName, QString(c.item)) << c.name;
    }
}

TEST_F(ToolDispatch, TheSelectionSizeIsTheBandsWhileItShowsElseTheFloatingSelectionsInPixels)
{
    map.OverlayArea.Width = 3;
    map.OverlayArea.Height = 2;
    // The overlay is 3 x 2 but not usable, so the size reads 0.
    map.ToolsProcess(10, 10, 0, true);
    EXPECT_EQ(lastStatus().SelWidth, 0);
    EXPECT_EQ(lastStatus().SelHeight, 0);
    map.OverlayArea.Usable = true;
    // Once usable, its tiles count 32 pixels each: 3 x 32 = 96 and 2 x 32 = 64.
    map.ToolsProcess(10, 10, 0, true);
    EXPECT_EQ(lastStatus().SelWidth, 96);
    EXPECT_EQ(lastStatus().SelHeight, 64);
    MapCanvas.Rubber.Move(0, 0, 64, 96);
    MapCanvas.Rubber.Show();
    // A shown rubber band wins over the overlay and gives its own 64 x 96 pixels.
    map.ToolsProcess(10, 10, 0, true);
    EXPECT_EQ(lastStatus().SelWidth, 64);
    EXPECT_EQ(lastStatus().SelHeight, 96);
}

TEST_F(ToolDispatch, TheToolCursorAndPointerFollowTheToolAndMode)
{
    auto cliff = std::make_shared<classSection>();
    cliff->Name = "Cliff";
    cliff->Width = 4;
    cliff->Height = 3;
    auto rock = feature("Rock");
    rock->FootprintX = rock->FootprintY = 2;
    rock->PositionX = 10;
    rock->PositionY = 20;
    rock->Width = 40;
    rock->Height = 50;
    // Every case first sets the pointer to SizeAll, so a case that expects it shows the tool left
    // the pointer alone.
    const CanvasPointer Unchanged = CanvasPointer::SizeAll;
    const struct
    {
        const char* name;
        Tool tool;
        CursorMode mode;
        std::shared_ptr<classSection> section;
        std::vector<std::shared_ptr<classFeature>> features;
        int16_t size; // the height brush's, or the spray's radius
        int32_t x, y;
        CanvasPointer pointer;
        bool shown;
        Rect cursor;
    } cases[] = {
        { "a 4 x 3 section centred and snapped down", Tool::Sections, CursorMode::Default, cliff,
            { nullptr }, 0, 100, 50, Unchanged, true, { 32, 0, 128, 96 } },
        { "no section chosen", Tool::Sections, CursorMode::Default, nullptr, { nullptr }, 0, 100,
            50, Unchanged, false, {} },
        { "the spray's square", Tool::Features, CursorMode::Default, nullptr, { rock, rock }, 3,
            100, 50, CanvasPointer::Default, true, { 52, 2, 96, 96 } },
        { "one feature where it would be drawn, lifted", Tool::Features, CursorMode::Default,
            nullptr, { rock }, 0, 24, 8, CanvasPointer::Default, true, { 38, -14, 40, 50 } },
        { "no feature chosen", Tool::Features, CursorMode::Default, nullptr, { nullptr }, 0, 24, 8,
            CanvasPointer::Default, false, {} },
        { "the smallest brush around the lifted grid point", Tool::Height, CursorMode::Default,
            nullptr, { nullptr }, 1, 24, 40, CanvasPointer::SizeNS, true, { 28, 17, 8, 8 } },
        { "a larger brush from the lifted grid point", Tool::Height, CursorMode::Default, nullptr,
            { nullptr }, 3, 24, 40, CanvasPointer::SizeNS, true, { 32, 21, 48, 48 } },
        { "off the map the brush is not lifted", Tool::Height, CursorMode::Default, nullptr,
            { nullptr }, 1, 300, 40, CanvasPointer::SizeNS, true, { 300, 28, 8, 8 } },
        { "start positions", Tool::Special, CursorMode::Default, nullptr, { nullptr }, 0, 24, 40,
            CanvasPointer::Crosshair, false, {} },
        { "the tile under the pointer", Tool::Tiles, CursorMode::Default, nullptr, { nullptr }, 0,
            70, 40, CanvasPointer::Default, true, { 64, 32, 32, 32 } },
        { "the tile left of the canvas", Tool::Tiles, CursorMode::Default, nullptr, { nullptr }, 0,
            -5, 40, CanvasPointer::Default, true, { -32, 32, 32, 32 } },
        { "no tool", Tool(0), CursorMode::Default, nullptr, { nullptr }, 0, 24, 40,
            CanvasPointer::Default, false, {} },
        { "selection mode hides the cursor", Tool::Tiles, CursorMode::Selection, nullptr,
            { nullptr }, 0, 70, 40, Unchanged, false, {} },
    };
    for (const auto& c : cases) {
        ToolType = c.tool;
        Mode = c.mode;
        // "No section chosen" is given as an unnamed section, not a null pointer.
        SelectedSection = c.section ? c.section : std::make_shared<classSection>();
        SelectedFeatures = c.features;
        HeightCursorSize = FeatureRadius = c.size;
        // The cursor is moved away and its visibility set to the opposite of what the case
        // expects, so each case must both place it and show or hide it.
        MapCanvas.CanvasCursor.Move(500, 500, 1, 1);
        MapCanvas.CanvasCursor.SetVisible(!c.shown);
        SetCanvasPointer(Unchanged);
        map.ToolsProcess(c.x, c.y, 0, true);
        EXPECT_EQ(MapCanvas.MousePointer, c.pointer) << c.name;
        EXPECT_EQ(MapCanvas.CanvasCursor.Visible(), c.shown) << c.name;
        if (c.shown) {
            // Worked: the spray of radius 3 is 3 x 32 = 96 square, centred on (100, 50), so 100 -
            // 48 = 52 and 50 - 48 = 2. The tile at x -5 floors to -32, not 0, and the height brush
            // of size 3 spans 48 = 3 x 16.
            EXPECT_EQ(cursorRect(), c.cursor) << c.name;
        }
    }
}

TEST_F(ToolDispatch, AMovementWithoutAButtonChangesOnlyTheStatusAndTheCursor)
{
    ToolType = Tool::Tiles;
    // The surface is filled with 77 so that any drawing of the map would show at pixel (0, 0).
    fillSurface(77);
    const std::vector<uint8_t> heights = map.Heights;
    const std::vector<int32_t> tiles = map.TileMap;
    map.ToolsProcess(70, 40, 0, true);
    EXPECT_EQ(seam.statusUpdates.size(), 1u);
    EXPECT_TRUE(MapCanvas.CanvasCursor.Visible());
    EXPECT_TRUE(seam.canvasChanges().empty()) << "the map is not drawn";
    EXPECT_EQ(pixel(0, 0), 77);
    EXPECT_EQ(map.Heights, heights);
    EXPECT_EQ(map.TileMap, tiles);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(ToolDispatch, InSelectionModeOnlyARightPressReachesTheHeightToolsRegionMenu)
{
    ToolType = Tool::Height;
    const struct
    {
        const char* name;
        CursorMode mode;
        int16_t button;
        bool usable;
        int menus;
    } cases[] = {
        { "right press on a usable rectangle", CursorMode::Selection, 2, true, 1 },
        { "right press without a usable rectangle", CursorMode::Selection, 2, false, 0 },
        { "left press: the rubber band's", CursorMode::Selection, 1, true, 0 },
        { "middle press", CursorMode::Selection, 4, true, 0 },
        { "no button", CursorMode::Selection, 0, true, 0 },
        { "default mode: the brush", CursorMode::Default, 2, true, 0 },
    };
    for (const auto& c : cases) {
        Mode = c.mode;
        SelectionRubberband.Usable = c.usable;
        // The count is read as a difference so that menus from earlier cases do not add up.
        const int before = seam.regionToolsShown;
        map.ToolsProcess(40, 40, c.button, false);
        EXPECT_EQ(seam.regionToolsShown - before, c.menus) << c.name;
    }
}

TEST_F(ToolDispatch, AFailingToolIsReportedOnceAndTheViewRecordedAsChanged)
{
    ToolType = Tool::Height;
    Mode = CursorMode::Selection;
    SelectionRubberband.Usable = true;
    // The region menu throws, so the right press in selection mode on a usable rectangle reaches a
    // failing tool.
    seam.onRegionTools = [] { throw std::runtime_error("menu failed"); };
    fillSurface(77);
    startActs();
    toolEvent(40, 40, 2, false);
    // The failure still records the whole view as changed, once.
    EXPECT_EQ(draws(), 1u) << "the whole view is recorded as changed";
    // Drawing it replaces the 77 fill, which the last check relies on.
    map.DrawMap();
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.lastMessage()->text, "There was an error using the selected tool.");
    EXPECT_EQ(user.lastMessage()->title, "Tool");
    EXPECT_EQ(user.lastMessage()->style, int(ui::vbExclamation));
    EXPECT_EQ(pixel(0, 0), 10) << "the view shows the map as the tool left it";
}
