// Every menu of the main window: items in order, captions, shortcuts, hidden and unbuilt items.
#include "main_window_fixture.h"

#include "canvas/tool_state.h"
#include "mainwindow/modInterface.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the list of a menu's item names so whole menus can be compared in order. Separators are
// actions too, which is why the expected lists below include the break entries.
QStringList itemNames(const QMenu* menu)
{
    QStringList names;
    // A submenu shows up as its menu action, so the submenu's own object name stands in for it.
    // That lets an entry such as mnuViewMinimapSize appear by name among the View items.
    for (const QAction* item : menu->actions())
        names << (item->menu() ? item->menu()->objectName() : item->objectName());
    return names;
}

} // namespace

// Checks the menu bar's top-level order first, then the full item order of every menu and submenu,
// separators included.
TEST_F(StartedWindow, MenusHoldTheirItemsInOrder)
{
    start();
    QStringList bar;
    // Each bar entry is read through its menu's object name, so every top-level action is expected
    // to carry a menu.
    for (const QAction* top : window->menuBar()->actions())
        bar << top->menu()->objectName();
    EXPECT_EQ(bar,
        QStringList({ "mnuFile", "mnuEdit", "mnuView", "mnuMap", "mnuSections", "mnuFeatures",
            "mnuHelp" }));
    // Pairs each menu name with its expected item names. A submenu appears twice: once as an item
    // of its parent and once as its own row.
    const struct
    {
        const char* menu;
        QStringList items;
    } menus[] = {
        { "mnuFile",
            { "mnuFileNew", "mnuFileOpen", "mnuFileBreak1", "mnuFileSave", "mnuFileSaveAs",
                "mnuFileExportMap", "mnuFileBreak2", "mnuFileClose", "mnuFileCloseAll",
                "mnuFileBreak3", "mnuFileExit" } },
        { "mnuEdit",
            { "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditClear", "mnuEditDeselect",
                "mnuEditSelectAll", "mnuEditBreak1", "mnuEditFillMap", "mnuEditCopyRegion" } },
        { "mnuView",
            { "mnuViewStatusBar", "mnuViewToolbox", "mnuViewMinimap", "mnuViewBreak2",
                "mnuViewMinimapSize", "mnuViewMinimapFilters", "mnuViewGridSize", "mnuViewBreak1",
                "mnuViewOptions" } },
        { "mnuViewMinimapSize",
            { "mnuViewMiniMapSizeSmall", "mnuViewMiniMapSizeMedium", "mnuViewMiniMapSizeLarge",
                "mnuViewMinimapSizeHuge" } },
        { "mnuViewGridSize",
            { "mnuViewGrid_0", "mnuViewGrid_1", "mnuViewGrid_2", "mnuViewGrid_3", "mnuViewGrid_4",
                "mnuViewGridBreak1", "mnuViewGridCustom" } },
        { "mnuMap",
            { "mnuViewRedrawMiniMap", "mnuSpecialCreateHighQualityMini", "mnuSpecialImportMinimap",
                "mnuSpecialExportMinimap", "mnuSpecialBreak1", "mnuSpecialImportHeightMap",
                "mnuMapExportHeightMap", "mnuMapBreak2", "mnuSpecialSaveMapBitmap", "mnuMapBreak10",
                "mnuMapResize", "mnuMapCompress", "mnuMapBreak1", "mnuMapSchemas",
                "mnuMapSettings" } },
        { "mnuSections",
            { "mnuSectionsImportBMP", "mnuSectionsExportBMP", "mnuSectionsExport",
                "mnuSectionsBreak1", "mnuSectionsSetHeightOffset", "mnuSectionsBreak2",
                "mnuSectionsEdit", "mnuSectionsBreak3", "mnuSectionsImportTileset",
                "mnuSectionsExportGroup" } },
        { "mnuFeatures",
            { "mnuFeaturesDensity", "mnuFeaturesCustomFill", "mnuFeaturesFill", "mnuFeaturesBreak1",
                "mnuFeaturesClearRegion", "mnuFeaturesRemove", "mnuFeaturesBreak2",
                "mnuFeaturesLoad" } },
        { "mnuHelp",
            { "mnuOnlineOstrel", "mnuOnlineDrellwick", "mnuOnlineAnnihilation", "mnuOnlineCavedog",
                "mnuOnlinePellow", "mnuOnlineBreak2", "mnuFileReportBug", "mnuHelpAbout" } },
    };
    // ASSERT_NE ends the test at the first menu that cannot be found. The streamed name tells
    // which menu failed the order check.
    for (const auto& m : menus) {
        QMenu* menu = window->menu(m.menu);
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(itemNames(menu), m.items) << m.menu;
    }
    // The density submenu is built from ten numbered items, so the expected list is generated. The
    // order runs 1, 2, …, 10, with mnuFeatureDensity_10 last, not after _1 as a text sort would
    // put it.
    QStringList density;
    for (int k = 1; k <= 10; ++k)
        density << QString("mnuFeatureDensity_%1").arg(k);
    EXPECT_EQ(itemNames(window->menu("mnuFeaturesDensity")), density);
}

