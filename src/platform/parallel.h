// Work spread over the processors this program may run on: how many there are, and one shared
// set of worker threads that runs the pieces of a task.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

// Tells the processor that this thread is waiting on memory another thread writes.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Polls ready() until it holds or the time is up; true when it held. Waiting this way costs
// no trip through the scheduler, which on a busy machine can take milliseconds.
template <class Ready> bool spinUntil(Ready&& ready, std::chrono::nanoseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (unsigned k = 1;; ++k) {
        if (ready())
            return true;
        relax();
        if (k % 64 == 0 && std::chrono::steady_clock::now() >= end)
            return ready();
    }
}

// Polls ready() for spin, then sleeps on woken until it holds, counted in sleepers meanwhile: a
// thread that makes ready() hold wakes the sleepers, under mutex, when it sees any.
template <class Ready>
void waitUntil(Ready&& ready, std::chrono::nanoseconds spin, std::mutex& mutex,
    std::condition_variable& woken, std::atomic<unsigned>& sleepers)
{
    if (spinUntil(ready, spin))
        return;
    std::unique_lock lock(mutex);
    ++sleepers;
    woken.wait(lock, ready);
    --sleepers;
}

// Workers kept for the whole run, so that a task of a few milliseconds does not pay for
// starting threads. One task runs at a time; a task started while another runs, or from inside
// one, runs on its caller alone.
//
// A task is announced in one word that helpers join by compare-and-swap: its number, whether
// it is still open, and how many helpers are in it. A helper waits for the next task by
// polling that word for a while before it sleeps, since a redraw runs several tasks in quick
// succession; the caller likewise polls for the last helper to finish before it sleeps.
class WorkerPool
{
public:
    class InOrder;

    // How long a helper keeps looking for the next task, and the caller for its helpers to
    // finish, before sleeping.
    static constexpr std::chrono::microseconds HelperSpin { 50 };
    static constexpr std::chrono::microseconds CallerSpin { 200 };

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
    // returns when all are done. Pieces must not throw.
    void run(size_t count, unsigned threads, const std::function<void(size_t)>& piece)
    {
        threads = unsigned(std::min<size_t>(std::max(1u, threads), count));
        std::unique_lock busy(mRunning, std::defer_lock);
        if (threads <= 1 || tInside || !busy.try_lock()) {
            for (size_t i = 0; i < count; ++i)
                piece(i);
            return;
        }
        grow(threads - 1);
        open(piece, count, threads - 1);
        work(piece, count);
        close();
    }

private:
    // The task word: the task's number in the top bits, then whether it is open, then the
    // helpers in it.
    static constexpr uint32_t Open = 1u << 15;
    static constexpr uint32_t Helpers = Open - 1;
    static constexpr uint32_t NumberStep = 1u << 16;
    static uint32_t number(uint32_t task) { return task / NumberStep; }
    static uint32_t helpers(uint32_t task) { return task & Helpers; }

    WorkerPool() = default;

    void grow(unsigned helpers)
    {
        while (mWorkers.size() < helpers)
            mWorkers.emplace_back([this] { serve(); });
    }

    // Announces the task to the helpers; no helper is in the pool's last task any more.
    void open(const std::function<void(size_t)>& piece, size_t count, unsigned helpers)
    {
        mPiece = &piece;
        mCount = count;
        mMostHelpers.store(std::min(helpers, Helpers), std::memory_order_relaxed);
        mNext.store(0, std::memory_order_relaxed);
        const uint32_t last = mTask.load(std::memory_order_relaxed);
        mTask.store((number(last) + 1) * NumberStep | Open);
        // A helper counts itself asleep before it looks at the task word a last time.
        if (mSleepers.load() == 0)
            return;
        {
            std::lock_guard lock(mMutex);
        }
        mWake.notify_all();
    }

    // Lets no more helpers in and waits for those in it to finish their pieces. Every piece
    // has been claimed by now: helpers not yet awake are not waited for.
    void close()
    {
        if (helpers(mTask.fetch_and(~Open)) == 0)
            return;
        const auto finished = [this] { return helpers(mTask.load()) == 0; };
        waitUntil(finished, CallerSpin, mMutex, mDone, mCallerWaits);
    }

    void work(const std::function<void(size_t)>& piece, size_t count)
    {
        tInside = true;
        for (size_t i = mNext++; i < count; i = mNext++)
            piece(i);
        tInside = false;
    }

    // Whether a helper that last worked on task number seen can join task.
    bool joinable(uint32_t task, uint32_t seen) const
    {
        return (task & Open) && number(task) != seen
            && helpers(task) < mMostHelpers.load(std::memory_order_relaxed);
    }

    // Joins the open task it has not worked on yet, waiting for one; false when stopping.
    bool join(uint32_t& seen)
    {
        for (;;) {
            uint32_t task = mTask.load();
            const auto ready = [&] {
                task = mTask.load();
                return joinable(task, seen) || mStop.load();
            };
            waitUntil(ready, HelperSpin, mMutex, mWake, mSleepers);
            if (mStop)
                return false;
            if (mTask.compare_exchange_strong(task, task + 1)) {
                seen = number(task);
                return true;
            }
        }
    }

