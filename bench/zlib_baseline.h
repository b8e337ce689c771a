// The plain zlib work the archive benchmarks compare against: the bytes cut into the packer's
// 64 KB chunks, each compressed on its own.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

constexpr size_t ZlibChunk = 65536;

// Compresses each chunk of the bytes into out (at least compressBound(ZlibChunk) long); with
// keep, each compressed chunk is also handed to it.
template <typename Keep>
void compressEachChunk(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, Keep&& keep)
{
    for (size_t at = 0; at < bytes.size(); at += ZlibChunk) {
        uLongf room = uLongf(out.size());
        compress2(out.data(), &room, bytes.data() + at,
            uLong(std::min(ZlibChunk, bytes.size() - at)), Z_DEFAULT_COMPRESSION);
        keep(out.data(), size_t(room));
    }
}

inline void compressEachChunk(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out)
{
    compressEachChunk(bytes, out, [](const uint8_t*, size_t) {});
}

// The bytes as zlib streams of the packer's chunks.
inline std::vector<std::vector<uint8_t>> zlibChunks(const std::vector<uint8_t>& bytes)
{
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<uint8_t> out(compressBound(ZlibChunk));
    compressEachChunk(
        bytes, out, [&](const uint8_t* z, size_t size) { chunks.emplace_back(z, z + size); });
    return chunks;
}
