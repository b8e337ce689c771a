// The Sections and Features menu items that open the library dialogs, as a map maker reaches
// them: Load Features after choosing an archive, Import BMP and Edit Sections modally.
#include "main_window_fixture.h"

#include "dialogs/FrmImportBMP.h"
#include "dialogs/FrmLoadFeatures.h"
#include "dialogs/FrmSectionGroups.h"
#include "dialogs/modal_dialog.h"
#include "document/document_globals.h"
#include "document/hpi_index.h"
#include "features/feature_globals.h"
#include "platform/ui/progress.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/game_archive_fixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class LibraryCommands : public StartedWindow
{
protected:
    void SetUp() override
    {
        resetIndexGlobals();
        resetFeatureGlobals();
        resetSectionGlobals();
        start();
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        ui::SetBusy(false);
        user.clear();
    }
    void TearDown() override
    {
        if (FrmLoadFeatures::instance().isLoaded())
            FrmLoadFeatures::instance().CmdCancel_Click();
        StartedWindow::TearDown();
        resetIndexGlobals();
        resetFeatureGlobals();
        resetSectionGlobals();
        StartupFinished = false;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(LibraryCommands, LoadFeaturesAsksForAnArchiveAndShowsItsWorlds)
{
    const std::string archive = dir.path().toStdString() + "/extra.hpi";
    ASSERT_TRUE(fixture::writeGameArchive(archive,
        { { "features\\arctic\\ice.tdf",
            "[Floe]\r\n{\r\n\tcategory=Ice;\r\n\tfootprintx=1;\r\n\tfootprintz=1;\r\n}\r\n" } }));
    QAction* load = window->action("mnuFeaturesLoad");
    ASSERT_TRUE(load->isEnabled()) << "usable without a map";

    const bool startupFinished = StartupFinished;
    user.answerFile(QString());
    load->trigger();
    EXPECT_FALSE(FrmLoadFeatures::instance().isLoaded()) << "a cancelled choice shows nothing";
    EXPECT_EQ(StartupFinished, startupFinished);
    const ScriptedUi::Shown& asked = user.shown().back();
    EXPECT_EQ(asked.kind, "open");
    EXPECT_EQ(asked.request.Filter,
        "HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; *.ufo");
    EXPECT_EQ(asked.request.InitDir, QString::fromStdString(GetGameDirectory()));

    user.answerFile(QString::fromStdString(archive));
    load->trigger();
    FrmLoadFeatures& dialog = FrmLoadFeatures::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(StartupFinished);
    EXPECT_EQ(dialog.parentWidget(), window.get()) << "owned by the main window";
    EXPECT_FALSE(dialog.isModal());
    dialog.CmdSelectAll->click();
    dialog.CmdOK->click();
    ASSERT_FALSE(FeatureLibrary.worlds().empty());
    std::shared_ptr<classFeature> floe;
    EXPECT_TRUE(FeatureLibrary.AttachFeature("Floe", floe));
}

TEST_F(LibraryCommands, ImportBmpAndEditSectionsOpenTheirDialogs)
{
    EXPECT_TRUE(whileModal<FrmImportBMP>([&] { window->action("mnuSectionsImportBMP")->trigger(); },
        [](FrmImportBMP& dialog) { dialog.CmdCancel->click(); }));

    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    EXPECT_TRUE(whileModal<FrmSectionGroups>([&] { window->action("mnuSectionsEdit")->trigger(); },
        [](FrmSectionGroups& dialog) {
            EXPECT_EQ(dialog.TreeSections->topLevelItemCount(), 1);
            dialog.CmdAddGroup->click();
            dialog.node("w1")->setText(0, "Lava");
            dialog.CmdOK->click();
        }));
    ASSERT_EQ(SectionLibrary.worlds().size(), 2u);
    EXPECT_EQ(SectionLibrary.worlds()[1]->Name, "Lava");
}
