// The canvas as the map maker waits for it: the main window shown with a wooded 512 x 512-cell
// map, timed from DrawCurrentMap until the canvas has been painted and the display has taken
// the paint, at three canvas sizes, on every processor and on one: the view moved by a few tiles
// each way, and a scroll by one tile as the arrow keys and the bars' arrows step it; a redraw
// after a small edit; and a pointer movement without a button (the status read-out, the tool
// cursor and the paint of its outline) beside the full redraw. It runs on the platform Qt is
// given, a real display (tools/bench-display.sh) unless that is offscreen, and says which. Each
// figure is the best of its runs, beside their median.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "dialogs/FrmStartup.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmQuorvane.h"
#include "mainwindow/modInterface.h"
#include "platform/parallel.h"
#include "platform/ui/file_types.h"
#include "platform/ui/settings.h"
#include "view/current_map_view.h"
#include "widgets/controls.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>
#include <QPaintEvent>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 4096;

using CanvasSize = bench::ScreenSize;
using bench::FullHd;
using bench::Uhd;
constexpr const auto& Sizes = bench::ScreenSizes;

// Counts the paints of a widget and the pixels they cover.
class PaintCounter : public QObject
{
public:
    int64_t paints = 0;
    int64_t pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += int64_t(r.width()) * r.height();
        }
        return false;
    }
};

// What the benchmarks change of the map: its features and their selection (the spray, an
// edit), its heights (the brush) and where its view stands (a scroll, a notch).
struct MapEdits
{
    std::vector<int16_t> features;
    FeatureCellList selected;
    std::vector<uint8_t> heights;
    int32_t viewX = 0, viewY = 0;

    explicit MapEdits(const classTAMap& map)
        : features(map.FeatureMap)
        , selected(map.SelectedFeatureCells)
        , heights(map.Heights)
        , viewX(map.ViewX)
        , viewY(map.ViewY)
    { }
};

// The editor as it runs: private settings, data and game folders, the main window started and
// shown, the wooded map open as its current map, and that map as it was opened.
struct Editor
{
    QTemporaryDir settings, data, game, maps;
    std::unique_ptr<FrmQuorvane> window;
    PaintCounter canvasPaints, barPaints;
    std::unique_ptr<MapEdits> opened;

    classTAMap& map() { return *Maps[0]; }
};

Editor& editor()
{
    static Editor e;
    return e;
}

void startEditor()
{
    Editor& e = editor();
    ui::setSettingsFolder(e.settings.path());
    // The file types stand registered already, so the start runs none of the desktop's tools.
    qputenv("XDG_DATA_HOME", e.data.path().toLocal8Bit());
    file_types::AssociateFileTypes(e.data.path(), file_types::editorFileTypes(),
        QCoreApplication::applicationFilePath(), "Quorvane", "Quorvane", false);
    qputenv("QUORVANE_GAME_DIR", QFile::encodeName(e.game.path()));
    e.window = std::make_unique<FrmQuorvane>();
    e.window->setArguments({ "quorvane" });
    e.window->Load();
    QApplication::processEvents();
    if (FrmStartup* splash = FrmStartup::current())
        splash->close();
    e.window->setWindowState(Qt::WindowNoState);

    bench::woodedMap(*Maps[0], Cells, Tiles, e.maps.path().toStdString());
    Maps[0]->MapFilename = e.maps.filePath("wood").toStdString();
    CurrentMap = 0;
    e.opened = std::make_unique<MapEdits>(*Maps[0]);
    RefreshMapTabs();
    QApplication::processEvents();
    e.window->Canvas->installEventFilter(&e.canvasPaints);
    e.window->CanvasHScroll->installEventFilter(&e.barPaints);
    e.window->CanvasVScroll->installEventFilter(&e.barPaints);
}

// The window is on a real X display, whose copy of each paint is timed; the offscreen platform
// also answers as X, but without a display to ask.
bool onDisplay() { return QGuiApplication::platformName() == "xcb"; }

