// The start-up: palette, tool and view state, the start-up window, the command line.
#include "main_window_fixture.h"

#include "archive_index/index_globals.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "document/modTAMap.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/modInterface.h"
#include "platform/pixels/game_palette.h"
#include "platform/text.h"
#include "sample_game/sample_game.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>

using CommandLine = ProgramTest;

// The palette is compared byte for byte with the game palette stored blue first with a zero byte
// after each colour, four bytes per entry, which is why index 9 begins at 9 × 4 = 36.
TEST_F(StartedWindow, ReadsThePaletteAndSetsTheToolAndViewState)
{
    // Stops the test before start() when the palette file is missing, so a missing build output
    // shows as this message rather than as palette mismatches further down.
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/quorvane.bin"))
        << "the build writes quorvane.bin beside the test programs";
    start();
    EXPECT_TRUE(user.messages().isEmpty());
    // std::equal walks only the length of the expected palette, so Palette may hold more bytes
    // than the game palette without failing here.
    auto expected = pixels::gamePaletteBgr0();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Palette.begin()));
    // Index 9 is the game's transparent blue (84, 84, 252), stored blue first.
    EXPECT_EQ(Palette[36], 252);
    EXPECT_EQ(StartMarker[0], 255);
    // The MainWindow global must point at the window the fixture built, not at another instance.
    EXPECT_EQ(MainWindow, window.get());

    EXPECT_EQ(int16_t(ToolType.value()), 10);
    EXPECT_EQ(int16_t(Mode), 0);
    EXPECT_EQ(FeatureDensity, 2);
    EXPECT_EQ(FeatureRadius, 2);
    EXPECT_EQ(ContourInterval, 6);
    EXPECT_EQ(HeightInterval, 4);
    EXPECT_EQ(HeightCursorSize, 1);
    EXPECT_EQ(FeatureFill.MinHeight, 0);
    EXPECT_EQ(FeatureFill.MaxHeight, 255);
    EXPECT_EQ(MiniSize, 128);
    EXPECT_TRUE(ShowMinimap && ShowFeatures && ShowStartingPositions);
    EXPECT_FALSE(ShowGrid || ShowHeight || ShowContour || VoidHeight);
    EXPECT_EQ(RegionTexturesFilter, -1);
    EXPECT_EQ(RegionHeightFilter, -1);
    // TADirectories holds exactly two folders after start-up; the second is the test program's
    // folder with a slash added at the end.
    ASSERT_EQ(TADirectories.size(), 2u);
    EXPECT_EQ(TADirectories[1], (QCoreApplication::applicationDirPath() + "/").toStdString());
    EXPECT_EQ(AIProfiles.size(), 1u);
    EXPECT_EQ(GridWidth, 32);
    EXPECT_EQ(GridHeight, 32);
    EXPECT_EQ(SelectedStartPosition, 1);
    // All eleven start-position colours are checked at once; the ninth and the last are checked
    // again one by one below so a failure names them.
    const std::array<uint8_t, 11> colors { 0, 66, 227, 200, 165, 229, 219, 208, 0, 131, 255 };
    EXPECT_EQ(StartColors, colors);
    EXPECT_EQ(StartColors[8], 0);
    EXPECT_EQ(StartColors[10], 255);
    // Every byte of BlankTile is 255 after start-up.
    EXPECT_TRUE(
        std::all_of(BlankTile.begin(), BlankTile.end(), [](uint8_t b) { return b == 255; }));
}

// With only the program name there is nothing to open: the main window and the start-up window
// show, the choice dialog is never built, quick load stays off and no command file is kept.
TEST_F(StartedWindow, WithoutACommandLineShowsTheStartupWindowAndNoChoice)
{
    start();
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(FrmStartup::current(), nullptr);
    EXPECT_TRUE(FrmStartup::current()->isVisible());
    // The choice dialog is searched for among the window's children by its object name; none
    // exists when there is no command line.
    EXPECT_EQ(window->findChild<QDialog*>("FrmStartupOption"), nullptr);
    EXPECT_FALSE(window->QuickLoad);
    EXPECT_TRUE(window->commandFile().isEmpty());
    EXPECT_TRUE(user.messages().isEmpty());
}

