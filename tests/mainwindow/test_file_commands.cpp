// The File menu driven through scripted dialogs: opening map files and archives, saving as
// archives, exporting, closing with the save-changes prompt, and the window following along.
#include "file_commands_fixture.h"

#include "archive_index/hpi_index.h"
#include "mainwindow/modInterface.h"
#include "widgets/controls.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

// Does an exact, case-sensitive search of the member names as the archive lists them, so callers
// must spell members with backslashes, as in "maps\hill.tnt".
bool holdsMember(const std::vector<std::string>& members, const std::string& name)
{
    return std::find(members.begin(), members.end(), name) != members.end();
}

} // namespace

TEST_F(WindowWithMaps, OpenAMapFileMakesItCurrentAndTheWindowFollows)
{
    // A start folder set by hand: the dialog must open there, and a successful open then replaces
    // it with the opened file's folder, ending in a slash.
    InitFileOpenDir = "/start/here/";
    const QString file = writeMap("island");
    openThroughMenu(file);

    // Exactly one dialog, the open dialog; on failure the messages shown explain what went wrong
    // instead.
    ASSERT_EQ(user.shown().size(), 1u) << user.messages().join("|").toStdString();
    const auto& request = user.shown()[0].request;
    EXPECT_EQ(user.shown()[0].kind, "open");
    EXPECT_EQ(request.Filter, "TA Maps|*.tnt; *.ufo; *.hpi; *.ccx; *.gpf; *.gp3");
    EXPECT_EQ(request.InitDir, "/start/here/");
    EXPECT_TRUE(request.FileName.isEmpty());
    EXPECT_EQ(InitFileOpenDir, dir.path() + "/");

    ASSERT_EQ(CurrentMap, 0);
    // The map keeps its name without an extension, while the title and the tab add ".ufo" to it.
    EXPECT_EQ(map(0).MapFilename, path("island").toStdString());
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("island") + ".ufo");
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_TRUE(window->action("mnuFileSave")->isEnabled());
    EXPECT_TRUE(window->Canvas->isEnabled());
    EXPECT_EQ(window->StatusPanels[1]->text(), "Ready");
    EXPECT_FALSE(ui::IsBusy());
    // One map: one tab, and the strip stays hidden.
    EXPECT_EQ(window->TabMaps->count(), 1);
    EXPECT_FALSE(window->TabMaps->isVisible());
    EXPECT_EQ(window->TabMaps->tabText(0), "island.ufo");
}

// The first open gives a current map, so the failed opens below can be checked for leaving it and
// its commands alone.
TEST_F(WindowWithMaps, CancelledAndFailedOpensChangeNothingAndKeepTheOpenMapsCommands)
{
    openThroughMenu(writeMap("island"));
    const QString folder = InitFileOpenDir;
    user.clear();

    // An empty answer cancels the dialog.
    openThroughMenu(QString());
    EXPECT_EQ(InitFileOpenDir, folder) << "a cancelled dialog keeps the start folder";
    EXPECT_TRUE(user.messages().isEmpty());

    // A file ending in "TNT" in another case is still read as a map file; this one is not one.
    ASSERT_TRUE(fixture::writePlainFile(path("broken.TNT").toStdString(), "not a map"));
    openThroughMenu(path("broken.TNT"));
    ASSERT_NE(user.lastMessage(), nullptr);
    // One message carries the fixed sentence and the reader's reason after it.
    EXPECT_EQ(user.lastMessage()->text,
        "There was an error loading the map file you selected. The map file ends early (at byte "
        "0).")
        << "the sentence, then why";
    EXPECT_EQ(user.lastMessage()->title, "Open");
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
    EXPECT_EQ(CurrentMap, 0);
    EXPECT_TRUE(InterfaceEnabled) << "the map still open keeps its commands";
    // The edit commands stay switched on because map 0 is still current.
    EXPECT_TRUE(window->action("mnuEditCut")->property("switchedOn").toBool());
    EXPECT_EQ(window->StatusPanels[1]->text(), "Ready");

    // Any other ending goes to the archive picker, which says it cannot open the file.
    user.clear();
    // ".ota" is not a map ending, so the file is handed to the archive reader, which cannot open
    // it; the loaded map stays and no tab is added.
    openThroughMenu(path("island.ota"));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("There was an error opening the HPI file"));
    QApplication::processEvents();
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_EQ(window->TabMaps->count(), 1);
}

