// The Edit and Map menus on an open map: the floating selection and the clipboard, the fills,
// the minimap and height-map files and the map picture, and that none of them does anything
// without a map.
#include "file_commands_fixture.h"

#include "canvas/modBmp.h"
#include "mainwindow/FrmPopup.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/bmp_fixture.h"
#include "support/rubber_band.h"
#include "view/current_map_view.h"

#include <QFileInfo>

namespace {

// What the edit commands change of a map.
struct MapState
{
    // Which tile image each tile position shows.
    std::vector<int32_t> tileMap;
    std::vector<uint8_t> heights;
    // Whether a lifted or pasted block is floating over the map.
    bool floating = false;
    // Two states are equal when the tiles, the heights and whether a block floats all match.
    bool operator==(const MapState&) const = default;
};

// Edit command tests; most start from the pattern map, so a change shows in its tiles or heights.
class EditCommands : public WindowWithMaps
{
protected:
    // A map of side x side tiles, tile position n showing tile n % 3 and cell i at height
    // i % 200.
    classTAMap& openPatternMap(int32_t side = 4)
    {
        NewMap(side, side);
        RefreshInterface();
        classTAMap& m = map(CurrentMap);
        // Three tile images, image k filled with the byte 20 + k: image 0 is all 20, image 2 all
        // 22.
        m.TileData.resize(3 * classTAMap::TileBytes);
        for (size_t k = 0; k < 3; ++k)
            std::fill_n(m.TileData.begin() + std::ptrdiff_t(k * classTAMap::TileBytes),
                classTAMap::TileBytes, uint8_t(20 + k));
        // Positions cycle through the images: 0, 1, 2, 0, 1 and so on.
        for (size_t n = 0; n < m.TileMap.size(); ++n)
            m.TileMap[n] = int32_t(n % 3);
        // Heights wrap at 200, so cell 205 stands at 5.
        for (size_t i = 0; i < m.Heights.size(); ++i)
            m.Heights[i] = uint8_t(i % 200);
        // MapInitialize comes after the tiles and heights are in place.
        m.MapInitialize();
        return m;
    }
    MapState state(const classTAMap& m) const
    {
        // A copy of the map's tiles and heights and the floating flag, to compare before and after
        // a command.
        return { m.TileMap, m.Heights, m.OverlayArea.Usable };
    }
};

} // namespace

