// The editor's whole redraw of a 512 x 512-cell wooded map, the canvas picture step included, at
// 1920 x 1080 and at 3840 x 2160, each beside a plain copy of the view's 32-bit picture.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "platform/byte_reader.h"
#include "platform/hpi/hpiutil.h"
#include "platform/pixels/game_palette.h"
#include "platform/ui/window.h"
#include "view/canvas_state.h"
#include "view/fast_wins.h"
#include "view/palette_file.h"
#include "view/tool_state.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 4096;
// A colour the game palette does not hold: a pixel of the picture still showing it after a
// redraw was never drawn.
constexpr QRgb Undrawn = qRgb(1, 254, 3);

struct ViewSize
{
    int32_t width, height;
};
constexpr ViewSize FullHd { 1920, 1080 };
constexpr ViewSize Uhd { 3840, 2160 };

struct Sprite
{
    std::string name;
    int16_t width, height, hotX, hotY;
};
const Sprite Sprites[] = { { "Tree", 40, 64, 20, 60 }, { "Rock", 24, 18, 12, 10 },
    { "Bush", 32, 30, 16, 26 } };

// A sprite file of one raw frame per sprite: a body of colours with index 9 around it.
std::vector<uint8_t> spriteFile()
{
    ByteWriter out;
    out.u32(0x00010100);
    out.u32(uint32_t(std::size(Sprites)));
    out.u32(0);
    const size_t table = out.size();
    out.zeros(4 * std::size(Sprites));
    for (size_t i = 0; i < std::size(Sprites); ++i) {
        const Sprite& s = Sprites[i];
        out.patchU32(table + 4 * i, uint32_t(out.size()));
        out.u16(1);
        out.u16(1);
        out.u32(0);
        out.fixedString(s.name, 32);
        out.u32(uint32_t(out.size() + 8));
        out.u32(0);
        out.i16(s.width);
        out.i16(s.height);
        out.i16(s.hotX);
        out.i16(s.hotY);
        out.u8(9);
        out.u8(0);
        out.u8(0);
        out.u8(0);
        out.u32(0);
        out.u32(uint32_t(out.size() + 8));
        out.u32(0);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const bool edge = x < 3 || x >= s.width - 3 || y < 2;
                out.u8(edge ? 9 : uint8_t(20 + (x * 7 + y * 3) % 200));
            }
    }
    return out.buffer();
}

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
    const std::string archive = (s.dir.path() + "/sprites.hpi").toStdString();
    const std::vector<uint8_t> sprites = spriteFile();
    const int32_t pack = hpi::HPICreate(archive, nullptr);
    hpi::HPIAddFileFromMemory(pack, "anims\\bench.gaf", sprites.data(), int32_t(sprites.size()));
    hpi::HPIPackArchive(pack, 2);

    const auto game = pixels::gamePaletteBgr0();
    std::copy(game.begin(), game.end(), Palette.begin());
    // The canvas surface as the main window makes it.
    FastWins[0].Initialize(FastWinSizes[0].Width, FastWinSizes[0].Height, &s.canvas);
    BlankTile.fill(255);
    StartColors = DefaultStartColors;
    ShowFeatures = ShowStartingPositions = true;
    ToolType = Tool::Sections;
    ui::setWindow(&s.window);

    classTAMap& m = s.map;
    m.TNTHeader[1] = m.TNTHeader[2] = Cells;
    m.TileMap.resize(size_t(Cells / 2) * (Cells / 2));
    for (size_t i = 0; i < m.TileMap.size(); ++i)
        m.TileMap[i] = int32_t(i * 2654435761u % Tiles);
    m.TileData = bench::hashedTiles(Tiles);
    std::mt19937 random(7);
    m.Heights.resize(size_t(Cells) * Cells);
    for (uint8_t& h : m.Heights)
        h = uint8_t(random() % 120);
    for (const Sprite& sprite : Sprites) {
        auto f = std::make_shared<classFeature>();
        f->Name = sprite.name;
        f->HPIFile = archive;
        f->Filename = "anims\\bench.gaf";
        f->Seqname = sprite.name;
        f->FootprintX = f->FootprintY = 1;
        f->LoadImage();
        m.MapFeatures.push_back(f);
    }
    // About one cell in twelve holds a feature, as in a wooded map.
    m.FeatureMap.resize(m.Heights.size());
    for (int16_t& cell : m.FeatureMap)
        cell = random() % 12 == 0 ? int16_t(random() % std::size(Sprites)) : int16_t(-1);
    for (size_t i = 1; i <= 10; ++i) {
        m.StartX[i] = int32_t(100 + i * 150);
        m.StartZ[i] = int32_t(100 + i * 90);
    }
    m.MapLoaded = true;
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