TEST_F(WindowWithMaps, AnArchiveWithTwoMapsOpensThePickedOneAndTheTabsSwitchMaps)
{
    const std::string archive = path("pair.hpi").toStdString();
    const auto north = TntFixture::make(6, 4, 3).bytes();
    const auto south = TntFixture::make(8, 6, 2).bytes();
    ASSERT_TRUE(fixture::writeGameArchive(archive,
        { { "maps\\North.tnt", std::string(north.begin(), north.end()) },
            { "maps\\North.ota", BeachOta },
            { "maps\\South.tnt", std::string(south.begin(), south.end()) },
            { "maps\\South.ota", BeachOta } }));

    // Row 1 is picked first and row 0 second, so the first map loaded is the 8-wide South (map 0)
    // and the second is North (map 1), as the width checks below show.
    for (int row : { 1, 0 }) {
        openThroughMenu(path("pair.hpi"));
        FrmHPIView& picker = FrmHPIView::instance();
        ASSERT_TRUE(picker.isLoaded());
        // The commands are off while the picker is open, even on the second pass when a map is
        // already loaded.
        EXPECT_FALSE(InterfaceEnabled) << "the map commands wait for the picker";
        auto* list = picker.findChild<QListWidget*>("LstHPI");
        ASSERT_EQ(list->count(), 2);
        list->setCurrentRow(row);
        picker.CmdOK_Click();
        QApplication::processEvents();
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_EQ(map(0).Width(), 8) << "South was picked first";
    EXPECT_EQ(map(1).Width(), 6);
    EXPECT_TRUE(InterfaceEnabled);

    // Two maps: the strip shows above the canvas, which moves 20 pixels down.
    TabStrip* tabs = window->TabMaps;
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible());
    // Each tab's key is "t" followed by the map's index.
    EXPECT_EQ(tabs->keyAt(0), "t0");
    EXPECT_EQ(tabs->keyAt(1), "t1");
    // Both maps of one archive: each tab names its map.
    EXPECT_EQ(tabs->tabText(0), "pair.ufo - South");
    EXPECT_EQ(tabs->tabText(1), "pair.ufo - North");
    EXPECT_EQ(tabs->selectedKey(), "t1");
    EXPECT_EQ(window->Canvas->y(), tabs->y() + 20);

    // Switching it off first shows that it is the refresh run by Select that turns Save back on.
    window->action("mnuFileSave")->setEnabled(false);
    tabs->Select(0);
    EXPECT_EQ(CurrentMap, 0);
    EXPECT_TRUE(window->action("mnuFileSave")->isEnabled()) << "switching refreshes";
    EXPECT_EQ(window->StatusPanels[6]->text(), "1 x 1 ");
}

TEST_F(WindowWithMaps, SaveOfANewMapAsksForANameThenSavesWithoutAsking)
{
    InitFileSaveDir = "/saves/";
    NewMap(16, 16);
    ASSERT_EQ(CurrentMap, 0);
    EXPECT_EQ(window->windowTitle(), "Quorvane - Untitled1.ufo");

    // The name is typed without an extension: the save adds ".ufo", and the archive holds the map
    // and settings files under "maps\" with the same base name.
    user.answerFile(path("hill"), 2);
    run("mnuFileSave");
    ASSERT_FALSE(user.shown().empty());
    const auto& asked = user.shown()[0];
    EXPECT_EQ(asked.kind, "save");
    EXPECT_EQ(asked.request.Filter, "TA:CC map|*.ufo|TA map|*.ufo");
    EXPECT_TRUE(asked.request.FileName.isEmpty());
    EXPECT_EQ(asked.request.InitDir, "/saves/");
    EXPECT_TRUE(asked.request.OverwritePrompt);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();

    EXPECT_EQ(map(0).MapFilename, path("hill").toStdString());
    // After a save, the start folder becomes the saved file's folder.
    EXPECT_EQ(InitFileSaveDir, dir.path() + "/");
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("hill") + ".ufo");
    EXPECT_EQ(window->TabMaps->tabText(0), "hill.ufo");
    const auto members = fixture::archiveMembers(path("hill.ufo").toStdString());
    EXPECT_TRUE(holdsMember(members, "maps\\hill.tnt"));
    EXPECT_TRUE(holdsMember(members, "maps\\hill.ota"));
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_EQ(window->StatusPanels[1]->text(), "Ready");

    // Named now: a plain save writes the same archive again without a dialog.
    QFile::remove(path("hill.ufo"));
    // The archive was removed above, so finding it again shows that the plain save wrote it anew.
    user.clear();
    run("mnuFileSave");
    EXPECT_TRUE(user.shown().empty());
    EXPECT_TRUE(
        holdsMember(fixture::archiveMembers(path("hill.ufo").toStdString()), "maps\\hill.tnt"));
}

