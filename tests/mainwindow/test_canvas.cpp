// The canvas in the started editor: a command-line map shown on it, its scroll bars following
// the view, the archive picker for an archive, and the real program under a virtual display.
#include "canvas_map_fixture.h"
#include "main_window_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmHPIView.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "support/game_archive_fixture.h"
#include "support/palette_colours.h"
#include "support/program_test.h"
#include "support/tnt_fixture.h"
#include "widgets/controls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class CanvasWindow : public StartedWindow
{
protected:
    QTemporaryDir dir;
    void TearDown() override
    {
        if (FrmHPIView::instance().isLoaded())
            FrmHPIView::instance().CmdCancel_Click();
        StartedWindow::TearDown();
        InitializeMaps();
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

} // namespace

using ProgramOnScreen = ProgramTest;

TEST_F(CanvasWindow, ACommandLineMapWithBlanksIsShownOnTheCanvasWithItsScrollBars)
{
    QDir().mkpath(file("my maps"));
    const QString path = file("my maps/Hill Top.TNT");
    ASSERT_TRUE(writeProjectMap(path, 64, 64));
    answerQuickLoad();
    start({ "quorvane", "\"" + path + "\"" });
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('|').toStdString();
    ASSERT_EQ(CurrentMap, 0);
    classTAMap& map = *Maps[0];
    ASSERT_TRUE(map.MapLoaded);
    EXPECT_EQ(stalePixels(), "") << "the map as the start shows it";

    // The bars are the view's: 64 tiles, as many pages as the canvas holds.
    const int32_t SW = window->Canvas->width(), SH = window->Canvas->height();
    EXPECT_EQ(MapCanvas.ScaleWidth, SW);
    const int pageX = int(std::nearbyint(SW / 32.0)), pageY = int(std::nearbyint(SH / 32.0));
    EXPECT_EQ(window->CanvasHScroll->maximum(), 64 - pageX + 1);
    EXPECT_EQ(window->CanvasVScroll->maximum(), 64 - pageY + 1);
    EXPECT_EQ(window->CanvasHScroll->pageStep(), pageX);
    EXPECT_FALSE(window->CanvasHScroll->isHidden());
    EXPECT_FALSE(window->PicScroll->isHidden());

    // The canvas shows the surface pixel for pixel through the palette.
    const QImage shown = canvasPicture();
    for (int y = 0; y < SH; y += 7)
        for (int x = 0; x < SW; x += 5)
            ASSERT_EQ(shown.pixel(x, y), currentColour(FastWins[0].bits()[size_t(x + y * 2000)]))
                << x << "," << y;
    EXPECT_EQ(shown.pixel(0, 0), currentColour(map.TileData[size_t(map.TileMap[0]) * 1024]));

    // Moving a bar moves the view and redraws it.
    window->CanvasHScroll->setValue(3);
    window->CanvasVScroll->setValue(2);
    EXPECT_EQ(map.ViewX, 3);
    EXPECT_EQ(map.ViewY, 2);
    const size_t tile = size_t(map.TileMap[3 + 2 * 64]);
    EXPECT_EQ(canvasPicture().pixel(1, 2), currentColour(map.TileData[tile * 1024 + 2 * 32 + 1]));
}

TEST_F(CanvasWindow, AMapThatCannotBeReadLeavesTheCanvasEmpty)
{
    const QString path = file("broken.tnt");
    ASSERT_TRUE(writeBytes(path, { 'n', 'o', 't', ' ', 'a', ' ', 'm', 'a', 'p' }));
    answerQuickLoad();
    start({ "quorvane", path });
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_TRUE(user.lastMessage()->text.startsWith(
        "There was an error loading the map file you selected."));
    EXPECT_EQ(CurrentMap, -1);
    EXPECT_TRUE(window->CanvasHScroll->isHidden());
}

TEST_F(CanvasWindow, AnArchiveOnTheCommandLineOpensThePicker)
{
    const std::vector<uint8_t> one = TntFixture::make(32, 32, 1).bytes();
    const std::string bytes(one.begin(), one.end());
    const QString archive = file("pack.ufo");
    ASSERT_TRUE(fixture::writeGameArchive(
        archive.toStdString(), { { "maps\\first.tnt", bytes }, { "maps\\second.tnt", bytes } }));
    answerQuickLoad();
    start({ "quorvane", archive });
    EXPECT_TRUE(FrmHPIView::instance().isLoaded());
    EXPECT_TRUE(FrmHPIView::instance().isVisible());
    EXPECT_EQ(FrmHPIView::instance().HPIFilename, archive.toStdString());
    EXPECT_TRUE(window->commandFile().isEmpty());
}

// The program itself on a virtual display: its screen shows the very pixels of the view.
TEST_F(ProgramOnScreen, ShowsTheCommandLineMapOnTheCanvas)
{
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    const QString import = QStandardPaths::findExecutable("import");
    const QString python = QStandardPaths::findExecutable("python3");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (xvfb.isEmpty() || import.isEmpty() || python.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP()
            << "xvfb-run, ImageMagick's import, xwininfo or python3 is missing: no screen test";
    QTemporaryDir dir;
    const QString map = dir.filePath("Screen Map.tnt");
    ASSERT_TRUE(writeProjectMap(map, 64, 64));
    const QString program = QCoreApplication::applicationDirPath() + "/quorvane";
    // The minimap window is kept away from the part of the canvas compared below.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config/Quorvane")));
    QFile settings(dir.filePath("config/Quorvane/Quorvane.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Startup]\nMiniLeft=15000\nMiniTop=12000\n");
    settings.close();
    // The same view composed here: 400 x 300 pixels lie inside the canvas of any layout.
    ASSERT_EQ(
        readPaletteFile((QCoreApplication::applicationDirPath() + "/quorvane.bin").toStdString()),
        2048u);
    QObject canvas;
    ASSERT_TRUE(FastWins[0].Initialize(2000, 2000, &canvas));
    BlankTile.fill(255);
    ShowFeatures = ShowStartingPositions = true;
    StartColors = DefaultStartColors;
    MapCanvas.ScaleWidth = 400;
    MapCanvas.ScaleHeight = 300;
    ScriptedUi user;
    classTAMap expected;
    expected.LoadMap(map.toStdString());
    ASSERT_TRUE(expected.MapLoaded);
    expected.DrawMap();
    const auto want
        = [](int x, int y) { return currentColour(FastWins[0].bits()[size_t(x + y * 2000)]); };

    // Find the view's top-left corner on a shot, then every pixel must agree.
    const auto matchesAt = [&](const QImage& screen, int ox, int oy, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (screen.pixel(ox + x, oy + y) != want(x, y))
                    return false;
        return true;
    };
    const auto showsTheView = [&](const QImage& screen) {
        for (int oy = 0; oy + 300 <= screen.height(); ++oy)
            for (int ox = 0; ox + 400 <= screen.width(); ++ox)
                if (matchesAt(screen, ox, oy, 40, 40))
                    return matchesAt(screen, ox, oy, 400, 300);
        return false;
    };

    // Shots of the screen, one at a time, until the test has found the map on one.
    const QString shot = dir.filePath("shot.png");
    const QString found = dir.filePath("found");
    // Return answers the start-up choice (quick load is its default), sent through the
    // display's test extension.
    const QString pressReturn = dir.filePath("press_return.py");
    QFile script(pressReturn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("import ctypes\n"
                 "x = ctypes.cdll.LoadLibrary('libX11.so.6')\n"
                 "t = ctypes.cdll.LoadLibrary('libXtst.so.6')\n"
                 "x.XOpenDisplay.restype = ctypes.c_void_p\n"
                 "x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]\n"
                 "t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,"
                 " ctypes.c_ulong]\n"
                 "x.XFlush.argtypes = [ctypes.c_void_p]\n"
                 "d = x.XOpenDisplay(None)\n"
                 "k = x.XKeysymToKeycode(d, 0xff0d)\n"
                 "t.XTestFakeKeyEvent(d, k, 1, 0)\n"
                 "t.XTestFakeKeyEvent(d, k, 0, 0)\n"
                 "x.XFlush(d)\n");
    script.close();
    // Every wait ends at one deadline, so that the session ends before the test stops waiting.
    const QString session = QString(
        "\"$1\" \"$2\" & app=$!\n"
        "end=$(($(date +%s) + 100))\n"
        "waitfor() { stop=$(($(date +%s) + $2)); while [ $(date +%s) -lt $stop ]"
        " && [ $(date +%s) -lt $end ]; do xwininfo -root -tree | grep -q \"$1\" && return 0;"
        " sleep 0.1; done; return 1; }\n"
        "waitfor '\"Quorvane\": (' 100 || echo 'the start-up window did not show' >&2\n"
        // A key pressed before the window takes it is lost on a busy machine: press again
        // each two seconds until the main window shows.
        "while [ $(date +%s) -lt $end ]; do python3 \"$3\"; waitfor 'Quorvane - ' 2 && break;"
        " done\n"
        "waitfor 'Quorvane - ' 1 || echo 'the main window did not show' >&2\n"
        // A new shot once the test has taken the last one, until it found the map.
        "while [ ! -e \"$5\" ] && [ $(date +%s) -lt $end ]; do"
        " if [ -e \"$4\" ]; then sleep 0.05; else import -window root \"$4.part.png\""
        " && mv \"$4.part.png\" \"$4\"; fi; done\n"
        "kill $app; wait $app\n");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program's settings and game folder stay inside the test's folder.
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("QUORVANE_GAME_DIR", dir.path());
    env.remove("QT_QPA_PLATFORM");
    run.setProcessEnvironment(env);
    // The search for a free display starts at a number of this process's own: two runs of
    // xvfb-run that start at once from the same number can both take it.
    const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 800);
    run.start(xvfb,
        { "-a", "-n", firstDisplay, "-s", "-screen 0 1280x1024x24", "sh", "-c", session, "session",
            program, map, pressReturn, shot, found });
    bool shown = false;
    int shots = 0;
    QElapsedTimer waited;
    waited.start();
    while (!run.waitForFinished(20) && waited.elapsed() < 130000) {
        if (shown || !QFile::exists(shot))
            continue;
        const QImage screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
        QFile::remove(shot);
        ++shots;
        if (!screen.isNull() && showsTheView(screen)) {
            shown = true;
            QFile marker(found);
            EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
        }
    }
    ASSERT_EQ(run.state(), QProcess::NotRunning)
        << "the session did not end: " << run.readAllStandardError().toStdString();
    EXPECT_TRUE(shown) << "the map's picture is on none of " << shots
                       << " shots of the screen: " << run.readAllStandardError().toStdString();
}

namespace {

// Each view switch and grid size of the toolbar and the View menu.
const char* const ViewSwitches[]
    = { "overgrid", "overfeatures", "overstarting", "mnuViewGrid_1", "mnuViewGrid_0" };

// Spoils one pixel of the canvas picture; true when acting then drew the picture anew there.
template <typename Act> bool redrawsTheCanvas(Act act)
{
    const size_t at = size_t(10 + 10 * FastWins[0].BmpWidth);
    const uint8_t before = FastWins[0].bits()[at];
    const uint8_t spoilt = uint8_t(before ^ 0x5A);
    FastWins[0].bits()[at] = spoilt;
    act();
    // The view is drawn once the act's event has been handled.
    QApplication::processEvents();
    if (FastWins[0].bits()[at] != spoilt)
        return true;
    FastWins[0].bits()[at] = before;
    return false;
}

} // namespace

TEST_F(CanvasWindow, ViewSwitchesAndGridSizesRedrawAnOpenMapAtOnce)
{
    const QString path = file("switches.tnt");
    ASSERT_TRUE(writeProjectMap(path, 64, 64));
    answerQuickLoad();
    start({ "quorvane", path });
    ASSERT_EQ(CurrentMap, 0);
    for (const char* name : ViewSwitches)
        EXPECT_TRUE(redrawsTheCanvas([&] { window->action(name)->trigger(); })) << name;

    // The grid shows at once, and a new size moves its lines at once.
    const QRgb gridColour = currentColour(255);
    run("mnuViewGrid_1");
    EXPECT_EQ(canvasPicture().pixel(64, 5), gridColour);
    EXPECT_NE(canvasPicture().pixel(32, 5), gridColour);
    run("mnuViewGrid_0");
    EXPECT_EQ(canvasPicture().pixel(32, 5), gridColour);
    run("overgrid");
    EXPECT_FALSE(ShowGrid);
    EXPECT_NE(canvasPicture().pixel(32, 5), gridColour);
}

TEST_F(CanvasWindow, ViewSwitchesWithoutAMapChangeOnlyTheSetting)
{
    start();
    ASSERT_EQ(CurrentMap, -1);
    const bool grid = ShowGrid, features = ShowFeatures, starts = ShowStartingPositions;
    for (const char* name : ViewSwitches)
        EXPECT_FALSE(redrawsTheCanvas([&] { window->action(name)->trigger(); })) << name;
    EXPECT_NE(ShowGrid, grid);
    EXPECT_NE(ShowFeatures, features);
    EXPECT_NE(ShowStartingPositions, starts);
    EXPECT_EQ(GridWidth, 32);
    const auto bits = FastWins[0].bits();
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; }));
}
