// Opening and saving maps as the editor does, from and into the game's archives, each against
// plain zlib work on the same bytes in the same run; the ratios and the memory peaks are printed
// at the end. Runs on four processors, so that the figures mean the same on any machine; saving
// is also timed on one thread, at growing map sizes and on the goal's map of many tiles, and its
// archive's size is set beside zlib's block by block of the map file.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "zlib_baseline.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpi_archive.h"
#include "platform/hpi/hpi_source.h"
#include "platform/hpi/hpi_writer.h"
#include "platform/hpi/hpiutil.h"
#include "platform/parallel.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned Processors = 4;
constexpr size_t Chunk = ZlibChunk;
constexpr int Archives = 50;
// The maps saved, in cells and tiles: three whose tile counts grow with their area, the largest
// the fixture's huge map, and the map of the goal, as large with four times its tiles, whose
// pictures are half of its file.
constexpr int32_t HugeCells = 4096;
constexpr size_t HugeTiles = 16384;
struct SaveCase
{
    int32_t side;
    size_t tiles;
};
constexpr SaveCase GoalSave { HugeCells, 65000 };
const SaveCase SaveCases[] = { { 1024, 1024 }, { 2048, 4096 }, { HugeCells, HugeTiles }, GoalSave };

// Where one archive member's chunks lie in its file.
struct StoredMember
{
    uint32_t size = 0;
    std::vector<uint64_t> offsets;
    std::vector<uint32_t> lengths;
};

// The chunk table of a member of a method-2 archive (whose cipher key is 0), read with the
// archive library before any timing starts.
StoredMember storedMember(const std::string& archivePath, const std::string& member)
{
    hpi::HpiArchive archive(hpi::openFileSource(archivePath));
    const hpi::MemberEntry& entry = archive.files()[size_t(archive.find(member))];
    StoredMember stored;
    stored.size = entry.size;
    const size_t chunks = (entry.size + Chunk - 1) / Chunk;
    std::vector<uint8_t> table(4 * chunks);
    archive.readPlain(entry.dataOffset, table.data(), table.size());
    uint64_t at = entry.dataOffset + table.size();
    for (size_t i = 0; i < chunks; ++i) {
        uint32_t length;
        std::memcpy(&length, table.data() + 4 * i, 4);
        stored.offsets.push_back(at);
        stored.lengths.push_back(length);
        at += length;
    }
    return stored;
}

struct Fixture
{
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    // A 512 x 512-cell map of 40000 tiles in an archive, and its members as zlib chunks.
    std::string large = folder + "large.ufo";
    std::vector<std::vector<uint8_t>> largeChunks;
    // Fifty archives of a 256 x 256-cell map of 4000 tiles, and where their chunks lie.
    std::vector<std::string> small;
    std::vector<StoredMember> smallMembers;
    // A 4096 x 4096-cell map of HugeTiles tiles.
    classTAMap huge;
    size_t exportBytes = 0;