TEST_F(WindowWithMaps, SaveAsStartsFromTheMapsNameAndAsksBeforeReplacingAnArchive)
{
    NewMap(16, 16);
    user.answerFile(path("coast.ufo"));
    // The first Save As creates coast.ufo, so the second Save As below meets an archive that
    // already exists.
    ASSERT_TRUE(window->mnuFileSaveAs_Click());
    user.clear();

    // The name without its extension is offered; the archive that makes exists, so the user
    // is asked, and No keeps both the file and the map's name.
    const QDateTime before = QFileInfo(path("coast.ufo")).lastModified();
    user.answerFile(path("coast"));
    user.answerMsgBox(ui::vbNo);
    // No returns false, and no file is written.
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    // The dialog is offered the map's name as stored, with no extension.
    EXPECT_EQ(user.shown()[0].request.FileName, path("coast"));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(
        user.messages()[0], path("coast.ufo") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(QFileInfo(path("coast.ufo")).lastModified(), before);
    EXPECT_EQ(map(0).MapFilename, path("coast").toStdString());

    // A cancelled dialog saves nothing and reports it to the caller.
    user.clear();
    // The cancelled dialog also makes the call return false.
    user.answerFile(QString());
    EXPECT_FALSE(window->mnuFileSaveAs_Click());
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(WindowWithMaps, ExportWritesTheMapAndSettingsFilesAndKeepsTheMapsName)
{
    openThroughMenu(writeMap("island"));
    // A save folder set here shows that export neither opens in it nor changes it.
    InitFileSaveDir = dir.path() + "/saves/";
    const QString title = window->windowTitle();
    user.clear();
    user.answerFile(path("copy"));
    run("mnuFileExportMap");

    ASSERT_EQ(user.shown().size(), 1u) << user.messages().join("|").toStdString();
    EXPECT_EQ(user.shown()[0].request.Filter, "TNT map (*.tnt)|*.tnt");
    // No map was exported yet: the dialog opens in the game's folder, not where Save As went.
    EXPECT_EQ(user.shown()[0].request.InitDir, QString::fromStdString(GetGameDirectory()));
    const std::vector<uint8_t> exported = readBytes(path("copy.tnt"));
    ASSERT_FALSE(exported.empty());
    // The value 6 read from the exported file's field 1 shows that the bytes came from the opened
    // map.
    EXPECT_EQ(tntField(exported, 1), 6);
    EXPECT_TRUE(QFileInfo::exists(path("copy.ota")));
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(map(0).MapFilename, path("island").toStdString());
    EXPECT_EQ(InitFileSaveDir, dir.path() + "/saves/") << "export only reads the folder";
    EXPECT_FALSE(ui::IsBusy());
    EXPECT_TRUE(InterfaceEnabled);
}

TEST_F(WindowWithMaps, ExportAlwaysWritesAMapFileAndItsSettingsThatOpenAgain)
{
    openThroughMenu(writeMap("island"));
    // Each typed name is paired with the map file and settings file it must produce.
    const struct
    {
        const char* typed;
        const char* map;
        // For example, ".ufo" and ".OTA" are replaced, "S7.TNT" keeps its case while its settings
        // file gets ".ota", "v1.2" has ".tnt" added after it, and "dot." loses its trailing dot
        // before ".tnt" is added.
        const char* settings;
    } cases[] = {
        { "s5.ufo", "s5.tnt", "s5.ota" },
        { "s6.OTA", "s6.tnt", "s6.ota" },
        { "S7.TNT", "S7.TNT", "S7.ota" },
        { "v1.2", "v1.2.tnt", "v1.2.ota" },
        { "dot.", "dot.tnt", "dot.ota" },
    };
    for (const auto& c : cases) {
        user.clear();
        user.answerFile(path(c.typed));
        run("mnuFileExportMap");
        EXPECT_TRUE(user.messages().isEmpty()) << c.typed;
        ASSERT_TRUE(QFileInfo::exists(path(c.map))) << c.typed;
        EXPECT_EQ(tntField(readBytes(path(c.map)), 1), 6) << c.typed;
        EXPECT_TRUE(QFileInfo::exists(path(c.settings))) << c.typed;
    }
    // The typed names that had an archive or settings ending are never written under those names.
    EXPECT_FALSE(QFileInfo::exists(path("s5.ufo")));
    EXPECT_FALSE(QFileInfo::exists(path("s6.OTA")));

    // The exported map opens again as a second map, named without its extension.
    openThroughMenu(path("s5.tnt"));
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_EQ(CurrentMap, 1);
    EXPECT_EQ(map(1).MapFilename, path("s5").toStdString());
}

TEST_F(WindowWithMaps, SaveAsRefusesANameTheGameCannotHoldBeforeAskingAnythingElse)
{
    NewMap(16, 16);
    // An archive of that name is there already: the refusal comes before the replace question.
    ASSERT_TRUE(fixture::writePlainFile(path("x\\..\\evil.ufo").toStdString(), "old"));
    // Each message names what was typed, less the archive's extension.
    const struct
    {
        const char* typed;
        const char* told;
    } cases[] = {
        { "\xCE\xA9mega.ufo",
            "The name \"\xCE\xA9mega\" holds the character \"\xCE\xA9\", which the game's "
            "file names cannot hold." },
        { "x\\..\\evil",
            "The name \"x\\..\\evil\" holds the character \"\\\", which Windows file names "
            "cannot hold." },
        // Names Windows cannot hold as file names, where the game keeps its maps.
        { "a:b.ufo",
            "The name \"a:b\" holds the character \":\", which Windows file names cannot "
            "hold." },
        { "Con.ufo", "The name \"Con\" is CON, a name Windows keeps for a device." },
        { "lpt7.old", "The name \"lpt7.old\" is LPT7, a name Windows keeps for a device." },
        { "Coast..ufo", "The name \"Coast.\" ends in a dot, which Windows drops from file names." },
        { "trail.", "The name \"trail.\" ends in a dot, which Windows drops from file names." },
        { "Coast ", "The name \"Coast \" ends in a blank, which Windows drops from file names." },
        { ".", "The name \".\" is made of dots alone, which Windows cannot hold as a file name." },
        { ".ufo", "The name \".ufo\" is only an extension, with no name before it." },
        { "com0.ufo", "The name \"com0\" is COM0, a name Windows keeps for a device." },
        { "LPT\xC2\xB2",
            "The name \"LPT\xC2\xB2\" is LPT\xC2\xB2, a name Windows keeps for a device." },
    };
    for (const auto& c : cases) {
        user.clear();
        user.answerFile(path(c.typed));
        run("mnuFileSaveAs");
        // The tables hold UTF-8 bytes, so the expected text is decoded from UTF-8 before it is
        // compared.
        EXPECT_EQ(user.messages(), QStringList { QString::fromUtf8(c.told) }) << c.typed;
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->title, "Save Map");
        // A refused name never becomes the map's name.
        EXPECT_TRUE(map(0).MapFilename.empty()) << c.typed;
        EXPECT_TRUE(InterfaceEnabled);
    }
    // The existing archive keeps its three bytes: the refusal came before any replace question or
    // write.
    EXPECT_EQ(readBytes(path("x\\..\\evil.ufo")), std::vector<uint8_t>({ 'o', 'l', 'd' }));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "x\\..\\evil.ufo" })
        << "nothing was written";
}