    void leave()
    {
        const uint32_t task = mTask.fetch_sub(1) - 1;
        if (helpers(task) == 0 && !(task & Open) && mCallerWaits.load() > 0) {
            std::lock_guard lock(mMutex);
            mDone.notify_all();
        }
    }

    void serve()
    {
        // No task number is this large: a helper joins whatever task is open when it starts.
        uint32_t seen = UINT32_MAX;
        while (join(seen)) {
            work(*mPiece, mCount);
            leave();
        }
    }

    std::mutex mRunning;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::vector<std::thread> mWorkers;
    // What helpers poll, apart from the counter every piece is claimed from.
    alignas(64) std::atomic<uint32_t> mTask { 0 };
    const std::function<void(size_t)>* mPiece = nullptr;
    size_t mCount = 0;
    std::atomic<unsigned> mMostHelpers { 0 };
    std::atomic<unsigned> mSleepers { 0 };
    std::atomic<unsigned> mCallerWaits { 0 };
    std::atomic<bool> mStop { false };
    alignas(64) std::atomic<size_t> mNext { 0 };
    static inline thread_local bool tInside = false;
};

// The pieces of one task made on the shared helpers while their caller takes what they made in
// order, piece by piece: the caller goes on with its own work (filing what the pieces made)
// instead of waiting for the whole task, and runs a piece itself only when no helper has taken
// it by the time it is needed. A helper runs no piece more than ahead pieces past the one last
// waited for, so that what the pieces make or hold stays bounded. Each piece runs at most once;
// pieces must not throw. On one thread, inside another task, or while the helpers are busy,
// each piece runs on the caller when it is waited for. While the task lasts, tasks its caller
// starts run on the caller alone.
class WorkerPool::InOrder
{
public:
    InOrder(size_t count, unsigned threads, size_t ahead, std::function<void(size_t)> piece)
        : mPool(WorkerPool::shared())
        , mCount(count)
        , mAhead(std::max<size_t>(1, ahead))
        , mWakeEvery(std::max<size_t>(1, ahead / 2))
        , mPiece(std::move(piece))
        , mMade(count)
        , mBusy(mPool.mRunning, std::defer_lock)
    {
        threads = unsigned(std::min<size_t>(std::max(1u, threads), count));
        if (threads <= 1 || tInside || !mBusy.try_lock())
            return;
        mShared = true;
        tInside = true;
        mHelped = [this](size_t k) { help(k); };
        mPool.grow(threads - 1);
        mPool.open(mHelped, count, threads - 1);
    }

    // Pieces not waited for are not run; those helpers are still on are waited for.
    ~InOrder()
    {
        if (!mShared)
            return;
        mPool.mNext.store(mCount);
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
            while (mRun <= k && mRun < mCount)
                mPiece(mRun++);
            return;
        }
        mWaitedFor.store(k);
        // Helpers held back are woken a half of ahead at a time, not for every piece: each
        // wake-up costs a trip through the scheduler, and half a window keeps them ahead.
        if (k % mWakeEvery == 0 && mHelpersAsleep.load() > 0) {
            std::lock_guard lock(mMutex);
            mRoom.notify_all();
        }
        if (mMade[k].load())
            return;
        size_t next = k;
        if (mPool.mNext.compare_exchange_strong(next, k + 1)) {
            mPiece(k);
            mMade[k].store(1);
            return;
        }
        const auto made = [this, k] { return mMade[k].load() != 0; };
        waitUntil(made, CallerSpin, mMutex, mMadeOne, mCallerAsleep);
    }

private:
    // A helper's piece: once it is near enough to the one waited for.
    void help(size_t k)
    {
        const auto near = [this, k] { return k < mWaitedFor.load() + mAhead || mStopping.load(); };
        waitUntil(near, HelperSpin, mMutex, mRoom, mHelpersAsleep);
        if (mStopping.load())
            return;
        mPiece(k);
        mMade[k].store(1);
        if (mCallerAsleep.load() > 0) {
            std::lock_guard lock(mMutex);
            mMadeOne.notify_all();
        }
    }

    WorkerPool& mPool;
    size_t mCount;
    size_t mAhead;
    size_t mWakeEvery;
    std::function<void(size_t)> mPiece;
    std::function<void(size_t)> mHelped;
    std::vector<std::atomic<uint8_t>> mMade;
    std::unique_lock<std::mutex> mBusy;
    bool mShared = false;
    size_t mRun = 0; // on the caller alone: the pieces run so far
    std::atomic<size_t> mWaitedFor { 0 };
    std::atomic<bool> mStopping { false };
    std::atomic<unsigned> mHelpersAsleep { 0 };
    std::atomic<unsigned> mCallerAsleep { 0 };
    std::mutex mMutex;
    std::condition_variable mRoom; // helpers held back wait for the caller to move on
    std::condition_variable mMadeOne; // the caller waits for the piece it needs
};

} // namespace parallel
