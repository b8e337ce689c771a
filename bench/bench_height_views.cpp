// The whole redraw of a rough 512 x 512-cell map with the heightfield or the contour view on, in
// views that grow to 1920 x 1080, each beside the tile-only redraw of the same view, on all
// processors and on one.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "platform/ui/window.h"
#include "view/height_colors.h"

#include <QImage>
#include <QObject>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 4096;
constexpr int32_t ViewWidth = bench::LargeViewWidth;
constexpr int32_t ViewHeight = bench::LargeViewHeight;

struct Scene
{
    QObject canvas;
    bench::CanvasWindow window;
    classTAMap map;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// Rolling hills with every cell pushed up or down by up to 40: steep, broken ground.
void buildScene()
{
    Scene& s = scene();
    bench::largeCanvas(s.canvas);
    WaterColors = DefaultWaterColors;
    LandColors = DefaultLandColors;
    s.window.canvas = QImage(ViewWidth, ViewHeight, QImage::Format_RGB32);
    ui::setWindow(&s.window);

    classTAMap& m = s.map;
    m.TNTHeader[1] = m.TNTHeader[2] = Cells;
    m.TNTHeader[9] = 70;
    m.TileMap.resize(size_t(Cells / 2) * (Cells / 2));
    for (size_t i = 0; i < m.TileMap.size(); ++i)
        m.TileMap[i] = int32_t(i * 2654435761u % Tiles);
    m.TileData = bench::hashedTiles(Tiles);
    std::mt19937 random(7);
    m.Heights.resize(size_t(Cells) * Cells);
    for (int32_t r = 0; r < Cells; ++r)
        for (int32_t c = 0; c < Cells; ++c) {
            const double hills = 110 + 70 * std::sin(c / 23.0) * std::cos(r / 17.0);
            const double h = hills + int(random() % 81) - 40;
            m.Heights[size_t(r) * Cells + size_t(c)] = uint8_t(std::clamp(h, 0.0, 255.0));
        }
    m.FeatureMap.assign(m.Heights.size(), classTAMap::NoFeature);
    m.MapLoaded = true;
}

struct ViewCase
{
    int32_t width, height;
};
constexpr ViewCase Views[] = { { 640, 360 }, { 1280, 720 }, { ViewWidth, ViewHeight } };

struct OverlayCase
{
    const char* name;
    bool height, contour;
    uint8_t interval;
    const char* goal; // the goal of its ratio at the largest view, or null
};
constexpr OverlayCase Overlays[] = { { "TileRedraw", false, false, 6, nullptr },
    { "HeightfieldRedraw", true, false, 6, "2" }, { "ContourRedraw", false, true, 6, "4" },
    { "ContourRedrawInterval1", false, true, 1, nullptr } };

std::string runName(const OverlayCase& overlay, const ViewCase& view, bool oneThread)
{
    return std::string(overlay.name) + "/" + std::to_string(view.width) + "x"
        + std::to_string(view.height) + (oneThread ? "/one thread" : "/all threads");
}

// Keeps the calling thread, and so the drawing's workers, on its first processor while alive.
class OneProcessor
{
public:
    explicit OneProcessor(bool active)
        : mActive(active)
    {
        if (mActive && sched_getaffinity(0, sizeof mSaved, &mSaved) == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &mSaved)) {
                    CPU_SET(cpu, &one);
                    break;
                }
            }
            sched_setaffinity(0, sizeof one, &one);
        } else {
            mActive = false;
        }
    }
    ~OneProcessor()
    {
        if (mActive)
            sched_setaffinity(0, sizeof mSaved, &mSaved);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    bool mActive;
    cpu_set_t mSaved;
};

// Redraws the whole view over and over, moved a little each time as when scrolling.
void redraw(benchmark::State& state, OverlayCase overlay, ViewCase size, bool oneThread)
{
    const OneProcessor pinned(oneThread);
    classTAMap& map = scene().map;
    MapCanvas.ScaleWidth = size.width;
    MapCanvas.ScaleHeight = size.height;
    scene().window.canvas = QImage(size.width, size.height, QImage::Format_RGB32);
    ShowHeight = overlay.height;
    ShowContour = overlay.contour;
    ContourInterval = overlay.interval;
    int32_t step = 0;
    for (auto _ : state) {
        map.ViewX = step % 8;
        map.ViewY = step % 5;
        ++step;
        map.DrawMap();
        benchmark::DoNotOptimize(scene().window.canvas.constBits());
    }
    ShowHeight = ShowContour = false;
}

void registerRedraws()
{
    for (const bool oneThread : { false, true })
        for (const ViewCase& view : Views)
            for (const OverlayCase& overlay : Overlays)
                benchmark::RegisterBenchmark(
                    runName(overlay, view, oneThread).c_str(), redraw, overlay, view, oneThread)
                    ->Unit(benchmark::kMicrosecond)
                    ->MinTime(0.2)
                    ->Repetitions(overlay.interval == 1 ? 5 : 9);
}

// The system's load averages, as uptime gives them.
std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + ", " + five + ", " + fifteen;
}

// Each overlay's redraw beside the tile-only redraw of the same view, on all processors and on
// one: at the largest view with its goal, and for each view the one-thread time per cell shown
// against the smallest view's, which stays near 1 while the work grows with the cells shown.
void printRedrawRatios(const TimeKeepingReporter& reporter)
{
    const ViewCase& smallest = Views[0];
    const auto cells = [](const ViewCase& v) { return double(v.width / 16) * (v.height / 16); };
    const auto ms = [&](const OverlayCase& o, const ViewCase& v, bool oneThread) {
        return reporter.time(runName(o, v, oneThread)) / 1000;
    };
    std::printf("redraw with the view on / tile-only redraw of the same view (fastest runs):\n");
    for (const OverlayCase& overlay : Overlays) {
        if (!overlay.height && !overlay.contour)
            continue;
        for (const ViewCase& view : Views) {
            const bool goal = overlay.goal && &view == &Views[std::size(Views) - 1];
            std::printf("  %-22s %4d x %4d:", overlay.name, view.width, view.height);
            for (const bool oneThread : { false, true }) {
                const double tiles = ms(Overlays[0], view, oneThread);
                const double drawn = ms(overlay, view, oneThread);
                std::printf("  %s %6.2f / %5.2f ms = %5.2f%s%s",
                    oneThread ? "one thread" : "all threads", drawn, tiles,
                    tiles > 0 ? drawn / tiles : 0.0, goal ? " (goal " : "",
                    goal ? overlay.goal : "");
                if (goal)
                    std::printf(")");
            }
            const double perCell = ms(overlay, view, true) / cells(view);
            const double smallestPerCell = ms(overlay, smallest, true) / cells(smallest);
            std::printf(";  per cell / at %d x %d %.2f\n", smallest.width, smallest.height,
                smallestPerCell > 0 ? perCell / smallestPerCell : 0.0);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    registerRedraws();
    const std::string loadBefore = loadAverages();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "load averages before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    printRedrawRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