// The test then expects QuickLoad on, so answering the choice with true takes quick load.
TEST_F(StartedWindow, AMapOnTheCommandLineAsksTheChoiceAndOpensAfterTheWindowShows)
{
    answerStartupChoice(true);
    // The second argument is a quoted path with blanks; the quotes are dropped as the command-line
    // test below shows, and the open fails only because the folder does not exist.
    start({ "quorvane", "\"/no such/folder with blanks/hill.tnt\"" });
    EXPECT_TRUE(startupChoice.answered());
    EXPECT_TRUE(window->QuickLoad);
    // Quick load builds no libraries, so no start-up window.
    EXPECT_EQ(FrmStartup::current(), nullptr);
    // The file was tried once the window showed; it does not exist, so the open fails.
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_EQ(user.lastMessage()->text,
        "There was an error loading the map file you selected. No such file or directory.");
    EXPECT_EQ(user.lastMessage()->title, "Open");
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
    // After the open was tried, failing here, the kept command file is empty.
    EXPECT_TRUE(window->commandFile().isEmpty());
}

// Answering the choice with false is taken as complete load: QuickLoad is off and the start-up
// window exists.
TEST_F(StartedWindow, CompleteLoadOnTheChoiceShowsTheStartupWindow)
{
    answerStartupChoice(false);
    // A .ota path is of kind None in the command-line table below, so nothing is opened and
    // nothing is said.
    start({ "quorvane", "/maps/notes.ota" });
    EXPECT_TRUE(startupChoice.answered());
    EXPECT_FALSE(window->QuickLoad);
    EXPECT_NE(FrmStartup::current(), nullptr);
    // A file that is neither a map nor an archive is ignored without a word.
    EXPECT_TRUE(user.messages().isEmpty());
}

// Complete load is checked and the dialog is then rejected, as its close box does; the checked
// choice is not taken, so quick load stays on.
TEST_F(StartedWindow, TheChoiceClosedWithItsCloseBoxKeepsQuickLoad)
{
    startupChoice.expect<FrmStartupOption>([](FrmStartupOption& choice) {
        choice.findChild<QRadioButton*>("optCompleteLoad")->setChecked(true);
        choice.reject();
    });
    start({ "quorvane", "/maps/a.ufo" });
    EXPECT_TRUE(startupChoice.answered());
    EXPECT_TRUE(window->QuickLoad);
    EXPECT_EQ(FrmStartup::current(), nullptr);
}

// commandLineOf joins the arguments after the program name with blanks, commandPathOf drops one
// quote at either end of the result, and commandKindOf judges the kind from how the whole path
// ends, ignoring case.
TEST_F(CommandLine, JoinsTheArgumentsAndDropsTheOuterQuotes)
{
    using K = FrmQuorvane::CommandKind;
    // One command line with the path and kind it must give.
    struct Case
    {
        QStringList arguments;
        QString path;
        K kind;
    } cases[] = {
        { { "quorvane" }, "", K::None },
        { { "quorvane", "\"C:\\My Maps\\hill.tnt\"" }, "C:\\My Maps\\hill.tnt", K::Map },
        // The shell has split a path with blanks: joined again, it is one path.
        { { "quorvane", "/home/me/My", "Maps/hill.tnt" }, "/home/me/My Maps/hill.tnt", K::Map },
        { { "quorvane", "/maps/HILL.TNT" }, "/maps/HILL.TNT", K::Map },
        { { "quorvane", "/maps/hill.ota" }, "/maps/hill.ota", K::None },
        // Only a closing quote, only an opening one, quotes inside stay.
        { { "quorvane", "/maps/hill.tnt\"" }, "/maps/hill.tnt", K::Map },
        { { "quorvane", "\"/maps/hill.tnt" }, "/maps/hill.tnt", K::Map },
        { { "quorvane", "\"a\".tnt" }, "a\".tnt", K::Map },
        // A second argument becomes part of the path.
        { { "quorvane", "a.tnt", "b.ufo" }, "a.tnt b.ufo", K::Archive },
        { { "quorvane", "/maps/pack.ufo" }, "/maps/pack.ufo", K::Archive },
        { { "quorvane", "/maps/pack.HPI" }, "/maps/pack.HPI", K::Archive },
        { { "quorvane", "/maps/pack.ccx" }, "/maps/pack.ccx", K::Archive },
        { { "quorvane", "/maps/pack.gpf" }, "/maps/pack.gpf", K::Archive },
        { { "quorvane", "/maps/pack.gp3" }, "/maps/pack.gp3", K::Archive },
        // The dot is not looked at.
        { { "quorvane", "/maps/mapstnt" }, "/maps/mapstnt", K::Map },
    };
    for (const auto& c : cases) {
        // The path is taken through both steps, so each case checks the joining and the quote
        // dropping together.
        const QString path = FrmQuorvane::commandPathOf(FrmQuorvane::commandLineOf(c.arguments));
        EXPECT_EQ(path, c.path) << c.arguments.join('|').toStdString();
        // The kind is judged on the path after its quotes are dropped: "\"a\".tnt" gives a".tnt,
        // which still ends in tnt and so is a map.
        EXPECT_EQ(FrmQuorvane::commandKindOf(path), c.kind) << path.toStdString();
    }
}

