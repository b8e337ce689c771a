// Work spread over the processors this program may run on: how many threads to use, and one
// shared set of worker threads that runs the pieces of a task.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace parallel {

// The processors of this process's CPU mask (taskset, cgroups), at least one; the machine's
// count only where the mask cannot be read.
inline unsigned usableCpus()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int n = CPU_COUNT(&mask);
        if (n > 0)
            return unsigned(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

inline std::atomic<unsigned> gThreadCount { 0 };

// The threads a large task is shared out among (a redraw's bands and strips, an archive's
// chunks as they are packed or read): one per processor usable by the thread that asks, unless
// set. Tests and benchmarks set it to run those paths on so many threads whatever the mask.
inline unsigned threadCount()
{
    const unsigned n = gThreadCount.load(std::memory_order_relaxed);
    return n == 0 ? usableCpus() : n;
}

// 0 goes back to one per usable processor.
inline void setThreadCount(unsigned threads) { gThreadCount = threads; }

// Workers kept for the whole run, so that a task of a few milliseconds does not pay for
// starting threads. One task runs at a time; a task started while another runs, or from inside
// one, runs on its caller alone.
//
// The caller announces a task under the mutex and wakes as many sleeping helpers as it wants;
// each helper that joins under the mutex, and the caller, claims the next piece from a counter
// and runs it. The caller then shuts the task to latecomers and waits for the helpers still in
// it.
// A helper with nothing to do sleeps on the condition variable, after a short look for the
// next task that makes no system call: a redraw runs some of its tasks back to back, and one
// that comes within the look finds the helper awake, while the long waits between acts (the
// display, the next input) cost the helpers nothing.
class WorkerPool
{
public:
    class InOrder;

    static WorkerPool& shared()
    {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool()
    {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        for (std::thread& t : mWorkers)
            t.join();
    }

    // Runs piece(0) .. piece(count - 1) on up to threads threads, the caller one of them, and
    // returns when all are done. Once a piece throws no further piece starts, and when those
    // running have ended the exception of the lowest-numbered piece that threw is rethrown:
    // pieces start in order, so it is the one a run on one thread would have met.
    void run(size_t count, unsigned threads, const std::function<void(size_t)>& piece)
    {
        threads = unsigned(std::min<size_t>(std::max(1u, threads), count));
        std::unique_lock busy(mRunning, std::defer_lock);
        if (threads <= 1 || tInside || !busy.try_lock()) {
            for (size_t i = 0; i < count; ++i)
                piece(i);
            return;
        }
        Task task { piece, count };
        // Marked only once the helpers are let in: should starting a thread fail, the caller's
        // later tasks still go to the pool.
        open(task, threads - 1);
        tInside = true;
        work(task);
        close();
        tInside = false;
        if (task.error)
            std::rethrow_exception(task.error);
    }

private:
    struct Task
    {
        Task(const std::function<void(size_t)>& p, size_t n)
            : piece(p)
            , count(n)
        { }

        const std::function<void(size_t)>& piece;
        size_t count;
        std::atomic<size_t> next = 0; // the next piece to claim
        std::atomic<bool> failed = false;
        size_t failedAt = SIZE_MAX; // guarded by the pool's mutex, as is error
        std::exception_ptr error;
    };

    WorkerPool() = default;

    // Lets up to helpers helpers into task.
    void open(Task& task, unsigned helpers)
    {
        while (mWorkers.size() < helpers)
            mWorkers.emplace_back([this] { serve(); });
        unsigned asleep;
        {
            std::lock_guard lock(mMutex);
            mTask = &task;
            ++mTaskNumber;
            mWanted = helpers;
            mJoined = 0;
            asleep = mAsleep;
        }
        // Awake helpers see the new number; only those still wanted are woken.
        for (unsigned k = 0; k < std::min(helpers, asleep); ++k)
            mWake.notify_one();
    }

    // Lets no more helpers in and waits for those in the task to leave it.
    void close()
    {
        std::unique_lock lock(mMutex);
        mTask = nullptr;
        mDone.wait(lock, [this] { return mInTask == 0; });
    }

    // Claims and runs pieces until none is left or one has failed. A claim takes no lock:
    // threads that claim at once would otherwise queue on the mutex, piece after piece.
    void work(Task& task)
    {
        while (!task.failed.load(std::memory_order_relaxed)) {
            const size_t i = task.next.fetch_add(1, std::memory_order_relaxed);
            if (i >= task.count)
                return;
            try {
                task.piece(i);
            } catch (...) {
                std::lock_guard lock(mMutex);
                if (i < task.failedAt) {
                    task.failedAt = i;
                    task.error = std::current_exception();
                }
                task.failed = true;
            }
        }
    }

    void serve()
    {
        tInside = true;
        uint64_t seen = 0;
        std::unique_lock lock(mMutex);
        const auto wanted
            = [&] { return mStop || (mTask && mTaskNumber != seen && mJoined < mWanted); };
        for (;;) {
            if (!wanted()) {
                const uint64_t last = mTaskNumber;
                lock.unlock();
                const auto until = std::chrono::steady_clock::now() + LookAfterTask;
                while (mTaskNumber.load(std::memory_order_relaxed) == last
                    && std::chrono::steady_clock::now() < until)
                    spinPause();
                lock.lock();
                ++mAsleep;
                mWake.wait(lock, wanted);
                --mAsleep;
            }
            if (mStop)
                return;
            seen = mTaskNumber;
            ++mJoined;
            ++mInTask;
            Task& task = *mTask;
            lock.unlock();
            work(task);
            lock.lock();
            if (--mInTask == 0)
                mDone.notify_all();
        }
    }

    std::mutex mRunning; // held by the caller of the task running on the helpers
    std::mutex mMutex; // guards everything below and the open task's claims
    std::condition_variable mWake; // helpers wait for a task
    std::condition_variable mDone; // the caller waits for its helpers to leave
    std::vector<std::thread> mWorkers;
    Task* mTask = nullptr;
    // Set under the mutex; awake helpers read it without.
    std::atomic<uint64_t> mTaskNumber = 0;
    unsigned mAsleep = 0; // helpers waiting on mWake
    unsigned mWanted = 0; // helpers the open task takes
    unsigned mJoined = 0; // helpers that have joined it
    unsigned mInTask = 0; // helpers in it now
    bool mStop = false;
    static inline thread_local bool tInside = false;
    static constexpr std::chrono::microseconds LookAfterTask { 50 };

    // Tells the processor that this thread waits on a value another thread writes, so that the
    // look takes less of a processor shared with another thread.
    static void spinPause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
};

// The pieces of one task made on the shared helpers while their caller takes what they made in
// order, piece by piece: the caller goes on with its own work (filing what the pieces made)
// instead of waiting for the whole task, and runs a piece itself when no helper has taken it by
// the time it is needed. A helper starts no piece ahead or more past the one last waited for,
// so that what the pieces make or hold stays bounded. Each piece runs at most once. A piece
// that throws on a helper has its exception rethrown by the wait for it (or for any later
// piece), and no further piece starts. On one thread, inside another task, or while the helpers
// are busy, each piece runs on the caller when it is waited for. While the task lasts, tasks
// its caller starts run on the caller alone.
class WorkerPool::InOrder
{
public:
    InOrder(size_t count, unsigned threads, size_t ahead, std::function<void(size_t)> piece)
        : mPool(WorkerPool::shared())
        , mCount(count)
        , mAhead(std::max<size_t>(1, ahead))
        , mPiece(std::move(piece))
        , mMade(count, 0)
        , mBusy(mPool.mRunning, std::defer_lock)
        , mHelp([this](size_t) { help(); })
        , mHelpers { mHelp, 0 }
    {
        threads = unsigned(std::min<size_t>(std::max(1u, threads), count));
        if (threads <= 1 || tInside || !mBusy.try_lock())
            return;
        // Each helper that joins runs one piece of the pool's task: a loop over these pieces.
        mHelpers.count = threads - 1;
        mPool.open(mHelpers, threads - 1);
        mShared = true;
        tInside = true;
    }

    // Pieces not yet started are not run; those running are waited for.
    ~InOrder()
    {
        if (!mShared)
            return;
        {
            std::lock_guard lock(mMutex);
            mStopping = true;
        }
        mRoom.notify_all();
        mPool.close();
        tInside = false;
    }
    InOrder(const InOrder&) = delete;
    InOrder& operator=(const InOrder&) = delete;

    // Returns once piece k has run; pieces are waited for in order, 0 first.
    void wait(size_t k)
    {
        if (!mShared) {
            while (mNext <= k && mNext < mCount)
                mPiece(mNext++);
            return;
        }
        std::unique_lock lock(mMutex);
        mWaitedFor = k;
        mRoom.notify_all();
        if (mNext == k && !mError) {
            mNext = k + 1;
            lock.unlock();
            mPiece(k);
            return;
        }
        mMadeOne.wait(lock, [&] { return mMade[k] || mFailedAt <= k; });
        if (mFailedAt <= k)
            std::rethrow_exception(mError);
    }

private:
    // What each helper runs: the next piece, once it is near enough to the one waited for.
    void help()
    {
        std::unique_lock lock(mMutex);
        for (;;) {
            mRoom.wait(lock, [this] {
                return mStopping || mError || mNext >= mCount || mNext < mWaitedFor + mAhead;
            });
            if (mStopping || mError || mNext >= mCount)
                return;
            const size_t k = mNext++;
            lock.unlock();
            std::exception_ptr error;
            try {
                mPiece(k);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            mMade[k] = 1;
            if (error && k < mFailedAt) {
                mFailedAt = k;
                mError = error;
            }
            mMadeOne.notify_all();
        }
    }

    WorkerPool& mPool;
    size_t mCount;
    size_t mAhead;
    std::function<void(size_t)> mPiece;
    std::vector<uint8_t> mMade;
    std::unique_lock<std::mutex> mBusy;
    std::function<void(size_t)> mHelp;
    WorkerPool::Task mHelpers;
    bool mShared = false;
    std::mutex mMutex; // guards everything below
    size_t mNext = 0; // the next piece to start
    size_t mWaitedFor = 0;
    bool mStopping = false;
    size_t mFailedAt = SIZE_MAX;
    std::exception_ptr mError;
    std::condition_variable mRoom; // helpers held back wait for the caller to move on
    std::condition_variable mMadeOne; // the caller waits for the piece it needs
};

} // namespace parallel
