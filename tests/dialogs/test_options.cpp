// The options dialog and its folder picker: the folder list, the start-up ticks, OK and Cancel.
#include "archive_index/index_globals.h"
#include "dialogs/FrmDirectory.h"
#include "dialogs/FrmOptions.h"
#include "features/feature_globals.h"
#include "modal_dialog.h"
#include "platform/ui/settings.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Fixture for the options dialog and its folder picker. TADirectories keeps two fixed folders at
// the front, followed by the folders the dialog lists.
class OptionsDialog : public ProgramTest
{
protected:
    ScriptedUi user;
    QTemporaryDir dir;

    void SetUp() override
    {
        // An empty entry sits among the folders to show that it is never listed. The settings keys
        // are removed so that the ticks start from their defaults.
        TADirectories = { "/game/", "/program/", "/maps/one/", "", "/maps/two/" };
        RetainFeatures = false;
        ui::DeleteSetting("Startup", "LoadFeatures");
        ui::DeleteSetting("Startup", "LoadSections");
    }
    bool options(const std::function<void(FrmOptions&)>& act)
    {
        bool ok = false;
        // whileModal runs the opening call and lets act drive the dialog while it is modal. ok
        // takes what FrmOptions::Show returns, which is true for OK and false for Cancel in the
        // tests below.
        EXPECT_TRUE(whileModal<FrmOptions>([&] { ok = FrmOptions::Show(nullptr); }, act));
        return ok;
    }
    // Add, with the picker answered by pick.
    static void add(FrmOptions& dialog, const std::function<void(FrmDirectory&)>& pick)
    {
        // CmdAdd_Click opens the folder picker modally, and pick is what closes it.
        EXPECT_TRUE(whileModal<FrmDirectory>([&] { dialog.CmdAdd_Click(); }, pick));
    }
    static QStringList listed(const FrmOptions& dialog)
    {
        QStringList items;
        // Reads the list rows in their shown order.
        for (int i = 0; i < dialog.LstLocations->count(); ++i)
            items << dialog.LstLocations->item(i)->text();
        return items;
    }
    // The picker opened on folder and closed with OK.
    static std::function<void(FrmDirectory&)> choose(const QString& folder)
    {
        // folder is captured by value because the returned picker action runs after choose has
        // returned.
        return [folder](FrmDirectory& picker) {
            picker.setFolder(folder);
            picker.CmdOk->click();
        };
    }
};

} // namespace

TEST_F(OptionsDialog, ListsTheFoldersAndAddsANewOneOnceAtTheEnd)
{
    // The folder on disk is "Maps" while the list holds "maps/", so adding "Maps" tests the
    // letter-case match.
    QDir(dir.path()).mkdir("Maps");
    QDir(dir.path()).mkdir("more");
    const QString root = QDir(dir.path()).absolutePath();
    TADirectories = { "/game/", "/program/", (root + "/maps/").toStdString(), "", "/elsewhere/" };
    // LoadSections is stored as "0", so its box starts unticked, while LoadFeatures is absent and
    // its box starts ticked.
    ui::SaveSetting("Startup", "LoadSections", "0");
    EXPECT_TRUE(options([&](FrmOptions& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Quorvane Options");
        EXPECT_EQ(listed(dialog), (QStringList { root + "/maps/", "/elsewhere/" }))
            << "an empty entry is never listed";
        EXPECT_TRUE(dialog.ChkFeatures->isChecked()) << "missing key: on";
        EXPECT_FALSE(dialog.ChkSections->isChecked());
        EXPECT_FALSE(dialog.ChkRetainFeatures->isChecked());

        // root/Maps matches root/maps/ apart from letter case and the trailing slash, so it adds
        // nothing.
        add(dialog, choose(root + "/Maps"));
        add(dialog, [](FrmDirectory& picker) { picker.CmdCancel->click(); });
        EXPECT_EQ(listed(dialog).size(), 2)
            << "a folder listed in other letter case, or a cancelled pick, adds nothing";
        // A new folder is added at the end of the list with a trailing slash. root/more is added
        // here and again below, and it is kept only once.
        add(dialog, choose(root + "/more"));
        add(dialog, [&](FrmDirectory& picker) {
            picker.setFolder("/");
            EXPECT_EQ(picker.LblPath->text(), "/");
            // A folder that does not exist keeps the picker where it was.
            picker.setFolder(root + "/missing");
            EXPECT_EQ(picker.folder(), "/");
            picker.CmdOk->click();
        });
        add(dialog, choose(root + "/more"));
        EXPECT_EQ(
            listed(dialog), (QStringList { root + "/maps/", "/elsewhere/", root + "/more/", "/" }));

        // Remove with no row selected does nothing. Row 0, root/maps/, is then selected and
        // removed.
        dialog.CmdRemove_Click();
        EXPECT_EQ(listed(dialog).size(), 4) << "nothing selected: nothing removed";
        dialog.LstLocations->setCurrentRow(0);
        dialog.CmdRemove->click();
        dialog.ChkSections->setChecked(true);
        dialog.ChkFeatures->setChecked(false);
        dialog.ChkRetainFeatures->setChecked(true);
        dialog.CmdOK->click();
    }));
    // OK writes the two fixed folders back first, then the list in its shown order, and stores the
    // ticks as "0" or "1" settings.
    EXPECT_EQ(TADirectories,
        (std::vector<std::string> {
            "/game/", "/program/", "/elsewhere/", (root + "/more/").toStdString(), "/" }));
    EXPECT_EQ(ui::GetSetting("Startup", "LoadFeatures"), "0");
    EXPECT_EQ(ui::GetSetting("Startup", "LoadSections"), "1");
    EXPECT_TRUE(RetainFeatures);
}

