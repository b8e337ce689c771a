// Work spread over the processors this program may run on: how many there are, and one shared
// set of worker threads that runs the pieces of a task.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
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

// Workers kept for the whole run, so that a task of a few milliseconds does not pay for
// starting threads. One task runs at a time; a task started while another runs, or from inside
// one, runs on its caller alone.
class WorkerPool
{
public:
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
        {
            std::lock_guard lock(mMutex);
            mPiece = &piece;
            mCount = count;
            mNext = 0;
            mHelpers = threads - 1;
            mActive = 0;
            ++mGeneration;
        }
        mWake.notify_all();
        work(piece, count);
        // Helpers not awake by now are not waited for: every piece has been claimed.
        std::unique_lock lock(mMutex);
        mHelpers = 0;
        mDone.wait(lock, [this] { return mActive == 0; });
        mPiece = nullptr;
    }

private:
    WorkerPool() = default;

    void grow(unsigned helpers)
    {
        while (mWorkers.size() < helpers)
            mWorkers.emplace_back([this] { serve(); });
    }

    void work(const std::function<void(size_t)>& piece, size_t count)
    {
        tInside = true;
        for (size_t i = mNext++; i < count; i = mNext++)
            piece(i);
        tInside = false;
    }

    void serve()
    {
        unsigned long seen = 0;
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [&] { return mStop || (mGeneration != seen && mHelpers > 0); });
            if (mStop)
                return;
            seen = mGeneration;
            --mHelpers;
            ++mActive;
            const std::function<void(size_t)>* piece = mPiece;
            const size_t count = mCount;
            lock.unlock();
            work(*piece, count);
            lock.lock();
            if (--mActive == 0)
                mDone.notify_all();
        }
    }

    std::mutex mRunning;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::vector<std::thread> mWorkers;
    const std::function<void(size_t)>* mPiece = nullptr;
    size_t mCount = 0;
    std::atomic<size_t> mNext { 0 };
    unsigned mHelpers = 0;
    unsigned mActive = 0;
    unsigned long mGeneration = 0;
    bool mStop = false;
    static inline thread_local bool tInside = false;
};

} // namespace parallel
