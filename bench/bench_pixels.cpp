// The map view's hot path: a whole 2000x2000 canvas blitted from 32x32 tiles and copied out,
// against a plain memcpy of the same bytes in and out; and the checksums of a large map's tiles
// against a copy of their bytes. Prints the ratios.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "platform/pixels/pixels.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t Side = 2000;
constexpr size_t CanvasBytes = size_t(Side) * Side;
constexpr int32_t TileCount = 256;

std::vector<uint8_t> makeTiles()
{
    std::vector<uint8_t> tiles(size_t(TileCount) * pixels::TileBytes);
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = uint8_t(i * 31 + i / 1024);
    return tiles;
}

void BM_TilesInRegionOut(benchmark::State& state)
{
    auto tiles = makeTiles();
    std::vector<uint8_t> canvas(CanvasBytes), out(CanvasBytes);
    for (auto _ : state) {
        int32_t t = 0;
        // The last column and row of tiles reach past the canvas, as on the map view.
        for (int32_t y = 0; y < Side; y += pixels::TileSide) {
            for (int32_t x = 0; x < Side; x += pixels::TileSide) {
                auto tile = std::span<const uint8_t>(tiles).subspan(
                    size_t(t) * pixels::TileBytes, pixels::TileBytes);
                pixels::WriteTile(x, y, 32, 32, Side, Side, canvas, tile);
                t = (t + 1) % TileCount;
            }
        }
        pixels::GetRegion(0, 0, Side, Side, Side, Side, canvas, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CanvasBytes) * 2);
}
BENCHMARK(BM_TilesInRegionOut)->Unit(benchmark::kMicrosecond);

void BM_MemcpyInAndOut(benchmark::State& state)
{
    std::vector<uint8_t> source(CanvasBytes, 7), canvas(CanvasBytes), out(CanvasBytes);
    for (auto _ : state) {
        std::memcpy(canvas.data(), source.data(), CanvasBytes);
        benchmark::ClobberMemory();
        std::memcpy(out.data(), canvas.data(), CanvasBytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CanvasBytes) * 2);
}
BENCHMARK(BM_MemcpyInAndOut)->Unit(benchmark::kMicrosecond);

// The tile graphics of a 40000-tile map, as a map just opened checksums them.
constexpr size_t MapTiles = 40000;

void BM_TileChecksums(benchmark::State& state)
{
    const std::vector<uint8_t> tiles = bench::hashedTiles(MapTiles);
    std::vector<int32_t> sums(MapTiles);
    for (auto _ : state) {
        pixels::CreateTileChecksumList(tiles, sums, int32_t(MapTiles) - 1);
        benchmark::DoNotOptimize(sums.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tiles.size()));
}
BENCHMARK(BM_TileChecksums)->Unit(benchmark::kMicrosecond);

void BM_MemcpyTiles(benchmark::State& state)
{
    std::vector<uint8_t> tiles(MapTiles * pixels::TileBytes, 7), copy(tiles.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), tiles.data(), tiles.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(tiles.size()));
}
BENCHMARK(BM_MemcpyTiles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("tiles and region / memcpy: %.2f (should stay under 2)\n",
        reporter.ratio("BM_TilesInRegionOut", "BM_MemcpyInAndOut"));
    std::printf("tile checksums of 40000 tiles / memcpy of their bytes: %.2f\n",
        reporter.ratio("BM_TileChecksums", "BM_MemcpyTiles"));
    return 0;
}
