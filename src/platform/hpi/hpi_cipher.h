// The archive cipher (every byte after the header), the chunk obfuscation and the chunk checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hpi {

// The working key from the header key's low byte: its complement rotated left by two bits.
constexpr uint8_t cipherKey(uint32_t headerKey)
{
    uint32_t k = headerKey & 0xFF;
    if (k == 0)
        return 0;
    return uint8_t(~((k << 2) | (k >> 6)) & 0xFF);
}

// Enciphers or deciphers in place bytes that stand at absolute file position pos; the same
// expression works both ways. Bytes of the header are left alone.
inline void applyCipher(uint8_t* data, size_t n, uint64_t pos, uint8_t key)
{
    if (key == 0)
        return;
    size_t first = pos < 20 ? size_t(20 - pos) : 0;
    uint8_t low = uint8_t(pos);
    for (size_t i = first; i < n; ++i)
        data[i] = uint8_t(uint8_t(low + i) ^ key ^ uint8_t(~data[i]));
}

inline void obfuscateChunk(uint8_t* data, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        data[x] = uint8_t((data[x] ^ uint8_t(x)) + uint8_t(x));
}

inline void deobfuscateChunk(uint8_t* data, size_t n)
{
    for (size_t x = 0; x < n; ++x)
        data[x] = uint8_t(uint8_t(data[x] - uint8_t(x)) ^ uint8_t(x));
}

inline uint32_t chunkChecksum(const uint8_t* data, size_t n)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += data[i];
    return sum;
}

} // namespace hpi