// Compares raw action text, so the ampersand that marks each mnemonic must match exactly. It also
// checks each item's keyboard shortcut.
TEST_F(StartedWindow, MenuItemsHaveTheirCaptionsAndShortcuts)
{
    start();
    const struct
    {
        const char* name;
        const char* caption;
        // An empty string here means no shortcut. QKeySequence("") is empty, so the action must
        // carry none.
        const char* shortcut;
    } items[] = {
        { "mnuFileNew", "&New Map...", "Ctrl+N" },
        { "mnuFileOpen", "&Open Map...", "Ctrl+O" },
        { "mnuFileSave", "&Save Map", "Ctrl+S" },
        { "mnuFileSaveAs", "Save Map &As...", "" },
        { "mnuFileExportMap", "&Export Map...", "" },
        { "mnuFileClose", "&Close", "F5" },
        { "mnuFileCloseAll", "Clos&e All", "Ctrl+F5" },
        { "mnuFileExit", "E&xit", "" },
        { "mnuEditCut", "C&ut", "Ctrl+X" },
        { "mnuEditCopy", "&Copy", "Ctrl+C" },
        { "mnuEditPaste", "&Paste", "Ctrl+V" },
        { "mnuEditClear", "C&lear", "Del" },
        { "mnuEditDeselect", "&Deselect", "Ctrl+D" },
        { "mnuEditSelectAll", "Select &All", "Ctrl+A" },
        { "mnuEditFillMap", "&Fill Map", "Ctrl+F" },
        { "mnuEditCopyRegion", "Copy &to Palette", "Ctrl+P" },
        { "mnuViewStatusBar", "&Status Bar", "" },
        { "mnuViewToolbox", "Tool&box", "Ctrl+T" },
        { "mnuViewMinimap", "&Minimap", "Ctrl+M" },
        { "mnuViewMiniMapSizeSmall", "&Small", "" },
        { "mnuViewMiniMapSizeMedium", "&Medium", "" },
        { "mnuViewMiniMapSizeLarge", "&Large", "" },
        { "mnuViewMinimapSizeHuge", "&Huge", "" },
        { "mnuViewGrid_0", "32 x 32", "" },
        { "mnuViewGrid_4", "512 x 512", "" },
        { "mnuViewGridCustom", "Custom...", "" },
        { "mnuViewOptions", "Quorvane &Options...", "" },
        { "mnuViewRedrawMiniMap", "Refresh &Draft Minimap", "F2" },
        { "mnuSpecialCreateHighQualityMini", "Refresh &Final Minimap", "Ctrl+F2" },
        { "mnuSpecialImportMinimap", "&Import Minimap...", "" },
        { "mnuSpecialExportMinimap", "&Export Minimap...", "" },
        { "mnuSpecialImportHeightMap", "Im&port Heightmap...", "" },
        { "mnuMapExportHeightMap", "E&xport Heightmap...", "" },
        { "mnuSpecialSaveMapBitmap", "Export Map as &BMP...", "" },
        { "mnuMapResize", "&Resize Map...", "" },
        { "mnuMapCompress", "&Compress Map", "" },
        { "mnuMapSettings", "Map &Settings...", "" },
        { "mnuSectionsImportBMP", "&Import BMP...", "" },
        { "mnuSectionsExportBMP", "&Export BMP...", "" },
        { "mnuSectionsExport", "&Save Section...", "" },
        { "mnuSectionsSetHeightOffset", "Set &Height Offset...", "" },
        { "mnuSectionsEdit", "E&dit Section Groups...", "" },
        { "mnuSectionsImportTileset", "I&mport HPI Tileset...", "" },
        { "mnuSectionsExportGroup", "E&xport HPI Tileset...", "" },
        { "mnuFeatureDensity_1", "10%", "" },
        { "mnuFeatureDensity_10", "100%", "" },
        { "mnuFeaturesCustomFill", "Fill &Options...", "" },
        { "mnuFeaturesFill", "&Fill Selection", "" },
        { "mnuFeaturesClearRegion", "&Clear Selection", "" },
        { "mnuFeaturesRemove", "Clear &All", "" },
        { "mnuFeaturesLoad", "&Load Features...", "" },
        { "mnuOnlineAnnihilation", "Annihilation C&enter", "" },
        { "mnuOnlineCavedog", "&Cavedog Entertainment - Total Annihilation", "" },
        { "mnuOnlinePellow", "Pellow &Maps", "" },
        { "mnuFileReportBug", "Report Quorvane &Bug...", "" },
        { "mnuHelpAbout", "&About Quorvane Map Editor...", "" },
    };
    // Only the listed actions are checked. For the grid and density ranges only the first and last
    // items stand for the rest.
    for (const auto& item : items) {
        QAction* a = window->action(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), item.caption) << item.name;
        // Shortcuts are compared as QKeySequence values, not as strings. "Del", for example,
        // matches whatever sequence the action holds for the Delete key.
        EXPECT_EQ(a->shortcut(), QKeySequence(item.shortcut)) << item.name;
    }
    // Submenu captions live on the QMenu title rather than on an action's text, so they get their
    // own table.
    const struct
    {
        const char* menu;
        const char* caption;
    } submenus[] = { { "mnuViewMinimapSize", "M&inimap Size" },
        { "mnuViewMinimapFilters", "Minimap &Filters" }, { "mnuViewGridSize", "&Grid Size" },
        { "mnuMapSchemas", "Schemas" }, { "mnuFeaturesDensity", "Feature Density" } };
    for (const auto& s : submenus)
        EXPECT_EQ(window->menu(s.menu)->title(), s.caption) << s.menu;
}