// Waits until the display has done everything asked of it so far: on X, a round trip. Without a
// display there is nothing to wait for.
void waitForDisplay()
{
    if (!onDisplay())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The map as it was opened, to be drawn whole: every benchmark starts from it, so that none
// draws what one before it sprayed, raised or scrolled to.
void restoreMap()
{
    const MapEdits& opened = *editor().opened;
    classTAMap& map = editor().map();
    map.FeatureMap = opened.features;
    map.SelectedFeatureCells = opened.selected;
    map.Heights = opened.heights;
    map.ViewX = opened.viewX;
    map.ViewY = opened.viewY;
    changes::recordWholeView();
}

// The display's own copy of the whole window onto itself, moved a tile down and up by turns,
// until the display has done it: what a scroll costs the display at the least. Its time in
// microseconds; 0 without a display.
double copyOnDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!onDisplay() || !connection)
        return 0.0;
    const FrmQuorvane& w = *editor().window;
    const auto window = xcb_window_t(w.winId());
    static xcb_gcontext_t context = 0;
    static xcb_window_t contextOf = 0;
    if (contextOf != window) {
        context = xcb_generate_id(connection);
        // No reports of what could not be copied: the window is not painted again after it.
        const uint32_t noExposures = 0;
        xcb_create_gc(connection, context, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        contextOf = window;
    }
    static int turn = 0;
    const int16_t down = ++turn % 2 == 0 ? 32 : 0;
    const int16_t up = int16_t(32 - down);
    const auto start = std::chrono::steady_clock::now();
    xcb_copy_area(connection, window, window, context, 0, up, 0, down, uint16_t(w.width()),
        uint16_t(w.height() - 32));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

// Times the display's copy of the window outside the benchmark's own time, after each step, so
// that both are taken in the same run at the same load; the mean goes to the run's counters.
class CopyBeside
{
public:
    explicit CopyBeside(benchmark::State& state)
        : mState(state)
    { }
    void time()
    {
        if (!onDisplay())
            return;
        mState.PauseTiming();
        mTotal += copyOnDisplay();
        mState.ResumeTiming();
    }
    ~CopyBeside()
    {
        if (onDisplay() && mState.iterations() > 0)
            mState.counters["display_copy_us"] = mTotal / double(mState.iterations());
    }

private:
    benchmark::State& mState;
    double mTotal = 0;
};

// Puts the map back as it was opened, sizes the main window so that its canvas has that size,
// and lets it settle; a window manager takes a while to grant the size.
void sizeCanvas(CanvasSize size)
{
    restoreMap();
    FrmQuorvane& w = *editor().window;
    const QSize wanted(size.width, size.height);
    for (int tries = 0; tries < 40 && w.Canvas->size() != wanted; ++tries) {
        w.resize(w.size() + wanted - w.Canvas->size());
        waitForDisplay();
        QApplication::processEvents();
        if (w.Canvas->size() != wanted)
            QThread::msleep(25);
        QApplication::processEvents();
    }
    DrawCurrentMap();
    QApplication::processEvents();
    waitForDisplay();
}

// Lets the window paint what the redraw changed and hand it to the display: the paint comes
// with the pending events, now and then with those of the next round.
void paintOnly()
{
    const int64_t before = editor().canvasPaints.paints;
    for (int round = 0; round < 4 && editor().canvasPaints.paints == before; ++round)
        QApplication::processEvents();
}

// The same, and the display has taken the paint.
void paintChanges()
{
    paintOnly();
    waitForDisplay();
}

// Hands the paints counted per redraw to the run's counters.
void countPaints(benchmark::State& state, int64_t paints0, int64_t pixels0, int64_t bars0)
{
    const Editor& e = editor();
    const double n = double(state.iterations());
    state.counters["canvas_paints"] = double(e.canvasPaints.paints - paints0) / n;
    state.counters["painted_px"] = double(e.canvasPaints.pixels - pixels0) / n;
    state.counters["bar_paints"] = double(e.barPaints.paints - bars0) / n;
}

// The view moved a little each time, as a scroll leaves it, drawn and painted: every pixel
// changes. The scroll bars stay where they are.
void drawAndPaint(benchmark::State& state, CanvasSize size)
{
    Editor& e = editor();
    sizeCanvas(size);
    if (e.window->Canvas->size() != QSize(size.width, size.height)) {
        state.SkipWithError("the canvas did not take the size");
        return;
    }
    const int64_t paints0 = e.canvasPaints.paints, pixels0 = e.canvasPaints.pixels;
    const int64_t bars0 = e.barPaints.paints;
    int32_t step = 0;
    for (auto _ : state) {
        e.map().ViewX = 1 + step % 8;
        e.map().ViewY = 1 + step % 5;
        ++step;
        DrawCurrentMap();
        paintChanges();
    }
    countPaints(state, paints0, pixels0, bars0);
}

// The view scrolled by one tile at a time, right, down, left and up by turns, as the arrow keys
// step it, and the scroll bars following.
void scrollAndPaint(benchmark::State& state, CanvasSize size)
{
    Editor& e = editor();
    sizeCanvas(size);
    if (e.window->Canvas->size() != QSize(size.width, size.height)) {
        state.SkipWithError("the canvas did not take the size");
        return;
    }
    classTAMap& map = e.map();
    int32_t x = 4, y = 4;
    map.ScrollMap(x, y);
    paintChanges();
    const int64_t paints0 = e.canvasPaints.paints, pixels0 = e.canvasPaints.pixels;
    const int64_t bars0 = e.barPaints.paints;
    constexpr int32_t Steps[4][2] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    int32_t step = 0;
    // The program's own part: until its paint is handed to the display, which then copies it.
    std::chrono::steady_clock::duration own {};
    CopyBeside copy(state);
    for (auto _ : state) {
        const auto [dx, dy] = Steps[step++ % 4];
        x = map.ViewX + dx;
        y = map.ViewY + dy;
        const auto start = std::chrono::steady_clock::now();
        map.ScrollMap(x, y);
        paintOnly();
        own += std::chrono::steady_clock::now() - start;
        waitForDisplay();
        copy.time();
    }
    countPaints(state, paints0, pixels0, bars0);
    state.counters["own_us"]
        = std::chrono::duration<double, std::micro>(own).count() / double(state.iterations());
}

void DrawAndPaint(benchmark::State& state, CanvasSize size) { drawAndPaint(state, size); }
void ScrollAndPaint(benchmark::State& state, CanvasSize size) { scrollAndPaint(state, size); }
void ScrollAndPaintOneThread(benchmark::State& state, CanvasSize size)
{
    const bench::ProcessorLimit one(1);
    scrollAndPaint(state, size);
}
void DrawAndPaintOneThread(benchmark::State& state, CanvasSize size)
{
    const bench::ProcessorLimit one(1);
    drawAndPaint(state, size);
}

// A tree placed and taken away again by turns in the middle of the view: the redraw converts
// and paints only what changed.
void editAndPaint(benchmark::State& state)
{
    Editor& e = editor();
    sizeCanvas(FullHd);
    classTAMap& map = e.map();
    map.ViewX = map.ViewY = 2;
    const size_t cell = size_t(map.ViewY * 2 + 30) * size_t(Cells) + size_t(map.ViewX * 2 + 60);
    const int16_t before = map.FeatureMap[cell];
    // Drawn twice where it stands: the first after the move takes the view whole.
    DrawCurrentMap();
    DrawCurrentMap();
    QApplication::processEvents();
    const int64_t paints0 = e.canvasPaints.paints, pixels0 = e.canvasPaints.pixels;
    const int64_t bars0 = e.barPaints.paints;
    int64_t step = 0;
    for (auto _ : state) {
        map.FeatureMap[cell] = step++ % 2 == 0 ? int16_t(0) : int16_t(-1);
        // As the feature tool records what it changed; the window draws it as the act ends.
        changes::recordCells(&map, QRect(int(cell % Cells), int(cell / Cells), 1, 1));
        paintChanges();
    }
    countPaints(state, paints0, pixels0, bars0);
    map.FeatureMap[cell] = before;
}

void EditAndPaintFullHd(benchmark::State& state) { editAndPaint(state); }
void EditAndPaintFullHdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    editAndPaint(state);
}

