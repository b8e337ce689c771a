// Speed of building the section library from indexed archives with every thumbnail read, per
// section, against the smallest set measured in the same run.
#include "bench_reporters.h"
#include "document/document_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/progress.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SectionsPerArchive = 40;
constexpr int MaxArchives = 50; // 2000 sections in all

void putI32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + size_t(k)] = uint8_t(uint32_t(value) >> (8 * k));
}

// A 1 x 1 section file of version 3: one tile, its grid cell, four heights, a thumbnail.
std::vector<uint8_t> sectionFile(int seed)
{
    const int32_t tiles = 1024, grid = 2, heights = 16, mini = 16384;
    std::vector<uint8_t> bytes(size_t(28 + tiles + grid + heights + mini), 0);
    putI32(bytes, 0, 3);
    putI32(bytes, 4, 28 + tiles + grid + heights);
    putI32(bytes, 8, 1);
    putI32(bytes, 12, 28);
    putI32(bytes, 16, 1);
    putI32(bytes, 20, 1);
    putI32(bytes, 24, 28 + tiles);
    for (size_t i = 0; i < size_t(tiles); ++i)
        bytes[28 + i] = uint8_t(seed + i * 7);
    for (size_t i = 0; i < size_t(mini); ++i)
        bytes[size_t(28 + tiles + grid + heights) + i] = uint8_t((seed * 31 + i) % 251);
    return bytes;
}

// The first archives of the set, written once.
const std::vector<std::string>& archives()
{
    static QTemporaryDir dir;
    static std::vector<std::string> paths;
    if (!paths.empty())
        return paths;
    for (int a = 0; a < MaxArchives; ++a) {
        const std::string path = dir.path().toStdString() + "/tiles" + std::to_string(a) + ".hpi";
        const int32_t pack = hpi::HPICreate(path, nullptr);
        for (int s = 0; s < SectionsPerArchive; ++s) {
            const std::vector<uint8_t> file = sectionFile(a * SectionsPerArchive + s);
            const std::string member = "sections\\world" + std::to_string(a % 5) + "\\cat"
                + std::to_string(s % 8) + "\\s" + std::to_string(a) + "_" + std::to_string(s)
                + ".sct";
            hpi::HPIAddFileFromMemory(pack, member, file.data(), int32_t(file.size()));
        }
        if (pack == 0 || hpi::HPIPackArchive(pack, 2) == 0)
            std::fprintf(stderr, "could not write %s\n", path.c_str());
        paths.push_back(path);
    }
    return paths;
}

void BM_SectionLibraryWithThumbnails(benchmark::State& state)
{
    const int count = int(state.range(0));
    HPIIndex.Initialize();
    for (int a = 0; a < count; ++a)
        HPIIndex.LoadHPI(archives()[size_t(a)]);
    StartupFinished = true;
    int64_t read = 0;
    for (auto _ : state) {
        LoadSectionLibrary();
        for (const auto& world : SectionLibrary.worlds())
            for (const auto& category : world->categories())
                for (const auto& section : category->sections())
                    read += section->LoadMini() ? 1 : 0;
    }
    if (read != int64_t(state.iterations()) * count * SectionsPerArchive)
        state.SkipWithError("a thumbnail was not read");
    state.counters["sections"] = double(count) * SectionsPerArchive;
}

} // namespace

BENCHMARK(BM_SectionLibraryWithThumbnails)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(MaxArchives)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the loaders' event pump runs as in the editor
    benchmark::Initialize(&argc, argv);
    PerItemReporter reporter("sections");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
