// Compressing a 512 x 512-cell map whose every other tile is unused, per tile as the tile count
// grows, beside one checksum pass over the 40000 tiles of the same map.
#include "bench_maps.h"
#include "bench_reporters.h"

#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"
#include "platform/large_arrays.h"
#include "platform/pixels/pixels.h"
#include "platform/ui/ui.h"

#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t RatioTiles = 40000;
const int32_t TileCounts[] = { 10000, 20000, RatioTiles, 80000 };

// The grid, graphics and checksums of a map of `tiles` tiles whose grid uses the even ones,
// spread over its 65536 positions.
struct MapTiles
{
    std::vector<int32_t> TileMap;
    std::vector<uint8_t> TileData;
    std::vector<int32_t> TileChecksums;
};

const MapTiles& tilesOf(int32_t tiles)
{
    static std::map<int32_t, MapTiles> made;
    auto [found, added] = made.try_emplace(tiles);
    MapTiles& m = found->second;
    if (!added)
        return m;
    m.TileMap.resize(size_t(Cells / 2) * (Cells / 2));
    const size_t used = size_t(tiles + 1) / 2;
    for (size_t i = 0; i < m.TileMap.size(); ++i)
        m.TileMap[i] = int32_t(2 * (i % used));
    m.TileData = bench::hashedTiles(size_t(tiles));
    m.TileChecksums.assign(size_t(tiles), 0);
    pixels::CreateTileChecksumList(m.TileData, m.TileChecksums, tiles - 1);
    return m;
}

classTAMap& benchMap()
{
    static std::unique_ptr<classTAMap> map;
    if (map)
        return *map;
    map = std::make_unique<classTAMap>();
    map->TNTHeader[tnt::Width] = map->TNTHeader[tnt::Height] = Cells;
    map->Heights.assign(size_t(Cells) * Cells, 80);
    map->FeatureMap.assign(map->Heights.size(), classTAMap::NoFeature);
    map->MapFeatures.resize(1);
    map->MapLoaded = true;
    return *map;
}

// The user, who reads the closing message in a time of their own: it answers at once, silently.
class QuietUser : public ui::WindowlessBackend
{
public:
    int msgBox(const QString&, int, const QString&) override { return ui::vbOK; }
};

// Puts the uncompressed tiles back, outside the timing.
void restore(classTAMap& map, const MapTiles& tiles)
{
    map.TileMap = tiles.TileMap;
    map.TileData = tiles.TileData;
    map.TileChecksums = tiles.TileChecksums;
    map.TNTHeader[tnt::TileCount] = int32_t(tiles.TileChecksums.size());
}

// The command as the editor runs it: compression with its progress, palette, redraw and message.
void CompressMap(benchmark::State& state, int32_t tiles)
{
    const MapTiles& source = tilesOf(tiles);
    classTAMap& map = benchMap();
    for (auto _ : state) {
        state.PauseTiming();
        restore(map, source);
        state.ResumeTiming();
        map.CompressMap();
    }
    if (map.TileData.size() != size_t(tiles / 2) * classTAMap::TileBytes)
        state.SkipWithError("half of the tiles should have gone");
    state.counters["tiles"] = double(tiles);
}

// One checksum pass over every tile of the uncompressed map.
void ChecksumPass(benchmark::State& state)
{
    const MapTiles& source = tilesOf(RatioTiles);
    std::vector<int32_t> checksums(size_t(RatioTiles), 0);
    for (auto _ : state) {
        pixels::CreateTileChecksumList(source.TileData, checksums, RatioTiles - 1);
        benchmark::DoNotOptimize(checksums.data());
    }
}

std::string compressName(int32_t tiles) { return "CompressMap/" + std::to_string(tiles); }

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int32_t tiles : TileCounts)
        benchmark::RegisterBenchmark(compressName(tiles).c_str(), CompressMap, tiles)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->Repetitions(3);
    benchmark::RegisterBenchmark("ChecksumPass", ChecksumPass)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(3);
    // The canvas as on a large screen, so the redraw at the end draws a full view.
    QObject canvas;
    bench::largeCanvas(canvas);
    QuietUser user;
    ui::setBackend(&user);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printPerTile(reporter, TileCounts, compressName, "compress with half of the tiles unused");
    std::printf("compress / one checksum pass over its tiles, %d tiles = %.2f (goal at most 2)\n",
        RatioTiles, reporter.ratio(compressName(RatioTiles), "ChecksumPass"));
    benchmark::Shutdown();
    return 0;
}
