// The chunk compression workers of the packer.
#include "platform/hpi/hpi_chunk_pool.h"

#include "platform/hpi/hpi_chunk.h"

#include <stdexcept>

namespace hpi {

// Workers claim jobs in index order under one mutex, encode each into its own result slot and mark
// it ready, while next() hands results back strictly in job order. A worker may claim job i only
// while i < taken + window (four per thread), so with 2 threads at most 8 chunks are claimed but
// not yet taken.
ChunkPool::ChunkPool(std::vector<ChunkJob> jobs, uint8_t method, unsigned threads)
    : mJobs(std::move(jobs))
    , mMethod(method)
    , mWindow(size_t(threads == 0 ? 1 : threads) * 4)
    , mResults(mJobs.size())
    , mReady(mJobs.size(), 0)
{
    if (threads == 0)
        threads = 1;
    // No more workers than jobs; an empty job list starts none, so the destructor has nothing to
    // join.
    for (unsigned i = 0; i < threads && i < mJobs.size(); ++i)
        mWorkers.emplace_back([this] { work(); });
}

ChunkPool::~ChunkPool()
{
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mRoomFree.notify_all();
    for (auto& t : mWorkers)
        t.join();
}

std::vector<uint8_t> ChunkPool::encode(const ChunkJob& job) const
{
    if (!job.made)
        return encodeChunk(job.data, job.size, mMethod, job.content);
    // Kept per worker thread, so each job built by made reuses one buffer instead of allocating.
    thread_local std::vector<uint8_t> plain;
    plain.resize(job.size);
    job.made->copy(job.offset, plain.data(), job.size);
    return encodeChunk(plain.data(), job.size, mMethod, job.content);
}

void ChunkPool::work()
{
    for (;;) {
        size_t index;
        {
            std::unique_lock lock(mMutex);
            // Exits once every job is claimed; next() wakes this after each take that opens room.
            mRoomFree.wait(lock, [this] {
                return mStop || mClaimed >= mJobs.size() || mClaimed < mTaken + mWindow;
            });
            if (mStop || mClaimed >= mJobs.size())
                return;
            index = mClaimed++;
        }
        std::vector<uint8_t> result;
        std::exception_ptr error;
        try {
            result = encode(mJobs[index]);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mMutex);
            // Only the first failure is kept; its slot is still marked ready, holding an empty
            // result.
            if (error && !mError)
                mError = error;
            mResults[index] = std::move(result);
            mReady[index] = 1;
        }
        mResultReady.notify_all();
    }
}

std::vector<uint8_t> ChunkPool::next()
{
    std::unique_lock lock(mMutex);
    if (mTaken >= mJobs.size())
        throw std::logic_error("no chunk left");
    // Any worker's failure is rethrown here, even one from a later chunk while this one is ready.
    mResultReady.wait(lock, [this] { return mReady[mTaken] || mError; });
    if (mError)
        std::rethrow_exception(mError);
    std::vector<uint8_t> result = std::move(mResults[mTaken]);
    ++mTaken;
    lock.unlock();
    mRoomFree.notify_all();
    return result;
}

} // namespace hpi