// Hidden items still exist and keep their place in the order test above; they are only invisible.
TEST_F(StartedWindow, HiddenItemsAndStartingChecks)
{
    start();
    for (const char* hidden : { "mnuSectionsExport", "mnuFileReportBug" })
        EXPECT_FALSE(window->action(hidden)->isVisible()) << hidden;
    // A submenu's visibility is held by its menuAction, not by the QMenu itself.
    for (const char* hidden : { "mnuViewMinimapFilters", "mnuMapSchemas" })
        EXPECT_FALSE(window->menu(hidden)->menuAction()->isVisible()) << hidden;
    // These items start checked. Density 2 is checked because the tools start with a density of 2.
    for (const char* checked : { "mnuViewStatusBar", "mnuViewToolbox", "mnuViewMinimap",
             "mnuViewMiniMapSizeMedium", "mnuViewGrid_0", "mnuFeatureDensity_2" })
        EXPECT_TRUE(window->action(checked)->isChecked()) << checked;
    // The density menu shows the density the tools start with.
    EXPECT_EQ(FeatureDensity, 2);
    // Density items are exclusive, so an unrelated level such as 5 must be unchecked.
    EXPECT_FALSE(window->action("mnuFeatureDensity_5")->isChecked());
    // Only the last item of the schemas menu is checked at start.
    EXPECT_TRUE(window->menu("mnuMapSchemas")->actions().back()->isChecked());
}

