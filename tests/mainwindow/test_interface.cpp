// The interface without a map: the switched command set, title, status panels, tab keys and
// captions, the toolbar's switches and the toolbox.
#include "main_window_fixture.h"

#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "mainwindow/modInterface.h"
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>

using TabKeys = ProgramTest;
using MapNames = ProgramTest;
using MapStatus = ProgramTest;

// Starts the window with no map open and checks the switched command set, both by menu name and by
// toolbar position.
TEST_F(StartedWindow, WithoutAMapOnlyTheBaseCommandsAreSwitchedOn)
{
    start();
    EXPECT_FALSE(InterfaceEnabled);
    EXPECT_EQ(window->windowTitle(), "Quorvane");
    // The base commands work without a map, so they stay switched on; every name in off needs a
    // map and must be both unswitched and disabled.
    const char* base[] = { "mnuFileNew", "mnuFileOpen", "mnuSectionsImportBMP",
        "mnuSectionsExportBMP", "mnuSectionsExport", "mnuSectionsSetHeightOffset",
        "mnuSectionsEdit", "mnuSectionsExportGroup", "mnuSectionsImportTileset", "mnuFeaturesLoad",
        "mnuFeaturesCustomFill" };
    const char* off[]
        = { "mnuFileSave", "mnuFileSaveAs", "mnuFileExportMap", "mnuFileClose", "mnuFileCloseAll",
              "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditClear", "mnuEditDeselect",
              "mnuEditSelectAll", "mnuEditFillMap", "mnuEditCopyRegion", "mnuViewMinimap",
              "mnuViewRedrawMiniMap", "mnuSpecialImportMinimap", "mnuSpecialExportMinimap",
              "mnuSpecialImportHeightMap", "mnuMapExportHeightMap", "mnuSpecialSaveMapBitmap",
              "mnuSpecialCreateHighQualityMini", "mnuMapResize", "mnuMapCompress", "mnuMapSettings",
              "mnuFeaturesFill", "mnuFeaturesRemove", "mnuFeaturesClearRegion" };
    for (const char* name : base)
        EXPECT_TRUE(CommandSwitchedOn(window->action(name))) << name;
    for (const char* name : off) {
        EXPECT_FALSE(CommandSwitchedOn(window->action(name))) << name;
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    }
    // Only toolbar positions 2, 3, 5 and 15 onward are expected on: position 4 gives false,
    // position 15 gives true.
    for (int position = 1; position <= 26; ++position) {
        const bool expected = position == 2 || position == 3 || position == 5 || position >= 15;
        EXPECT_EQ(CommandSwitchedOn(window->ToolbarButton(position)), expected) << position;
    }
    // The toolbox stays usable while the canvas, which draws a map, is disabled.
    EXPECT_TRUE(window->PicToolbox->isEnabled());
    EXPECT_FALSE(window->Canvas->isEnabled());
    // Commands outside the set are never switched.
    EXPECT_TRUE(window->action("mnuFileExit")->isEnabled());
    EXPECT_TRUE(window->action("mnuViewToolbox")->isEnabled());
    EXPECT_TRUE(window->action("overgrid")->isEnabled());
    EXPECT_FALSE(window->action("save")->isEnabled());
}

TEST_F(StartedWindow, WithoutAMapTheStatusBarShowsReadyAndTheFiller)
{
    start();
    const auto& panels = window->StatusPanels;
    EXPECT_EQ(panels[1]->text(), "Ready");
    // Of panels 1 to 8, only 1 (Ready) and 5 (the filler) are visible; for example, i == 2 expects
    // hidden.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(panels[size_t(i)]->isVisible(), i == 1 || i == 5) << i;
    // Even when it is given a position and a feature name, UpdateStatusBar keeps the position
    // panel hidden while no map is open.
    UpdateStatusBar(2, 10, 20, 75, 0, 0, "tree");
    EXPECT_TRUE(panels[2]->isHidden()) << "no map: the position is not shown";
    // The panels are labels of the bar; a message would hide them.
    EXPECT_TRUE(window->Status->currentMessage().isEmpty());
}

