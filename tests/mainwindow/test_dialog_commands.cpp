// The commands that open the modal dialogs: when they can be used, and what their dialogs'
// answers do to the map, the grid, the fill options and the file types.
#include "file_commands_fixture.h"

#include "canvas/tool_state.h"
#include "dialogs/FrmAbout.h"
#include "dialogs/FrmFeatureFill.h"
#include "dialogs/FrmGridSize.h"
#include "dialogs/FrmMapResize.h"
#include "dialogs/FrmMapSettings.h"
#include "dialogs/FrmOptions.h"
#include "dialogs/modal_dialog.h"
#include "widgets/number_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Dialog tests on the window the fixture starts, with no map until a test makes one.
class DialogCommands : public WindowWithMaps
{
protected:
    // The object names of the checked items in the grid size menu, in menu order; a single name
    // when one size is ticked.
    QStringList gridTicks() const
    {
        QStringList ticked;
        for (QAction* item : window->menu("mnuViewGridSize")->actions())
            if (item->isChecked())
                ticked << item->objectName();
        return ticked;
    }
};

} // namespace

TEST_F(DialogCommands, TheMapCommandsWaitForAMapAndTheOthersNever)
{
    // Without a map the resize and settings items and toolbar button 13 are off, while the items
    // below are on.
    EXPECT_FALSE(window->action("mnuMapResize")->isEnabled());
    EXPECT_FALSE(window->action("mnuMapSettings")->isEnabled());
    EXPECT_FALSE(window->ToolbarButton(13)->isEnabled());
    for (const char* item :
        { "mnuFeaturesCustomFill", "mnuViewOptions", "mnuHelpAbout", "mnuViewGridCustom" })
        EXPECT_TRUE(window->action(item)->isEnabled()) << item;
    EXPECT_TRUE(window->ToolbarButton(5)->isEnabled()) << "options";
    // A new map turns those three on once the interface is refreshed.
    NewMap(16, 16);
    RefreshInterface();
    EXPECT_TRUE(window->action("mnuMapResize")->isEnabled());
    EXPECT_TRUE(window->action("mnuMapSettings")->isEnabled());
    EXPECT_TRUE(window->ToolbarButton(13)->isEnabled());
}

TEST_F(DialogCommands, ResizeAndMapSettingsChangeTheCurrentMap)
{
    NewMap(64, 64);
    RefreshInterface();
    EXPECT_TRUE(openThrough<FrmMapResize>("mnuMapResize", [](FrmMapResize& dialog) {
        // The dialog's 20 by 16 comes out as a map of 40 by 32, twice each figure.
        dialog.TxtWidth->setText("20");
        dialog.TxtHeight->setText("16");
        dialog.CmdOK->click();
    }));
    EXPECT_EQ(map(0).Width(), 40);
    EXPECT_EQ(map(0).Height(), 32);

    EXPECT_TRUE(openThrough<FrmMapSettings>("mnuMapSettings", [](FrmMapSettings& dialog) {
        EXPECT_EQ(dialog.LblSize->text(), "2 x 1") << "the resized map's size";
        dialog.TxtMissionName->setText("Shoals");
        // The fifth scroll control's box holds the sea level, read back through GetSealevel.
        dialog.Scroll[4]->box()->setText("90");
        dialog.CmdOK->click();
    }));
    EXPECT_EQ(map(0).OTASettings[1], "Shoals");
    EXPECT_EQ(map(0).GetSealevel(), 90);

    // The toolbar's Map Settings button opens the same dialog.
    EXPECT_TRUE(openThrough<FrmMapSettings>(
        "map", [](FrmMapSettings& dialog) { dialog.CmdCancel->click(); }));
}

TEST_F(DialogCommands, CustomGridTicksCustomOnlyWhenOKSetTheGrid)
{
    // Grid 1 sets a width of 64, the size to fall back to.
    run("mnuViewGrid_1");
    ASSERT_EQ(GridWidth, 64);
    // While the dialog is open Custom is the ticked item; closed without OK the tick goes back to
    // grid 1 and the width stays 64.
    EXPECT_TRUE(openThrough<FrmGridSize>("mnuViewGridCustom", [this](FrmGridSize& dialog) {
        EXPECT_EQ(gridTicks(), QStringList { "mnuViewGridCustom" });
        dialog.close();
    }));
    EXPECT_EQ(gridTicks(), QStringList { "mnuViewGrid_1" }) << "the size in effect";
    EXPECT_EQ(GridWidth, 64);

    EXPECT_TRUE(openThrough<FrmGridSize>("mnuViewGridCustom", [](FrmGridSize& dialog) {
        // OK with 48 by 80 sets both grid sides and leaves Custom ticked.
        dialog.TxtX->setText("48");
        dialog.TxtY->setText("80");
        dialog.CmdOK->click();
    }));
    EXPECT_EQ(gridTicks(), QStringList { "mnuViewGridCustom" });
    EXPECT_EQ(GridWidth, 48);
    EXPECT_EQ(GridHeight, 80);
    // Custom again, closed without OK: the custom grid is still the one in effect.
    openThrough<FrmGridSize>("mnuViewGridCustom", [](FrmGridSize& dialog) { dialog.close(); });
    EXPECT_EQ(gridTicks(), QStringList { "mnuViewGridCustom" });
    // A fixed size again moves the tick off Custom.
    run("mnuViewGrid_1");
    EXPECT_EQ(gridTicks(), QStringList { "mnuViewGrid_1" });
}

TEST_F(DialogCommands, FillOptionsOptionsAndAboutOpenWithoutAMap)
{
    // The fill options dialog needs no map; its 180 ends in FeatureFill.MaxHeight.
    EXPECT_TRUE(openThrough<FrmFeatureFill>("mnuFeaturesCustomFill", [](FrmFeatureFill& dialog) {
        dialog.MaxHeight->box()->setText("180");
        dialog.CmdOK->click();
    }));
    EXPECT_EQ(FeatureFill.MaxHeight, 180);
    EXPECT_TRUE(openThrough<FrmOptions>("mnuViewOptions", [](FrmOptions& dialog) {
        EXPECT_TRUE(dialog.isModal());
        dialog.CmdCancel->click();
    }));
    // The toolbar's options button opens the same modal dialog.
    EXPECT_TRUE(
        openThrough<FrmOptions>("options", [](FrmOptions& dialog) { dialog.CmdCancel->click(); }));
    EXPECT_TRUE(openThrough<FrmAbout>("mnuHelpAbout", [](FrmAbout& box) {
        EXPECT_TRUE(box.isModal());
        box.BtnOK->click();
    }));
}

TEST_F(DialogCommands, StartUpRegistersTheFileTypesInTheUsersDataFolder)
{
    // The running window is dropped so that start makes a new one, with XDG_DATA_HOME pointing
    // into a fresh temporary folder.
    window.reset();
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    start();
    // The old value comes back straight after start; the files stay where start wrote them.
    qputenv("XDG_DATA_HOME", before);
    EXPECT_TRUE(QFileInfo::exists(home.filePath("applications/quorvane.desktop")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("mime/packages/quorvane.xml")));
}