// Grid, density and minimap-size items each act as a group with exactly one check mark.
TEST_F(StartedWindow, GridDensityAndMinimapSizeItemsKeepOneCheckMark)
{
    start();
    run("mnuViewGrid_1");
    // By the captions, grid item 0 is 32 x 32, so item 1 gives 64 x 64 and item 4 gives 512.
    EXPECT_EQ(GridWidth, 64);
    EXPECT_EQ(GridHeight, 64);
    run("mnuViewGrid_4");
    EXPECT_EQ(GridWidth, 512);
    // A bool adds 0 or 1. Separators and the Custom item are counted too, so they must all stay
    // unchecked.
    int checks = 0;
    for (QAction* item : window->menu("mnuViewGridSize")->actions())
        checks += item->isChecked();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(window->action("mnuViewGrid_4")->isChecked());

    run("mnuFeatureDensity_3");
    EXPECT_EQ(FeatureDensity, 3);
    EXPECT_TRUE(window->action("mnuFeatureDensity_3")->isChecked());
    EXPECT_FALSE(window->action("mnuFeatureDensity_5")->isChecked());
    // Choosing the checked density again must not clear it, unlike a plain checkable action that
    // toggles off.
    run("mnuFeatureDensity_3");
    EXPECT_TRUE(window->action("mnuFeatureDensity_3")->isChecked()) << "choosing it again keeps it";

    run("mnuViewMinimapSizeHuge");
    // Huge sets the minimap side to 512 and moves the check mark off Medium.
    EXPECT_EQ(MiniSize, 512);
    EXPECT_TRUE(window->action("mnuViewMinimapSizeHuge")->isChecked());
    EXPECT_FALSE(window->action("mnuViewMiniMapSizeMedium")->isChecked());
    // A size of 100 matches none of the four items. Refreshing the menu from MiniSize therefore
    // leaves all four unchecked rather than keeping a stale mark.
    MiniSize = 100;
    CheckMinimapSizeMenu();
    for (const char* size : { "mnuViewMiniMapSizeSmall", "mnuViewMiniMapSizeMedium",
             "mnuViewMiniMapSizeLarge", "mnuViewMinimapSizeHuge" })
        EXPECT_FALSE(window->action(size)->isChecked()) << size;
}

// Commands that need no open map are usable right after start.
TEST_F(StartedWindow, BaseCommandsWorkWithoutAMapAndOnlyTheWebLinksWait)
{
    start();
    for (const char* name :
        { "mnuFileNew", "mnuFileOpen", "mnuSectionsImportBMP", "mnuSectionsExportBMP",
            "mnuSectionsEdit", "mnuSectionsSetHeightOffset", "mnuSectionsExportGroup",
            "mnuSectionsImportTileset", "mnuFeaturesLoad", "mnuFeaturesCustomFill" }) {
        // Both CommandSwitchedOn and the action's own enabled state must hold for each command.
        EXPECT_TRUE(CommandSwitchedOn(window->action(name))) << name;
        EXPECT_TRUE(window->action(name)->isEnabled()) << name;
    }
    // This web link stays disabled at start while the other checked commands work.
    EXPECT_FALSE(window->action("mnuOnlineOstrel")->isEnabled()) << "no address yet";
    // Exit, the status bar toggle and density choices are enabled with no map open.
    EXPECT_TRUE(window->action("mnuFileExit")->isEnabled());
    EXPECT_TRUE(window->action("mnuViewStatusBar")->isEnabled());
    EXPECT_TRUE(window->action("mnuFeatureDensity_1")->isEnabled());
}
