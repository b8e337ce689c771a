// What the window says and asks, through its menus: two maps of one archive told apart on their
// tabs, in the title and in the save-changes list; questions that replace something answered
// No by Enter; a plain Save that may not replace an archive going on to Save As; a refused name
// bringing its dialog back with the name typed; each kind of picture opening where that kind
// last went.
#include "file_commands_fixture.h"

#include "mainwindow/FrmPopup.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/qt/qt_ui.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/rubber_band.h"
#include "support/sct_fixture.h"
#include "archive_index/index_globals.h"
#include "sections/classSections.h"
#include "sections/modSections.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>

#include <deque>

namespace {

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Acts on the modal windows that come up, one step for each in turn, while this object lives;
// a window left open by its step is closed, so nothing waits for ever.
class ModalSteps
{
public:
    using Step = std::function<void(QWidget&)>;
    explicit ModalSteps(std::deque<Step> steps)
        : mSteps(std::move(steps))
    {
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
        mTimer.start();
    }
    bool done() const { return mSteps.empty(); }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == mActedOn || mSteps.empty())
            return;
        mActedOn = modal;
        const Step step = std::move(mSteps.front());
        mSteps.pop_front();
        step(*modal);
    }

    std::deque<Step> mSteps;
    QPointer<QWidget> mActedOn;
    QTimer mTimer;
};

class WindowAnswers : public WindowWithMaps
{
protected:
    // File > Open of the archive, the map picked in the picker's list and its OK clicked.
    void openFromArchive(const QString& archive, const QString& member)
    {
        openThroughMenu(archive);
        FrmHPIView& picker = FrmHPIView::instance();
        if (!picker.isLoaded())
            return; // an archive of one map opens it at once
        auto* list = picker.findChild<QListWidget*>("LstHPI");
        const auto found = list->findItems(member, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << member.toStdString();
        list->setCurrentItem(found.front());
        QTest::mouseClick(picker.findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(picker.isLoaded());
    }
    // An archive of the maps named, each beside its settings, and a readme.
    void writeArchive(const QString& name, const QStringList& maps)
    {
        std::vector<fixture::ArchiveMember> members;
        for (const QString& m : maps) {
            members.push_back(
                { "maps\\" + m.toStdString() + ".tnt", text(TntFixture::make(6, 4, 2).bytes()) });
            members.push_back({ "maps\\" + m.toStdString() + ".ota", BeachOta });
        }
        members.push_back({ "Readme.txt", "maps by one map maker" });
        ASSERT_TRUE(fixture::writeGameArchive(path(name).toStdString(), members));
    }
    void clickMapTab(int index)
    {
        QTabBar* tabs = window->TabMaps->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
    }
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->TabMaps->count(); ++i)
            texts << window->TabMaps->tabText(i);
        return texts;
    }
    void trigger(const char* item)
    {
        window->action(item)->trigger();
        QApplication::processEvents();
    }
    // The save dialogs shown since the last clear, in order.
    std::vector<ui::FileDialogRequest> saveDialogs() const
    {
        std::vector<ui::FileDialogRequest> shown;
        for (const auto& s : user.shown())
            if (s.kind == "save")
                shown.push_back(s.request);
        return shown;
    }
};

} // namespace

TEST_F(WindowAnswers, TwoMapsOfOneArchiveAreNamedOnTheirTabsInTheTitleAndInTheSaveChangesList)
{
    writeArchive("Twin.ufo", { "Twin", "Second" });
    writeArchive("Alone.ufo", { "Alone" });
    openFromArchive(path("Twin.ufo"), "maps\\Twin.tnt");
    openFromArchive(path("Twin.ufo"), "maps\\Second.tnt");
    openFromArchive(path("Alone.ufo"), "maps\\Alone.tnt");
    openThroughMenu(writeMap("Loose"));
    ASSERT_EQ(CurrentMap, 3);

    // A map alone in its archive, or read from a map file, keeps its plain name.
    EXPECT_EQ(tabTexts(),
        (QStringList { "Twin.ufo - Twin", "Twin.ufo - Second", "Alone.ufo", "Loose.ufo" }));
    const QString second = "Quorvane - " + path("Twin") + ".ufo - Second";
    clickMapTab(1);
    EXPECT_EQ(window->windowTitle(), second);
    clickMapTab(0);
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("Twin") + ".ufo - Twin");
    clickMapTab(2);
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("Alone") + ".ufo");

    // Saved into its archive, the second map keeps its name; so does the title.
    clickMapTab(1);
    user.clear();
    trigger("mnuFileSave");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_EQ(window->windowTitle(), second);
    EXPECT_EQ(tabTexts()[1], "Twin.ufo - Second");

    // Close All lists each map as its tab names it, with the whole path.
    answerPrompt("CmdCancel");
    trigger("mnuFileCloseAll");
    ASSERT_TRUE(prompted);
    EXPECT_EQ(listed,
        (QStringList { path("Twin") + ".ufo - Twin", path("Twin") + ".ufo - Second",
            path("Alone") + ".ufo", path("Loose") + ".ufo" }));

    // Exit asks the same.
    answerPrompt("CmdCancel");
    window->close();
    QApplication::processEvents();
    ASSERT_TRUE(prompted);
    EXPECT_EQ(listed[0], path("Twin") + ".ufo - Twin");
    EXPECT_EQ(listed[1], path("Twin") + ".ufo - Second");
    EXPECT_EQ(CurrentMap, 1) << "Cancel keeps the editor and its maps";
}

