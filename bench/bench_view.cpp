// The editor's whole redraw of a 512 x 512-cell wooded map as the map view runs it, the canvas
// picture step and the minimap refresh included, at three screen sizes, each beside a plain copy
// of the view's 32-bit picture; on every processor and on one. Also a redraw after a small edit,
// where only what changed reaches the picture.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "document/classTAMap.h"
#include "platform/parallel.h"
#include "platform/pixels/game_palette.h"
#include "platform/ui/window.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 4096;
// A colour the game palette does not hold: a pixel of the picture still showing it after a
// redraw was never drawn.
constexpr QRgb Undrawn = qRgb(1, 254, 3);

using ViewSize = bench::ScreenSize;
using bench::FullHd;
using bench::Uhd;
constexpr const auto& Sizes = bench::ScreenSizes;

struct Scene
{
    QTemporaryDir dir;
    QObject canvas;
    bench::CanvasWindow window;
    classTAMap map;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void buildScene()
{
    Scene& s = scene();
    const auto game = pixels::gamePaletteBgr0();
    std::copy(game.begin(), game.end(), Palette.begin());
    // The canvas surface as the main window makes it.
    FastWins[0].Initialize(FastWinSizes[0].Width, FastWinSizes[0].Height, &s.canvas);
    FastWins[1].Initialize(FastWinSizes[1].Width, FastWinSizes[1].Height, &s.canvas);
    BlankTile.fill(255);
    StartColors = DefaultStartColors;
    ShowFeatures = ShowStartingPositions = ShowMinimap = true;
    ToolType = Tool::Sections;
    ui::setWindow(&s.window);
    bench::woodedMap(s.map, Cells, Tiles, s.dir.path().toStdString());
}

// A canvas of that size, as a resize of the main window leaves it: the view keeps its size, the
// picture is the canvas's.
void setCanvas(ViewSize size)
{
    MapCanvas.ScaleWidth = size.width;
    MapCanvas.ScaleHeight = size.height;
    QImage& picture = scene().window.canvas;
    if (picture.width() != size.width || picture.height() != size.height)
        picture = QImage(size.width, size.height, QImage::Format_RGB32);
}

// Pixels of the picture that the last redraw left as they were.
int64_t undrawnPixels()
{
    const QImage& picture = scene().window.canvas;
    int64_t undrawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        undrawn += std::count(line, line + picture.width(), Undrawn);
    }
    return undrawn;
}

// The whole redraw over and over, the view moved a little each time as when scrolling, so
// that every pixel changes. The first one starts from a picture of a colour no redraw paints,
// to tell whether all was drawn.
void drawRepeatedly(benchmark::State& state, ViewSize size, void (classTAMap::*draw)())
{
    setCanvas(size);
    scene().window.canvas.fill(Undrawn);
    classTAMap& map = scene().map;
    map.ViewX = map.ViewY = 0;
    map.DrawMap();
    state.counters["undrawn_pixels"] = double(undrawnPixels());
    int32_t step = 0;
    for (auto _ : state) {
        map.ViewX = 1 + step % 8;
        map.ViewY = 1 + step % 5;
        ++step;
        (map.*draw)();
        benchmark::DoNotOptimize(scene().window.canvas.constBits());
    }
}

void DrawMap(benchmark::State& state, ViewSize size)
{
    drawRepeatedly(state, size, &classTAMap::DrawMap);
}

void DrawMapOneThread(benchmark::State& state, ViewSize size)
{
    const bench::ProcessorLimit one(1);
    drawRepeatedly(state, size, &classTAMap::DrawMap);
}

// The two layers that cost the most, alone: the tiles, and the features over them.
void DrawTilesFullHd(benchmark::State& state)
{
    drawRepeatedly(state, FullHd, &classTAMap::DrawTiles);
}
void DrawFeaturesFullHd(benchmark::State& state)
{
    drawRepeatedly(state, FullHd, &classTAMap::DrawFeatures);
}
// The features alone at both sizes on one thread, beside all of them: where threads win.
void DrawFeaturesFullHdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    drawRepeatedly(state, FullHd, &classTAMap::DrawFeatures);
}
void DrawFeaturesUhd(benchmark::State& state)
{
    drawRepeatedly(state, Uhd, &classTAMap::DrawFeatures);
}
void DrawFeaturesUhdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    drawRepeatedly(state, Uhd, &classTAMap::DrawFeatures);
}

// A redraw after an edit of a few cells, as a feature placed and taken away again by turns:
// the view stays, a tree comes and goes in the middle of it.
void drawAfterEdit(benchmark::State& state)
{
    setCanvas(FullHd);
    classTAMap& map = scene().map;
    map.ViewX = map.ViewY = 2;
    const size_t cell = size_t(map.ViewY * 2 + 30) * size_t(Cells) + size_t(map.ViewX * 2 + 60);
    const int16_t before = map.FeatureMap[cell];
    // Drawn twice where it stands: the first after the move takes the view whole.
    map.DrawMap();
    map.DrawMap();
    int64_t step = 0;
    for (auto _ : state) {
        map.FeatureMap[cell] = step++ % 2 == 0 ? int16_t(0) : int16_t(-1);
        // As the feature tool tells the view what it changed.
        changes::recordCells(&map, QRect(int(cell % Cells), int(cell / Cells), 1, 1));
        map.drawChanges();
        benchmark::DoNotOptimize(scene().window.canvas.constBits());
    }
    map.FeatureMap[cell] = before;
}