// The pointer crossing the view without a button, a few pixels each event, with the tool's
// cursor following it and its outline painted.
void moveWithoutButton(benchmark::State& state, Tool tool)
{
    Editor& e = editor();
    sizeCanvas(FullHd);
    ToolType = tool;
    Mode = CursorMode::Default;
    HeightCursorSize = 8;
    const int64_t paints0 = e.canvasPaints.paints, pixels0 = e.canvasPaints.pixels;
    const int64_t bars0 = e.barPaints.paints;
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t x = 100 + (step * 7) % 1700, y = 100 + (step * 3) % 850;
        ++step;
        e.map().ToolsProcess(x, y, 0, true);
        QApplication::processEvents();
    }
    countPaints(state, paints0, pixels0, bars0);
    ToolType = Tool::Sections;
}

// Tile by tile; and a brush of 8 x 8 cells, lifted by the ground under it.
void MoveTileCursor(benchmark::State& state) { moveWithoutButton(state, Tool::Tiles); }
void MoveHeightBrush(benchmark::State& state) { moveWithoutButton(state, Tool::Height); }

// A notch of the mouse wheel over the 3840 x 2160 canvas, down and up by turns, as the scroll
// bars take it and move the view, until the display has taken the paint.
void wheelNotch(benchmark::State& state)
{
    Editor& e = editor();
    sizeCanvas(Uhd);
    int32_t x = 8, y = 8;
    e.map().ScrollMap(x, y);
    paintChanges();
    int32_t step = 0;
    std::chrono::steady_clock::duration own {};
    CopyBeside copy(state);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        e.window->Canvas_Wheel(QPoint(0, step++ % 2 == 0 ? -120 : 120), Qt::NoModifier);
        paintOnly();
        own += std::chrono::steady_clock::now() - start;
        waitForDisplay();
        copy.time();
    }
    state.counters["own_us"]
        = std::chrono::duration<double, std::micro>(own).count() / double(state.iterations());
}