    Fixture()
    {
        {
            classTAMap map;
            bench::makeMap(map, 512, 512, 40000, 1);
            map.MapFilename = folder + "large";
            map.SaveMap(std::string(), 2);
            for (const char* member : { "maps\\large.tnt", "maps\\large.ota" }) {
                const int32_t archive = hpi::HPIOpen(large);
                const auto bytes = hpi::HPIReadFile(archive, member);
                hpi::HPIClose(archive);
                for (auto& chunk : zlibChunks(bytes.value_or(std::vector<uint8_t>())))
                    largeChunks.push_back(std::move(chunk));
                exportBytes += bytes ? bytes->size() : 0;
            }
        }
        {
            classTAMap map;
            bench::makeMap(map, 256, 256, 4000, 2);
            map.MapFilename = folder + "m0";
            map.SaveMap(std::string(), 2);
            for (int a = 0; a < Archives; ++a) {
                small.push_back(folder + "m" + std::to_string(a) + ".ufo");
                if (a > 0)
                    QFile::copy(
                        QString::fromStdString(small[0]), QString::fromStdString(small.back()));
            }
            smallMembers = { storedMember(small[0], "maps\\m0.tnt"),
                storedMember(small[0], "maps\\m0.ota") };
        }
        bench::makeMap(huge, HugeCells, HugeCells, HugeTiles, 3);
        huge.MapFilename = folder + "huge";
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

bool loadFromArchive(classTAMap& map, const std::string& archivePath, const std::string& member)
{
    const int32_t archive = hpi::HPIOpen(archivePath);
    map.LoadMapHPI(archivePath, archive, member);
    hpi::HPIClose(archive);
    return map.MapLoaded;
}

// --- Opening ---

void BM_LoadMapHPILarge(benchmark::State& state)
{
    const int32_t archive = hpi::HPIOpen(fixture().large);
    for (auto _ : state) {
        classTAMap map;
        map.LoadMapHPI(fixture().large, archive, "maps\\large.tnt");
        if (!map.MapLoaded)
            state.SkipWithError("the map did not load");
    }
    hpi::HPIClose(archive);
}

void BM_ZlibInflateLargeMembers(benchmark::State& state)
{
    std::vector<uint8_t> out(Chunk);
    for (auto _ : state) {
        for (const auto& chunk : fixture().largeChunks) {
            uLongf n = Chunk;
            uncompress(out.data(), &n, chunk.data(), uLong(chunk.size()));
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_OpenEveryMapOfFiftyArchives(benchmark::State& state)
{
    for (auto _ : state) {
        for (const std::string& path : fixture().small) {
            classTAMap map;
            if (!loadFromArchive(map, path, "maps\\m0.tnt"))
                state.SkipWithError("a map did not load");
        }
    }
}

// What a plain one-thread reader does with the same members: read each chunk, undo its
// obfuscation, inflate it into a warm buffer and take its CRC-32.
void BM_ZlibAndCrcOfFiftyArchives(benchmark::State& state)
{
    std::vector<uint8_t> in(2 * Chunk), out(Chunk);
    z_stream z {};
    inflateInit(&z);
    uLong crc = 0;
    for (auto _ : state) {
        for (const std::string& path : fixture().small) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            for (const StoredMember& member : fixture().smallMembers) {
                for (size_t i = 0; i < member.offsets.size(); ++i) {
                    const size_t length = member.lengths[i];
                    if (::pread(fd, in.data(), length, off_t(member.offsets[i])) != ssize_t(length))
                        state.SkipWithError("a chunk could not be read");
                    uint8_t* payload = in.data() + 19;
                    for (size_t x = 0; x + 19 < length; ++x)
                        payload[x] = uint8_t(uint8_t(payload[x] - uint8_t(x)) ^ uint8_t(x));
                    inflateReset(&z);
                    z.next_in = payload;
                    z.avail_in = uInt(length - 19);
                    z.next_out = out.data();
                    z.avail_out = uInt(Chunk);
                    inflate(&z, Z_FINISH);
                    crc = crc32(crc, out.data(), uInt(Chunk - z.avail_out));
                }
            }
            ::close(fd);
        }
    }
    inflateEnd(&z);
    benchmark::DoNotOptimize(crc);
}

// --- Saving ---

// A map to save and its map file's bytes, made once; the fixture's huge map is one of them.
struct SavedMap
{
    classTAMap* map = nullptr;
    std::vector<uint8_t> tnt;
    std::vector<size_t> zlibChunkSizes; // of compress2's last run
};

std::string caseName(const SaveCase& c)
{
    return std::to_string(c.side) + "x" + std::to_string(c.tiles);
}

SavedMap& savedMap(const SaveCase& c)
{
    static std::map<std::string, std::unique_ptr<classTAMap>> maps;
    static std::map<std::string, SavedMap> made;
    auto [found, added] = made.try_emplace(caseName(c));
    if (!added)
        return found->second;
    classTAMap* map = &fixture().huge;
    if (c.side != HugeCells || c.tiles != HugeTiles) {
        auto& owned = maps[caseName(c)];
        owned = std::make_unique<classTAMap>();
        map = owned.get();
        bench::makeMap(*map, c.side, c.side, c.tiles, 3);
        map->MapFilename = fixture().folder + "map" + caseName(c);
    }
    found->second.map = map;
    found->second.tnt = map->tntFileBytes();
    return found->second;
}

// File > Save as ".ufo" on so many threads; the archive's size is kept beside the time.
void SaveUfo(benchmark::State& state, SaveCase c, unsigned threads)
{
    SavedMap& saved = savedMap(c);
    parallel::setThreadCount(threads);
    for (auto _ : state) {
        if (!saved.map->SaveMap(std::string(), 2))
            state.SkipWithError("the map was not saved");
    }
    parallel::setThreadCount(Processors);
    state.counters["bytes"]
        = double(QFileInfo(QString::fromStdString(saved.map->MapFilename + ".ufo")).size());
}

// zlib's compress2 at its default level, one thread, over the chunks of the map file.
void Compress2Tnt(benchmark::State& state, SaveCase c)
{
    SavedMap& saved = savedMap(c);
    std::vector<uint8_t> out(compressBound(Chunk));
    size_t compressed = 0;
    for (auto _ : state) {
        compressed = 0;
        saved.zlibChunkSizes.clear();
        compressEachChunk(saved.tnt, out, [&](const uint8_t*, size_t size) {
            compressed += size;
            saved.zlibChunkSizes.push_back(size);
        });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(compressed);
}

std::string saveName(const char* what, const SaveCase& c)
{
    return std::string(what) + "/" + caseName(c);
}

// Exporting the large map as a map file and its settings file, both flushed to the disk.
void BM_ExportLargeTnt(benchmark::State& state)
{
    classTAMap map;
    loadFromArchive(map, fixture().large, "maps\\large.tnt");
    for (auto _ : state)
        map.SaveTNT(fixture().folder + "export.tnt");
}

void BM_PlainWriteSynced(benchmark::State& state)
{
    const std::vector<char> buffer(fixture().exportBytes, 7);
    const std::string path = fixture().folder + "plain.bin";
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, buffer.data(), buffer.size()));
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the byte counts of the saving runs beside their times.
class SizeKeepingReporter : public TimeKeepingReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.counters.count("bytes"))
                bytes[run.run_name.function_name] = run.counters.at("bytes");
        TimeKeepingReporter::ReportRuns(runs);
    }
    std::map<std::string, double> bytes;
};

void repeated(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", fastestRun);
}

void once(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", fastestRun);
}

// The saved archive's chunk payloads over zlib's streams of the same chunks, for each block of
// the map file (a chunk counts for the block that holds its middle byte): where the archive's
// size differs from zlib's.
void printSizeByBlock(const SaveCase& c)
{
    const SavedMap& saved = savedMap(c);
    const QFileInfo archive(QString::fromStdString(saved.map->MapFilename + ".ufo"));
    if (saved.zlibChunkSizes.empty() || !archive.exists())
        return;
    const StoredMember stored = storedMember(archive.filePath().toStdString(),
        "maps\\" + archive.completeBaseName().toStdString() + ".tnt");
    if (stored.lengths.size() != saved.zlibChunkSizes.size())
        return;
    const auto& header = saved.map->TNTHeader;
    const struct
    {
        const char* name;
        int32_t field;
    } blocks[] = { { "tile map", tnt::TileMapOffset }, { "attributes", tnt::AttributesOffset },
        { "tile graphics", tnt::TileGraphicsOffset }, { "features", tnt::FeatureOffset },
        { "minimap", tnt::MiniMapOffset } };
    double ours[std::size(blocks)] = {}, zlib[std::size(blocks)] = {};
    for (size_t i = 0; i < stored.lengths.size(); ++i) {
        const uint64_t at = i * Chunk;
        const uint64_t middle = at + std::min<uint64_t>(Chunk, saved.tnt.size() - at) / 2;
        size_t block = 0;
        for (size_t b = 0; b < std::size(blocks); ++b)
            if (middle >= uint64_t(header[size_t(blocks[b].field)]))
                block = b;
        ours[block] += double(stored.lengths[i] - hpi::HpiChunkHeaderSize);
        zlib[block] += double(saved.zlibChunkSizes[i]);
    }
    std::printf("  archive's chunks / zlib's by block of the map file:");
    for (size_t b = 0; b < std::size(blocks); ++b)
        if (zlib[b] > 0)
            std::printf(" %s %.4f (of %.2f MB),", blocks[b].name, ours[b] / zlib[b], zlib[b] / 1e6);
    std::printf("\n");
}

// The maps of few tiles whose records make most of their file, by kind of heights, at the sizes
// of small maps and at sizes that grow.
struct KindOfMap
{
    const char* name;
    bench::Heights heights;
    int32_t cellsWide, cellsHigh;
};
const KindOfMap FewTilesMaps[] = {
    { "few tiles, noisy heights", bench::Heights::Noisy, 160, 128 },
    { "few tiles, noisy heights", bench::Heights::Noisy, 144, 112 },
    { "few tiles, noisy heights", bench::Heights::Noisy, 130, 100 },
    { "few tiles, noisy heights", bench::Heights::Noisy, 512, 512 },
    { "few tiles, noisy heights", bench::Heights::Noisy, 2048, 2048 },
    { "few tiles, smooth heights", bench::Heights::Smooth, 160, 128 },
    { "few tiles, smooth heights", bench::Heights::Smooth, 512, 512 },
    { "few tiles, smooth heights", bench::Heights::Smooth, 2048, 2048 },
};

// The archive File > Save writes of each map of few tiles, beside the same archive with every
// chunk of every member deflated by zlib's default level, headers, directory and chunk tables
// alike; and, as the saves above are set, beside zlib's chunks of the map file alone.
void printSizeByKind()
{
    std::printf("\nArchive saved / the same archive of zlib's default level (/ zlib's chunks of "
                "its map file), by kind of map:\n");
    for (const KindOfMap& kind : FewTilesMaps) {
        classTAMap map;
        bench::fewTilesMap(map, kind.cellsWide, kind.cellsHigh, kind.heights, 5);
        map.MapFilename = fixture().folder + "kind";
        if (!map.SaveMap(std::string(), 2))
            continue;
        const std::string path = map.MapFilename + ".ufo";
        double ours = 0, zlib = 0, mapFile = 0;
        const hpi::HpiArchive members(hpi::openFileSource(path));
        const int32_t archive = hpi::HPIOpen(path);
        for (const hpi::MemberEntry& entry : members.files()) {
            const StoredMember stored = storedMember(path, entry.path);
            for (uint32_t length : stored.lengths)
                ours += double(length - hpi::HpiChunkHeaderSize);
            const auto bytes = hpi::HPIReadFile(archive, entry.path);
            for (const auto& chunk : zlibChunks(bytes.value_or(std::vector<uint8_t>()))) {
                zlib += double(chunk.size());
                mapFile += entry.path.ends_with(".tnt") ? double(chunk.size()) : 0.0;
            }
        }
        hpi::HPIClose(archive);
        const double file = double(QFileInfo(QString::fromStdString(path)).size());
        std::printf("  %-26s %4d x %4d cells = %.4f (goal 1.03) (%.4f)\n", kind.name,
            kind.cellsWide, kind.cellsHigh, file / (file - ours + zlib), file / mapFile);
    }
}

void printMemory()
{
    Fixture& f = fixture();
    const double arrays = double(bench::arrayBytes(f.huge));
    const long saving = bench::peakGrowth([&] { f.huge.SaveMap(std::string(), 2); });
    classTAMap loaded;
    const long loading = bench::peakGrowth(
        [&] { loadFromArchive(loaded, f.folder + "huge.ufo", "maps\\huge.tnt"); });
    const double loadedArrays = double(bench::arrayBytes(loaded));
    std::printf("4096 x 4096-cell map, its arrays %.0f MiB:\n", arrays / (1 << 20));
    std::printf("  %-48s %6.0f MiB, %.2f of the arrays (at most 1.3)\n",
        "peak while saving as .ufo", (arrays + double(saving)) / (1 << 20),
        (arrays + double(saving)) / arrays);
    if (loaded.MapLoaded)
        std::printf("  %-48s %6.0f MiB, %.2f of the arrays (at most 1.3)\n",
            "peak while opening it from the archive", double(loading) / (1 << 20),
            double(loading) / loadedArrays);
}

} // namespace

