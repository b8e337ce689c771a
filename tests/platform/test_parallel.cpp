// The shared worker threads: every piece runs once, whoever else asks for them meanwhile, on
// no more threads than asked for, however quickly the runs follow each other.
#include "platform/parallel.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>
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
    parallel::WorkerPool::shared().run(
        8, 4, [&](size_t) { parallel::WorkerPool::shared().run(5, 4, [&](size_t) { ++inner; }); });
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

TEST_F(WorkerPool, RunsInQuickSuccessionAndAfterLongPausesEachRunEveryPieceOnce)
{
    // Back to back, helpers find the next run while still looking for it; after a pause longer
    // than they look, they have to be woken.
    for (int round = 0; round < 2000; ++round)
        ASSERT_EQ(runCounting(16, 8), std::vector<int>(16, 1)) << "round " << round;
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(runCounting(16, 8), std::vector<int>(16, 1)) << "round " << round;
    }
}

namespace {

// Holds the calling thread for about span: a busy wait for the short spans, which a sleep
// would stretch to the timer's slack.
void pauseFor(std::chrono::microseconds span)
{
    if (span >= std::chrono::milliseconds(1)) {
        std::this_thread::sleep_for(span);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until)
        ;
}

} // namespace

TEST_F(WorkerPool, EveryHelperATaskAsksForComesWhetherItWasBusyLookingOrAsleep)
{
    // The pieces of each run meet: none ends before all of them run at once, so every helper
    // asked for has to come. They are as many as these tests ever ask for, so that the pool
    // has no helper to spare: one that sleeps through the call of a run holds it to the bound
    // and fails it. The pauses between runs find the helpers still at their last task, looking
    // for the next, on their way to sleep and asleep.
    constexpr unsigned Threads = 64;
    constexpr auto Bound = std::chrono::seconds(10);
    const std::chrono::microseconds pauses[] = { std::chrono::microseconds(0),
        std::chrono::microseconds(3), std::chrono::microseconds(15), std::chrono::microseconds(60),
        std::chrono::microseconds(250), std::chrono::microseconds(2000) };
    for (int round = 0; round < 300; ++round) {
        pauseFor(pauses[size_t(round) % std::size(pauses)]);
        std::mutex mutex;
        std::condition_variable allThere;
        unsigned arrived = 0;
        bool met = true;
        parallel::WorkerPool::shared().run(Threads, Threads, [&](size_t) {
            std::unique_lock lock(mutex);
            if (++arrived == Threads)
                allThere.notify_all();
            const auto until = std::chrono::steady_clock::now() + Bound;
            if (!allThere.wait_until(lock, until, [&] { return arrived == Threads; }))
                met = false;
        });
        ASSERT_TRUE(met) << "a helper did not come to run " << round;
    }
}

TEST_F(WorkerPool, WaitsForAHelperWhosePieceOutlastsTheCallersPatience)
{
    // The first piece a helper takes keeps it long after the caller has run out of pieces and
    // of patience, so the caller sleeps until the helper wakes it.
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> slowTaken = false, slowDone = false;
        std::atomic<int> pieces = 0;
        parallel::WorkerPool::shared().run(64, 4, [&](size_t) {
            if (std::this_thread::get_id() != caller && !slowTaken.exchange(true)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                slowDone = true;
            }
            ++pieces;
        });
        EXPECT_EQ(slowTaken.load(), slowDone.load());
        EXPECT_EQ(pieces, 64);
    }
}

TEST_F(WorkerPool, NeverRunsOnMoreThreadsThanAskedFor)
{
    for (unsigned threads : { 2u, 3u }) {
        std::atomic<int> now = 0, most = 0;
        for (int round = 0; round < 20; ++round) {
            parallel::WorkerPool::shared().run(32, threads, [&](size_t) {
                const int running = ++now;
                for (int seen = most; running > seen && !most.compare_exchange_weak(seen, running);)
                    ;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --now;
            });
        }
        EXPECT_LE(most, int(threads)) << threads << " threads";
    }
}

// --- Pieces taken in order ---