// The whole redraw over and over, the view moved a little each time as when scrolling. The
// first one starts from a picture of a colour no redraw paints, to tell whether all was drawn.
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
        map.ViewX = step % 8;
        map.ViewY = step % 5;
        ++step;
        (map.*draw)();
        benchmark::DoNotOptimize(scene().window.canvas.constBits());
    }
}

void DrawMapFullHd(benchmark::State& state) { drawRepeatedly(state, FullHd, &classTAMap::DrawMap); }
void DrawMapUhd(benchmark::State& state) { drawRepeatedly(state, Uhd, &classTAMap::DrawMap); }

// The two layers that cost the most, alone: the tiles, and the features over them.
void DrawTilesFullHd(benchmark::State& state)
{
    drawRepeatedly(state, FullHd, &classTAMap::DrawTiles);
}
void DrawFeaturesFullHd(benchmark::State& state)
{
    drawRepeatedly(state, FullHd, &classTAMap::DrawFeatures);
}

// A plain copy of the view's 32-bit picture, the least any redraw of it costs.
void copyPicture(benchmark::State& state, ViewSize size)
{
    const size_t bytes = size_t(size.width) * size_t(size.height) * 4;
    std::vector<uint8_t> source(bytes, 1), target(bytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void CopyPictureFullHd(benchmark::State& state) { copyPicture(state, FullHd); }
void CopyPictureUhd(benchmark::State& state) { copyPicture(state, Uhd); }

void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2)->Repetitions(5)
        ->ComputeStatistics("min", fastestRun);
}

} // namespace

BENCHMARK(CopyPictureFullHd)->Apply(repeated);
BENCHMARK(DrawMapFullHd)->Apply(repeated);
BENCHMARK(DrawTilesFullHd)->Apply(repeated);
BENCHMARK(DrawFeaturesFullHd)->Apply(repeated);
BENCHMARK(CopyPictureUhd)->Apply(repeated);
BENCHMARK(DrawMapUhd)->Apply(repeated);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nBest times of the same run:\n");
    std::printf("%-56s %6.2f  (at most 2)\n", "redraw 1920 x 1080 / copy of its 32-bit picture",
        reporter.ratio("DrawMapFullHd", "CopyPictureFullHd"));
    std::printf("%-56s %6.2f / %.2f\n", "  tiles alone, features alone / the same copy",
        reporter.ratio("DrawTilesFullHd", "CopyPictureFullHd"),
        reporter.ratio("DrawFeaturesFullHd", "CopyPictureFullHd"));
    std::printf("%-56s %6.2f\n", "redraw 3840 x 2160 / copy of its 32-bit picture",
        reporter.ratio("DrawMapUhd", "CopyPictureUhd"));
    const double frame = 1e6 / 60; // microseconds
    const double uhd = reporter.time("DrawMapUhd");
    std::printf("%-56s %6.2f  (under 0.25; %.0f us)\n", "redraw 3840 x 2160 / one frame at 60 Hz",
        uhd / frame, uhd);
    setCanvas(Uhd);
    scene().window.canvas.fill(Undrawn);
    scene().map.DrawMap();
    std::printf("%-56s %6lld  (0: every pixel drawn)\n", "pixels of the 3840 x 2160 canvas not drawn",
        static_cast<long long>(undrawnPixels()));
    ui::setWindow(nullptr);
    benchmark::Shutdown();
    return 0;
}
