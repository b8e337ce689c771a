// Console reporters shared by the benchmarks: one that keeps each run's time for ratios printed
// at the end, one that prints time per item against the smallest size; and the lines of time per
// tile by size printed from the kept times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

// A statistic for repeated benchmarks: the best repetition, the one least disturbed by the rest of
// the machine.
inline double fastestRun(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// Five runs of at least 0.2 s each, timed in microseconds of real time, with their fastest.
inline void repeatedMicroseconds(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ComputeStatistics("min", fastestRun);
}

// The middle of values, or the mean of the two middle ones; 0 when there are none.
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Keeps each benchmark's real time per iteration, by function name, for the ratios. Of a
// benchmark run several times it keeps the fastest run, the one least disturbed by the rest
// of the machine, and the median of the runs, which tells how steady they were.
class TimeKeepingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double time = run.GetAdjustedRealTime();
            auto [kept, added] = times.try_emplace(run.run_name.function_name, time);
            if (!added && time < kept->second)
                kept->second = time;
            allTimes[run.run_name.function_name].push_back(time);
            for (const auto& [counter, value] : run.counters) {
                const std::string key = run.run_name.function_name + "/" + counter;
                auto [least, first] = counters.try_emplace(key, value.value);
                if (!first && value.value < least->second)
                    least->second = value.value;
                allCounters[key].push_back(value.value);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median time of name's runs, in its benchmark's unit; 0 when it did not run.
    double medianTime(const std::string& name) const
    {
        const auto found = allTimes.find(name);
        return found == allTimes.end() ? 0.0 : medianOf(found->second);
    }
    // The median value of a counter of name over its runs; 0 when it did not run.
    double medianCounter(const std::string& name, const std::string& counter) const
    {
        const auto found = allCounters.find(name + "/" + counter);
        return found == allCounters.end() ? 0.0 : medianOf(found->second);
    }
    // The kept time of name, in its benchmark's unit; 0 when it did not run.
    double time(const std::string& name) const
    {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }
    // The least value of a counter of name over its runs; 0 when it did not run.
    double counter(const std::string& name, const std::string& counter) const
    {
        const auto found = counters.find(name + "/" + counter);
        return found == counters.end() ? 0.0 : found->second;
    }
    // The kept time of name over that of base; 0 when either did not run.
    double ratio(const std::string& name, const std::string& base) const
    {
        const double b = time(base);
        return b > 0 ? time(name) / b : 0.0;
    }
    std::map<std::string, double> times;
    std::map<std::string, double> counters;
    std::map<std::string, std::vector<double>> allTimes;
    std::map<std::string, std::vector<double>> allCounters;
};

// Prints each size's kept time per tile, of runs timed in milliseconds and named by nameOf(size),
// and its ratio to the first size's: close to 1 while the work grows linearly.
inline void printPerTile(const TimeKeepingReporter& reporter, std::span<const int32_t> sizes,
    std::string (*nameOf)(int32_t), const char* what)
{
    const int32_t first = sizes.front();
    const double firstPerTile = reporter.time(nameOf(first)) / first;
    for (int32_t tiles : sizes) {
        const double perTile = reporter.time(nameOf(tiles)) / tiles;
        std::printf("%s, %5d tiles: %8.1f ns a tile, ratio to %d tiles %.2f\n", what, tiles,
            perTile * 1e6, first, firstPerTile > 0 ? perTile / firstPerTile : 0.0);
    }
}

// Prints each size's time per item and its ratio to the smallest size: close to 1 while the work
// grows linearly. The benchmark puts its item count in the named counter.
class PerItemReporter : public benchmark::ConsoleReporter
{
public:
    explicit PerItemReporter(std::string counter)
        : mCounter(std::move(counter))
    { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const double items = run.counters.at(mCounter);
            const double ns
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const double perItem = ns / items;
            // Each benchmark function is measured against its own smallest size.
            const auto baseline
                = mBaselineNsPerItem.try_emplace(run.run_name.function_name, perItem).first;
            std::printf("%-44s %8.0f %s  %10.1f ns each  ratio to smallest %.2f\n",
                run.benchmark_name().c_str(), items, mCounter.c_str(), perItem,
                perItem / baseline->second);
        }
    }

private:
    std::string mCounter;
    std::map<std::string, double> mBaselineNsPerItem;
};
