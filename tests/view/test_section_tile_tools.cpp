// The section, start-position and tile tools, and the tile palette: its geometry, its scroll
// range, its picture and a click in it.
#include "floating_fixture.h"

#include "canvas/classFastWin.h"
#include "canvas/classRubberband.h"

#include <QImage>

namespace {

// Adds a second window to the floating fixture, FastWins[5] of 320 x 320 over paletteWindow, and a
// tile palette picture. The window is set up after the base fixture and released before it.
class SectionTileTools : public FloatingTest
{
protected:
    QObject paletteWindow;
    QImage palette;

    void SetUp() override
    {
        FloatingTest::SetUp();
        ASSERT_TRUE(FastWins[5].Initialize(320, 320, &paletteWindow));
    }
    void TearDown() override
    {
        FastWins[5].release();
        FloatingTest::TearDown();
    }

    // A tile palette picture of that width, its scroll bar 17 pixels wide.
    void paletteOf(int32_t width, int32_t height = 100)
    {
        palette = QImage(width, height, QImage::Format_RGB32);
        palette.fill(Qt::black);
        seam.pictures[size_t(ui::Surface::TilePalette)] = &palette;
        seam.scrollBarWidths[size_t(ui::Surface::TilePalette)] = 17;
    }
    // The map's graphics cut or grown to that many tiles, tile n all bytes 10 + n.
    void tiles(size_t count)
    {
        // Resizing to count * TileBytes either cuts or grows the graphics, and every tile is then
        // refilled. Tile 0 reads 10 and tile 4 reads 14, the grey levels the palette test looks
        // for.
        map.TileData.resize(count * classTAMap::TileBytes);
        for (size_t n = 0; n < count; ++n)
            std::fill_n(map.TileData.begin() + std::ptrdiff_t(n * classTAMap::TileBytes),
                classTAMap::TileBytes, uint8_t(10 + n));
        // Header entry 6 is what the palette code reads as the tile count; setting it to 0 later
        // makes the palette draw nothing.
        map.TNTHeader[6] = int32_t(count);
    }
    const ScriptedWindow::ScrollBarState& bar() const
    {
        return seam.scrollBars[size_t(ui::Surface::TilePalette)];
    }
};

} // namespace

TEST_F(SectionTileTools, ALeftPressFloatsTheChosenSectionAtTheCursorAndLetsGoOfTheChoice)
{
    ToolType = Tool::Sections;
    auto chosen = librarySection("cliff.sct", 4, 3);
    SelectedSection = chosen;
    // The cursor of a 4 x 3 section centred on (100, 50) lies at (32, 0), 128 x 96.
    map.ToolsProcess(100, 50, 0, true);
    // Worked: the cursor is 4 x 32 = 128 wide and 3 x 32 = 96 high. Across, 100 - 64 = 36 snaps
    // down to 32; down, 50 - 48 = 2 snaps down to 0.
    ASSERT_EQ(MapCanvas.CanvasCursor.Left(), 32);
    ASSERT_EQ(MapCanvas.CanvasCursor.Top(), 0);
    // A press, not a movement, drops the section. The overlay's tile rectangle is the cursor's
    // pixels over 32, so Left is 32 / 32 = 1.
    map.ToolsProcess(100, 50, 1, false);
    ASSERT_TRUE(map.OverlayArea.Usable);
    const classRubberband& a = map.OverlayArea;
    EXPECT_EQ(a.Left, 1);
    EXPECT_EQ(a.Top, 0);
    EXPECT_EQ(a.Width, 4);
    EXPECT_EQ(a.Height, 3);
    EXPECT_EQ(map.OverlayOrigin, chosen);
    // The test reads Name through the pointer, so letting go leaves an unnamed section in
    // SelectedSection rather than a null one.
    EXPECT_TRUE(SelectedSection->Name.empty()) << "the choice is let go";
    EXPECT_FALSE(MapCanvas.CanvasCursor.Visible());
    EXPECT_EQ(seam.paletteRedraws[size_t(ui::Surface::SectionPalette)], 1);
    EXPECT_TRUE(MapCanvas.Selected.Visible());

    // The next press, with no section chosen, starts a rectangle, or a move over the block.
    map.ToolsProcess(300, 200, 1, false);
    EXPECT_TRUE(SelectionRubberband.Dragging);
    SelectionRubberband.Done();
    map.ToolsProcess(40, 10, 1, false);
    EXPECT_TRUE(SelectionRubberband.Moving);
}

