// Map > Refresh Final Minimap of a 512 x 512-cell map in the started editor, with its progress
// window on screen, as the number of tile graphics grows; each size beside one pass over the
// colours of the same graphics (red, green and blue summed per tile, the least a picture of
// average colours must do) and one plain read of their bytes.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "editor_bench.h"

#include "canvas/palette_file.h"
#include "document/modTAMap.h"
#include "mainwindow/modInterface.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// With CreateNewMap given half the cells each way, this 512-cell map has 256 x 256 tile positions.
constexpr int32_t Cells = 512;
// 65536 gives every tile position a graphic of its own.
const int32_t TileCounts[] = { 10000, 20000, 40000, 65536 };

// Made in main once QApplication exists, and reset there before main returns, so it never outlives
// the application.
std::unique_ptr<bench::StartedEditor> editor;

// The current map made anew with tiles graphics, outside the timing.
void useTiles(int32_t tiles)
{
    classTAMap& map = *currentDocument();
    // Benchmarks of one tile count run one after another, so only the first of them (10000 tiles
    // means 10000 x TileBytes bytes) rebuilds the map; repetitions reuse it.
    if (map.TileData.size() == size_t(tiles) * classTAMap::TileBytes)
        return;
    // The fixed seed gives every run of a count the same graphics and heights.
    bench::makeMap(map, Cells, Cells, size_t(tiles), 1);
    map.Minimap.HeaderWidth = map.Minimap.HeaderHeight = Cells;
    // Showing the new map and pumping its events here keeps that redraw out of the timed loop.
    RefreshInterface();
    QApplication::processEvents();
}

void FinalMinimap(benchmark::State& state, int32_t tiles)
{
    useTiles(tiles);
    QAction* command = editor->window->action("mnuSpecialCreateHighQualityMini");
    // The first minimap byte is set to Background so that the check after the loop can tell
    // whether the command wrote the minimap at all.
    currentDocument()->Minimap.data()[0] = classMinimap::Background;
    for (auto _ : state) {
        command->trigger();
        benchmark::DoNotOptimize(currentDocument()->Minimap.data().data());
    }
    if (currentDocument()->Minimap.data()[0] == classMinimap::Background)
        state.SkipWithError("the minimap was not made");
}

void PassOverTileColours(benchmark::State& state, int32_t tiles)
{
    useTiles(tiles);
    const std::vector<uint8_t>& graphics = currentDocument()->TileData;
    // Each palette entry's three colour bytes are packed 21 bits apart so one addition sums all
    // three; a 32 x 32 tile sums at most 1024 x 255 = 261120 per channel, below 2^21, so the
    // fields do not carry into each other.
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
        // Both calls keep the sums, and so the loop, from being optimised away.
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
}

// Every byte of every tile graphic read once.
void PassOverTileBytes(benchmark::State& state, int32_t tiles)
{
    useTiles(tiles);
    const std::vector<uint8_t>& graphics = currentDocument()->TileData;
    for (auto _ : state) {
        uint32_t sum = 0;
        // Summing tile by tile walks the bytes in the same per-tile steps as the colour pass; the
        // sum may wrap, as it is only kept alive.
        for (size_t tile = 0; tile < graphics.size(); tile += classTAMap::TileBytes)
            sum += std::accumulate(graphics.begin() + std::ptrdiff_t(tile),
                graphics.begin() + std::ptrdiff_t(tile + classTAMap::TileBytes), 0u);
        benchmark::DoNotOptimize(sum);
    }
}

// Gives names such as "FinalMinimap/10000", used both to register a benchmark and to look up its
// time in the reporter.
std::string nameOf(const char* what, int32_t tiles)
{
    return std::string(what) + "/" + std::to_string(tiles);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home, gameFolder;
    bench::privateEditorEnvironment(home);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::PrintingUser user;
    editor = std::make_unique<bench::StartedEditor>(user, gameFolder.path().toStdString() + "/");
    if (FrmStartup* splash = FrmStartup::current())
        splash->close();
    // A current document must exist before useTiles rebuilds it.
    NewMap(Cells, Cells);
    RefreshInterface();
    using Run = void (*)(benchmark::State&, int32_t);
    const std::pair<const char*, Run> runs[]
        = { { "FinalMinimap", FinalMinimap }, { "PassOverTileColours", PassOverTileColours },
              { "PassOverTileBytes", PassOverTileBytes } };
    // Registration order is run order, so grouping by tile count keeps each map rebuild to once
    // per count.
    for (int32_t tiles : TileCounts) {
        for (const auto& [what, run] : runs)
            benchmark::RegisterBenchmark(nameOf(what, tiles).c_str(), run, tiles)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.3)
                ->Repetitions(3);
    }
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each line divides the minimap's time by its two baselines at the same tile count.
    for (int32_t tiles : TileCounts)
        std::printf("final minimap of %d x %d cells, %5d tiles: %7.1f ms; / one pass over the "
                    "colours of its tile graphics = %.2f (goal 3); / one read of their bytes = "
                    "%.2f\n",
            Cells, Cells, tiles, reporter.time(nameOf("FinalMinimap", tiles)),
            reporter.ratio(nameOf("FinalMinimap", tiles), nameOf("PassOverTileColours", tiles)),
            reporter.ratio(nameOf("FinalMinimap", tiles), nameOf("PassOverTileBytes", tiles)));
    InitializeMaps();
    // Resetting here destroys the editor before the local QApplication goes, instead of at static
    // destruction afterwards.
    editor.reset();
    benchmark::Shutdown();
    // Any message shown to the user makes the run fail.
    return user.messages == 0 ? 0 : 1;
}
