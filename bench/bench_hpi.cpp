// Speed of the archive library on 32 MB of map-like data, each figure against zlib on the same
// chunks in the same run; the ratios are printed at the end. Runs on four processors. The coder
// of pictures is also set beside zlib's default level, size and one-thread time, on grainy tiles,
// on the benchmark's ground, on drawn ground and, when QUORVANE_BENCH_ART names a file of 8-bit
// pixels, on that art.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "zlib_baseline.h"
#include "platform/hpi/hpi_chunk.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/hpi/hpiutil.h"
#include "platform/hpi/lz77.h"
#include "platform/parallel.h"
#include "sample_game/tile_art.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// 32u << 20 is 33554432 bytes (32 MiB). Every byte counter and the MB/s figure below count against
// this size.
constexpr size_t DataSize = 32u << 20;
// The same chunk size the zlib baseline uses, so that each coder is handed the same pieces of the
// data.
constexpr size_t Chunk = ZlibChunk;

// Tile graphics: 32 x 32 tiles of textured ground, many of them repeated across the map.
std::vector<uint8_t> mapLikeData()
{
    // A fixed seed gives the same bytes on every run, so that figures from different runs describe
    // the same data.
    std::mt19937 rng(2026);
    std::vector<std::vector<uint8_t>> tiles;
    // Each tile is a base shade plus a slope with dx and dy in 0..2, divided by 8, plus 0..3 of
    // grain. For example, base 199 with dx = dy = 2 at x = y = 31 gives 199 + 124/8 + 3 = 217 at
    // most, which still fits a byte.
    for (int t = 0; t < 3000; ++t) {
        std::vector<uint8_t> tile(1024);
        int base = int(rng() % 200);
        int dx = int(rng() % 3), dy = int(rng() % 3);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                tile[size_t(y * 32 + x)] = uint8_t(base + (x * dx + y * dy) / 8 + int(rng() % 4));
        tiles.push_back(std::move(tile));
    }
    std::vector<uint8_t> out;
    out.reserve(DataSize);
    while (out.size() < DataSize) {
        // The ternary draws from rng twice. One pick in three comes from the first 40 tiles, so
        // those repeat often and give the coders long matches. The other picks are spread over all
        // 3000 tiles.
        const auto& tile = tiles[rng() % 3 == 0 ? rng() % 40 : rng() % tiles.size()];
        out.insert(out.end(), tile.begin(), tile.end());
    }
    // With 1024-byte tiles, 32 MiB is filled exactly, and the resize keeps the length at DataSize
    // in any case.
    out.resize(DataSize);
    return out;
}

// Built once and shared by the benchmarks. It holds the source bytes, the zlib and LZ77 chunks the
// decode benchmarks replay, and two archives of the same member, packed with method 2 and method
// 1, in a temporary folder.
struct Fixture
{
    // A default member initializer runs before the constructor body, so the data exists when the
    // chunks and archives are made from it.
    std::vector<uint8_t> data = mapLikeData();
    std::vector<std::vector<uint8_t>> zlibChunks; // plain zlib streams
    std::vector<std::vector<uint8_t>> lz77Chunks; // plain LZ77 payloads
    std::string folder;
    std::string zlibArchive, lz77Archive;

    Fixture()
    {
        // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a writable array, not a
        // literal.
        char pattern[] = "/tmp/bench_hpi_XXXXXX";
        folder = ::mkdtemp(pattern);
        // The leading :: reaches the free function rather than the member of the same name.
        zlibChunks = ::zlibChunks(data);
        // Each payload encodes exactly Chunk bytes. BM_Lz77Decode relies on this when it advances
        // its output by Chunk per payload.
        for (size_t at = 0; at < data.size(); at += Chunk)
            lz77Chunks.push_back(hpi::lz77Encode(data.data() + at, Chunk));
        // The file names carry the method number that is passed to pack just below.
        zlibArchive = folder + "/map2.ufo";
        lz77Archive = folder + "/map1.ufo";
        pack(zlibArchive, 2);
        pack(lz77Archive, 1);
    }
    // Removes the two archives and the packed.ufo that packMember writes into the same folder.
    ~Fixture() { std::filesystem::remove_all(folder); }

    // Reports success only when HPIPackArchive returns a positive value. The constructor ignores
    // the result, and readMember's first read is the check that matters.
    bool pack(const std::string& path, int32_t method) const
    {
        int32_t p = hpi::HPICreate(path, nullptr);
        hpi::HPIAddFileFromMemory(p, "maps\\bench.tnt", data.data(), int32_t(data.size()));
        return hpi::HPIPackArchive(p, method) > 0;
    }
};

Fixture& fixture()
{
    // A function-local static, built on first use. main calls fixture() before any run, so the
    // data and the packing are never timed.
    static Fixture f;
    return f;
}