TEST_F(SectionTileTools, ADropWhileTheViewIsScrolledLandsOnTheMapTileUnderTheCursor)
{
    ToolType = Tool::Sections;
    map.ViewX = 2;
    map.ViewY = 1;
    SelectedSection = librarySection("rock.sct", 1, 1);
    map.ToolsProcess(56, 56, 0, true);
    ASSERT_EQ(MapCanvas.CanvasCursor.Left(), 32);
    ASSERT_EQ(MapCanvas.CanvasCursor.Top(), 32);
    map.ToolsProcess(56, 56, 1, false);
    ASSERT_TRUE(map.OverlayArea.Usable);
    EXPECT_EQ(map.OverlayArea.Left, 3) << "canvas tile 1 of a view that starts at tile 2";
    EXPECT_EQ(map.OverlayArea.Top, 2);
    EXPECT_EQ(MapCanvas.Selected.Left(), 32) << "the outline lies where the cursor was";
    EXPECT_EQ(MapCanvas.Selected.Top(), 32);

    map.OverlayPaste();
    EXPECT_EQ(tileAt(3, 2), 12) << "the section's tile, appended to the map's twelve";
    // Tile (3, 2) is drawn from map cells 6 to 7 across and 4 to 5 down, the cells whose heights
    // are checked here.
    EXPECT_EQ(heightAt(6, 4), 50);
    EXPECT_EQ(heightAt(7, 5), 53);
    EXPECT_EQ(tileAt(1, 1), original.tileMap[5]) << "nothing lands where the view has not moved";
}

TEST_F(SectionTileTools, ARightPressOnlyLetsGoOfTheChosenSection)
{
    ToolType = Tool::Sections;
    auto chosen = librarySection("cliff.sct", 2, 1);
    SelectedSection = chosen;
    const Snapshot before = snapshot();
    map.ToolsProcess(40, 40, 1, true); // a movement does nothing
    EXPECT_EQ(SelectedSection, chosen);
    map.ToolsProcess(40, 40, 2, false);
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_TRUE(SelectedSection->Name.empty());
    EXPECT_FALSE(MapCanvas.CanvasCursor.Visible());
    EXPECT_EQ(chosen->Holds, 0);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SectionTileTools, TheStartPositionFollowsThePointerAndStaysOnTheMap)
{
    ToolType = Tool::Special;
    map.ViewX = 1;
    const struct
    {
        const char* name;
        uint8_t chosen;
        int32_t x, y;
        int16_t button;
        int32_t startX, startZ;
    } cases[] = {
        { "a press at the pointer's own map pixel", 3, 17, 21, 1, 49, 21 },
        { "any button places", 3, 40, 30, 4, 72, 30 },
        { "left of the canvas", 3, -100, 30, 1, 1, 30 },
        { "past the right and bottom edges", 3, 500, 500, 1, 127, 95 },
        { "none chosen", 0, 60, 60, 1, 0, 0 },
        { "past ten", 11, 60, 60, 1, 0, 0 },
    };
    for (const auto& c : cases) {
        map.StartX.fill(0);
        map.StartZ.fill(0);
        map.DrawMap();
        SelectedStartPosition = c.chosen;
        map.ToolsProcess(c.x, c.y, c.button, false);
        // A choice outside 1 to 10 should write nothing, so slot 3 is checked to stay at the 0 it
        // was cleared to.
        const size_t p = c.chosen >= 1 && c.chosen <= 10 ? c.chosen : 3;
        // With ViewX 1, x is shifted by one tile: 17 + 32 = 49 and 40 + 32 = 72. Left of the
        // canvas the value clamps to 1, and past the edges to 127 and 95; Z equals y in these
        // cases.
        EXPECT_EQ(map.StartX[p], c.startX) << c.name;
        EXPECT_EQ(map.StartZ[p], c.startZ) << c.name;
    }
    // A drag moves it along.
    SelectedStartPosition = 2;
    map.ToolsProcess(10, 10, 1, false);
    // The press places the marker, and the movement with button 1 held moves it on to 20 + 32 = 52
    // and 30.
    map.ToolsProcess(20, 30, 1, true);
    EXPECT_EQ(map.StartX[2], 52);
    EXPECT_EQ(map.StartZ[2], 30);
}

TEST_F(SectionTileTools, TheTileToolPaintsTheSelectedTileWithTheLeftButtonOnly)
{
    ToolType = Tool::Tiles;
    map.SelectedTile = 5;
    startActs();
    // The right and middle buttons, 2 and 4, leave tile (2, 1) at its old 6 and record nothing to
    // draw.
    toolEvent(70, 40, 2, false);
    toolEvent(70, 40, 4, false);
    EXPECT_EQ(tileAt(2, 1), 6);
    EXPECT_EQ(draws(), 0u);
    // (70, 40) is tile column 70 / 32 = 2, row 40 / 32 = 1. The held drag to x 100 reaches column
    // 3, and each painted event records one drawing.
    toolEvent(70, 40, 1, false);
    toolEvent(100, 40, 1, true);
    EXPECT_EQ(tileAt(2, 1), 5);
    EXPECT_EQ(tileAt(3, 1), 5);
    EXPECT_EQ(draws(), 2u);
    toolEvent(300, 40, 1, false);
    EXPECT_EQ(draws(), 2u) << "off the map: nothing painted, nothing to draw";

    // A tile number past the map's graphics is never painted.
    map.SelectedTile = 12;
    map.ToolsProcess(10, 10, 1, false);
    EXPECT_EQ(tileAt(0, 0), 0);
}

