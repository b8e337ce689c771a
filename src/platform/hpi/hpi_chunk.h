// One compressed chunk of a member: its 19-byte header and its payload, encoded and decoded.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hpi {

// Header and obfuscated payload of one chunk (at most 65536 plain bytes), method 1 or 2; what
// the bytes hold decides how hard method 2 compresses them.
std::vector<uint8_t> encodeChunk(const uint8_t* plain, size_t size, uint8_t method,
    MemberContent content = MemberContent::Mixed);

// Decodes a chunk as it stands once the archive cipher is undone; the payload is deobfuscated
// in place. out holds exactly expected bytes. Throws FormatError (offsets from base) on a bad
// marker, method, size or checksum and on a payload that does not decode to expected bytes.
void decodeChunk(uint8_t* chunk, size_t chunkSize, uint8_t* out, size_t expected, uint64_t base);

} // namespace hpi