TEST_F(EditCommands, SelectCopyPasteClearAndDeselectWorkOnTheCurrentMap)
{
    classTAMap& m = openPatternMap();
    const MapState before = state(m);

    // Select All lifts the whole map: the 4 by 4 map floats as a block 4 tiles wide.
    run("mnuEditSelectAll");
    ASSERT_TRUE(m.OverlayArea.Usable);
    EXPECT_EQ(m.OverlayArea.Width, 4);
    run("mnuEditCopy");
    EXPECT_EQ(ClipboardSection->Name, "Clip");
    // Copy puts the block in the clipboard section under the name Clip, with every height of the
    // map.
    EXPECT_EQ(ClipboardSection->heightData(), before.heights);
    run("mnuEditDeselect");
    // Deselect sets the block down unchanged and nothing floats.
    EXPECT_EQ(state(m), (MapState { before.tileMap, before.heights, false }));

    // The view's corner is moved to column 1, row 2, where the pasted block must land.
    m.ViewX = 1;
    m.ViewY = 2;
    run("mnuEditPaste");
    ASSERT_TRUE(m.OverlayArea.Usable) << "the clipboard floats at the view's corner";
    EXPECT_EQ(m.OverlayArea.Left, 1);
    EXPECT_EQ(m.OverlayArea.Top, 2);
    run("mnuEditClear");
    EXPECT_EQ(state(m), before) << "Clear drops the pasted block unwritten";

    // The section palette's Paste floats the chosen section at the view's corner too.
    auto rock = std::make_shared<classSection>();
    // A section one tile by one, its tile image all 90 and its heights all 30.
    rock->Copy("rock.sct", 1, 1, std::vector<uint8_t>(classTAMap::TileBytes, 90),
        std::vector<int32_t> { 0 }, std::vector<int16_t> { 0 }, std::vector<uint8_t>(4, 30));
    SelectedSection = rock;
    run("mnuSectionPaste");
    ASSERT_TRUE(m.OverlayArea.Usable);
    EXPECT_EQ(m.OverlayArea.Left, 1);
    EXPECT_EQ(m.OverlayArea.Top, 2);
    EXPECT_TRUE(SelectedSection->Name.empty()) << "the palette choice is let go";
    run("mnuEditClear");
    EXPECT_EQ(state(m), before);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(EditCommands, CutClearsTheSelectionOnlyOnceTheClipboardHoldsIt)
{
    classTAMap& m = openPatternMap();
    // A band 64 by 32 pixels, two tiles wide and one high; the clipboard later shows width 2.
    classRubberband area = band(0, 0, 64, 32);
    m.OverlaySet(area);
    ASSERT_TRUE(m.OverlayArea.Usable);
    // A RegionHeight of 0 makes the copy refuse with one message, so Cut must leave the block
    // floating and the clipboard empty.
    m.OverlaySection->RegionHeight = 0;
    run("mnuEditCut");
    EXPECT_TRUE(m.OverlayArea.Usable) << "a refused copy keeps the block floating";
    EXPECT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(ClipboardSection->Name.empty());

    // With RegionHeight at -1 the copy goes through: the block is cleared and the clipboard holds
    // the two tile wide Clip.
    m.OverlaySection->RegionHeight = -1;
    user.clear();
    run(window->ToolbarButton(7));
    EXPECT_FALSE(m.OverlayArea.Usable) << "the toolbar's Cut";
    EXPECT_EQ(ClipboardSection->Name, "Clip");
    EXPECT_EQ(ClipboardSection->Width, 2);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(EditCommands, FillMapAsksFirstAndNoChangesNothing)
{
    classTAMap& m = openPatternMap();
    // One tile floats, the one at position 0, which shows image 0.
    classRubberband area = band(0, 0, 32, 32);
    m.OverlaySet(area);
    ASSERT_TRUE(m.OverlayArea.Usable);
    const MapState before = state(m);

    // Enter answers No, which keeps the map.
    user.answerEnter();
    run("mnuEditFillMap");
    // Exactly one question, worded as shown, with No as its default button.
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text,
        "This action with overwrite the entire map.  Do you want to continue?");
    EXPECT_EQ(user.shown()[0].title, "Fill");
    EXPECT_EQ(user.shown()[0].style, ui::vbYesNo | ui::vbInformation | ui::vbDefaultButton2);
    EXPECT_EQ(state(m), before);

    // Answered Yes, the fill covers the map with the floating tile: every position ends on an
    // image whose first byte is 20.
    user.answerMsgBox(ui::vbYes);
    run("mnuEditFillMap");
    for (int32_t t : m.TileMap)
        EXPECT_EQ(m.TileData[size_t(t) * classTAMap::TileBytes], 20) << "tile 0's pattern";
}

TEST_F(EditCommands, AFillWithNothingToFillWithSaysSoInsteadOfAsking)
{
    classTAMap& m = openPatternMap();
    const MapState before = state(m);
    // Each command with nothing to fill from, the message it must show, and a label for failures.
    struct Case
    {
        const char* command;
        QAction* item;
        QString told;
    } cases[] = {
        { "Edit > Fill Map without a floating block", window->action("mnuEditFillMap"),
            "There is nothing selected to fill the map with.  Select an area of the map, or "
            "paste a section, first." },
        { "the section palette's Fill Map without a chosen section",
            FrmPopup::instance().item("mnuSectionFillMap"),
            "There is no section chosen to fill the map with.  Choose a section in the section "
            "palette first." },
    };
    // Yes is queued each time, but the command only informs with an OK box, so the map stays as it
    // was.
    for (const Case& c : cases) {
        user.clear();
        user.answerMsgBox(ui::vbYes);
        run(c.item);
        ASSERT_EQ(user.shown().size(), 1u) << c.command;
        EXPECT_EQ(user.shown()[0].text, c.told) << c.command;
        EXPECT_EQ(user.shown()[0].style, ui::vbOKOnly | ui::vbInformation) << c.command;
        EXPECT_EQ(user.shown()[0].title, "Fill") << c.command;
        EXPECT_EQ(state(m), before) << c.command;
    }
}

TEST_F(EditCommands, CopyToPaletteReachesTheSectionLibrary)
{
    classTAMap& m = openPatternMap();
    run("mnuEditSelectAll");
    m.OverlaySection->RegionTiles = 0;
    DrawCurrentMap();
    run("mnuEditCopyRegion");
    // The library refuses a block without its tiles, and says so.
    ASSERT_FALSE(user.messages().isEmpty());
    EXPECT_TRUE(user.messages().back().startsWith("Sections must have both textures and height"));
}

TEST_F(EditCommands, WithoutAMapNoCommandDoesAnythingOrAsksAnything)
{
    // Each handler is called through a member pointer straight on the window, with no map open,
    // not through its menu item.
    const std::pair<const char*, void (FrmQuorvane::*)()> commands[] = {
        { "cut", &FrmQuorvane::mnuEditCut_Click },
        { "copy", &FrmQuorvane::mnuEditCopy_Click },
        { "paste", &FrmQuorvane::mnuEditPaste_Click },
        { "clear", &FrmQuorvane::mnuEditClear_Click },
        { "deselect", &FrmQuorvane::mnuEditDeselect_Click },
        { "select all", &FrmQuorvane::mnuEditSelectAll_Click },
        { "fill map", &FrmQuorvane::mnuEditFillMap_Click },
        { "copy to palette", &FrmQuorvane::mnuEditCopyRegion_Click },
        { "draft", &FrmQuorvane::mnuViewRedrawMiniMap_Click },
        { "final", &FrmQuorvane::mnuSpecialCreateHighQualityMini_Click },
        { "import minimap", &FrmQuorvane::mnuSpecialImportMinimap_Click },
        { "export minimap", &FrmQuorvane::mnuSpecialExportMinimap_Click },
        { "import heights", &FrmQuorvane::mnuSpecialImportHeightMap_Click },
        { "export heights", &FrmQuorvane::mnuMapExportHeightMap_Click },
        { "export bmp", &FrmQuorvane::mnuSpecialSaveMapBitmap_Click },
        { "fill features", &FrmQuorvane::mnuFeaturesFill_Click },
        { "clear features", &FrmQuorvane::mnuFeaturesClearRegion_Click },
        { "clear all features", &FrmQuorvane::mnuFeaturesRemove_Click },
    };
    ASSERT_EQ(CurrentMap, -1);
    for (const auto& [name, handler] : commands) {
        (window.get()->*handler)();
        // No message box, file dialog or question is recorded, and the interface stays off.
        EXPECT_TRUE(user.shown().empty()) << name;
        EXPECT_FALSE(InterfaceEnabled) << name << " leaves the map commands off";
    }
}

TEST_F(EditCommands, MinimapCommandsReachTheMapsMinimap)
{
    // Large enough for a playable area, which the minimap shows.
    classTAMap& m = openPatternMap(16);
    // The draft minimap is kept to compare with the final.
    run("mnuViewRedrawMiniMap");
    const std::vector<uint8_t> draft = m.Minimap.data();
    // Every tile byte becomes 200, so a final made from the tiles now must differ from the draft.
    m.TileData.assign(m.TileData.size(), 200);
    DrawCurrentMap();
    run("mnuSpecialCreateHighQualityMini");
    EXPECT_NE(m.Minimap.data(), draft) << "the final is made from the tiles as they are now";

    // Export, then import a picture of another colour over it.
    const QString exported = path("mini");
    // The save dialog is answered with a name that has no extension, and must offer bitmap files
    // only.
    user.answerFile(exported);
    run("mnuSpecialExportMinimap");
    ASSERT_EQ(user.shown().back().kind, "save");
    EXPECT_EQ(user.shown().back().request.Filter, "Bitmap files (*.bmp)|*.bmp");
    ASSERT_TRUE(QFileInfo::exists(exported + ".bmp")) << "the default extension is added";

    // A 252 by 252 picture, every pixel colour index 77, over a palette of distinct colours.
    fixture::BmpFields picture;
    picture.width = picture.height = 252;
    picture.pixels.assign(252 * 252, 77);
    picture.palette = fixture::distinctPalette();
    fixture::writeFile(path("other.bmp"), fixture::bmpBytes(picture));
    user.answerFile(path("other.bmp"));
    run("mnuSpecialImportMinimap");
    EXPECT_EQ(user.shown().back().kind, "open");
    // The first minimap byte is the picture's index 77.
    EXPECT_EQ(m.Minimap.data()[0], 77);

    // A wrong size is refused by the minimap, with its message.
    picture.width = 100;
    // 100 by 252: the width is wrong, and the minimap keeps its 77.
    picture.pixels.assign(100 * 252, 5);
    fixture::writeFile(path("small.bmp"), fixture::bmpBytes(picture));
    user.answerFile(path("small.bmp"));
    run("mnuSpecialImportMinimap");
    EXPECT_EQ(user.messages().back(), "The Minimap bitmap must be exactly 252 x 252 pixels.");
    EXPECT_EQ(m.Minimap.data()[0], 77);
}

TEST_F(EditCommands, ExportsAskBeforeTheExtensionReplacesAFile)
{
    classTAMap& m = openPatternMap();
    const QString kept = path("heights.bmp");
    fixture::writeFile(kept, std::vector<uint8_t> { 1, 2, 3 });
    // The name without extension becomes heights.bmp, which exists, so the export asks first.
    user.answerFile(path("heights"));
    user.answerMsgBox(ui::vbNo);
    run("mnuMapExportHeightMap");
    EXPECT_TRUE(user.lastMessage()->text.contains("already exists"));
    EXPECT_EQ(fixture::readFile(kept), (std::vector<uint8_t> { 1, 2, 3 })) << "No keeps the file";

    // Yes replaces the three bytes with the export.
    user.answerFile(path("heights"));
    user.answerMsgBox(ui::vbYes);
    run("mnuMapExportHeightMap");
    EXPECT_GT(fixture::readFile(kept).size(), 3u);

    // The exported heights come back; a cancelled dialog changes nothing.
    const std::vector<uint8_t> heights = m.Heights;
    std::fill(m.Heights.begin(), m.Heights.end(), 0);
    // An empty file name stands for a cancelled dialog.
    user.answerFile(QString());
    run("mnuSpecialImportHeightMap");
    EXPECT_EQ(m.Heights, std::vector<uint8_t>(heights.size(), 0));
    // Importing the exported file gives back every height.
    user.answerFile(kept);
    run("mnuSpecialImportHeightMap");
    EXPECT_EQ(m.Heights, heights);

    // A picture smaller than the map is refused by the map with its message.
    fixture::BmpFields small;
    small.width = small.height = 4;
    small.pixels.assign(16, 9);
    fixture::writeFile(path("small.bmp"), fixture::bmpBytes(small));
    user.answerFile(path("small.bmp"));
    run("mnuSpecialImportHeightMap");
    EXPECT_EQ(
        user.messages().back(), "The height map specified was too small, and could not be loaded.");
    EXPECT_EQ(m.Heights, heights);
}

TEST_F(EditCommands, ExportMapAsBmpEndsWithTheCommandsOnAlsoWhenCancelled)
{
    openPatternMap();
    // A cancelled save dialog still ends with the map commands on.
    user.answerFile(QString());
    run("mnuSpecialSaveMapBitmap");
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_TRUE(window->action("mnuEditCut")->isEnabled());

    // With a name given, the picture is written to whole.bmp and the busy state is let go.
    user.answerFile(path("whole"));
    run("mnuSpecialSaveMapBitmap");
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_FALSE(ui::IsBusy());
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path("whole.bmp"), false);
    ASSERT_TRUE(bitmap);
    // The picture is 32 pixels a tile: 4 tiles make 128 pixels across.
    EXPECT_EQ(bitmap->Header.biWidth, 4 * 32);
}