TEST_F(SectionTileTools, ThePalettesColumnsAndScrollRange)
{
    const struct
    {
        const char* name;
        int32_t width;
        size_t tiles;
        int32_t max;
        bool shown;
    } cases[] = {
        { "200 wide: 5 columns; 12 tiles round 2.4 to 2 rows", 200, 12, 1, true },
        { "2 columns, 5 tiles: 2.5 rounds to 2", 85, 5, 1, true },
        { "one row", 200, 5, 0, false },
        { "narrower than a column: one column", 30, 3, 2, true },
    };
    // At a pitch of 34 pixels, 200 wide holds 5 columns and 85 holds 2, and narrower than 34 still
    // gives one column. In every case here max is the row count less one, and the bar hides when
    // that is 0.
    for (const auto& c : cases) {
        paletteOf(c.width);
        tiles(c.tiles);
        map.TileCreatePalette();
        EXPECT_EQ(bar().max, c.max) << c.name;
        EXPECT_EQ(bar().shown, c.shown) << c.name;
    }
}

TEST_F(SectionTileTools, ThePaletteDrawsEachTileAtItsPitchAndFramesTheSelectedOne)
{
    paletteOf(200, 100);
    tiles(12);
    map.SelectedTile = 6;
    map.TileCreatePalette();
    const QRgb frame = qRgb(128, 128, 255);
    // Tile k in row k / 5, column k % 5, its corner at (c * 34 + 2, r * 34 + 2).
    EXPECT_EQ(palette.pixel(2, 2), qRgb(10, 10, 10));
    // Tile 4 sits in column 4. Its corner plus 31 is its last pixel, since a tile is 32 pixels
    // square.
    EXPECT_EQ(palette.pixel(4 * 34 + 2 + 31, 2 + 31), qRgb(14, 14, 14));
    EXPECT_EQ(palette.pixel(2, 34 + 2), qRgb(15, 15, 15));
    // Tile 6 is at row 1, column 1, with its corner at (36, 36); the frame runs one pixel outside
    // it, from 35.
    EXPECT_EQ(palette.pixel(34 + 1, 34 + 1), frame) << "the frame's corner";
    EXPECT_EQ(palette.pixel(34 + 34, 34 + 1), frame) << "the top line's last pixel";
    EXPECT_EQ(palette.pixel(34 + 35, 34 + 20), frame) << "the right line";
    EXPECT_NE(palette.pixel(34 + 35, 34 + 34), frame) << "the right line leaves its end";
    EXPECT_NE(palette.pixel(1, 1), frame);
    EXPECT_FALSE(seam.changedPictures[size_t(ui::Surface::TilePalette)].empty());

    // Scrolled one row down, tile 5 comes first; tiles past the last leave the background.
    seam.scrollValues[size_t(ui::Surface::TilePalette)] = 1;
    map.TileCreatePalette();
    EXPECT_EQ(palette.pixel(2, 2), qRgb(15, 15, 15));
    // Scrolled, that spot is row 2, column 2, which is tile 12, past the last tile. Tile 7's grey
    // from before the scroll must be gone.
    EXPECT_NE(palette.pixel(2 * 34 + 2, 34 + 2), qRgb(17, 17, 17));

    // Without tiles in the header the picture stays as it was.
    palette.fill(Qt::black);
    // With the header's tile count at 0 the palette draws nothing, so the black fill stays.
    map.TNTHeader[6] = 0;
    map.TileCreatePalette();
    EXPECT_EQ(palette.pixel(2, 2), qRgb(0, 0, 0));
}

TEST_F(SectionTileTools, AClickSelectsTheTileUnderItAndAGapSelectsNothing)
{
    paletteOf(200);
    tiles(12);
    const struct
    {
        const char* name;
        int32_t scroll, x, y, selected;
    } cases[] = {
        { "row 1, column 1", 0, 40, 40, 6 },
        { "scrolled a row", 1, 40, 40, 11 },
        { "right of the last column", 0, 5 * 34 + 3, 10, 3 },
        { "below the last tile", 0, 3 * 34, 2 * 34 + 5, 3 },
        { "left of the picture", 0, -5, 10, 3 },
        { "the first", 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        // Resetting to 3 before each case lets a click that selects nothing show as 3 kept.
        map.SelectedTile = 3;
        seam.scrollValues[size_t(ui::Surface::TilePalette)] = c.scroll;
        // Worked: (40, 40) is column 40 / 34 = 1, row 1, so tile 5 + 1 = 6, or 11 when scrolled a
        // row. x 173 is column 5, past the fifth column, and (102, 73) is tile 2 x 5 + 3 = 13,
        // past 11.
        map.TileSelect(c.x, c.y);
        EXPECT_EQ(map.SelectedTile, c.selected) << c.name;
    }
}