// Takes away, untimed, what a spray step placed and selected, and has the view show it gone:
// each step sprays the map as it was opened, however many steps ran before it.
void unspray(benchmark::State& state)
{
    state.PauseTiming();
    classTAMap& map = editor().map();
    const MapEdits& opened = *editor().opened;
    QRect changed;
    for (size_t cell = 0; cell < map.FeatureMap.size(); ++cell)
        if (map.FeatureMap[cell] != opened.features[cell])
            changed |= QRect(int(cell % Cells), int(cell / Cells), 1, 1);
    for (size_t i = 1; i < map.SelectedFeatureCells.size(); ++i) {
        const int32_t cell = map.SelectedFeatureCells[i];
        changed |= QRect(cell % Cells, cell / Cells, 1, 1);
    }
    map.FeatureMap = opened.features;
    map.SelectedFeatureCells = opened.selected;
    changes::recordCells(&map, changed);
    paintChanges();
    state.ResumeTiming();
}

// A press of a tool over the 3840 x 2160 canvas, the pointer a little further across it each
// time, until the display has taken the paint: the height brush of 8 x 8 cells raising and
// lowering the ground by turns, and the feature spray placing the map's own features, each
// step on the map as it was.
void toolStep(benchmark::State& state, Tool tool)
{
    Editor& e = editor();
    sizeCanvas(Uhd);
    classTAMap& map = e.map();
    int32_t viewX = 2, viewY = 2;
    map.ScrollMap(viewX, viewY);
    paintChanges();
    ToolType = tool;
    Mode = CursorMode::Default;
    HeightCursorSize = 8;
    FeatureRadius = 10;
    FeatureDensity = 10;
    FeatureFill = { 0, 255, 16 };
    SelectedFeatures.assign(map.MapFeatures.begin() + 1, map.MapFeatures.end());
    // The tool taken is drawn before the timing starts.
    paintChanges();
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t x = 200 + (step * 37) % 3400, y = 200 + (step * 23) % 1700;
        const int16_t button = tool == Tool::Height ? int16_t(1 + step / 2 % 2) : int16_t(1);
        ++step;
        map.ToolsProcess(x, y, button, false);
        paintChanges();
        if (tool == Tool::Features)
            unspray(state);
    }
    SelectedFeatures.clear();
    ToolType = Tool::Sections;
}