// Start-up makes six drawing surfaces, each with its size, its pixel memory and the widget it
// paints on; Exit with no map open leaves one entry with no memory.
TEST_F(StartedWindow, MakesTheSixSurfacesOnTheirPictureBoxesAndFreesThemAtExit)
{
    start();
    ASSERT_EQ(FastWins.size(), 6u);
    // Expected surfaces in FastWins order: the 2000 × 2000 canvas first, then the minimap box and
    // the four palette boxes.
    const struct
    {
        int32_t width, height;
        QObject* box;
    } surfaces[]
        = { { 2000, 2000, window->Canvas }, { 252, 252, window->MiniMapWindow->PicMiniMap },
              { 320, 320, window->PicSections }, { 640, 640, window->PicFeatures },
              { 320, 320, window->PicSpecial }, { 320, 320, window->PicTilePalette } };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(FastWins[i].BmpWidth, surfaces[i].width) << i;
        EXPECT_EQ(FastWins[i].BmpHeight, surfaces[i].height) << i;
        // A null addrBits would mean the surface has no pixel memory.
        EXPECT_NE(FastWins[i].addrBits, nullptr) << i;
        EXPECT_EQ(FastWins[i].hWindow, surfaces[i].box) << i;
    }
    // With no map open, Exit ends the run at once.
    run("mnuFileExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(user.messages().isEmpty());
    // After Exit exactly one entry is left, and its pixel memory is gone.
    ASSERT_EQ(FastWins.size(), 1u);
    EXPECT_EQ(FastWins[0].addrBits, nullptr);
}

namespace {

// An environment variable set or removed for one test.
class ScopedVariable
{
public:
    // Records whether the variable was set and its old value before changing it; a null QByteArray
    // removes the variable, while any other value, even an empty one, sets it.
    ScopedVariable(const char* name, const QByteArray& value)
        : mName(name)
        , mHad(qEnvironmentVariableIsSet(name))
        , mOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts the old value back when there was one, else removes the variable, so the next test sees
    // the environment it had before.
    ~ScopedVariable()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    // The name pointer is kept as given, so the string must outlive the object; the string
    // literals used here do.
    const char* mName;
    // Tells a variable set to an empty value from one not set at all, which mOld alone cannot tell
    // apart.
    bool mHad;
    QByteArray mOld;
};

// availableGeometry leaves out the screen areas the window system reserves, so this is the middle
// of the usable area.
QPoint screenMiddle() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

} // namespace

