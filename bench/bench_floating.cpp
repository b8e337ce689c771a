// Select All and put down on a 512 x 512-cell map, per tile for a growing number of distinct
// tiles, beside opening the 40000-tile map from its file in memory.
#include "bench_maps.h"
#include "bench_reporters.h"

#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t Cells = 512;
// The map the load is measured on, and the same map lifted and put down.
constexpr int32_t LoadTiles = 40000;
const int32_t TileCounts[] = { 5000, 10000, 20000, 30000, LoadTiles, 60000 };

// A map of 512 x 512 cells using `tiles` distinct tiles, spread over its 65536 positions.
std::unique_ptr<classTAMap> makeMap(int32_t tiles)
{
    auto map = std::make_unique<classTAMap>();
    map->TNTHeader[tnt::Width] = map->TNTHeader[tnt::Height] = Cells;
    map->TileMap.resize(size_t(Cells / 2) * (Cells / 2));
    for (size_t i = 0; i < map->TileMap.size(); ++i)
        map->TileMap[i] = int32_t(i % size_t(tiles));
    map->TileData = bench::hashedTiles(size_t(tiles));
    map->Heights.assign(size_t(Cells) * Cells, 80);
    map->FeatureMap.assign(map->Heights.size(), classTAMap::NoFeature);
    map->MapInitialize();
    map->MapLoaded = true;
    return map;
}

classTAMap& mapOf(int32_t tiles)
{
    static std::map<int32_t, std::unique_ptr<classTAMap>> maps;
    auto& map = maps[tiles];
    if (!map)
        map = makeMap(tiles);
    return *map;
}

// The 40000-tile map written as a map file with its settings beside it, once; a load then reads
// it from the page cache, that is from memory.
const std::string& loadTilesMapFile()
{
    static QTemporaryDir dir;
    static std::string path;
    if (!path.empty())
        return path;
    const classTAMap& map = mapOf(LoadTiles);
    const std::vector<uint8_t> minimap(tnt::MinimapBlockSize, 100);
    tnt::MapContent content;
    content.width = content.height = Cells;
    content.tileMap = map.TileMap;
    content.heights = map.Heights;
    content.featureMap = map.FeatureMap;
    content.tileData = map.TileData;
    content.minimapBlock = minimap;
    const std::vector<uint8_t> bytes = tnt::encodeMap(content);
    path = (dir.path() + "/sample.tnt").toStdString();
    QFile out(QString::fromStdString(path));
    out.open(QIODevice::WriteOnly);
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    QFile ota(dir.path() + "/sample.ota");
    ota.open(QIODevice::WriteOnly);
    ota.write("[GlobalHeader]\r\n\t{\r\n\tmissionname=Bench;\r\n\t}\r\n");
    return path;
}

// The whole map lifted and put back where it was: every tile is matched again, none added.
void SelectAllAndPutDown(benchmark::State& state, int32_t tiles)
{
    classTAMap& map = mapOf(tiles);
    const size_t tileBytes = map.TileData.size();
    for (auto _ : state) {
        map.OverlaySelectAll();
        map.OverlayPaste();
    }
    if (map.OverlayArea.Usable || map.TileData.size() != tileBytes)
        state.SkipWithError("the map did not come back as it was");
    state.counters["tiles"] = double(tiles);
}

// Opening the 40000-tile map as the editor does.
void LoadMap(benchmark::State& state)
{
    const std::string& path = loadTilesMapFile();
    for (auto _ : state) {
        classTAMap map;
        map.LoadMap(path);
        if (!map.MapLoaded)
            state.SkipWithError("the map did not load");
        benchmark::DoNotOptimize(map.TileChecksums.data());
    }
    state.counters["tiles"] = double(LoadTiles);
}

std::string putDownName(int32_t tiles) { return "SelectAllAndPutDown/" + std::to_string(tiles); }

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int32_t tiles : TileCounts)
        benchmark::RegisterBenchmark(putDownName(tiles).c_str(), SelectAllAndPutDown, tiles)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3);
    benchmark::RegisterBenchmark("LoadMap", LoadMap)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(3);
    // The canvas as on a large screen, so each lift and put-down also draws the view.
    QObject canvas;
    bench::largeCanvas(canvas);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printPerTile(reporter, TileCounts, putDownName, "select all and put down");
    std::printf("select all and put down / load of that map from memory, %d tiles = %.2f\n",
        LoadTiles, reporter.ratio(putDownName(LoadTiles), "LoadMap"));
    benchmark::Shutdown();
    return 0;
}
