// The shared worker threads: every piece runs once, whoever else asks for them meanwhile.
#include "platform/parallel.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs count pieces on threads threads; each piece counts itself, so a piece run twice or
// never shows.
std::vector<int> runCounting(size_t count, unsigned threads)
{
    std::vector<std::atomic<int>> runs(count);
    parallel::WorkerPool::shared().run(count, threads, [&](size_t i) { ++runs[i]; });
    std::vector<int> out;
    for (const auto& r : runs)
        out.push_back(r.load());
    return out;
}

} // namespace

using WorkerPool = ProgramTest;

TEST_F(WorkerPool, EveryPieceRunsOnceForAnyCountOfPiecesAndThreads)
{
    for (size_t count : { size_t(0), size_t(1), size_t(3), size_t(1000) })
        for (unsigned threads : { 0u, 1u, 4u, 64u })
            for (int round = 0; round < 5; ++round)
                ASSERT_EQ(runCounting(count, threads), std::vector<int>(count, 1))
                    << count << " pieces on " << threads << " threads";
}

TEST_F(WorkerPool, RunsFromInsideAPieceAndFromOtherThreadsStillFinish)
{
    std::atomic<int> inner { 0 };
    parallel::WorkerPool::shared().run(8, 4, [&](size_t) {
        parallel::WorkerPool::shared().run(5, 4, [&](size_t) { ++inner; });
    });
    EXPECT_EQ(inner, 40);

    // Two callers at once: one of them gets the workers, the other runs on its own.
    std::vector<int> a, b;
    std::thread other([&] {
        for (int round = 0; round < 50; ++round)
            a = runCounting(200, 4);
    });
    for (int round = 0; round < 50; ++round)
        b = runCounting(300, 4);
    other.join();
    EXPECT_EQ(a, std::vector<int>(200, 1));
    EXPECT_EQ(b, std::vector<int>(300, 1));
}
