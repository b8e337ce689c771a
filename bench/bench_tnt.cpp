// Loading and exporting a large map file, each beside reading and writing as many bytes plainly.
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int32_t Cells = 512;
constexpr int32_t Tiles = 40000;

struct Files
{
    QTemporaryDir dir;
    std::string mapPath;
    std::string copyPath;
    std::string plainPath;
    size_t mapBytes = 0;
};

Files& files()
{
    static Files f;
    return f;
}

// A 512 x 512-cell map with 40000 distinct tiles, and its settings file beside it.
void writeSampleMap()
{
    Files& f = files();
    f.mapPath = (f.dir.path() + "/sample.tnt").toStdString();
    f.copyPath = (f.dir.path() + "/copy.tnt").toStdString();
    f.plainPath = (f.dir.path() + "/plain.bin").toStdString();
    std::vector<int32_t> tileMap(size_t(Cells / 2) * (Cells / 2));
    for (size_t i = 0; i < tileMap.size(); ++i)
        tileMap[i] = int32_t(i % Tiles);
    std::vector<uint8_t> heights(size_t(Cells) * Cells, 80);
    std::vector<int16_t> features(heights.size(), -1);
    std::vector<uint8_t> tileData(size_t(Tiles) * 1024);
    for (size_t i = 0; i < tileData.size(); ++i)
        tileData[i] = uint8_t(i * 2654435761u >> 24);
    std::vector<uint8_t> minimap(tnt::MinimapBlockSize, 100);
    tnt::MapContent content;
    content.width = Cells;
    content.height = Cells;
    content.seaLevel = 40;
    content.tileMap = tileMap;
    content.heights = heights;
    content.featureMap = features;
    content.tileData = tileData;
    content.minimapBlock = minimap;
    const auto bytes = tnt::encodeMap(content);
    f.mapBytes = bytes.size();
    QFile out(QString::fromStdString(f.mapPath));
    out.open(QIODevice::WriteOnly);
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    QFile ota(f.dir.path() + "/sample.ota");
    ota.open(QIODevice::WriteOnly);
    ota.write("[GlobalHeader]\r\n\t{\r\n\tmissionname=Bench;\r\n\t}\r\n");
}

void LoadMap(benchmark::State& state)
{
    for (auto _ : state) {
        classTAMap map;
        map.LoadMap(files().mapPath);
        if (!map.MapLoaded)
            state.SkipWithError("the sample map did not load");
        benchmark::DoNotOptimize(map.TileData.data());
    }
}

// A plain read into a buffer of its own, as any reader of a whole file has to make one.
void ReadPlainFile(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> buffer(files().mapBytes);
        QFile in(QString::fromStdString(files().mapPath));
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.read(reinterpret_cast<char*>(buffer.data()),
                                         qint64(buffer.size())));
    }
}

void SaveTNT(benchmark::State& state)
{
    classTAMap map;
    map.LoadMap(files().mapPath);
    for (auto _ : state)
        map.SaveTNT(files().copyPath);
}

void WritePlainFile(benchmark::State& state)
{
    std::vector<char> buffer(files().mapBytes, 7);
    for (auto _ : state) {
        QFile out(QString::fromStdString(files().plainPath));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(out.write(buffer.data(), qint64(buffer.size())));
    }
}

// A plain write flushed to the disk before it is closed, as a save that must survive a crash is.
void WritePlainFileSynced(benchmark::State& state)
{
    std::vector<char> buffer(files().mapBytes, 7);
    for (auto _ : state) {
        QFile out(QString::fromStdString(files().plainPath));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(out.write(buffer.data(), qint64(buffer.size())));
        out.flush();
        ::fdatasync(out.handle());
    }
}

} // namespace

BENCHMARK(LoadMap)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ReadPlainFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SaveTNT)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(WritePlainFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(WritePlainFileSynced)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    writeSampleMap();
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        const double base = reporter.times[b];
        return base > 0 ? reporter.times[a] / base : 0.0;
    };
    std::printf("map of %zu bytes: load / plain read = %.2f, export / plain write = %.2f, "
                "export / plain write flushed to disk = %.2f\n",
                files().mapBytes, ratio("LoadMap", "ReadPlainFile"),
                ratio("SaveTNT", "WritePlainFile"), ratio("SaveTNT", "WritePlainFileSynced"));
    benchmark::Shutdown();
    return 0;
}