BENCHMARK(BM_ZlibInflateLargeMembers)->Apply(repeated);
BENCHMARK(BM_LoadMapHPILarge)->Apply(repeated);
BENCHMARK(BM_ZlibAndCrcOfFiftyArchives)->Apply(repeated);
BENCHMARK(BM_OpenEveryMapOfFiftyArchives)->Apply(repeated);
BENCHMARK(BM_PlainWriteSynced)->Apply(repeated);
BENCHMARK(BM_ExportLargeTnt)->Apply(repeated);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const unsigned processors = bench::useProcessors(Processors);
    parallel::setThreadCount(Processors);
    fixture();
    for (const SaveCase& c : SaveCases) {
        savedMap(c);
        benchmark::RegisterBenchmark(saveName("Compress2Tnt", c).c_str(), Compress2Tnt, c)
            ->Apply(once);
        benchmark::RegisterBenchmark(saveName("SaveUfo1Thread", c).c_str(), SaveUfo, c, 1u)
            ->Apply(once);
        benchmark::RegisterBenchmark(saveName("SaveUfo", c).c_str(), SaveUfo, c, Processors)
            ->Apply(once);
    }
    SizeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* label, const char* ours, const char* base, const char* goal) {
        const double a = reporter.times[ours], b = reporter.times[base];
        if (a <= 0 || b <= 0)
            return;
        if (*goal)
            std::printf("%-64s %6.3f  (%s)\n", label, a / b, goal);
        else
            std::printf("%-64s %6.3f\n", label, a / b);
    };
    std::printf("\nOn %u processors, best times of the same run:\n", processors);
    ratio("open every map of 50 archives / zlib + CRC-32 one thread",
        "BM_OpenEveryMapOfFiftyArchives", "BM_ZlibAndCrcOfFiftyArchives", "under 0.5");
    ratio("LoadMapHPI 512 x 512, 40000 tiles / zlib into warm buffers", "BM_LoadMapHPILarge",
        "BM_ZlibInflateLargeMembers", "at most 1.0");
    for (const SaveCase& c : SaveCases) {
        const std::string zlib = saveName("Compress2Tnt", c);
        const std::string threads = saveName("SaveUfo", c), one = saveName("SaveUfo1Thread", c);
        const bool goal = c.side == GoalSave.side && c.tiles == GoalSave.tiles;
        std::printf("save %4d x %4d, %5zu tiles, as .ufo / compress2 of its TNT one thread: on %u "
                    "threads = %.3f%s, on one thread = %.3f%s; archive / zlib's chunks = %.4f%s\n",
            c.side, c.side, c.tiles, Processors, reporter.ratio(threads, zlib),
            goal ? " (goal 0.1)" : "", reporter.ratio(one, zlib), goal ? " (goal 0.5)" : "",
            reporter.bytes[zlib] > 0 ? reporter.bytes[threads] / reporter.bytes[zlib] : 0.0,
            goal ? " (goal at most 1.03)" : "");
        printSizeByBlock(c);
    }
    ratio("export map and settings file, synced / plain write synced", "BM_ExportLargeTnt",
        "BM_PlainWriteSynced", "");
    printMemory();
    printSizeByKind();
    benchmark::Shutdown();
    return 0;
}
