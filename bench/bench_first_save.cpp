// File > Save of a map opened from its archive a moment before, beside the save of the same map
// that follows it, at map sizes that grow: the first save after an open is to cost no more than
// the next. The open itself is timed too. Runs on the processors it is given (taskset), and on
// one thread.
#include "bench_maps.h"
#include "bench_reporters.h"
#include "document/classTAMap.h"
#include "platform/hpi/hpiutil.h"
#include "platform/parallel.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Maps of as many tiles as their area would hold of a real map's variety.
struct MapSize
{
    int32_t side;
    size_t tiles;
};
const MapSize Sizes[] = { { 512, 256 }, { 1024, 1024 }, { 2048, 4096 }, { 4096, 16384 } };

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString nameOf(const MapSize& size) { return QStringLiteral("m%1").arg(size.side); }
// The map's name, its path without ".ufo".
std::string mapNameOf(const MapSize& size) { return folder().filePath(nameOf(size)).toStdString(); }
std::string archiveOf(const MapSize& size) { return mapNameOf(size) + ".ufo"; }
std::string memberOf(const MapSize& size)
{
    return QStringLiteral("maps\\%1.tnt").arg(nameOf(size)).toStdString();
}

// The map of each size saved as its archive once, before any timing.
void makeArchives()
{
    for (const MapSize& size : Sizes) {
        classTAMap map;
        bench::makeMap(map, size.side, size.side, size.tiles, 3);
        map.MapFilename = mapNameOf(size);
        if (!map.SaveMap(std::string(), 2))
            std::fprintf(stderr, "the %d x %d map was not saved\n", size.side, size.side);
    }
}

// The map read from its archive as the map picker has it read.
std::unique_ptr<classTAMap> opened(const MapSize& size)
{
    auto map = std::make_unique<classTAMap>();
    const int32_t archive = hpi::HPIOpen(archiveOf(size));
    map->LoadMapHPI(archiveOf(size), archive, memberOf(size));
    hpi::HPIClose(archive);
    return map->MapLoaded ? std::move(map) : nullptr;
}

unsigned threadsFor(bool oneThread) { return oneThread ? 1u : parallel::usableCpus(); }

void Open(benchmark::State& state, MapSize size, bool oneThread)
{
    parallel::setThreadCount(threadsFor(oneThread));
    for (auto _ : state) {
        std::unique_ptr<classTAMap> map = opened(size);
        if (!map)
            state.SkipWithError("the map did not open");
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    parallel::setThreadCount(0);
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The map opened, then File > Save twice: the first save and the second are timed apart, as a
// pair that meets one load of the machine.
void SavesAfterOpen(benchmark::State& state, MapSize size, bool oneThread)
{
    parallel::setThreadCount(threadsFor(oneThread));
    double first = 0, second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<classTAMap> map = opened(size);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool saved = map && map->SaveMap(std::string(), 2);
        first = millisecondsSince(start);
        const auto again = std::chrono::steady_clock::now();
        if (!saved || !map->SaveMap(std::string(), 2))
            state.SkipWithError("the map was not saved");
        second = millisecondsSince(again);
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.counters["first"] = first;
    state.counters["second"] = second;
    state.counters["ratio"] = second > 0 ? first / second : 0;
    parallel::setThreadCount(0);
}

std::string benchName(const char* what, const MapSize& size, bool oneThread)
{
    return std::string(what) + (oneThread ? "OneThread/" : "/") + std::to_string(size.side);
}

// Each a few times, one save at a time, the runs of all of them shuffled.
void turns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(7)
        ->ComputeStatistics("min", fastestRun);
}

} // namespace

int main(int argc, char** argv)
{
    // The runs of the benchmarks take turns, so that a change of the machine's load meets all.
    std::vector<char*> arguments(argv, argv + argc);
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    makeArchives();
    for (const MapSize& size : Sizes) {
        for (const bool oneThread : { false, true }) {
            benchmark::RegisterBenchmark(
                benchName("Open", size, oneThread).c_str(), Open, size, oneThread)
                ->Apply(turns);
            benchmark::RegisterBenchmark(benchName("SavesAfterOpen", size, oneThread).c_str(),
                SavesAfterOpen, size, oneThread)
                ->Apply(turns);
        }
    }
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFile > Save just after the open / File > Save again after it, medians of "
                "pairs of the same run, on %u processors and on one thread:\n",
        parallel::usableCpus());
    for (const MapSize& size : Sizes) {
        for (const bool oneThread : { false, true }) {
            const std::string name = benchName("SavesAfterOpen", size, oneThread);
            const double ratio = reporter.medianCounter(name, "ratio");
            if (ratio <= 0)
                continue;
            std::printf("  %4d x %4d cells, %-11s: %7.1f ms / %7.1f ms = %.3f (goal at most 1.0)\n",
                size.side, size.side, oneThread ? "one thread" : "all threads",
                reporter.medianCounter(name, "first"), reporter.medianCounter(name, "second"),
                ratio);
        }
    }
    benchmark::Shutdown();
    return 0;
}