TEST_F(WindowAnswers, EveryQuestionThatWouldReplaceAFileIsAnsweredNoByEnter)
{
    openThroughMenu(writeMap("start"));
    // Files of every kind the commands below would write over.
    for (const char* name : { "taken.ufo", "taken.tnt", "picture.bmp", "heights.bmp" })
        ASSERT_TRUE(fixture::writePlainFile(path(name).toStdString(), "kept"));
    const struct
    {
        const char* item;
        const char* typed; // the name given in the dialog
        const char* replaced; // the file the question is about
        const char* title;
    } commands[] = {
        { "mnuFileSaveAs", "taken", "taken.ufo", "Save Map As" },
        { "mnuFileExportMap", "taken", "taken.tnt", "Export Map" },
        { "mnuSpecialSaveMapBitmap", "picture", "picture.bmp", "Export Map as BMP" },
        { "mnuMapExportHeightMap", "heights.bmp", "heights.bmp", "Export Heightmap" },
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        user.clear();
        user.answerFile(path(c.typed));
        user.answerEnter();
        // The dialog comes back for another name; cancelled.
        user.answerFile(QString());
        trigger(c.item);
        EXPECT_EQ(user.messages(),
            QStringList { path(c.replaced) + " already exists.\nDo you want to replace it?" });
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->title, c.title);
        EXPECT_EQ(readBytes(path(c.replaced)), std::vector<uint8_t>({ 'k', 'e', 'p', 't' }));
        EXPECT_TRUE(InterfaceEnabled);
        EXPECT_FALSE(ui::IsBusy());
    }
    EXPECT_EQ(map(0).MapFilename, path("start").toStdString()) << "Save As did not rename it";
    EXPECT_FALSE(QFileInfo::exists(path("taken.ota")));
}

TEST_F(WindowAnswers, AQuestionOfTheRealMessageBoxIsAnsweredNoByEnter)
{
    // The fill repeats the floating block over the whole map: Enter keeps the map.
    openThroughMenu(writeMap("start"));
    classTAMap& m = map(0);
    classRubberband block = band(0, 0, 32, 32);
    m.OverlaySet(block);
    ASSERT_TRUE(m.OverlayArea.Usable);
    const std::vector<int32_t> tiles = m.TileMap;
    const std::vector<uint8_t> heights = m.Heights;
    ui::QtBackend qt;
    qt.setParentWindow(window.get());
    ui::Backend* scripted = ui::setBackend(&qt);
    QString asked;
    ModalSteps enter({ [&asked](QWidget& box) {
        asked = static_cast<QMessageBox&>(box).text();
        QTest::keyClick(&box, Qt::Key_Return);
    } });
    trigger("mnuEditFillMap");
    ui::setBackend(scripted);
    EXPECT_TRUE(enter.done()) << "the question came up";
    EXPECT_EQ(asked, "This action with overwrite the entire map.  Do you want to continue?");
    EXPECT_EQ(m.TileMap, tiles) << "the fill did not run";
    EXPECT_EQ(m.Heights, heights);
}

TEST_F(WindowAnswers, SaveOfALooseMapThatWouldReplaceAnotherArchiveGoesOnToSaveAsWhenKept)
{
    ASSERT_TRUE(fixture::writeGameArchive(
        path("Loose.ufo").toStdString(), { { "maps\\Other.tnt", "an archive of other work" } }));
    const std::vector<uint8_t> other = readBytes(path("Loose.ufo"));
    openThroughMenu(writeMap("Loose"));
    ASSERT_EQ(CurrentMap, 0);

    user.clear();
    user.answerEnter();
    user.answerFile(path("Mine.ufo"));
    trigger("mnuFileSave");
    EXPECT_EQ(user.messages(),
        QStringList { path("Loose.ufo") + " already exists.\nDo you want to replace it?" });
    const std::vector<ui::FileDialogRequest> dialogs = saveDialogs();
    ASSERT_EQ(dialogs.size(), 1u) << "No goes on to Save As";
    EXPECT_EQ(dialogs[0].FileName, path("Loose")) << "which starts from the map's name";
    EXPECT_EQ(readBytes(path("Loose.ufo")), other) << "the other archive is kept";
    EXPECT_FALSE(fixture::archiveMembers(path("Mine.ufo").toStdString()).empty());
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + path("Mine") + ".ufo");

    // Saved so, the map is the archive's: a plain Save asks nothing more.
    user.clear();
    trigger("mnuFileSave");
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(WindowAnswers, ARefusedNameBringsTheDialogBackHoldingTheNameTyped)
{
    openThroughMenu(writeMap("start"));
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    const struct
    {
        const char* item;
        const char* refused; // typed first, in the folder elsewhere
        const char* told;
        const char* good; // typed when the dialog came back
    } commands[] = {
        { "mnuFileSaveAs", "trail.",
            "The name \"trail.\" ends in a dot, which Windows drops from file names.",
            "trail.ufo" },
        { "mnuFileExportMap", ".ufo",
            "The name \".ufo\" is only an extension, with no name before it.", "trail.tnt" },
        { "mnuSpecialSaveMapBitmap", "aux",
            "The name \"aux\" is AUX, a name Windows keeps for a device.", "trail.bmp" },
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        user.clear();
        const QString folder = path("elsewhere") + '/';
        user.answerFile(folder + c.refused);
        user.answerFile(folder + c.good);
        trigger(c.item);
        EXPECT_EQ(user.messages(), QStringList { c.told });
        const std::vector<ui::FileDialogRequest> dialogs = saveDialogs();
        ASSERT_EQ(dialogs.size(), 2u) << "the dialog came back";
        EXPECT_EQ(dialogs[1].FileName, c.refused);
        EXPECT_EQ(dialogs[1].InitDir, folder);
        EXPECT_EQ(dialogs[1].Filter, dialogs[0].Filter);
        EXPECT_TRUE(QFileInfo::exists(folder + c.good)) << "the second name was taken";
    }
}