void setBytes(benchmark::State& state)
{
    // Counts the whole 32 MiB per iteration, so the bytes-per-second columns compare across
    // benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations() * DataSize));
}

// Four worker threads for packing. main also limits the process to this many processors.
constexpr unsigned Processors = 4;

// One HPIGet of the whole member into a buffer of the caller's, as the map reader does with
// the tile graphics.
void readMember(benchmark::State& state, const std::string& path)
{
    // The archive and member stay open across iterations, so only the HPIGet calls are timed.
    int32_t archive = hpi::HPIOpen(path);
    int32_t member = hpi::HPIOpenFile(archive, "maps\\bench.tnt");
    std::vector<uint8_t> out(DataSize);
    // One untimed read is checked byte for byte against the source first. A mismatch marks the run
    // as an error, but the loop still runs.
    if (hpi::HPIGet(out.data(), member, 0, int32_t(DataSize)) != int32_t(DataSize)
        || out != fixture().data)
        state.SkipWithError("member did not read back");
    for (auto _ : state) {
        benchmark::DoNotOptimize(hpi::HPIGet(out.data(), member, 0, int32_t(DataSize)));
    }
    hpi::HPICloseFile(member);
    hpi::HPIClose(archive);
    setBytes(state);
}

void BM_ReadZlibMember(benchmark::State& state) { readMember(state, fixture().zlibArchive); }
void BM_ReadLz77Member(benchmark::State& state) { readMember(state, fixture().lz77Archive); }

// The whole member into a new buffer, as every reader of a whole member gets it.
void BM_ReadFileZlibMember(benchmark::State& state)
{
    // Opened once. Each iteration reads the whole member into a fresh vector, so allocation is
    // part of the time.
    int32_t archive = hpi::HPIOpen(fixture().zlibArchive);
    for (auto _ : state) {
        auto bytes = hpi::HPIReadFile(archive, "maps\\bench.tnt");
        benchmark::DoNotOptimize(bytes);
    }
    hpi::HPIClose(archive);
    setBytes(state);
}

void BM_ZlibUncompress(benchmark::State& state)
{
    std::vector<uint8_t> out(DataSize);
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& z : fixture().zlibChunks) {
            // n goes in as the capacity and comes back as the bytes written, so the offset
            // advances by each chunk's real length.
            uLongf n = Chunk;
            uncompress(out.data() + at, &n, z.data(), uLong(z.size()));
            at += n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state);
}

// The same chunks through libdeflate on one thread: what the inflater alone gains over zlib.
void BM_LibdeflateOneThread(benchmark::State& state)
{
    std::vector<uint8_t> out(DataSize);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& z : fixture().zlibChunks) {
            size_t n = 0;
            // The same as with zlib: n receives the decompressed length, and the output offset
            // moves by that amount.
            libdeflate_zlib_decompress(inflater, z.data(), z.size(), out.data() + at, Chunk, &n);
            at += n;
        }
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(inflater);
    setBytes(state);
}

void BM_Lz77Decode(benchmark::State& state)
{
    std::vector<uint8_t> out(DataSize);
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& c : fixture().lz77Chunks) {
            // Advances by a full Chunk without looking at the result, which matches how the
            // payloads were made.
            hpi::lz77Decode(c.data(), c.size(), out.data() + at, Chunk);
            at += Chunk;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state);
}

void BM_Lz77EncodeOneThread(benchmark::State& state)
{
    const auto& data = fixture().data;
    for (auto _ : state) {
        for (size_t at = 0; at < data.size(); at += Chunk)
            benchmark::DoNotOptimize(hpi::lz77Encode(data.data() + at, Chunk));
    }
    setBytes(state);
}

void BM_ZlibCompress2SingleThread(benchmark::State& state)
{
    const auto& data = fixture().data;
    // compressBound gives zlib's worst-case stream size for one chunk, so a single buffer holds
    // the stream of any chunk.
    std::vector<uint8_t> out(compressBound(Chunk));
    for (auto _ : state) {
        compressEachChunk(data, out);
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state);
}

// Pictures of the kinds a map holds, by name.
struct Pictures
{
    std::string name;
    std::vector<uint8_t> bytes;
};

