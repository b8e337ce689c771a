// The toolbar and the toolbox: every position's key, tooltip, picture and state, the buttons
// whose commands wait standing like their menu items, and room for all of them.
#include "main_window_fixture.h"

#include <QToolBar>
#include <QWidget>

// Each listed toolbar position must hold the action with that key, tooltip and check state and a
// picture at 20 × 20; positions 6, 10, 14, 20 and 23 must be separators, and the toolbox holds the
// five tools after a separator.
TEST_F(StartedWindow, ToolbarPositionsHaveTheirKeysTipsPicturesAndStates)
{
    start();
    const struct
    {
        int position;
        const char* key;
        const char* tip;
        // Only the view toggles and the two mode buttons are checkable; the features and
        // starting-position views start checked, matching ShowFeatures and ShowStartingPositions
        // at start-up.
        bool checkable, checked;
    } buttons[] = {
        { 2, "new", "New Map", false, false },
        { 3, "open", "Open", false, false },
        { 4, "save", "Save", false, false },
        { 5, "options", "Quorvane Options", false, false },
        { 7, "cut", "Cut", false, false },
        { 8, "copy", "Copy", false, false },
        { 9, "paste", "Paste", false, false },
        { 11, "compress", "Compress Map", false, false },
        { 12, "fill", "Fill Features", false, false },
        { 13, "map", "Map Settings", false, false },
        { 15, "overgrid", "View Grid", true, false },
        { 16, "overheight", "View Heightfield", true, false },
        { 17, "overcontour", "View Contour Map", true, false },
        { 18, "gridsettings", "Grid Options", false, false },
        { 19, "heightsettings", "Height Options", false, false },
        { 21, "overfeatures", "View Map Features", true, true },
        { 22, "overstarting", "View Starting Positions", true, true },
        { 24, "default", "Default", true, true },
        { 25, "region", "Selection", true, false },
        { 26, "regionsettings", "Selection Filters", false, false },
    };
    for (const auto& b : buttons) {
        QAction* button = window->ToolbarButton(b.position);
        ASSERT_NE(button, nullptr) << b.position;
        EXPECT_EQ(button->objectName(), b.key) << b.position;
        EXPECT_EQ(button->toolTip(), b.tip) << b.key;
        EXPECT_EQ(button->isCheckable(), b.checkable) << b.key;
        EXPECT_EQ(button->isChecked(), b.checked) << b.key;
        // A null pixmap would mean the icon has no picture at that size.
        EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << b.key << " has a picture";
    }
    for (int position : { 6, 10, 14, 20, 23 })
        EXPECT_TRUE(window->ToolbarButton(position)->isSeparator()) << position;

    const struct
    {
        int position;
        const char* key;
        const char* tip;
    } tools[] = { { 2, "Sections", "Sections" }, { 3, "Features", "Features" },
        { 4, "Height", "Height Editing" }, { 5, "Special", "Starting Positions" },
        { 6, "Tiles", "Tiles" } };
    // Toolbox positions 2 to 6 hold the five tools in this order.
    for (const auto& t : tools) {
        QAction* button = window->ToolboxButton(t.position);
        EXPECT_EQ(button->objectName(), t.key);
        EXPECT_EQ(button->toolTip(), t.tip);
        EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << t.key << " has a picture";
    }
    EXPECT_TRUE(window->ToolboxButton(1)->isSeparator());
}

// Right after start-up, each toolbar button must be enabled exactly when the menu item running the
// same command is.
TEST_F(StartedWindow, ToolbarButtonsOfWaitingCommandsStandLikeTheirMenuItems)
{
    start();
    const struct
    {
        const char* button;
        const char* item;
    } pairs[] = { { "cut", "mnuEditCut" }, { "copy", "mnuEditCopy" }, { "paste", "mnuEditPaste" },
        { "compress", "mnuMapCompress" }, { "fill", "mnuFeaturesFill" },
        { "map", "mnuMapSettings" }, { "options", "mnuViewOptions" } };
    for (const auto& p : pairs)
        EXPECT_EQ(window->action(p.button)->isEnabled(), window->action(p.item)->isEnabled())
            << p.button;
}

// The window is started at 1280 × 800; every button that is not a separator must have a visible
// widget whose right edge lies inside its bar.
TEST_F(StartedWindow, EveryButtonShowsAtTheSmallestSizesItIsMadeFor)
{
    // The whole toolbar at 1280 pixels, the whole toolbox at the splitter's first place.
    start({ "quorvane" }, QSize(1280, 800));
    for (QToolBar* bar : { window->Toolbar, window->Toolbox })
        for (QAction* button : bar->actions()) {
            if (button->isSeparator())
                continue;
            QWidget* shown = bar->widgetForAction(button);
            ASSERT_NE(shown, nullptr) << button->objectName().toStdString();
            EXPECT_TRUE(shown->isVisible()) << button->objectName().toStdString();
            // geometry().right() is x + width − 1, so a button ending on the bar's last pixel
            // still passes.
            EXPECT_LE(shown->geometry().right(), bar->width())
                << button->objectName().toStdString();
        }
}