TEST_F(WindowAnswers, TheRealSaveDialogComesBackWithTheRefusedNameInItsFileNameBox)
{
    openThroughMenu(writeMap("start"));
    InitFileSaveDir = dir.path() + '/';
    ui::QtBackend qt;
    qt.setParentWindow(window.get());
    ui::Backend* scripted = ui::setBackend(&qt);
    auto typeAndSave = [](QWidget& dialog, const QString& name) {
        auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(box, nullptr);
        box->setText(name);
        QTest::keyClick(box, Qt::Key_Return);
    };
    QString held;
    ModalSteps steps({
        [&](QWidget& dialog) { typeAndSave(dialog, "trail."); },
        [](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [&](QWidget& dialog) {
            held = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
            typeAndSave(dialog, "trail");
        },
    });
    trigger("mnuFileSaveAs");
    ui::setBackend(scripted);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(held, "trail.");
    EXPECT_EQ(map(0).MapFilename, path("trail").toStdString());
    EXPECT_TRUE(QFileInfo::exists(path("trail.ufo")));
}

TEST_F(WindowAnswers, EachKindOfPictureOpensWhereThatKindLastWent)
{
    const QString game = QString::fromStdString(GetGameDirectory());
    ASSERT_FALSE(game.isEmpty());
    NewMap(16, 16);
    RefreshInterface();
    // A section of the library, chosen in the palette.
    const std::string archive = path("rocks.hpi").toStdString();
    const std::vector<uint8_t> rock = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
    ASSERT_TRUE(fixture::writeGameArchive(
        archive, { { "sections\\w\\c\\rock.sct", std::string(rock.begin(), rock.end()) } }));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(archive);
    LoadSectionLibrary();
    SectionLibrary.CreateTabs();
    ASSERT_FALSE(SectionLibrary.worlds().empty());
    const std::shared_ptr<classSection> section
        = SectionLibrary.worlds()[0]->categories()[0]->sections()[0];
    ASSERT_TRUE(section->LoadSection());
    SelectedSection = section;
    struct Kind
    {
        const char* item;
        const char* folder;
    };
    const Kind kinds[]
        = { { "mnuSectionsExportBMP", "sections" }, { "mnuSpecialSaveMapBitmap", "maps" },
              { "mnuMapExportHeightMap", "heights" }, { "mnuSpecialExportMinimap", "minimaps" } };
    auto action = [this](const char* item) {
        QAction* found = window->action(item);
        return found ? found : FrmPopup::instance().item(item);
    };
    // The folder the item's dialog opens in, the dialog answered with answer.
    auto opensIn = [&](const char* item, const QString& answer) {
        user.clear();
        user.answerFile(answer);
        action(item)->trigger();
        QApplication::processEvents();
        const std::vector<ui::FileDialogRequest> dialogs = saveDialogs();
        return dialogs.empty() ? QString("no dialog") : dialogs[0].InitDir;
    };
    // A section picture went somewhere: the map's pictures still open in the game's folder.
    for (const Kind& k : kinds)
        ASSERT_TRUE(QDir().mkpath(path(k.folder)));
    opensIn("mnuSectionsExportBMP", path("sections/rock.bmp"));
    ASSERT_TRUE(QFileInfo::exists(path("sections/rock.bmp")));
    for (const Kind& k : kinds)
        EXPECT_EQ(opensIn(k.item, QString()),
            k.folder == std::string("sections") ? path("sections") + '/' : game)
            << k.item;

    // Each kind into its own folder; each opens there, the section's height map with the
    // map's.
    for (const Kind& k : kinds)
        opensIn(k.item, path(k.folder) + "/one.bmp");
    for (const Kind& k : kinds)
        EXPECT_EQ(opensIn(k.item, QString()), path(k.folder) + '/') << k.item;
    EXPECT_EQ(opensIn("mnuSectionExportHeight", QString()), path("heights") + '/');
}