const std::vector<Pictures>& pictures()
{
    // The lambda runs only on the first call. Both picture benchmarks index the same list, so a
    // kind number means the same pictures in each.
    static const std::vector<Pictures> made = [] {
        std::vector<Pictures> kinds;
        kinds.push_back({ "grainy", bench::groundTiles(4096, 3) });
        std::vector<uint8_t> ground = fixture().data;
        // Keeps the first 8 MiB (8388608 bytes) of the benchmark data.
        ground.resize(8u << 20);
        kinds.push_back({ "ground", std::move(ground) });
        // Noise below 0.35 gives sand, below 0.65 grass, and the rest rock. The height is 80 +
        // 100n, so n = 0.5 is grass at height 130.
        const sample::Landscape land = [](double x, double y) {
            const double n = sample::tiledNoise(x, y, 64, 1024, 7);
            const sample::Ground kind = n < 0.35 ? sample::Ground::Sand
                : n < 0.65                       ? sample::Ground::Grass
                                                 : sample::Ground::Rock;
            return sample::Land { kind, 80 + 100 * n };
        };
        kinds.push_back(
            { "drawn", sample::cutTiles(sample::paintLandscape(2048, 2048, land)).tiles });
        // Art is added only when the variable is set and the file reads as non-empty, so the list
        // holds three or four kinds.
        if (const char* art = std::getenv("QUORVANE_BENCH_ART")) {
            std::ifstream in(art, std::ios::binary);
            std::vector<uint8_t> bytes(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!bytes.empty())
                kinds.push_back({ "art", std::move(bytes) });
        }
        return kinds;
    }();
    return made;
}

// zlib's default level over the pictures' chunks, one thread.
void PicturesZlib(benchmark::State& state, size_t kind)
{
    const std::vector<uint8_t>& bytes = pictures()[kind].bytes;
    std::vector<uint8_t> out(compressBound(Chunk));
    size_t total = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter reports the compressed size of one pass, not a
        // sum over iterations.
        total = 0;
        compressEachChunk(bytes, out, [&](const uint8_t*, size_t size) { total += size; });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["archive_bytes"] = double(total);
}

// The archive's coder over the same chunks told they are pictures, one thread; payloads only.
void PicturesCoder(benchmark::State& state, size_t kind)
{
    const std::vector<uint8_t>& bytes = pictures()[kind].bytes;
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (size_t at = 0; at < bytes.size(); at += Chunk) {
            // The last chunk may be shorter than Chunk when the picture size is not a multiple of
            // it.
            const size_t n = std::min(Chunk, bytes.size() - at);
            // The chunk header is subtracted so that only payload bytes are set against zlib's
            // bare streams.
            total
                += hpi::encodeChunk(bytes.data() + at, n, hpi::HpiZlib, hpi::MemberContent::Pixels)
                       .size()
                - hpi::HpiChunkHeaderSize;
        }
    }
    state.counters["archive_bytes"] = double(total);
}

// A whole pack on four threads, the member handed over from memory as a save does.
void packMember(benchmark::State& state, int32_t method)
{
    // Sets the thread count to four and leaves it set when the benchmark ends.
    parallel::setThreadCount(Processors);
    const std::string path = fixture().folder + "/packed.ufo";
    const auto& data = fixture().data;
    for (auto _ : state) {
        int32_t p = hpi::HPICreate(path, nullptr);
        hpi::HPIAddFileFromMemory(p, "maps\\bench.tnt", data.data(), int32_t(data.size()));
        if (hpi::HPIPackArchive(p, method) <= 0)
            state.SkipWithError("packing failed");
    }
    // The size of the file written by the last iteration. Every iteration writes the same member
    // to the same path.
    state.counters["archive_bytes"] = double(std::filesystem::file_size(path));
    state.counters["threads"] = double(parallel::threadCount());
    setBytes(state);
}

void BM_PackZlib(benchmark::State& state) { packMember(state, 2); }
void BM_PackLz77(benchmark::State& state) { packMember(state, 1); }

// Remembers each benchmark's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps only the "min" aggregate rows that ComputeStatistics adds below. They are keyed by the
    // registered name, which is the key printRatios looks up.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min")
                continue;
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (run.counters.count("archive_bytes"))
                sizes[run.run_name.function_name] = run.counters.at("archive_bytes");
        }
        // Still hands every row on, so the usual console table is printed as well.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> sizes;
};

// Returns 0 when a name has no time. ratio treats that as not run and prints nothing.
double find(const std::map<std::string, double>& m, const std::string& name)
{
    auto it = m.find(name);
    return it == m.end() ? 0 : it->second;
}

