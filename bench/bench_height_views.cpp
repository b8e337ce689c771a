// The heightfield and contour views of a rough 512 x 512-cell map in a 1920 x 1080 view, each
// beside the tile-only redraw of the same view.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "platform/ui/window.h"
#include "view/canvas_state.h"
#include "view/fast_wins.h"
#include "view/height_colors.h"
#include "view/tool_state.h"

#include <QImage>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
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

// Redraws the whole view over and over, moved a little each time as when scrolling.
void redraw(benchmark::State& state, bool height, bool contour, uint8_t interval)
{
    classTAMap& map = scene().map;
    ShowHeight = height;
    ShowContour = contour;
    ContourInterval = interval;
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

void TileRedraw(benchmark::State& state) { redraw(state, false, false, 6); }
void HeightfieldRedraw(benchmark::State& state) { redraw(state, true, false, 6); }
void ContourRedraw(benchmark::State& state) { redraw(state, false, true, 6); }
void ContourRedrawInterval1(benchmark::State& state) { redraw(state, false, true, 1); }

} // namespace

BENCHMARK(TileRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(HeightfieldRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(ContourRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(ContourRedrawInterval1)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("view of %d x %d pixels, redraw / tile-only redraw: heightfield %.2f (goal 2), "
                "contour at interval 6 %.2f (goal 4), contour at interval 1 %.2f\n",
        ViewWidth, ViewHeight, reporter.ratio("HeightfieldRedraw", "TileRedraw"),
        reporter.ratio("ContourRedraw", "TileRedraw"),
        reporter.ratio("ContourRedrawInterval1", "TileRedraw"));
    benchmark::Shutdown();
    return 0;
}