void WheelNotchUhd(benchmark::State& state) { wheelNotch(state); }
void WheelNotchUhdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    wheelNotch(state);
}
void HeightBrushStepUhd(benchmark::State& state) { toolStep(state, Tool::Height); }
void HeightBrushStepUhdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    toolStep(state, Tool::Height);
}
void SprayStepUhd(benchmark::State& state) { toolStep(state, Tool::Features); }
void SprayStepUhdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    toolStep(state, Tool::Features);
}

void registerSizes()
{
    for (const CanvasSize& size : Sizes) {
        const std::string name = std::string("DrawAndPaint") + size.name;
        benchmark::RegisterBenchmark(name.c_str(), DrawAndPaint, size)->Apply(repeatedMicroseconds);
        benchmark::RegisterBenchmark((name + "OneThread").c_str(), DrawAndPaintOneThread, size)
            ->Apply(repeatedMicroseconds);
        const std::string scroll = std::string("ScrollAndPaint") + size.name;
        benchmark::RegisterBenchmark(scroll.c_str(), ScrollAndPaint, size)
            ->Apply(repeatedMicroseconds);
        benchmark::RegisterBenchmark((scroll + "OneThread").c_str(), ScrollAndPaintOneThread, size)
            ->Apply(repeatedMicroseconds);
    }
}

} // namespace

BENCHMARK(EditAndPaintFullHd)->Apply(repeatedMicroseconds);
BENCHMARK(EditAndPaintFullHdOneThread)->Apply(repeatedMicroseconds);
BENCHMARK(MoveTileCursor)->Apply(repeatedMicroseconds);
BENCHMARK(MoveHeightBrush)->Apply(repeatedMicroseconds);
BENCHMARK(WheelNotchUhd)->Apply(repeatedMicroseconds);
BENCHMARK(WheelNotchUhdOneThread)->Apply(repeatedMicroseconds);
BENCHMARK(HeightBrushStepUhd)->Apply(repeatedMicroseconds);
BENCHMARK(HeightBrushStepUhdOneThread)->Apply(repeatedMicroseconds);
BENCHMARK(SprayStepUhd)->Apply(repeatedMicroseconds);
BENCHMARK(SprayStepUhdOneThread)->Apply(repeatedMicroseconds);