// With the game variable and WINEPREFIX removed and HOME pointed at an empty folder, start() finds
// the game's folder nowhere and must say so in exactly one message.
TEST_F(StartedWindow, WithoutTheGamesFolderSaysOnceHowToPointTheEditorAtIt)
{
    QTemporaryDir home; // no Wine prefix in it
    ScopedVariable game("QUORVANE_GAME_DIR", QByteArray());
    ScopedVariable prefix("WINEPREFIX", QByteArray());
    // encodeName gives the path in the local 8-bit encoding that environment values take.
    ScopedVariable homeDir("HOME", QFile::encodeName(home.path()));
    start();
    ASSERT_EQ(user.messages().size(), 1);
    const QString told = user.messages()[0];
    EXPECT_TRUE(told.startsWith("The game's folder was not found")) << told.toStdString();
    EXPECT_TRUE(told.contains("QUORVANE_GAME_DIR"));
    EXPECT_TRUE(told.contains("Options"));
    // Status panel 1 shows the message's first sentence.
    EXPECT_EQ(window->StatusPanels[1]->text(), "The game's folder was not found");

    // A folder named that does not exist is not the game's folder either.
    window.reset();
    user.clear();
    // Declared after game, this object is destroyed first, removing the variable again before game
    // puts back its value from before the test.
    ScopedVariable wrong("QUORVANE_GAME_DIR", QFile::encodeName(home.path() + "/no such folder"));
    start();
    EXPECT_EQ(user.messages().size(), 1);
}

namespace {

// The editor started on the sample game folder, written for the test.
using SampleStart = StartedWindow;

// Tab texts in tab order, so the comparison checks order as well as names.
QStringList captions(const TabStrip* tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

} // namespace

// The sample game is written into a temporary folder named by QUORVANE_GAME_DIR; start-up takes it
// as the game's folder and says so once, as information.
TEST_F(SampleStart, TheSampleGameFolderStandsInForTheGamesOneAndSaysSo)
{
    QTemporaryDir sample;
    ASSERT_NO_THROW(sample::writeSampleGame(sample.path().toStdString()));
    ScopedVariable game("QUORVANE_GAME_DIR", QFile::encodeName(sample.path()));
    start();
    ASSERT_EQ(user.messages().size(), 1);
    const QString told = user.messages()[0];
    EXPECT_TRUE(told.startsWith("The game's folder was not found, so the sample game folder"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(sample.path())) << told.toStdString();
    EXPECT_TRUE(told.contains("QUORVANE_GAME_DIR"));
    // Only the icon part of the style is compared; any other style bits are masked off.
    EXPECT_EQ(user.lastMessage()->style & ui::IconMask, ui::vbInformation);
    EXPECT_EQ(window->StatusPanels[1]->text(), "Using the sample game folder");
    // Its sections and features are in the palettes.
    EXPECT_EQ(captions(window->TabSectionWorld), QStringList({ "Meadow", "Desert", "Coast" }));
    EXPECT_EQ(captions(window->TabSectionCategory), QStringList({ "Grass", "Pond" }));
    EXPECT_EQ(captions(window->TabFeatureWorld).size(), 2);
}

TEST_F(SampleStart, ATilesetExportedIntoTheGameFolderListsEachSectionOnceAtTheNextStart)
{
    QTemporaryDir sample;
    ASSERT_NO_THROW(sample::writeSampleGame(sample.path().toStdString()));
    ScopedVariable game("QUORVANE_GAME_DIR", QFile::encodeName(sample.path()));
    start();
    // Lower-cased category\section names of the Meadow world, unnamed sections left out, sorted so
    // the lists compare whatever order the library keeps.
    const auto shown = [] {
        QStringList names;
        for (const auto& w : SectionLibrary.worlds())
            if (text::equalsIgnoreCase(w->Name, "Meadow"))
                for (const auto& c : w->categories())
                    for (const auto& s : c->sections())
                        if (!s->Name.empty())
                            names << QString::fromStdString(c->Name + "\\" + s->Name).toLower();
        names.sort();
        return names;
    };
    // A block of a new map copied into the palette's Meadow, Grass, then the world exported
    // into the game's folder, where the next start finds it beside the game's own archive.
    NewMap(8, 8);
    // Select All and Copy Region over the new 8 × 8 map put a section into Meadow, Grass; the
    // check below needs it under the name grass03.sct.
    RefreshInterface();
    run("mnuEditSelectAll");
    run("mnuEditCopyRegion");
    const QStringList made = shown();
    ASSERT_TRUE(made.contains("grass\\grass03.sct")) << made.join(" ").toStdString();
    const QString tileset = sample.path() + "/Meadow.hpi";
    // Answers the file dialog with the archive path and Yes to any question, then requires the
    // messages shown to be exactly asked and the archive to hold one member per listed section,
    // with no name twice in the sorted list.
    const auto exportTileset = [&](const QStringList& asked) {
        user.clear();
        user.answerFile(tileset);
        user.answerMsgBox(ui::vbYes);
        run("mnuSectionsExportGroup");
        EXPECT_EQ(user.messages(), asked);
        std::vector<std::string> members = fixture::archiveMembers(tileset.toStdString());
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members.size(), size_t(made.size()));
        EXPECT_EQ(std::adjacent_find(members.begin(), members.end()), members.end());
    };
    // The archive does not exist yet, so the first export asks nothing.
    exportTileset({});

    // The second start reads Meadow from the game's own archive and from Meadow.hpi, yet each
    // section must be listed once.
    window.reset();
    user.clear();
    start();
    EXPECT_EQ(shown(), made) << "each section once, the one made too";
    // After the restart no section of the library counts as unexported.
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 0);
    // Exported again into the archive it wrote, the world replaces its own sections there.
    exportTileset({ QString("%1 already exists. Exporting Meadow into it replaces the %2 sections "
                            "of Meadow it holds with the %2 sections the world has now.\nDo you "
                            "want to export into it?")
                        .arg(tileset)
                        .arg(made.size()) });
}