TEST_F(OptionsDialog, CancelDiscardsAddAndRemoveAndAnEmptyListKeepsTheTwoFixedFolders)
{
    // Cancel leaves the folders, RetainFeatures and the settings as they were, even after an add,
    // a remove and a tick.
    const std::vector<std::string> before = TADirectories;
    EXPECT_FALSE(options([this](FrmOptions& dialog) {
        add(dialog, choose(dir.path()));
        dialog.LstLocations->setCurrentRow(0);
        dialog.CmdRemove->click();
        dialog.ChkRetainFeatures->setChecked(true);
        dialog.CmdCancel->click();
    }));
    EXPECT_EQ(TADirectories, before);
    EXPECT_FALSE(RetainFeatures);
    EXPECT_TRUE(ui::GetSetting("Startup", "LoadFeatures").isNull());

    // With every listed folder cleared, OK keeps only the two fixed folders.
    options([](FrmOptions& dialog) {
        dialog.LstLocations->clear();
        dialog.CmdOK->click();
    });
    EXPECT_EQ(TADirectories, (std::vector<std::string> { "/game/", "/program/" }));
}

TEST_F(OptionsDialog, ThePickersFolderEndsInASlashAndMakeDirEntersANewFolder)
{
    QDir(dir.path()).mkdir("old");
    // A stale value proves that opening the picker empties SelectedDirectory.
    SelectedDirectory = "stale";
    EXPECT_TRUE(whileModal<FrmDirectory>([] { FrmDirectory::Show(nullptr); },
        [this](FrmDirectory& picker) {
            EXPECT_EQ(picker.windowTitle(), "Select a directory");
            EXPECT_TRUE(SelectedDirectory.isEmpty()) << "emptied when the picker opens";
            EXPECT_FALSE(picker.windowFlags() & Qt::WindowCloseButtonHint);
            picker.setFolder(dir.path());
            // The folder list starts with an entry for going up, so one subfolder gives two rows.
            ASSERT_EQ(picker.Dir->count(), 2) << "up, and the one folder";
            EXPECT_EQ(picker.Dir->item(1)->text(), "old");

            // Making a folder that already exists shows one "Dir Error" message and leaves the
            // picker where it was.
            user.answerInput("old");
            picker.CmdMakeDir->click();
            EXPECT_EQ(user.messages(), QStringList { "Directory already exists." });
            EXPECT_EQ(user.lastMessage()->title, "Dir Error");
            EXPECT_EQ(picker.folder(), QDir(dir.path()).absolutePath());

            // An empty answer to the name prompt makes nothing and shows nothing, so the message
            // count stays at one. A new name is created and the picker moves into it.
            user.answerInput(QString());
            picker.CmdMakeDir->click();
            user.answerInput("new maps");
            picker.CmdMakeDir->click();
            EXPECT_EQ(user.messages().size(), 1);
            EXPECT_TRUE(QFileInfo(dir.filePath("new maps")).isDir());
            EXPECT_EQ(picker.LblPath->text(), QDir(dir.filePath("new maps")).absolutePath());
            picker.Dir->setCurrentRow(0);
            // Activating row 0, the entry for going up, moves to the parent folder.
            emit picker.Dir->itemActivated(picker.Dir->item(0));
            EXPECT_EQ(picker.folder(), QDir(dir.path()).absolutePath()) << "up one folder";
            picker.CmdOk->click();
        }));
    // OK stores the shown folder with a slash added at its end.
    EXPECT_EQ(SelectedDirectory, QDir(dir.path()).absolutePath() + "/");

    // Rejecting the picker, as Escape does, leaves SelectedDirectory empty.
    EXPECT_TRUE(whileModal<FrmDirectory>(
        [] { FrmDirectory::Show(nullptr); }, [](FrmDirectory& picker) { picker.reject(); }));
    EXPECT_TRUE(SelectedDirectory.isEmpty()) << "Escape cancels";
}
