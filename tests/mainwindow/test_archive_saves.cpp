// Maps saved into archives through the window: the second map of an archive saved beside the
// first, a map file exported from an archive saved over it only when the user agrees, two open
// maps of one archive saved in turn, archives named in upper case, and the members of other
// packers' archives kept or named.
#include "file_commands_fixture.h"

#include "dialogs/FrmMapSettings.h"
#include "dialogs/modal_dialog.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/qt/qt_ui.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <iostream>

namespace {

using Members = std::vector<std::string>;

std::string otaWithGravity(const char* name)
{
    return std::string("[GlobalHeader]\r\n\t{\r\n\tmissionname=") + name
        + ";\r\n\tgravity=112;\r\n\t}\r\n";
}

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The real message boxes of the editor in place of the scripted user while it lives, each
// answered with Enter, as a map maker in a hurry answers; what they asked and which button
// Enter pressed.
class AnsweredByEnter
{
public:
    explicit AnsweredByEnter(QWidget* window)
    {
        mBoxes.setParentWindow(window);
        mScripted = ui::setBackend(&mBoxes);
        mAnswer.expect<QMessageBox>([this](QMessageBox& box) {
            asked << box.text();
            QTest::keyClick(&box, Qt::Key_Return);
            pressed = box.clickedButton() ? box.standardButton(box.clickedButton())
                                          : QMessageBox::NoButton;
        });
    }
    ~AnsweredByEnter() { ui::setBackend(mScripted); }
    AnsweredByEnter(const AnsweredByEnter&) = delete;
    AnsweredByEnter& operator=(const AnsweredByEnter&) = delete;

    QStringList asked;
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;

private:
    ui::QtBackend mBoxes;
    ui::Backend* mScripted = nullptr;
    ModalAnswer mAnswer;
};

class ArchiveSaves : public WindowWithMaps
{
protected:
    // The member as the archive holds it now; empty when it cannot be read.
    std::string member(const QString& archivePath, const std::string& name)
    {
        const int32_t archive = hpi::HPIOpen(archivePath.toStdString());
        const auto bytes = hpi::HPIReadFile(archive, name);
        hpi::HPIClose(archive);
        return bytes ? text(*bytes) : std::string();
    }
    Members members(const QString& archivePath)
    {
        return fixture::archiveMembers(archivePath.toStdString());
    }
    // File > Open of the archive, the map picked in the picker's list and its OK clicked.
    void openFromArchive(const QString& archive, const QString& map)
    {
        openThroughMenu(archive);
        FrmHPIView& picker = FrmHPIView::instance();
        ASSERT_TRUE(picker.isLoaded());
        auto* list = picker.findChild<QListWidget*>("LstHPI");
        const auto found = list->findItems(map, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << map.toStdString();
        list->setCurrentItem(found.front());
        QTest::mouseClick(picker.findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(picker.isLoaded());
    }
    // Map Settings from its menu: the gravity typed over, then OK.
    void setGravity(const QString& gravity)
    {
        ASSERT_TRUE(whileModal<FrmMapSettings>([&] { window->action("mnuMapSettings")->trigger(); },
            [&gravity](FrmMapSettings& dialog) {
                dialog.TabSettings->SelectKey("settings");
                auto* box = dialog.findChild<QLineEdit*>("TxtGravity");
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, gravity);
                QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
            }));
    }
    // The Height tool taken and the canvas clicked at a point of the map.
    void raiseHeightAt(QPoint at)
    {
        tool("Height");
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, QPointF(at), window->Canvas->mapToGlobal(QPointF(at)),
                Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                Qt::NoModifier);
            QCoreApplication::sendEvent(window->Canvas, &event);
        }
        QApplication::processEvents();
    }
    void ctrlS()
    {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // A map opened from a map file, saved as LExp.ufo with Save As and exported as LExp.tnt
    // beside it, as the map maker keeps earlier edits.
    void saveAsLExpAndExport()
    {
        openThroughMenu(writeMap("start"));
        user.answerFile(path("LExp.ufo"));
        run("mnuFileSaveAs");
        user.answerFile(path("LExp"));
        run("mnuFileExportMap");
    }
    // The map tab at index clicked.
    void clickMapTab(int index)
    {
        QTabBar* tabs = window->TabMaps->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
    // File > Save; the messages it showed.
    QStringList save()
    {
        user.clear();
        run("mnuFileSave");
        return user.messages();
    }
    // The archives in the test's folder, matched ignoring case.
    QStringList archives() const
    {
        QStringList found;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            if (name.endsWith(".ufo", Qt::CaseInsensitive))
                found << name;
        return found;
    }
    std::string gravityOf(const QString& archivePath, const std::string& settingsMember)
    {
        const std::string settings = member(archivePath, settingsMember);
        const size_t at = settings.find("\tgravity=");
        return at == std::string::npos ? std::string()
                                       : settings.substr(at + 9, settings.find(';', at) - at - 9);
    }
};

} // namespace

TEST_F(ArchiveSaves, TheSecondMapOfAnArchiveIsSavedUnderItsOwnMembersBesideTheFirst)
{
    const auto first = TntFixture::make(6, 4, 3).bytes();
    const auto second = TntFixture::make(8, 4, 2).bytes();
    const std::vector<fixture::ArchiveMember> others = { { "maps\\Twin.tnt", text(first) },
        { "maps\\Twin.ota", otaWithGravity("Twin") }, { "Readme.txt", "two maps by one map maker" },
        { "features\\Rocks\\rock.tdf", "[Rock1]\r\n\t{\r\n\tworld=rocky;\r\n\t}\r\n" } };
    ASSERT_TRUE(fixture::writeGameArchive(path("Twin.ufo").toStdString(),
        { others[0], others[1], { "maps\\Second.tnt", text(second) },
            { "maps\\Second.ota", otaWithGravity("Second") }, others[2], others[3] }));

    openFromArchive(path("Twin.ufo"), "maps\\Second.tnt");
    ASSERT_EQ(CurrentMap, 0);
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("Twin") + ".ufo - Second");
    setGravity("90");
    user.clear();
    run("mnuFileSave");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();