TEST_F(TabKeys, KeyAndIndexOfATab)
{
    EXPECT_EQ(TabKey(0), "t0");
    EXPECT_EQ(TabKey(15), "t15");
    // TabKeyIndex reads the number after the leading character. It accepts a space before the
    // digits, ignores trailing letters and keeps a minus sign. A key without digits, or one too
    // large for 32 bits, gives 0.
    const struct
    {
        const char* key;
        int32_t index;
    } cases[] = { { "", 0 }, { "t0", 0 }, { "t12", 12 }, { "t15", 15 }, { "tx", 0 }, { "t 7", 7 },
        { "t3abc", 3 }, { "t-2", -2 }, { "t99999999999", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TabKeyIndex(c.key), c.index) << c.key;
}

TEST_F(MapNames, TabCaptionAndTitle)
{
    // The first argument is a zero-based map index, so index 2 captions as Untitled3. The tab
    // shows the path's last part plus .ufo, the title shows the whole path, and index -1 leaves
    // only the program name.
    EXPECT_EQ(MapTabCaption(2, ""), "Untitled3.ufo");
    EXPECT_EQ(MapTitle(2, ""), "Quorvane - Untitled3.ufo");
    EXPECT_EQ(MapTabCaption(0, "/maps/hill"), "hill.ufo");
    EXPECT_EQ(MapTitle(0, "/maps/hill"), "Quorvane - /maps/hill.ufo");
    EXPECT_EQ(MapTitle(-1, "/maps/hill"), "Quorvane");
}

TEST_F(StartedWindow, ViewSwitchesExcludeEachOtherAndMayAllBeOff)
{
    start();
    // overgrid, overheight and overcontour form one exclusive group. Turning one on clears the
    // others, and running the checked one again turns it off, so none is on.
    run("overgrid");
    EXPECT_TRUE(ShowGrid);
    run("overheight");
    EXPECT_FALSE(ShowGrid);
    EXPECT_TRUE(ShowHeight);
    EXPECT_FALSE(window->action("overgrid")->isChecked());
    run("overcontour");
    run("overcontour");
    EXPECT_FALSE(ShowGrid || ShowHeight || ShowContour);
    EXPECT_FALSE(window->action("overcontour")->isChecked());

    // Features and starting positions toggle on their own, outside that group, and both start
    // switched on.
    run("overfeatures");
    EXPECT_FALSE(ShowFeatures);
    run("overfeatures");
    EXPECT_TRUE(ShowFeatures);
    run("overstarting");
    EXPECT_FALSE(ShowStartingPositions);

    // region sets Mode to 2 and unchecks default; default sets Mode back to 0.
    run("region");
    EXPECT_EQ(int16_t(Mode), 2);
    EXPECT_FALSE(window->action("default")->isChecked());
    run("default");
    EXPECT_EQ(int16_t(Mode), 0);
}

TEST_F(StartedWindow, ToolboxButtonsPickTheToolAndShowItsPalette)
{
    start();
    // Each key must set ToolType to its number and show only its own palette among the five.
    // Sections is pressed twice to check that a second press keeps its palette shown.
    const struct
    {
        const char* key;
        int16_t tool;
        PictureBox* FrmQuorvane::*palette;
    } tools[] = { { "Features", 11, &FrmQuorvane::PicFeaturePalette },
        { "Height", 12, &FrmQuorvane::PicHeightPalette },
        { "Special", 14, &FrmQuorvane::PicSpecial }, { "Tiles", 15, &FrmQuorvane::PicTilePalette },
        { "Sections", 10, &FrmQuorvane::PicSectionPalette },
        { "Sections", 10, &FrmQuorvane::PicSectionPalette } };
    PictureBox* FrmQuorvane::*all[] = { &FrmQuorvane::PicFeaturePalette,
        &FrmQuorvane::PicHeightPalette, &FrmQuorvane::PicSpecial, &FrmQuorvane::PicTilePalette,
        &FrmQuorvane::PicSectionPalette };
    for (const auto& t : tools) {
        window->action(t.key)->trigger();
        EXPECT_EQ(int16_t(ToolType.value()), t.tool) << t.key;
        for (auto palette : all)
            EXPECT_EQ((window.get()->*palette)->isVisible(), palette == t.palette) << t.key;
    }
    // The last tool picked stays checked, and toolbox button 2 is the Sections action itself.
    EXPECT_TRUE(window->action("Sections")->isChecked());
    EXPECT_EQ(window->ToolboxButton(2), window->action("Sections"));
}

TEST_F(MapStatus, SizeUnitsAndMegabytesOfAMap)
{
    classTAMap map;
    // 64 x 32 cells: 2 x 1 size units; 1536 tiles of graphics (1.5 mb), 32 x 16 tile numbers
    // and 2048 heights.
    map.TNTHeader[1] = 64;
    map.TNTHeader[2] = 32;
    // At 1024 bytes per tile, 1536 tiles are 1572864 bytes, which is 1.5 mb at 1048576 bytes each.
    map.TileData.assign(1536 * 1024, 0);
    map.TileMap.assign(32 * 16, 0);
    map.Heights.assign(64 * 32, 0);
    // Expected texts use the default locale, so the decimal separator matches what MapStatusTexts
    // formats.
    const QLocale locale;
    const auto texts = MapStatusTexts(map);
    EXPECT_EQ(texts[0], "2 x 1 ");
    EXPECT_EQ(texts[1], "Textures: " + locale.toString(1.5, 'f', 1) + "mb ");
    // (2048 + 1572864 + 8192) bytes are 1546 kb, 1.5098 mb.
    EXPECT_EQ(texts[2], "Map: " + locale.toString(1.5, 'f', 1) + "mb ");
}
