// The interface with maps open: the whole command set, the status panels, tab captions and
// titles by slot, and the empty state after the last map closes.
#include "file_commands_fixture.h"

#include "mainwindow/modInterface.h"
#include "widgets/controls.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>

// Checks the main window's state as maps open and close, through the WindowWithMaps fixture's
// NewMap, CloseMap, EnableInterface, UpdateStatusBar and RefreshMapTabs. Each test builds its maps
// first and then reads the actions, toolbar buttons, status panels, tab strip and title, so what
// it expects depends on the slot CurrentMap names. Slots count from 0 and tab keys read "t" plus
// the slot, so closing one slot leaves the others' keys unchanged. After the last map closes,
// CurrentMap is -1 and the window is in its empty state.
TEST_F(WindowWithMaps, WithAMapEveryCommandOfTheSetIsOnAndALongCommandTurnsThemOff)
{
    NewMap(16, 16);
    ASSERT_TRUE(InterfaceEnabled);
    const char* built[] = { "mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs",
        "mnuFileExportMap", "mnuFileClose", "mnuFileCloseAll" };
    for (const char* name : built)
        EXPECT_TRUE(window->action(name)->isEnabled()) << name;
    for (const char* name : { "mnuEditCut", "mnuMapSettings", "mnuViewMinimap", "mnuFeaturesFill" })
        EXPECT_TRUE(CommandSwitchedOn(window->action(name))) << name;
    // Every toolbar position from 1 to 26 is checked, and the position is printed when one fails.
    for (int position = 1; position <= 26; ++position)
        EXPECT_TRUE(CommandSwitchedOn(window->ToolbarButton(position))) << position;
    EXPECT_TRUE(window->Canvas->isEnabled());
    EXPECT_TRUE(window->action("save")->isEnabled());

    // During a long command the set is off, while Exit, Options and Help stay as they were.
    const bool optionsBefore = window->action("mnuViewToolbox")->isEnabled();
    // Options is read before the switch-off, so the test holds whether it started on or off; only
    // its being unchanged is required.
    EnableInterface(false);
    for (const char* name : built)
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    for (int position = 1; position <= 26; ++position)
        EXPECT_FALSE(window->ToolbarButton(position)->isEnabled()) << position;
    EXPECT_TRUE(window->action("mnuFileExit")->isEnabled());
    EXPECT_EQ(window->action("mnuViewToolbox")->isEnabled(), optionsBefore);
}

TEST_F(WindowWithMaps, StatusPanelsFollowThePointerAndTheCurrentMap)
{
    NewMap(64, 32);
    const auto& panels = window->StatusPanels;
    // Panels are indexed 1 to 8; with a map open all show except panel 4, the name under the
    // pointer, which shows only once a name is given.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(panels[size_t(i)]->isVisible(), i != 4) << i;
    const QLocale locale;
    EXPECT_EQ(panels[2]->text(), "x: 0, y: 0, h: 0 ");
    EXPECT_EQ(panels[3]->text(), "(0, 0) ");
    // A 64 by 32 map reads "4 x 2" here.
    EXPECT_EQ(panels[6]->text(), "4 x 2 ");
    // The size is formatted through the system locale, so the decimal separator matches whatever
    // the test machine uses.
    EXPECT_EQ(panels[7]->text(), "Textures: " + locale.toString(0.0, 'f', 1) + "mb ");

    // A pointer move writes panels 2 to 4 and leaves the map's panels alone.
    panels[6]->setText("kept");
    // A kind of 2 is a pointer move: it writes x, y and height into panel 2 and the name into
    // panel 4, while panel 3 stays "(0, 0) " because both of those arguments are 0.
    UpdateStatusBar(2, 10, 20, 75, 0, 0, "tree");
    EXPECT_EQ(panels[2]->text(), "x: 10, y: 20, h: 75 ");
    EXPECT_EQ(panels[3]->text(), "(0, 0) ");
    EXPECT_EQ(panels[4]->text(), "tree ");
    EXPECT_TRUE(panels[4]->isVisible());
    EXPECT_EQ(panels[6]->text(), "kept");
    // A kind of 6 rewrites panel 6 from the current map, replacing "kept"; the empty name hides
    // panel 4 again.
    UpdateStatusBar(6, 10, 20, 75, 0, 0, QString());
    EXPECT_EQ(panels[6]->text(), "4 x 2 ");
    EXPECT_TRUE(panels[4]->isHidden()) << "no name: the panel hides again";
}