TEST_F(WindowWithMaps, ExportMapRefusesANameWindowsCannotHold)
{
    NewMap(16, 16);
    // Each message names what was typed, less the map file's extension.
    const struct
    {
        const char* typed;
        const char* told;
    } cases[] = {
        { "CON", "The name \"CON\" is CON, a name Windows keeps for a device." },
        { "what?.ota",
            "The name \"what?.ota\" holds the character \"?\", which Windows file names cannot "
            "hold." },
        { "...",
            "The name \"...\" is made of dots alone, which Windows cannot hold as a file name." },
        { ".tnt", "The name \".tnt\" is only an extension, with no name before it." },
        { ".ufo", "The name \".ufo\" is only an extension, with no name before it." },
        { "Com\xC2\xB3.ota",
            "The name \"Com\xC2\xB3.ota\" is COM\xC2\xB3, a name Windows keeps for a device." },
    };
    // In these messages, ".ota" stays in the quoted name, as the table shows for "what?.ota".
    for (const auto& c : cases) {
        user.clear();
        user.answerFile(path(c.typed));
        run("mnuFileExportMap");
        EXPECT_EQ(user.messages(), QStringList { QString::fromUtf8(c.told) }) << c.typed;
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->title, "Export Map");
        EXPECT_TRUE(InterfaceEnabled);
    }
    // No file of any kind, hidden ones included, is left in the folder after the refusals.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "nothing was written";
}