void printRatios(const RatioReporter& r)
{
    // A positive limit also prints whether the ratio is under the goal. For example, 12 ms against
    // 10 ms gives 1.200, under 1.25. A limit of 0 prints the ratio alone.
    auto ratio = [&](const char* label, const char* ours, const char* base, double limit) {
        double a = find(r.times, ours), b = find(r.times, base);
        if (a <= 0 || b <= 0)
            return;
        if (limit > 0)
            std::printf("%-52s %6.3f  (%s %.2f)\n", label, a / b,
                a / b < limit ? "under" : "NOT under", limit);
        else
            std::printf("%-52s %6.3f\n", label, a / b);
    };
    std::printf("\nRatios (best times against the zlib baseline, same data, same run):\n");
    ratio("read method-2 member / zlib uncompress", "BM_ReadZlibMember", "BM_ZlibUncompress", 1.25);
    ratio("HPIReadFile method-2 member / zlib uncompress", "BM_ReadFileZlibMember",
        "BM_ZlibUncompress", 0);
    ratio("libdeflate one thread / zlib uncompress", "BM_LibdeflateOneThread", "BM_ZlibUncompress",
        0);
    ratio("LZ77 decode / zlib uncompress", "BM_Lz77Decode", "BM_ZlibUncompress", 1.2);
    ratio("pack method 2 (4 threads) / compress2 one thread", "BM_PackZlib",
        "BM_ZlibCompress2SingleThread", 0.6);
    ratio("LZ77 encode one thread / compress2 one thread", "BM_Lz77EncodeOneThread",
        "BM_ZlibCompress2SingleThread", 0);
    // The times are in ms. 32 MB over a 400 ms pack, for example, prints 80.0 MB/s.
    double lzTime = find(r.times, "BM_PackLz77");
    double lzSize = find(r.sizes, "BM_PackLz77"), zSize = find(r.sizes, "BM_PackZlib");
    if (lzTime > 0)
        std::printf("%-52s %6.1f MB/s\n", "pack method 1 speed (4 threads)",
            double(DataSize) / (1 << 20) / (lzTime / 1e3)); // times are in ms
    if (zSize > 0)
        std::printf("%-52s %6.3f  (%.0f against %.0f bytes)\n", "method 1 archive size / method 2",
            lzSize / zSize, lzSize, zSize);
    std::printf(
        "\nThe coder of pictures / zlib's default level, one thread, by kind of picture:\n");
    // Both size and time are taken as the coder of pictures over zlib for the same kind of
    // picture. Below 1 favours the coder.
    for (const Pictures& kind : pictures()) {
        const std::string ours = "PicturesCoder/" + kind.name, base = "PicturesZlib/" + kind.name;
        const double size = find(r.sizes, ours) / find(r.sizes, base),
                     time = find(r.times, ours) / find(r.times, base);
        std::printf("  %-8s (%5.1f MB) size = %.4f (goal at most 1.03), time = %.3f (goal at most "
                    "0.5)\n",
            kind.name.c_str(), double(kind.bytes.size()) / 1e6, size, time);
    }
}

} // namespace

// Each figure is the best of a few repetitions, so that other load on the machine disturbs the
// ratios less.
void decoding(benchmark::internal::Benchmark* b)
{
    // Decoders repeat for at least 0.5 s per repetition. The fastest of three repetitions is kept.
    b->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(3)
        ->ComputeStatistics("min", fastestRun);
}

void encoding(benchmark::internal::Benchmark* b)
{
    // One iteration per repetition, timed on the wall clock, because packing works on other
    // threads that the main thread's CPU time would miss.
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastestRun);
}

// The coders of one thread, short enough to be run several times in each repetition.
void coding(benchmark::internal::Benchmark* b)
{
    // Uses the wall clock like encoding, but runs for at least 0.3 s per repetition, so several
    // passes over the chunks fall into each one.
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.3)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastestRun);
}

BENCHMARK(BM_ZlibUncompress)->Apply(decoding);
BENCHMARK(BM_LibdeflateOneThread)->Apply(decoding);
BENCHMARK(BM_ReadZlibMember)->Apply(decoding);
BENCHMARK(BM_ReadFileZlibMember)->Apply(decoding);
BENCHMARK(BM_Lz77Decode)->Apply(decoding);
BENCHMARK(BM_ReadLz77Member)->Apply(decoding);
BENCHMARK(BM_Lz77EncodeOneThread)->Apply(encoding);
BENCHMARK(BM_ZlibCompress2SingleThread)->Apply(encoding);
BENCHMARK(BM_PackZlib)->Apply(encoding);
BENCHMARK(BM_PackLz77)->Apply(encoding);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // useProcessors restricts the process to up to four processors and returns how many it got.
    // That count is printed.
    std::printf("on %u processors\n", bench::useProcessors(Processors));
    // Builds the fixture and the archives here, before any timing starts.
    fixture();
    // Registered at run time because the number of picture kinds is known only after the
    // environment variable has been read.
    for (size_t kind = 0; kind < pictures().size(); ++kind) {
        const std::string& name = pictures()[kind].name;
        benchmark::RegisterBenchmark(("PicturesZlib/" + name).c_str(), PicturesZlib, kind)
            ->Apply(coding);
        benchmark::RegisterBenchmark(("PicturesCoder/" + name).c_str(), PicturesCoder, kind)
            ->Apply(coding);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
