// Speed of building the section library with every thumbnail read, per section, as one archive
// grows: 250 to 2000 sections in two categories, in an archive that holds three other members
// for each section, each size against the smallest in the same run.
#include "archive_index/index_globals.h"
#include "bench_reporters.h"
#include "platform/hpi/hpiutil.h"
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

constexpr int Categories = 2;
constexpr int OtherMembersPerSection = 3;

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

// One archive per size: its sections, and the game's other kinds of member beside them.
std::string archiveOf(int sections)
{
    static QTemporaryDir dir;
    const std::string path
        = dir.path().toStdString() + "/tiles" + std::to_string(sections) + ".hpi";
    const int32_t pack = hpi::HPICreate(path, nullptr);
    const char other[] = "other member";
    for (int s = 0; s < sections; ++s) {
        const std::vector<uint8_t> file = sectionFile(s);
        const std::string member = "sections\\world\\cat" + std::to_string(s % Categories) + "\\s"
            + std::to_string(s) + ".sct";
        hpi::HPIAddFileFromMemory(pack, member, file.data(), int32_t(file.size()));
        for (int o = 0; o < OtherMembersPerSection; ++o)
            hpi::HPIAddFileFromMemory(pack,
                "anims\\set" + std::to_string(o) + "\\a" + std::to_string(s) + ".gaf", other,
                int32_t(sizeof other));
    }
    if (pack == 0 || hpi::HPIPackArchive(pack, 2) == 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    return path;
}

void BM_SectionLibraryWithThumbnails(benchmark::State& state)
{
    const int count = int(state.range(0));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(archiveOf(count));
    int64_t read = 0;
    for (auto _ : state) {
        LoadSectionLibrary();
        for (const auto& world : SectionLibrary.worlds())
            for (const auto& category : world->categories())
                for (const auto& section : category->sections())
                    read += section->LoadMini() ? 1 : 0;
    }
    if (read != int64_t(state.iterations()) * count)
        state.SkipWithError("a thumbnail was not read");
    state.counters["sections"] = double(count);
}

} // namespace

BENCHMARK(BM_SectionLibraryWithThumbnails)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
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
