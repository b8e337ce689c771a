// A pointer movement over the canvas without a button (the status read-out, the tool cursor and
// the repaint of its outline), beside one full redraw of a 1920 x 1080 view with its repaint.
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "platform/ui/window.h"
#include "view/canvas_shapes.h"
#include "view/canvas_state.h"
#include "view/fast_wins.h"
#include "view/tool_state.h"

#include <QImage>
#include <QObject>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 4096;
constexpr int32_t ViewWidth = 1920;
constexpr int32_t ViewHeight = 1080;

// The canvas as the window keeps it: the 32-bit picture the view is shown on, and the screen
// the changed parts are painted onto, as the canvas paints them.
class BenchCanvas : public ui::Window
{
public:
    QImage shown { ViewWidth, ViewHeight, QImage::Format_RGB32 };
    QImage screen { ViewWidth, ViewHeight, QImage::Format_RGB32 };
    QRegion changed;
    QString panels[3];

    QImage* picture(ui::Surface surface) override
    {
        return surface == ui::Surface::Canvas ? &shown : nullptr;
    }
    void pictureChanged(ui::Surface, const QRect& area) override { changed += area; }
    void canvasShapesChanged(const QRegion& area) override { changed += area; }
    void updateStatusBar(int16_t, int32_t PosX, int32_t PosY, int32_t PosHeight, int32_t SelWidth,
        int32_t SelHeight, const QString& ItemName) override
    {
        panels[0] = QString("x: %1, y: %2, h: %3 ").arg(PosX).arg(PosY).arg(PosHeight);
        panels[1] = QString("(%1, %2) ").arg(SelWidth).arg(SelHeight);
        panels[2] = ItemName + " ";
    }
    void paint()
    {
        QPainter painter(&screen);
        PaintCanvas(painter, shown, changed);
        changed = QRegion();
    }
};

struct Scene
{
    QObject owner;
    BenchCanvas canvas;
    classTAMap map;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// A new map of 256 x 256 tiles, given 4096 tiles of noise spread over it, rough ground and
// its ten start positions; the view a little way in.
void buildScene()
{
    Scene& s = scene();
    ui::setWindow(&s.canvas);
    FastWins[0].Initialize(2000, 2000, &s.owner);
    BlankTile.fill(255);
    StartColors = DefaultStartColors;
    ShowStartingPositions = true;
    MapCanvas.ScaleWidth = ViewWidth;
    MapCanvas.ScaleHeight = ViewHeight;

    classTAMap& m = s.map;
    m.CreateNewMap(Cells / 2, Cells / 2);
    std::mt19937 random(7);
    auto below = [&random](uint32_t n) { return [&random, n] { return random() % n; }; };
    m.TileData.resize(size_t(Tiles) * classTAMap::TileBytes);
    std::generate(m.TileData.begin(), m.TileData.end(), below(256));
    std::generate(m.TileMap.begin(), m.TileMap.end(), below(Tiles));
    std::generate(m.Heights.begin(), m.Heights.end(), below(120));
    m.CreateStartingPositions();
    m.ViewX = m.ViewY = 3;
}

// The view drawn anew and shown, moved a little each time as when scrolling.
void DrawMapAndShow(benchmark::State& state)
{
    Scene& s = scene();
    int32_t step = 0;
    for (auto _ : state) {
        s.map.ViewX = step % 8;
        s.map.ViewY = step % 5;
        ++step;
        s.map.DrawMap();
        s.canvas.paint();
        benchmark::DoNotOptimize(s.canvas.screen.constBits());
    }
}

// The pointer crossing the view without a button, a few pixels each event, with the tool's
// cursor following it.
void moveWithoutButton(benchmark::State& state, Tool tool)
{
    Scene& s = scene();
    ToolType = tool;
    Mode = CursorMode::Default;
    HeightCursorSize = 8;
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t x = 100 + (step * 7) % 1700, y = 100 + (step * 3) % 850;
        ++step;
        s.map.ToolsProcess(x, y, 0, true);
        s.canvas.paint();
        benchmark::DoNotOptimize(s.canvas.screen.constBits());
    }
}

// Tile by tile; and a brush of 8 x 8 cells, lifted by the ground under it.
void MoveTileCursor(benchmark::State& state) { moveWithoutButton(state, Tool::Tiles); }
void MoveHeightBrush(benchmark::State& state) { moveWithoutButton(state, Tool::Height); }

} // namespace

BENCHMARK(DrawMapAndShow)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(MoveTileCursor)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(MoveHeightBrush)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double draw = reporter.times["DrawMapAndShow"];
    if (draw > 0)
        std::printf("a movement without a button / a full redraw of the view: tile cursor %.4f, "
                    "height brush %.4f\n",
            reporter.times["MoveTileCursor"] / draw, reporter.times["MoveHeightBrush"] / draw);
    benchmark::Shutdown();
    ui::setWindow(nullptr);
    return 0;
}