TEST_F(WindowWithMaps, TheQuestionAboutAFloatingBlockCanCancelTheSaveAndComesBackAtClose)
{
    NewMap(16, 16);
    classTAMap& m = map(0);
    m.MapFilename = path("lifted").toStdString();
    // Select All lifts the whole map into a floating block, which is what makes the save commands
    // ask their question.
    run("mnuEditSelectAll");
    ASSERT_TRUE(m.OverlayArea.Usable) << "the whole map floats, tile 0 and height 0 under it";
    const QString question
        = "You have unpasted sections on your map.  Do you want to paste them now?";

    // Cancel, in Save and in Export Map, writes nothing and leaves the block floating.
    user.answerMsgBox(ui::vbCancel);
    run("mnuFileSave");
    user.answerFile(path("lifted.tnt"));
    user.answerMsgBox(ui::vbCancel);
    run("mnuFileExportMap");
    EXPECT_EQ(user.messages(), (QStringList { question, question }));
    EXPECT_EQ(user.lastMessage()->style, ui::vbQuestion | ui::vbYesNoCancel);
    // The question is titled "Save Map" in Export Map too, because the last message shown is the
    // one from Export Map.
    EXPECT_EQ(user.lastMessage()->title, "Save Map");
    for (const char* file : { "lifted.ufo", "lifted.tnt", "lifted.ota" })
        EXPECT_FALSE(QFileInfo::exists(path(file))) << file;
    EXPECT_TRUE(m.OverlayArea.Usable);
    EXPECT_EQ(m.MapFilename, path("lifted").toStdString());
    EXPECT_TRUE(InterfaceEnabled);
    EXPECT_EQ(window->StatusPanels[1]->text(), "Ready");

    // No saves the map without the block, which goes on floating.
    user.clear();
    // No saves the map but leaves the block where it is.
    user.answerMsgBox(ui::vbNo);
    run("mnuFileSave");
    EXPECT_TRUE(QFileInfo::exists(path("lifted.ufo")));
    EXPECT_TRUE(m.OverlayArea.Usable);

    // Close asks about the map again, and its Yes asks about the block once more: Cancel there
    // keeps the map open with its block.
    user.clear();
    user.answerMsgBox(ui::vbCancel);
    // The prompt's Yes starts a save, which asks about the block; the Cancel queued above answers
    // that question, so the map stays open.
    answerPrompt([](FrmSaveChanges& p) { QTest::mouseClick(p.CmdYes, Qt::LeftButton); });
    run("mnuFileClose");
    EXPECT_EQ(listed, QStringList { path("lifted") + ".ufo" });
    EXPECT_EQ(user.messages(), QStringList { question });
    EXPECT_TRUE(m.MapLoaded);
    EXPECT_TRUE(m.OverlayArea.Usable);
    // Flag reads 2 in every case here where a close left the map open, and -1 after the close
    // further on that succeeds.
    EXPECT_EQ(window->Flag, 2);

    // So does Exit.
    answerPrompt([](FrmSaveChanges& p) { QTest::mouseClick(p.CmdCancel, Qt::LeftButton); });
    run("mnuFileExit");
    EXPECT_EQ(listed, QStringList { path("lifted") + ".ufo" });
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(m.OverlayArea.Usable);
}