    // Every member where it stood; the credit text the archive lacked comes last.
    EXPECT_EQ(members(path("Twin.ufo")),
        (Members { "maps\\Twin.tnt", "maps\\Twin.ota", "maps\\Second.tnt", "maps\\Second.ota",
            "Readme.txt", "features\\Rocks\\rock.tdf", "Quorvane.txt" }));
    for (const auto& [name, bytes] : others)
        EXPECT_EQ(member(path("Twin.ufo"), name), bytes) << name;
    EXPECT_NE(
        member(path("Twin.ufo"), "maps\\Second.ota").find("\tgravity=90;\r\n"), std::string::npos);

    // File > Open lists the maps as before the save, so Enter opens the first map as it did.
    openThroughMenu(path("Twin.ufo"));
    FrmHPIView& picker = FrmHPIView::instance();
    ASSERT_TRUE(picker.isLoaded());
    auto* list = picker.findChild<QListWidget*>("LstHPI");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "maps\\Twin.tnt");
    EXPECT_EQ(list->item(1)->text(), "maps\\Second.tnt");
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(picker.isLoaded());
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_EQ(map(1).Width(), 6) << "the first map";
    CloseMap(1);

    // Both maps open again from the archive, each as it was saved.
    openFromArchive(path("Twin.ufo"), "maps\\Second.tnt");
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_EQ(map(1).Width(), 8);
    EXPECT_NE(map(1).OTAText().find("\tgravity=90;\r\n"), std::string::npos);
    openFromArchive(path("Twin.ufo"), "maps\\Twin.tnt");
    ASSERT_EQ(CurrentMap, 2);
    EXPECT_EQ(map(2).Width(), 6);
    EXPECT_NE(map(2).OTAText().find("\tgravity=112;\r\n"), std::string::npos);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(ArchiveSaves, SaveOfAnExportedMapFileAsksBeforeReplacingTheArchiveOfEarlierEdits)
{
    saveAsLExpAndExport();
    ASSERT_TRUE(QFileInfo::exists(path("LExp.tnt")));
    const std::vector<uint8_t> earlier = readBytes(path("LExp.ufo"));
    ASSERT_FALSE(earlier.empty());

    openThroughMenu(path("LExp.tnt"));
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("LExp") + ".ufo");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "the shortcut needs it";
    const std::vector<uint8_t> heights = map(1).Heights;
    raiseHeightAt(QPoint(24, 24));
    ASSERT_NE(map(1).Heights, heights) << "the click raised the ground";

    const QString question = path("LExp.ufo") + " already exists.\nDo you want to replace it?";
    user.clear();
    user.answerMsgBox(ui::vbNo);
    ctrlS();
    ASSERT_EQ(user.messages(), QStringList { question });
    EXPECT_EQ(user.lastMessage()->title, "Save Map");
    EXPECT_EQ(readBytes(path("LExp.ufo")), earlier) << "No keeps the earlier edits";
    EXPECT_TRUE(InterfaceEnabled);

    user.clear();
    user.answerMsgBox(ui::vbYes);
    ctrlS();
    EXPECT_EQ(user.messages(), QStringList { question });
    classTAMap saved;
    const int32_t archive = hpi::HPIOpen(path("LExp.ufo").toStdString());
    saved.LoadMapHPI(path("LExp.ufo").toStdString(), archive, "maps\\LExp.tnt");
    hpi::HPIClose(archive);
    ASSERT_TRUE(saved.MapLoaded);
    EXPECT_EQ(saved.Heights, map(1).Heights);

    // The archive is now the one the map was saved as: Ctrl+S asks no more.
    user.clear();
    ctrlS();
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(ArchiveSaves, MembersOfAnotherPackersArchiveAreKeptOrNamedWithTheReason)
{
    const auto tnt = TntFixture::make(6, 4, 3).bytes();
    const std::vector<fixture::ArchiveMember> kept = { { "\\abs.txt", "under an empty name" },
        { "sub\\\\x.txt", "in a folder without a name" }, { "Readme.txt", "the readme" } };
    ASSERT_TRUE(fixture::writeGameArchiveKeepingCase(path("Odd.ufo").toStdString(),
        { { "maps\\Odd.tnt", text(tnt) }, { "maps\\Odd.ota", otaWithGravity("Odd") }, kept[0],
            kept[1], kept[2], { "README.TXT", "its copy" }, { "maps", "a file" },
            { "Quorvane.txt\\inner.txt", "in a folder named as the credit" } }));
    const std::vector<uint8_t> original = readBytes(path("Odd.ufo"));

    // The archive's one map opens at once.
    openThroughMenu(path("Odd.ufo"));
    ASSERT_EQ(CurrentMap, 0);
    setGravity("90");
    user.clear();
    user.answerMsgBox(ui::vbNo);
    run("mnuFileSave");
    ASSERT_EQ(user.messages().size(), 1);
    const QString question = user.messages()[0];
    EXPECT_EQ(question,
        "The archive Odd.ufo holds files whose names an archive cannot hold beside the others, "
        "which saving will remove: README.TXT (the name of Readme.txt in other case, which names "
        "in an archive do not tell apart); maps (a file of the name of the folder of "
        "maps\\Odd.ota that saving writes); Quorvane.txt\\inner.txt (in a folder of the name of "
        "the file Quorvane.txt that saving writes). Save anyway?");
    EXPECT_FALSE(question.contains("memory"));
    EXPECT_EQ(readBytes(path("Odd.ufo")), original) << "No writes nothing";

    user.clear();
    user.answerMsgBox(ui::vbYes);
    run("mnuFileSave");
    EXPECT_EQ(user.messages(), QStringList { question });
    Members expected = { "maps\\Odd.tnt", "maps\\Odd.ota" };
    for (const auto& [name, bytes] : kept) {
        expected.push_back(name);
        EXPECT_EQ(member(path("Odd.ufo"), name), bytes) << name;
    }
    expected.push_back("Quorvane.txt");
    EXPECT_EQ(members(path("Odd.ufo")), expected);

    openThroughMenu(path("Odd.ufo"));
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_NE(map(1).OTAText().find("\tgravity=90;\r\n"), std::string::npos);
}

