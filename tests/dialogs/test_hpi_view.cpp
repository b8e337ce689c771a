// The archive map picker: archives with no map, one map and several, failures, and closing.
#include "dialogs/FrmHPIView.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "mainwindow/FrmQuorvane.h"
#include "platform/hpi/hpiutil.h"

#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"
#include "support/tnt_fixture.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the bytes of a square TNT map of side cells as a string, the form archive members are
// written with.
std::string mapBytes(int32_t side)
{
    const std::vector<uint8_t> bytes = TntFixture::make(side, side, 1).bytes();
    return std::string(bytes.begin(), bytes.end());
}

class ArchivePicker : public ProgramTest
{
protected:
    // Starts each test with InitializeMaps run and the scripted UI emptied, so the message checks
    // only see this test's messages.
    void SetUp() override
    {
        InitializeMaps();
        script.clear();
    }
    // The picker is a single shared instance. Cancelling a picker still loaded keeps its state out
    // of the next test.
    void TearDown() override
    {
        if (picker.isLoaded())
            picker.CmdCancel_Click();
    }
    std::string path(const QString& name) const
    {
        return QDir(dir.path()).filePath(name).toStdString();
    }
    std::string archive(const QString& name, const std::vector<fixture::ArchiveMember>& members)
    {
        EXPECT_TRUE(fixture::writeGameArchive(path(name), members));
        return path(name);
    }
    // HPIFilename is set before Show, which lists that archive.
    void show(const std::string& archivePath)
    {
        picker.HPIFilename = archivePath;
        picker.Show(&main);
    }
    QListWidget* list() { return picker.findChild<QListWidget*>("LstHPI"); }
    QPushButton* button(const char* name) { return picker.findChild<QPushButton*>(name); }
    QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }

    QTemporaryDir dir;
    ScriptedUi script;
    ScriptedProgress progress;
    FrmQuorvane main;
    FrmHPIView& picker = FrmHPIView::instance();
    ScriptedWindow window;
    // Counts the interface refreshes the window was asked for, so a test can check that a loaded
    // map refreshes exactly once.
    const int& interfaceRefreshes = window.interfaceRefreshes;
};

} // namespace

TEST_F(ArchivePicker, ArchiveWithoutMapsSaysSoAndCloses)
{
    // The listing below shows a member counts as a map when its name ends in "tnt" in any case,
    // even without a dot. Neither member here does, so the archive holds no maps.
    show(archive("none.hpi", { { "readme.tnt.txt", "x" }, { "maps\\none.ota", "y" } }));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], "There were no maps found in the HPI file you selected.");
    EXPECT_EQ(script.lastMessage()->title, "Load HPI");
    EXPECT_EQ(script.lastMessage()->style, ui::vbInformation);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(picker.isLoaded());
    // A handle of 0 means the picker holds no archive open.
    EXPECT_EQ(picker.HPIHandle, 0);
    EXPECT_FALSE(AnyMapLoaded());
}

TEST_F(ArchivePicker, SingleMapOpensAtOnceWithoutTheListShowing)
{
    // A single map is opened at once. Its file name is the archive's path without its extension:
    // Coast.ufo gives path("Coast").
    show(archive("Coast.ufo", { { "maps\\Coast.tnt", mapBytes(6) }, { "readme.txt", "z" } }));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(picker.isLoaded());
    EXPECT_EQ(picker.HPIHandle, 0) << "the archive is closed";
    ASSERT_EQ(CurrentMap, 0);
    EXPECT_EQ(Maps[0]->Width(), 6);
    EXPECT_EQ(Maps[0]->MapFilename, path("Coast"));
    EXPECT_EQ(interfaceRefreshes, 1);
    EXPECT_EQ(picker.parentWidget(), &main);
}

TEST_F(ArchivePicker, SeveralMapsAreListedWithTheirFoldersForAPick)
{
    show(archive("Pack.hpi",
        { { "maps\\first.tnt", mapBytes(4) }, { "maps\\first.ota", "a" },
            { "maps\\readme.tnt.txt", "b" }, { "maps\\second.TNT", mapBytes(8) },
            { "maps\\footnt", "c" } }));
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.windowTitle(), QString::fromStdString(path("Pack.hpi")));
    EXPECT_EQ(picker.findChild<QLabel*>("Label1")->text(), "Select a map to load");
    // Members are listed with their folders, in archive order. Both "second.TNT" and "footnt" are
    // accepted by the "tnt" ending.
    EXPECT_EQ(listed(), (QStringList { "maps\\first.tnt", "maps\\second.TNT", "maps\\footnt" }));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(button("CmdOK")->isDefault());
    EXPECT_EQ(button("CmdOK")->text(), "OK");
    EXPECT_EQ(button("CmdCancel")->text(), "Cancel");
    EXPECT_FALSE(AnyMapLoaded());

    // Row 1 is second.TNT, so the loaded map is 8 wide instead of the preselected first one.
    list()->setCurrentRow(1);
    button("CmdOK")->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.HPIHandle, 0);
    ASSERT_EQ(CurrentMap, 0);
    EXPECT_EQ(Maps[0]->Width(), 8);
    EXPECT_EQ(interfaceRefreshes, 1);
}

TEST_F(ArchivePicker, FailedOpenIsToldOnceAndClosesTheArchive)
{
    show(archive(
        "Bad.hpi", { { "maps\\bad.tnt", "not a map" }, { "maps\\good.tnt", mapBytes(4) } }));
    ASSERT_TRUE(picker.isVisible());
    button("CmdOK")->click();
    EXPECT_EQ(script.messages().count("There was an error loading the map file you selected."), 1);
    EXPECT_EQ(script.lastMessage()->title, "Open");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.HPIHandle, 0);
    EXPECT_FALSE(AnyMapLoaded());
    EXPECT_EQ(interfaceRefreshes, 0);
}

TEST_F(ArchivePicker, ArchivesThatCannotBeListedEndThePicker)
{
    // An empty path ends the picker silently. A path to a file that does not exist shows an error
    // naming that path.
    show("");
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_FALSE(picker.isLoaded());

    const std::string missing = path("missing.hpi");
    show(missing);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        QString("There was an error opening the HPI file %1.")
            .arg(QString::fromStdString(missing)));
    EXPECT_EQ(script.lastMessage()->title, "Load HPI");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(ArchivePicker, EveryWayOfClosingClosesTheArchive)
{
    const std::string two
        = archive("Two.hpi", { { "maps\\a.tnt", mapBytes(4) }, { "maps\\b.tnt", mapBytes(4) } });
    show(two);
    ASSERT_TRUE(picker.isVisible());
    // The handle is kept so the test can confirm afterwards that the archive behind it was closed.
    const int32_t handle = picker.HPIHandle;
    button("CmdCancel")->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.HPIHandle, 0);
    std::string member;
    EXPECT_EQ(hpi::HPIGetFiles(handle, 0, member), 0) << "the handle is gone";

    show(two);
    ASSERT_TRUE(picker.isVisible());
    // The close box closes the archive just as Cancel does.
    picker.close();
    EXPECT_FALSE(picker.isLoaded());
    EXPECT_EQ(picker.HPIHandle, 0);

    // A second archive chosen while the picker is open replaces the first.
    show(two);
    // Showing another archive while the picker is open lists only the new archive's maps.
    show(archive("Other.hpi", { { "maps\\x.tnt", mapBytes(4) }, { "maps\\y.tnt", mapBytes(4) } }));
    EXPECT_EQ(listed(), (QStringList { "maps\\x.tnt", "maps\\y.tnt" }));
    EXPECT_FALSE(AnyMapLoaded());
}