TEST_F(WindowWithMaps, WithoutACurrentMapTheSaveCommandsDoNothing)
{
    // No map is loaded at this point, so each command must return without showing any dialog.
    window->mnuFileSave_Click();
    window->mnuFileSaveAs_Click();
    window->mnuFileExportMap_Click();
    window->mnuFileClose_Click();
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(WindowWithMaps, CloseAsksAboutTheCurrentMapAloneAndHonoursTheAnswer)
{
    NewMap(16, 16);
    openThroughMenu(writeMap("island"));
    ASSERT_EQ(CurrentMap, 1);

    // Cancel and the close box keep the map open.
    for (auto act : std::vector<std::function<void(FrmSaveChanges&)>> {
             [](FrmSaveChanges& p) { p.CmdCancel->click(); }, [](FrmSaveChanges& p) { p.close(); },
             [](FrmSaveChanges& p) { p.reject(); } }) {
        answerPrompt(act);
        run("mnuFileClose");
        EXPECT_TRUE(prompted);
        EXPECT_EQ(listed, QStringList { path("island") + ".ufo" });
        EXPECT_TRUE(map(1).MapLoaded);
        EXPECT_EQ(window->Flag, 2);
    }

    // No closes the map asked about, even when another map was made current meanwhile.
    answerPrompt([this](FrmSaveChanges& p) {
        window->TabMaps->Select(0);
        p.CmdNo->click();
    });
    run("mnuFileClose");
    EXPECT_FALSE(map(1).MapLoaded);
    EXPECT_TRUE(map(0).MapLoaded);
    EXPECT_EQ(CurrentMap, 0);
    EXPECT_EQ(window->TabMaps->count(), 1);
    EXPECT_FALSE(QFileInfo::exists(path("island.ufo"))) << "No saves nothing";
}

TEST_F(WindowWithMaps, YesSavesBeforeClosingAndAMapNotSavedStaysOpen)
{
    NewMap(16, 16);
    // Yes on a map never saved asks for a name; cancelling that keeps the map open.
    answerPrompt("CmdYes");
    user.answerFile(QString());
    window->mnuFileClose_Click();
    EXPECT_EQ(listed, QStringList { "Untitled1.ufo" });
    EXPECT_TRUE(map(0).MapLoaded);
    EXPECT_EQ(window->Flag, 2);

    // A save that fails keeps it open too.
    map(0).MapFilename = path("no such folder/lost").toStdString();
    answerPrompt("CmdYes");
    window->mnuFileClose_Click();
    EXPECT_TRUE(map(0).MapLoaded);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(user.lastMessage()->title, "Save Map");

    // Saved, then closed.
    map(0).MapFilename = path("kept").toStdString();
    answerPrompt("CmdYes");
    window->mnuFileClose_Click();
    // The save succeeded, so the close goes through.
    EXPECT_EQ(window->Flag, -1);
    EXPECT_FALSE(map(0).MapLoaded);
    EXPECT_TRUE(
        holdsMember(fixture::archiveMembers(path("kept.ufo").toStdString()), "maps\\kept.tnt"));
}

TEST_F(WindowWithMaps, CloseAllListsEveryLoadedMapAndEmptiesTheWindow)
{
    NewMap(16, 16);
    NewMap(16, 16);
    NewMap(16, 16);
    // Closing the middle map leaves maps 0 and 2; their names below keep their numbers 1 and 3, so
    // numbers are not given out again.
    CloseMap(1);
    ASSERT_EQ(window->TabMaps->count(), 2);

    answerPrompt("CmdCancel");
    run("mnuFileCloseAll");
    EXPECT_EQ(listed, (QStringList { "Untitled1.ufo", "Untitled3.ufo" }));
    EXPECT_TRUE(map(0).MapLoaded && map(2).MapLoaded);
    EXPECT_FALSE(ui::IsBusy());

    // Yes with one entry deselected saves the other only; both are closed.
    map(0).MapFilename = path("first").toStdString();
    map(2).MapFilename = path("third").toStdString();
    answerPrompt([](FrmSaveChanges& p) {
        // Deselecting first.ufo in the list means Yes saves only third.ufo, yet both maps are
        // closed.
        p.LstFiles->item(0)->setSelected(false);
        p.CmdYes->click();
    });
    run("mnuFileCloseAll");
    EXPECT_FALSE(QFileInfo::exists(path("first.ufo")));
    EXPECT_TRUE(QFileInfo::exists(path("third.ufo")));
    EXPECT_FALSE(AnyMapLoaded());
    EXPECT_EQ(CurrentMap, -1);

    // The empty window.
    EXPECT_EQ(window->windowTitle(), "Quorvane");
    EXPECT_FALSE(window->TabMaps->isVisible());
    EXPECT_FALSE(window->Canvas->isEnabled());
    EXPECT_FALSE(InterfaceEnabled);
    EXPECT_TRUE(window->action("mnuFileOpen")->isEnabled());
    EXPECT_FALSE(window->action("mnuFileClose")->isEnabled());
    // With no map, only status panel 5 among panels 2 to 8 stays visible.
    for (int i = 2; i <= 8; ++i)
        EXPECT_EQ(window->StatusPanels[size_t(i)]->isVisible(), i == 5) << i;
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(WindowWithMaps, ExitAsksAboutTheOpenMapsAndCancelKeepsTheEditorRunning)
{
    NewMap(16, 16);
    answerPrompt("CmdCancel");
    run("mnuFileExit");
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(map(0).MapLoaded);

    // No exits without saving and hides the window.
    answerPrompt("CmdNo");
    run("mnuFileExit");
    EXPECT_FALSE(window->isVisible());
}