int main(int argc, char** argv)
{
    // A real display where there is one; offscreen leaves out the copy to the screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool display = onDisplay();
    if (!display)
        std::printf("No X display (the %s platform): every figure below leaves out the display's "
                    "copy of the paint; tools/bench-display.sh runs this in a real window.\n",
            qPrintable(QGuiApplication::platformName()));
    startEditor();
    registerSizes();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = 1e6 / 60; // microseconds
    std::printf("\nBest and median times of the same run, on %u processors, on the %s platform "
                "(%s):\n",
        parallel::usableCpus(), qPrintable(QGuiApplication::platformName()),
        display ? "a real window, the display's copy included"
                : "no display: the copy to the screen is left out");
    // A figure's best and median, in frames and in microseconds.
    const auto frames = [&](double best, double median) {
        return QString::asprintf(
            "%5.2f (median %5.2f; %.0f us, %.0f us)", best / frame, median / frame, best, median);
    };
    const auto timed = [&](const std::string& name) {
        return frames(reporter.time(name), reporter.medianTime(name));
    };
    const auto own = [&](const std::string& name) {
        return frames(reporter.counter(name, "own_us"), reporter.medianCounter(name, "own_us"));
    };
    for (const CanvasSize& size : Sizes) {
        const std::string name = std::string("DrawAndPaint") + size.name;
        std::printf("redraw and paint of a %d x %d canvas moved a few tiles / one frame at 60 Hz "
                    "= %s; one thread %s\n",
            size.width, size.height, qPrintable(timed(name)),
            qPrintable(timed(name + "OneThread")));
    }
    // The whole path over the display's copy of the whole window onto itself, timed after each
    // step.
    const auto overCopy = [&](const std::string& name, bool goal) {
        const double copy = reporter.counter(name, "display_copy_us");
        const double medianCopy = reporter.medianCounter(name, "display_copy_us");
        if (copy <= 0 || medianCopy <= 0)
            return QString("no display to copy on");
        return QString::asprintf("%5.2f (median %5.2f; the copy %.0f us, median %.0f us)%s",
            reporter.time(name) / copy, reporter.medianTime(name) / medianCopy, copy, medianCopy,
            goal ? " (goal 1.5)" : "");
    };
    for (const CanvasSize& size : Sizes) {
        const std::string name = std::string("ScrollAndPaint") + size.name;
        const bool goal = size.width == Uhd.width;
        std::printf("a scroll by one tile, %d x %d, / one frame at 60 Hz: the program's own time "
                    "= %s%s, the whole path = %s; one thread %s, %s\n",
            size.width, size.height, qPrintable(own(name)), goal ? " (goal 0.25)" : "",
            qPrintable(timed(name)), qPrintable(own(name + "OneThread")),
            qPrintable(timed(name + "OneThread")));
        std::printf(
            "  the whole path / the display's copy of the whole window onto itself = %s; one "
            "thread %s\n",
            qPrintable(overCopy(name, goal)), qPrintable(overCopy(name + "OneThread", false)));
    }
    const auto medianRatio = [&](const std::string& name, const std::string& base) {
        const double b = reporter.medianTime(base);
        return b > 0 ? reporter.medianTime(name) / b : 0.0;
    };
    std::printf("redraw and paint after a small edit / the full one, 1920 x 1080 = %5.2f (median "
                "%5.2f); one thread %5.2f (median %5.2f)\n",
        reporter.ratio("EditAndPaintFullHd", "DrawAndPaintFullHd"),
        medianRatio("EditAndPaintFullHd", "DrawAndPaintFullHd"),
        reporter.ratio("EditAndPaintFullHdOneThread", "DrawAndPaintFullHdOneThread"),
        medianRatio("EditAndPaintFullHdOneThread", "DrawAndPaintFullHdOneThread"));
    std::printf("a wheel notch over the 3840 x 2160 canvas / one frame at 60 Hz: the program's own "
                "time = %s (goal 0.25), the whole path = %s; one thread %s, %s\n",
        qPrintable(own("WheelNotchUhd")), qPrintable(timed("WheelNotchUhd")),
        qPrintable(own("WheelNotchUhdOneThread")), qPrintable(timed("WheelNotchUhdOneThread")));
    std::printf(
        "  the whole path / the display's copy of the whole window onto itself = %s; one thread "
        "%s\n",
        qPrintable(overCopy("WheelNotchUhd", true)),
        qPrintable(overCopy("WheelNotchUhdOneThread", false)));
    for (const char* name : { "WheelNotchUhd", "HeightBrushStepUhd", "SprayStepUhd" })
        std::printf("%s / one frame at 60 Hz = %s; one thread %s\n", name, qPrintable(timed(name)),
            qPrintable(timed(std::string(name) + "OneThread")));
    std::printf("a movement without a button / the full redraw and paint, 1920 x 1080: tile "
                "cursor %.4f (median %.4f), height brush %.4f (median %.4f)\n",
        reporter.ratio("MoveTileCursor", "DrawAndPaintFullHd"),
        medianRatio("MoveTileCursor", "DrawAndPaintFullHd"),
        reporter.ratio("MoveHeightBrush", "DrawAndPaintFullHd"),
        medianRatio("MoveHeightBrush", "DrawAndPaintFullHd"));
    benchmark::Shutdown();
    editor().window.reset();
    InitializeMaps();
    return 0;
}
