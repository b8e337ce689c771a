// Compresses the chunks of a pack on several threads and hands the results back in order.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hpi {

// size plain bytes at data, or made by made from offset on, holding content.
struct ChunkJob
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    const MemberBytes* made = nullptr;
    uint64_t offset = 0;
    MemberContent content = MemberContent::Mixed;
};

// Workers run a bounded distance ahead of the reader, so memory stays small on large packs.
class ChunkPool
{
public:
    ChunkPool(std::vector<ChunkJob> jobs, uint8_t method, unsigned threads);
    // Stops and joins the workers, also when not every result was taken.
    ~ChunkPool();
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // The next chunk in job order, header and payload; rethrows a worker's failure.
    std::vector<uint8_t> next();

private:
    void work();
    std::vector<uint8_t> encode(const ChunkJob& job) const;

    std::vector<ChunkJob> mJobs;
    uint8_t mMethod;
    size_t mWindow;
    std::vector<std::vector<uint8_t>> mResults;
    std::vector<char> mReady;
    size_t mClaimed = 0;
    size_t mTaken = 0;
    bool mStop = false;
    std::exception_ptr mError;
    std::mutex mMutex;
    std::condition_variable mResultReady;
    std::condition_variable mRoomFree;
    std::vector<std::thread> mWorkers;
};

} // namespace hpi