TEST_F(WindowWithMaps, TabsAndTitleNameEachMapBySlotOrByFile)
{
    NewMap(16, 16);
    NewMap(16, 16);
    NewMap(16, 16);
    // The third new map takes slot 2 and becomes current, and its tab key is "t2".
    ASSERT_EQ(CurrentMap, 2);
    TabStrip* tabs = window->TabMaps;
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->keyAt(2), "t2");
    EXPECT_EQ(tabs->tabText(2), "Untitled3.ufo");
    EXPECT_EQ(tabs->selectedKey(), "t2");
    EXPECT_EQ(window->windowTitle(), "Quorvane - Untitled3.ufo");

    // Changing the file name alone does not rename the tab until RefreshMapTabs runs; the tab
    // shows the base name with .ufo, and the title shows the full path.
    map(1).MapFilename = "/maps/hill";
    RefreshMapTabs();
    EXPECT_EQ(tabs->tabText(1), "hill.ufo");
    tabs->Select(1);
    EXPECT_EQ(CurrentMap, 1);
    EXPECT_EQ(window->windowTitle(), "Quorvane - /maps/hill.ufo");

    // A freed slot leaves no tab, and the others keep their keys.
    CloseMap(0);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->keyAt(0), "t1");
    EXPECT_EQ(tabs->keyAt(1), "t2");
    // The selected tab follows whichever slot CurrentMap moved to after the close.
    EXPECT_EQ(tabs->selectedKey(), TabKey(CurrentMap));
}

TEST_F(WindowWithMaps, ClosingTheLastMapLeavesTheEmptyWindow)
{
    NewMap(16, 16);
    NewMap(16, 16);
    CloseMap(1);
    // With a single map the strip is hidden, but the interface stays enabled.
    EXPECT_FALSE(window->TabMaps->isVisible()) << "one map left: no strip";
    EXPECT_TRUE(InterfaceEnabled);
    CloseMap(0);
    EXPECT_EQ(CurrentMap, -1);
    EXPECT_EQ(window->windowTitle(), "Quorvane");
    EXPECT_EQ(window->TabMaps->count(), 0);
    EXPECT_FALSE(InterfaceEnabled);
    EXPECT_FALSE(window->Canvas->isEnabled());
    // With no map, New stays usable and Save does not.
    EXPECT_TRUE(CommandSwitchedOn(window->action("mnuFileNew")));
    EXPECT_FALSE(CommandSwitchedOn(window->action("mnuFileSave")));
    EXPECT_TRUE(window->CanvasHScroll->isHidden());
    EXPECT_TRUE(window->ScrollTiles->isHidden());
    // Of panels 2 to 8, only panel 5 stays visible in the empty window.
    for (int i = 2; i <= 8; ++i)
        EXPECT_EQ(window->StatusPanels[size_t(i)]->isVisible(), i == 5) << i;
}

TEST_F(WindowWithMaps, TwoOpenMapsShowTheTabsAboveTheCanvasAndTheStatusBarBelow)
{
    openThroughMenu(writeMap("island"));
    NewMap(32, 32);
    // Events are processed so the layout has run before geometries are compared.
    QApplication::processEvents();
    TabStrip* tabs = window->TabMaps;
    ASSERT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->tabText(0), "island.ufo");
    EXPECT_EQ(tabs->tabText(1), "Untitled2.ufo");
    EXPECT_TRUE(window->Canvas->isVisible());
    EXPECT_TRUE(window->Status->isVisible());
    // Each edge check allows the items to touch: the tabs end at or above the canvas top, and the
    // canvas ends at or above the status bar.
    EXPECT_LE(tabs->geometry().bottom(), window->Canvas->geometry().top());
    EXPECT_LE(window->Canvas->geometry().bottom(), window->Status->geometry().top());
    // Run under a display with this set to keep a picture of the window.
    const QString shot = qEnvironmentVariable("QUORVANE_SCREENSHOT");
    // A picture is saved only when the variable is set, so ordinary runs never write a file.
    if (!shot.isEmpty()) {
        EXPECT_TRUE(window->grab().save(shot, "PNG"));
    }
}
