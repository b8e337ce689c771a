// One step of the feature spray (radius 10, padding 16, every probe placing) over a wooded map
// of 512 x 512 cells, with the drawing of what it changed as the window draws it when the act
// ends, beside one full redraw of the same view; as the list of selected features grows, so a
// cost that follows its length shows.
#include "bench_maps.h"

#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/ui/window.h"

#include <QImage>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int32_t Cells = 512;
constexpr int64_t SelectedSizes[] = { 0, 20000, 200000 };

struct Scene
{
    QObject owner;
    bench::CanvasWindow window;
    classTAMap map;
    std::vector<int16_t> features; // the map's features as built, before any spray
};

Scene& scene()
{
    static Scene s;
    return s;
}

// A tree of 24 x 40 pixels with a footprint of one cell.
std::shared_ptr<classFeature> tree(int n)
{
    auto f = std::make_shared<classFeature>();
    f->Name = "tree" + std::to_string(n);
    f->Width = 24;
    f->Height = 40;
    f->PositionX = 12;
    f->PositionY = 36;
    f->FootprintX = f->FootprintY = 1;
    f->Loaded = true;
    return f;
}

// A map of 256 x 256 tiles, rough ground below 120, a tree of twenty kinds on every third cell.
void buildScene()
{
    Scene& s = scene();
    s.window.canvas = QImage(bench::LargeViewWidth, bench::LargeViewHeight, QImage::Format_RGB32);
    ui::setWindow(&s.window);
    bench::largeCanvas(s.owner);
    ShowFeatures = true;
    ToolType = Tool::Features;
    FeatureRadius = 10;
    FeatureDensity = 10;
    FeatureFill = { 0, 255, 16 };

    classTAMap& m = s.map;
    m.CreateNewMap(Cells / 2, Cells / 2);
    std::mt19937 random(11);
    std::generate(
        m.Heights.begin(), m.Heights.end(), [&random] { return uint8_t(random() % 120); });
    SelectedFeatures.clear();
    for (int n = 0; n < 20; ++n)
        SelectedFeatures.push_back(tree(n));
    for (size_t cell = 0; cell < m.FeatureMap.size(); cell += 3)
        m.FeatureMap[cell] = m.FeatureAdd(SelectedFeatures[cell % 20]);
    m.ViewX = m.ViewY = 40;
    s.features = m.FeatureMap;
}

// The feature selection holding n cells spread over the map.
void selectCells(int64_t n)
{
    classTAMap& m = scene().map;
    m.SelectedFeatureCells.reset();
    const int64_t cells = int64_t(m.FeatureMap.size());
    for (int64_t i = 0; i < n; ++i)
        m.SelectedFeatureCells.add(int32_t((i * 7919) % cells));
}

// Time spent in spray steps (each with the drawing of what it changed) and in a full redraw of
// the map as each step left it, by selection size.
struct StepTimes
{
    double step = 0;
    double redraw = 0;
};
std::map<int64_t, StepTimes> stepTimes;

double secondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A left press of the spray, the pointer crossing the view a little each time, beside a redraw
// of the same map: the spray fills the view and selects what it places, so a redraw timed
// apart would draw another map. Each run starts from the map as built, not from what the runs
// before it sprayed.
void SprayStep(benchmark::State& state, int64_t selected)
{
    scene().map.FeatureMap = scene().features;
    selectCells(selected);
    StepTimes& times = stepTimes[selected];
    int32_t step = 0;
    classTAMap& map = scene().map;
    for (auto _ : state) {
        const int32_t x = 200 + (step * 37) % 1500, y = 200 + (step * 23) % 700;
        ++step;
        times.step += secondsOf([&] {
            map.ToolsProcess(x, y, 1, false);
            map.drawChanges();
        });
        times.redraw += secondsOf([&] { map.DrawMap(); });
        benchmark::DoNotOptimize(scene().window.canvas.constBits());
    }
}

std::string named(const char* what, int64_t selected)
{
    return std::string(what) + "_" + std::to_string(selected);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    for (int64_t n : SelectedSizes) {
        benchmark::RegisterBenchmark(named("spray", n).c_str(), SprayStep, n)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2)
            ->Repetitions(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [n, times] : stepTimes) {
        if (times.redraw > 0)
            std::printf("%lld selected: a spray step with its drawing / a full redraw %.3f\n",
                (long long)n, times.step / times.redraw);
    }
    benchmark::Shutdown();
    return 0;
}
