// The heightfield and contour views of a rough 512 x 512-cell map in a 1920 x 1080 view, each
// beside the tile-only redraw of the same view; the final minimap of that map beside one pass
// over the colours of all its tile graphics, and beside one plain read of their bytes.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "platform/ui/window.h"
#include "view/canvas_state.h"
#include "view/fast_wins.h"
#include "view/height_colors.h"
#include "view/palette_file.h"
#include "view/tool_state.h"

#include <QImage>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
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

void FinalMinimap(benchmark::State& state)
{
    classTAMap& map = scene().map;
    map.Minimap.HeaderWidth = map.Minimap.HeaderHeight = Cells;
    for (auto _ : state) {
        map.MiniMapCreateFinal();
        benchmark::DoNotOptimize(map.Minimap.data().data());
    }
}

// Every byte of every tile graphic read once.
void PassOverTileBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& graphics = scene().map.TileData;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t tile = 0; tile < graphics.size(); tile += classTAMap::TileBytes)
            sum += std::accumulate(graphics.begin() + std::ptrdiff_t(tile),
                graphics.begin() + std::ptrdiff_t(tile + classTAMap::TileBytes), 0u);
        benchmark::DoNotOptimize(sum);
    }
}

// Every pixel of every tile graphic read as its palette colour: red, green and blue summed per
// tile, the least any picture of average colours must do.
void PassOverTileColours(benchmark::State& state)
{
    const std::vector<uint8_t>& graphics = scene().map.TileData;
    std::array<uint64_t, 256> packed;
    for (size_t c = 0; c < 256; ++c)
        packed[c] = uint64_t(Palette[c * 4 + 2]) | uint64_t(Palette[c * 4 + 1]) << 21
            | uint64_t(Palette[c * 4]) << 42;
    std::vector<uint64_t> sums(graphics.size() / classTAMap::TileBytes);
    for (auto _ : state) {
        for (size_t tile = 0; tile < sums.size(); ++tile) {
            const uint8_t* pixel = graphics.data() + tile * classTAMap::TileBytes;
            uint64_t sum = 0;
            for (size_t p = 0; p < classTAMap::TileBytes; ++p)
                sum += packed[pixel[p]];
            sums[tile] = sum;
        }
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(TileRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(HeightfieldRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(ContourRedraw)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(ContourRedrawInterval1)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(3);
BENCHMARK(FinalMinimap)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(PassOverTileBytes)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(PassOverTileColours)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);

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
    std::printf("final minimap of %d x %d cells / one pass over the colours of its %d tile "
                "graphics = %.2f (goal 3); / one read of their bytes = %.2f\n",
        Cells, Cells, Tiles, reporter.ratio("FinalMinimap", "PassOverTileColours"),
        reporter.ratio("FinalMinimap", "PassOverTileBytes"));
    benchmark::Shutdown();
    return 0;
}