TEST_F(ArchiveSaves, AMapSavedOverByAnotherOpenMapAsksBeforeReplacingThatWork)
{
    // The second map, opened from the map file exported beside the first's archive, edited and
    // saved over that archive with the user's Yes.
    saveAsLExpAndExport();
    openThroughMenu(path("LExp.tnt"));
    ASSERT_EQ(CurrentMap, 1);
    raiseHeightAt(QPoint(24, 24));
    setGravity("90");
    user.answerMsgBox(ui::vbYes);
    ASSERT_EQ(
        save(), QStringList { path("LExp.ufo") + " already exists.\nDo you want to replace it?" });
    const std::vector<uint8_t> second = readBytes(path("LExp.ufo"));
    ASSERT_EQ(gravityOf(path("LExp.ufo"), "maps\\LExp.ota"), "90");

    // Back on the first map, edited: its Save names what the second map wrote; No keeps it.
    clickMapTab(0);
    ASSERT_EQ(CurrentMap, 0);
    setGravity("70");
    const QString question
        = "The archive LExp.ufo holds changes to maps\\LExp.tnt and maps\\LExp.ota made since "
          "this map was opened or last saved, by another open map or another program, which "
          "saving will replace. Save anyway?";
    user.answerMsgBox(ui::vbNo);
    ASSERT_EQ(save(), QStringList { question });
    EXPECT_EQ(user.lastMessage()->title, "Save Map");
    EXPECT_EQ(user.lastMessage()->style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(readBytes(path("LExp.ufo")), second) << "No writes nothing";
    EXPECT_TRUE(InterfaceEnabled);

    // Yes writes the first map; the second map's Save now asks the same of the first's work.
    user.answerMsgBox(ui::vbYes);
    EXPECT_EQ(save(), QStringList { question });
    EXPECT_EQ(gravityOf(path("LExp.ufo"), "maps\\LExp.ota"), "70");
    const std::vector<uint8_t> first = readBytes(path("LExp.ufo"));
    clickMapTab(1);
    ASSERT_EQ(CurrentMap, 1);
    user.answerMsgBox(ui::vbNo);
    EXPECT_EQ(save(), QStringList { question });
    EXPECT_EQ(readBytes(path("LExp.ufo")), first);

    // The map that wrote last saves again without a question.
    clickMapTab(0);
    setGravity("60");
    EXPECT_TRUE(save().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_EQ(gravityOf(path("LExp.ufo"), "maps\\LExp.ota"), "60");
}

// Each question a save asks before it loses work (another map's changes to this map's members,
// members the archive cannot keep) answered with Enter: No, and the archive stays as it was.
TEST_F(ArchiveSaves, EnterOnAQuestionThatLosesWorkAnswersNoAndWritesNothing)
{
    const auto tnt = TntFixture::make(6, 4, 3).bytes();
    const struct
    {
        const char* name;
        std::function<void()> open;
        const char* archive;
        const char* question;
    } rows[] = {
        { "changes another map made",
            [&] {
                // The map file exported beside the archive, opened and saved over it with Yes.
                saveAsLExpAndExport();
                openThroughMenu(path("LExp.tnt"));
                setGravity("90");
                user.answerMsgBox(ui::vbYes);
                ASSERT_EQ(save().size(), 1);
                clickMapTab(0);
            },
            "LExp.ufo",
            "The archive LExp.ufo holds changes to maps\\LExp.ota made since this map was opened "
            "or last saved, by another open map or another program, which saving will replace. "
            "Save anyway?" },
        { "members the archive cannot keep",
            [&] {
                ASSERT_TRUE(fixture::writeGameArchiveKeepingCase(path("Odd.ufo").toStdString(),
                    { { "maps\\Odd.tnt", text(tnt) }, { "Readme.txt", "the readme" },
                        { "README.TXT", "its copy" } }));
                openThroughMenu(path("Odd.ufo"));
            },
            "Odd.ufo",
            "The archive Odd.ufo holds files whose names an archive cannot hold beside the "
            "others, which saving will remove: README.TXT (the name of Readme.txt in other case, "
            "which names in an archive do not tell apart). Save anyway?" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InitializeMaps();
        RefreshMapTabs();
        row.open();
        setGravity("70");
        const std::vector<uint8_t> before = readBytes(path(row.archive));
        ASSERT_FALSE(before.empty());
        AnsweredByEnter enter(window.get());
        window->action("mnuFileSave")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(enter.asked, QStringList { row.question }) << enter.asked.join("|").toStdString();
        EXPECT_EQ(enter.pressed, QMessageBox::No);
        EXPECT_EQ(readBytes(path(row.archive)), before) << "nothing written";
    }
}

namespace {

// The two editors of the test below: runs of this program that each run the test after it
// alone, told their archive, map and number of saves.
const char* const EditorTest = "ArchiveSaves.DISABLED_OneOfTwoEditorsSavingAtOnce";
const char* const EditorArchive = "QUORVANE_TEST_EDITOR_ARCHIVE";
const char* const EditorMap = "QUORVANE_TEST_EDITOR_MAP";
const char* const EditorSaves = "QUORVANE_TEST_EDITOR_SAVES";

} // namespace

// One of the two editors below: started by that test, never in a run of its own (so it is
// disabled). It opens its map through File > Open, says so and waits to be told to go; then it
// saves the map again and again, each time with another gravity set in Map Settings, and
// before each edit finds its last save still in the archive.
TEST_F(ArchiveSaves, DISABLED_OneOfTwoEditorsSavingAtOnce)
{
    const QString archive = qEnvironmentVariable(EditorArchive);
    const QString mapMember = qEnvironmentVariable(EditorMap);
    const int saves = qEnvironmentVariableIntValue(EditorSaves);
    ASSERT_FALSE(archive.isEmpty());
    openFromArchive(archive, mapMember);
    ASSERT_EQ(CurrentMap, 0);
    const std::string settingsMember = mapMember.chopped(4).toStdString() + ".ota";
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    for (int saved = 0; saved < saves; ++saved) {
        if (saved > 0) {
            ASSERT_EQ(gravityOf(archive, settingsMember), std::to_string(saved))
                << "save " << saved << " was reported done and then undone by the other editor";
        }
        setGravity(QString::number(saved + 1));
        ASSERT_TRUE(save().isEmpty()) << user.messages().join("|").toStdString();
    }
}

// Two editors on one game folder, each with another map of one archive, saving at the same
// moments again and again: every save each reports done stays in the archive, and both maps'
// last saves are in it at the end.
TEST_F(ArchiveSaves, TwoEditorsSavingMapsOfOneArchiveAtOnceKeepEachOthersSaves)
{
    // Maps large enough that their saves overlap.
    const auto twin = TntFixture::make(64, 64, 120).bytes();
    const auto second = TntFixture::make(48, 64, 100).bytes();
    ASSERT_TRUE(fixture::writeGameArchive(path("Twin.ufo").toStdString(),
        { { "maps\\Twin.tnt", text(twin) }, { "maps\\Twin.ota", otaWithGravity("Twin") },
            { "maps\\Second.tnt", text(second) }, { "maps\\Second.ota", otaWithGravity("Second") },
            { "Readme.txt", "two maps by one map maker" } }));
    constexpr int Saves = 25;
    const char* const maps[] = { "maps\\Twin.tnt", "maps\\Second.tnt" };
    QProcess editors[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The editor runs its one test whatever share of the tests this run was given.
        for (const QString& name : environment.keys())
            if (name.startsWith("GTEST_"))
                environment.remove(name);
        environment.insert(EditorArchive, path("Twin.ufo"));
        environment.insert(EditorMap, maps[i]);
        environment.insert(EditorSaves, QString::number(Saves));
        editors[i].setProcessEnvironment(environment);
        editors[i].setProcessChannelMode(QProcess::MergedChannels);
        editors[i].start(QCoreApplication::applicationFilePath(),
            { "--gtest_also_run_disabled_tests", QString("--gtest_filter=") + EditorTest });
    }
    QByteArray said[2];
    for (int i = 0; i < 2; ++i) {
        while (!said[i].contains("ready\n") && editors[i].waitForReadyRead(60000))
            said[i] += editors[i].readAll();
        ASSERT_TRUE(said[i].contains("ready\n")) << said[i].toStdString();
    }
    for (QProcess& editor : editors) {
        editor.write("go\n");
        ASSERT_TRUE(editor.waitForBytesWritten(10000));
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(editors[i].waitForFinished(120000));
        said[i] += editors[i].readAll();
        EXPECT_EQ(editors[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editors[i].exitCode(), 0) << maps[i] << ":\n" << said[i].toStdString();
    }
    EXPECT_EQ(gravityOf(path("Twin.ufo"), "maps\\Twin.ota"), std::to_string(Saves));
    EXPECT_EQ(gravityOf(path("Twin.ufo"), "maps\\Second.ota"), std::to_string(Saves));
    EXPECT_EQ(member(path("Twin.ufo"), "Readme.txt"), "two maps by one map maker");
}

TEST_F(ArchiveSaves, TwoMapsOfOneArchiveOpenTogetherSaveInTurnWithoutAQuestion)
{
    // Maps of several blocks of the digest, so that the reads of opening end inside blocks.
    const auto twin = TntFixture::make(32, 32, 90).bytes();
    const auto second = TntFixture::make(16, 16, 40).bytes();
    ASSERT_TRUE(fixture::writeGameArchive(path("Twin.ufo").toStdString(),
        { { "maps\\Twin.tnt", text(twin) }, { "maps\\Twin.ota", otaWithGravity("Twin") },
            { "maps\\Second.tnt", text(second) }, { "maps\\Second.ota", otaWithGravity("Second") },
            { "Readme.txt", "two maps by one map maker" } }));
    openFromArchive(path("Twin.ufo"), "maps\\Second.tnt");
    openFromArchive(path("Twin.ufo"), "maps\\Twin.tnt");
    ASSERT_EQ(CurrentMap, 1);

    // Each save writes the archive anew, the other map's members as they were.
    const std::pair<int, const char*> saves[]
        = { { 1, "90" }, { 0, "70" }, { 1, "50" }, { 0, "40" } };
    for (const auto& [tab, gravity] : saves) {
        clickMapTab(tab);
        ASSERT_EQ(CurrentMap, tab);
        setGravity(gravity);
        EXPECT_TRUE(save().isEmpty())
            << "tab " << tab << ": " << user.messages().join("|").toStdString();
    }
    EXPECT_EQ(gravityOf(path("Twin.ufo"), "maps\\Twin.ota"), "50");
    EXPECT_EQ(gravityOf(path("Twin.ufo"), "maps\\Second.ota"), "40");
    EXPECT_EQ(member(path("Twin.ufo"), "Readme.txt"), "two maps by one map maker");
}

TEST_F(ArchiveSaves, AnArchiveNamedInUpperCaseIsTheOneSavedAndNoTwinAppears)
{
    const auto tnt = TntFixture::make(6, 4, 3).bytes();
    const std::vector<fixture::ArchiveMember> archive = { { "maps\\Twin.tnt", text(tnt) },
        { "maps\\Twin.ota", otaWithGravity("Twin") }, { "Readme.txt", "from Windows" } };
    ASSERT_TRUE(fixture::writeGameArchive(path("Twin.UFO").toStdString(), archive));
    const Members written = { "maps\\Twin.tnt", "maps\\Twin.ota", "Readme.txt", "Quorvane.txt" };

    // Opened from it, the map's Save writes into it and asks nothing.
    openThroughMenu(path("Twin.UFO"));
    ASSERT_EQ(CurrentMap, 0);
    setGravity("90");
    EXPECT_TRUE(save().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_EQ(archives(), QStringList { "Twin.UFO" });
    EXPECT_EQ(members(path("Twin.UFO")), written);
    EXPECT_EQ(gravityOf(path("Twin.UFO"), "maps\\Twin.ota"), "90");

    // Save As typed in lower case asks about the archive of that name, which it writes into.
    openThroughMenu(writeMap("start"));
    ASSERT_EQ(CurrentMap, 1);
    const std::vector<uint8_t> before = readBytes(path("Twin.UFO"));
    const QString question = path("Twin.UFO") + " already exists.\nDo you want to replace it?";
    for (const int answer : { ui::vbNo, ui::vbYes }) {
        user.clear();
        user.answerFile(path("Twin.ufo"));
        user.answerMsgBox(answer);
        run("mnuFileSaveAs");
        EXPECT_EQ(user.messages(), QStringList { question });
        EXPECT_EQ(archives(), QStringList { "Twin.UFO" });
    }
    EXPECT_NE(readBytes(path("Twin.UFO")), before);
    EXPECT_EQ(members(path("Twin.UFO")), written);
    EXPECT_EQ(gravityOf(path("Twin.UFO"), "maps\\Twin.ota"), "");
    EXPECT_EQ(member(path("Twin.UFO"), "Readme.txt"), "from Windows");

    // A map file beside an archive of its name in upper case: Save asks about that archive.
    ASSERT_TRUE(fixture::writeGameArchive(path("LExp.UFO").toStdString(),
        { { "maps\\LExp.tnt", text(tnt) }, { "Readme.txt", "earlier" } }));
    openThroughMenu(writeMap("LExp"));
    ASSERT_EQ(CurrentMap, 2);
    user.answerMsgBox(ui::vbYes);
    EXPECT_EQ(
        save(), QStringList { path("LExp.UFO") + " already exists.\nDo you want to replace it?" });
    EXPECT_EQ(archives(), (QStringList { "LExp.UFO", "Twin.UFO" }));
    EXPECT_EQ(members(path("LExp.UFO")),
        (Members { "maps\\LExp.tnt", "maps\\LExp.ota", "Readme.txt", "Quorvane.txt" }));
    EXPECT_TRUE(save().isEmpty()) << "the archive is now the map's";
}
