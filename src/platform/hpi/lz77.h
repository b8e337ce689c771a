// The archive's LZ77 chunk coding: a 4096-byte window, 2..17-byte matches, an end marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace hpi {

// Decodes one chunk's payload into out, which holds exactly expected bytes. Fails when the
// payload ends before its end marker, when it would write past expected bytes, or when it
// yields fewer.
bool lz77Decode(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected);

// Encodes one chunk (at most 65536 bytes), end marker included.
std::vector<uint8_t> lz77Encode(const uint8_t* in, size_t size);

} // namespace hpi