// With no remembered folder the first open dialog starts in the game's folder, slash added; a
// remembered folder takes its place.
TEST_F(StartedWindow, TheFirstOpenDialogStartsInTheGamesFolder)
{
    QTemporaryDir game;
    ScopedVariable folder("QUORVANE_GAME_DIR", QFile::encodeName(game.path()));
    start();
    InitFileOpenDir.clear();
    // An empty answer cancels the dialog, so nothing is opened but the request is still recorded.
    user.answerFile(QString()); // cancelled
    run("mnuFileOpen");
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back().request.InitDir, game.path() + "/");

    InitFileOpenDir = "/maps/mine/";
    user.answerFile(QString());
    run("mnuFileOpen");
    EXPECT_EQ(user.shown().back().request.InitDir, "/maps/mine/") << "a remembered folder wins";
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(StartedWindow, TheStartupWindowIsCentredOnTheScreenAndStaysAboveTheMainWindow)
{
    start();
    FrmStartup* splash = FrmStartup::current();
    ASSERT_NE(splash, nullptr);
    // The centres must be equal to the pixel.
    EXPECT_EQ(splash->geometry().center(), screenMiddle());
    // Owned by the main window, the window system keeps it above that window.
    ASSERT_NE(splash->windowHandle(), nullptr);
    // The window system keeps a window above its transient parent, here the main window's own
    // handle.
    EXPECT_EQ(splash->windowHandle()->transientParent(), window->windowHandle());
    // A parent is set, yet the splash stays a top-level window rather than a child widget.
    EXPECT_TRUE(splash->isWindow());
}

TEST_F(StartedWindow, TheStartupChoiceIsCentredOnTheScreenNotOnTheHiddenMainWindow)
{
    QPoint middle;
    startupChoice.expect<FrmStartupOption>([&middle](FrmStartupOption& choice) {
        // The outer frame is measured, so centring counts the title bar and borders.
        middle = choice.frameGeometry().center();
        choice.findChild<QPushButton*>("CmdOK")->click();
    });
    // The window is built by hand instead of through start(), so its geometry can be set before
    // Load runs.
    resetToolGlobals();
    window = std::make_unique<FrmQuorvane>();
    window->setArguments({ "quorvane", "/maps/a.ufo" });
    window->setGeometry(600, 400, 1200, 900); // its middle lies far from the screen's
    // Load runs the start-up, which asks the choice for the .ufo argument while the main window is
    // still hidden.
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(middle, screenMiddle());
}
