// Composing a full 1920 x 1080 view of a 512 x 512-cell map with features, beside a plain copy
// of as many bytes as the view holds.
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "platform/byte_reader.h"
#include "platform/hpi/hpiutil.h"
#include "view/canvas_state.h"
#include "view/fast_wins.h"
#include "view/tool_state.h"

#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
constexpr int32_t ViewWidth = 1920;
constexpr int32_t ViewHeight = 1080;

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
    classTAMap map;
    std::vector<uint8_t> source, target;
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

    FastWins[0].Initialize(2000, 2000, &s.canvas);
    BlankTile.fill(255);
    StartColors = DefaultStartColors;
    ShowFeatures = ShowStartingPositions = true;
    ToolType = Tool::Sections;
    MapCanvas.ScaleWidth = ViewWidth;
    MapCanvas.ScaleHeight = ViewHeight;

    classTAMap& m = s.map;
    m.TNTHeader[1] = m.TNTHeader[2] = Cells;
    m.TileMap.resize(size_t(Cells / 2) * (Cells / 2));
    for (size_t i = 0; i < m.TileMap.size(); ++i)
        m.TileMap[i] = int32_t(i * 2654435761u % Tiles);
    m.TileData.resize(size_t(Tiles) * classTAMap::TileBytes);
    for (size_t i = 0; i < m.TileData.size(); ++i)
        m.TileData[i] = uint8_t(i * 2654435761u >> 24);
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
    s.source.assign(size_t(ViewWidth) * ViewHeight, 1);
    s.target.assign(s.source.size(), 0);
}

// Draws with `draw` over and over, the view moved a little each time as when scrolling.
void drawRepeatedly(benchmark::State& state, void (classTAMap::*draw)())
{
    classTAMap& map = scene().map;
    int32_t step = 0;
    for (auto _ : state) {
        map.ViewX = step % 8;
        map.ViewY = step % 5;
        ++step;
        (map.*draw)();
        benchmark::DoNotOptimize(FastWins[0].addrBits);
    }
}

void DrawMap(benchmark::State& state) { drawRepeatedly(state, &classTAMap::DrawMap); }

// The two layers that cost the most, alone: the tiles, and the features over them.
void DrawTilesOnly(benchmark::State& state) { drawRepeatedly(state, &classTAMap::DrawTiles); }
void DrawFeaturesOnly(benchmark::State& state)
{
    drawRepeatedly(state, &classTAMap::DrawFeatures);
}

void CopyViewBytes(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        std::memcpy(s.target.data(), s.source.data(), s.source.size());
        benchmark::DoNotOptimize(s.target.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(DrawMap)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(DrawTilesOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(DrawFeaturesOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);
BENCHMARK(CopyViewBytes)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    buildScene();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.times["CopyViewBytes"];
    std::printf("view of %d x %d pixels: draw / copy of its bytes = %.2f\n", ViewWidth,
        ViewHeight, base > 0 ? reporter.times["DrawMap"] / base : 0.0);
    if (base > 0)
        std::printf("tiles alone / copy = %.2f, features alone / copy = %.2f\n",
            reporter.times["DrawTilesOnly"] / base, reporter.times["DrawFeaturesOnly"] / base);
    benchmark::Shutdown();
    return 0;
}