void DrawMapAfterEditFullHd(benchmark::State& state) { drawAfterEdit(state); }
void DrawMapAfterEditFullHdOneThread(benchmark::State& state)
{
    const bench::ProcessorLimit one(1);
    drawAfterEdit(state);
}

// A plain copy of the view's 32-bit picture, the least any redraw of it costs.
void CopyPicture(benchmark::State& state, ViewSize size)
{
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    std::vector<uint8_t> source(bytes, 1), target(bytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void registerSizes()
{
    for (const ViewSize& size : Sizes) {
        const std::string name = size.name;
        benchmark::RegisterBenchmark(("CopyPicture" + name).c_str(), CopyPicture, size)
            ->Apply(repeatedMicroseconds);
        benchmark::RegisterBenchmark(("DrawMap" + name).c_str(), DrawMap, size)
            ->Apply(repeatedMicroseconds);
        benchmark::RegisterBenchmark(
            ("DrawMap" + name + "OneThread").c_str(), DrawMapOneThread, size)
            ->Apply(repeatedMicroseconds);
    }
}

// A ratio beside its goal, the same work on one thread after it: against the same base, or
// against the base on one thread where the base itself runs on several.
void printRatio(const TimeKeepingReporter& reporter, const char* what, const std::string& name,
    const std::string& base, const char* goal, bool baseOnOneThread = false)
{
    std::printf("%-52s = %5.2f %s; one thread %5.2f\n", what, reporter.ratio(name, base), goal,
        reporter.ratio(name + "OneThread", baseOnOneThread ? base + "OneThread" : base));
}

} // namespace

BENCHMARK(DrawTilesFullHd)->Apply(repeatedMicroseconds);
BENCHMARK(DrawFeaturesFullHd)->Apply(repeatedMicroseconds);
BENCHMARK(DrawFeaturesFullHdOneThread)->Apply(repeatedMicroseconds);
BENCHMARK(DrawFeaturesUhd)->Apply(repeatedMicroseconds);
BENCHMARK(DrawFeaturesUhdOneThread)->Apply(repeatedMicroseconds);
BENCHMARK(DrawMapAfterEditFullHd)->Apply(repeatedMicroseconds);
BENCHMARK(DrawMapAfterEditFullHdOneThread)->Apply(repeatedMicroseconds);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    registerSizes();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nBest times of the same run, on %u processors:\n", parallel::usableCpus());
    printRatio(reporter, "redraw 1280 x 720 / copy of its 32-bit picture", "DrawMapHd",
        "CopyPictureHd", "");
    printRatio(reporter, "redraw 1920 x 1080 / copy of its 32-bit picture", "DrawMapFullHd",
        "CopyPictureFullHd", "(goal 2)");
    printRatio(reporter, "redraw 3840 x 2160 / copy of its 32-bit picture", "DrawMapUhd",
        "CopyPictureUhd", "");
    std::printf("%-52s = %5.2f / %.2f\n", "  tiles alone, features alone / the same copy",
        reporter.ratio("DrawTilesFullHd", "CopyPictureFullHd"),
        reporter.ratio("DrawFeaturesFullHd", "CopyPictureFullHd"));
    std::printf("%-52s = %5.2f at 1920 x 1080, %5.2f at 3840 x 2160\n",
        "  features alone, all threads / one thread",
        reporter.ratio("DrawFeaturesFullHd", "DrawFeaturesFullHdOneThread"),
        reporter.ratio("DrawFeaturesUhd", "DrawFeaturesUhdOneThread"));
    printRatio(reporter, "redraw after a small edit / the full redraw, 1080",
        "DrawMapAfterEditFullHd", "DrawMapFullHd", "", true);
    const double frame = 1e6 / 60; // microseconds
    std::printf("%-52s = %5.2f; one thread %5.2f (%.0f us, %.0f us)\n",
        "redraw 3840 x 2160 / one frame at 60 Hz", reporter.time("DrawMapUhd") / frame,
        reporter.time("DrawMapUhdOneThread") / frame, reporter.time("DrawMapUhd"),
        reporter.time("DrawMapUhdOneThread"));
    setCanvas(Uhd);
    scene().window.canvas.fill(Undrawn);
    scene().map.DrawMap();
    std::printf("%-52s = %lld (0: every pixel drawn)\n",
        "pixels of the 3840 x 2160 canvas not drawn", static_cast<long long>(undrawnPixels()));
    ui::setWindow(nullptr);
    benchmark::Shutdown();
    return 0;
}