TEST_F(WorkerPool, InOrderHasEachPieceMadeOnceWhenItsTurnComesAndNoFurtherAheadThanAllowed)
{
    struct Case
    {
        size_t count;
        unsigned threads;
        size_t ahead;
    } cases[] = { { 0, 4, 8 }, { 1, 4, 8 }, { 5, 1, 2 }, { 300, 4, 1 }, { 300, 8, 32 },
        { 1000, 3, 7 }, { 64, 64, 64 } };
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> runs(c.count);
        std::atomic<size_t> turn { 0 };
        std::atomic<int> tooFarAhead { 0 };
        {
            parallel::WorkerPool::InOrder pieces(c.count, c.threads, c.ahead, [&](size_t k) {
                if (k >= turn.load() + c.ahead)
                    ++tooFarAhead;
                ++runs[k];
            });
            for (size_t k = 0; k < c.count; ++k) {
                turn = k;
                pieces.wait(k);
                ASSERT_EQ(runs[k].load(), 1) << "piece " << k << " of " << c.count;
                // Some filing of what the piece made, so that the helpers get ahead.
                if (k % 16 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        for (size_t k = 0; k < c.count; ++k)
            EXPECT_EQ(runs[k].load(), 1) << "piece " << k << " of " << c.count;
        EXPECT_EQ(tooFarAhead, 0) << c.count << " pieces, " << c.ahead << " ahead";
    }
}

TEST_F(WorkerPool, InOrderLeftEarlyRunsNoPieceAfterwardsAndFreesTheHelpers)
{
    // A caller that stops taking (a failure it raises) leaves pieces unmade; none of them runs
    // once the task is gone, and the helpers serve the next task.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> made { 0 };
        std::atomic<bool> gone { false };
        std::atomic<int> afterwards { 0 };
        {
            parallel::WorkerPool::InOrder pieces(1000, 4, 8, [&](size_t) {
                if (gone)
                    ++afterwards;
                ++made;
            });
            for (size_t k = 0; k <= size_t(round); ++k)
                pieces.wait(k);
        }
        gone = true;
        EXPECT_GE(made, round + 1);
        // Pieces 0 .. round were waited for, and helpers go at most 8 past the last of them.
        EXPECT_LE(made, round + 8);
        EXPECT_EQ(afterwards, 0);
        ASSERT_EQ(runCounting(100, 4), std::vector<int>(100, 1));
    }
}

TEST_F(WorkerPool, InOrderWaitsForASlowHelperAndLetsItsCallerRunTasksMeanwhile)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> slowTaken { false };
    std::vector<int> made(40, 0);
    parallel::WorkerPool::InOrder pieces(made.size(), 4, 40, [&](size_t k) {
        if (std::this_thread::get_id() != caller && !slowTaken.exchange(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        made[k] = 1;
    });
    for (size_t k = 0; k < made.size(); ++k) {
        pieces.wait(k);
        EXPECT_EQ(made[k], 1) << "piece " << k;
        // A task the caller starts meanwhile runs on the caller alone, every piece once.
        if (k == 3) {
            EXPECT_EQ(runCounting(50, 4), std::vector<int>(50, 1));
        }
    }
}

// --- Pieces that throw ---

namespace {

struct PieceFailed
{
    size_t piece;
};

// Holds the caller's pieces back until a helper has run one, so that a helper surely takes
// part; on one thread it gives up after a while.
struct HelperTakesPart
{
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> helperRan { false };

    bool onHelper() const { return std::this_thread::get_id() != caller; }
    void await() const
    {
        for (int i = 0; i < 2000 && !helperRan; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
};

} // namespace

TEST_F(WorkerPool, APieceThatThrowsOnAHelperHasItsExceptionRethrownToTheCaller)
{
    for (int round = 0; round < 10; ++round) {
        HelperTakesPart part;
        std::atomic<bool> thrownOnHelper { false };
        try {
            parallel::WorkerPool::shared().run(64, 4, [&](size_t i) {
                if (!part.onHelper()) {
                    part.await();
                    return;
                }
                part.helperRan = true;
                thrownOnHelper = true;
                throw PieceFailed { i };
            });
            FAIL() << "nothing was rethrown, round " << round;
        } catch (const PieceFailed&) {
            EXPECT_TRUE(thrownOnHelper);
        }
        // The helpers are free again.
        ASSERT_EQ(runCounting(100, 4), std::vector<int>(100, 1));
    }
}

TEST_F(WorkerPool, OfSeveralPiecesThatThrowTheLowestNumberedOnesExceptionIsRethrown)
{
    // Pieces 5 and 9 throw, 9 sooner than 5: the caller meets 5's, as on one thread.
    for (unsigned threads : { 1u, 4u }) {
        std::atomic<int> ran { 0 };
        size_t thrown = SIZE_MAX;
        try {
            parallel::WorkerPool::shared().run(40, threads, [&](size_t i) {
                ++ran;
                if (i == 5) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    throw PieceFailed { i };
                }
                if (i == 9)
                    throw PieceFailed { i };
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            });
        } catch (const PieceFailed& e) {
            thrown = e.piece;
        }
        EXPECT_EQ(thrown, 5u) << threads << " threads";
        // No piece starts after a failure: far from all 40 ran.
        EXPECT_LT(ran, 40) << threads << " threads";
    }
}

TEST_F(WorkerPool, ALowerPieceThatThrowsFirstKeepsItsExceptionOverAHigherOnesThrownAfter)
{
    // Piece 5 throws once piece 9 has started, and 9 throws after it: 9's exception, the later
    // one, must not take the place of 5's. On one thread 9 never starts.
    for (unsigned threads : { 1u, 4u }) {
        std::atomic<bool> nineStarted { false }, fiveThrown { false };
        size_t thrown = SIZE_MAX;
        try {
            parallel::WorkerPool::shared().run(40, threads, [&](size_t i) {
                if (i == 5) {
                    for (int k = 0; k < 2000 && threads > 1 && !nineStarted; ++k)
                        std::this_thread::sleep_for(std::chrono::microseconds(500));
                    fiveThrown = true;
                    throw PieceFailed { i };
                }
                if (i == 9) {
                    nineStarted = true;
                    while (!fiveThrown)
                        std::this_thread::yield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    throw PieceFailed { i };
                }
            });
        } catch (const PieceFailed& e) {
            thrown = e.piece;
        }
        EXPECT_EQ(thrown, 5u) << threads << " threads";
        if (threads > 1) {
            EXPECT_TRUE(nineStarted) << "piece 9 ran beside piece 5";
        }
    }
}

TEST_F(WorkerPool, InOrderRethrowsAHelpersExceptionFromTheWaitForItsPiece)
{
    for (int round = 0; round < 10; ++round) {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> thrownOnHelper { false };
        std::atomic<bool> sevenTaken { false };
        parallel::WorkerPool::InOrder pieces(20, 4, 20, [&](size_t k) {
            if (k != 7)
                return;
            sevenTaken = true;
            thrownOnHelper = std::this_thread::get_id() != caller;
            throw PieceFailed { k };
        });
        for (size_t k = 0; k < 7; ++k)
            ASSERT_NO_THROW(pieces.wait(k)) << "piece " << k;
        for (int i = 0; i < 2000 && !sevenTaken; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        try {
            pieces.wait(7);
            FAIL() << "nothing was rethrown, round " << round;
        } catch (const PieceFailed& e) {
            EXPECT_EQ(e.piece, 7u);
        }
        EXPECT_TRUE(thrownOnHelper) << "round " << round;
    }
}

TEST_F(WorkerPool, InOrderKeepsALowerPiecesExceptionOverAHigherOnesThrownAfter)
{
    // On helpers, piece 5 throws once piece 9 has started, and 9 throws after it: the wait for
    // piece 5 rethrows 5's exception, though 5 is made and 9's exception came last.
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> nineStarted { false }, fiveThrown { false }, nineThrown { false };
        parallel::WorkerPool::InOrder pieces(20, 4, 20, [&](size_t k) {
            if (k == 5) {
                for (int i = 0; i < 2000 && !nineStarted; ++i)
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                fiveThrown = true;
                throw PieceFailed { k };
            }
            if (k == 9) {
                nineStarted = true;
                while (!fiveThrown)
                    std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                nineThrown = true;
                throw PieceFailed { k };
            }
        });
        for (int i = 0; i < 2000 && !(fiveThrown && nineThrown); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        // Both exceptions are recorded by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (size_t k = 0; k < 5; ++k)
            ASSERT_NO_THROW(pieces.wait(k)) << "piece " << k << ", round " << round;
        try {
            pieces.wait(5);
            FAIL() << "the wait for piece 5 rethrew nothing, round " << round;
        } catch (const PieceFailed& e) {
            EXPECT_EQ(e.piece, 5u) << "round " << round;
        }
        EXPECT_TRUE(nineStarted) << "piece 9 ran beside piece 5, round " << round;
    }
}

TEST_F(WorkerPool, TheThreadCountCanBeSetWhateverTheProcessorMask)
{
    parallel::setThreadCount(4);
    EXPECT_EQ(parallel::threadCount(), 4u);
    // Four threads take part even on a single processor.
    std::mutex mutex;
    std::set<std::thread::id> seen;
    parallel::WorkerPool::shared().run(4, parallel::threadCount(), [&](size_t) {
        {
            std::lock_guard lock(mutex);
            seen.insert(std::this_thread::get_id());
        }
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard lock(mutex);
                if (seen.size() == 4)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    EXPECT_EQ(seen.size(), 4u);
    parallel::setThreadCount(0);
    EXPECT_EQ(parallel::threadCount(), parallel::usableCpus());
}

TEST_F(WorkerPool, TheThreadCountFollowsTheCpuMaskOfTheThreadThatAsks)
{
    cpu_set_t mask;
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(parallel::usableCpus(), unsigned(CPU_COUNT(&mask)));
    // A thread kept to one processor shares a task out among one thread.
    unsigned usable = 0, threads = 0;
    std::thread narrow([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            return;
        usable = parallel::usableCpus();
        threads = parallel::threadCount();
    });
    narrow.join();
    EXPECT_EQ(usable, 1u);
    EXPECT_EQ(threads, 1u);
}
