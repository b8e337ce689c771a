// One compressed chunk of a member: its 19-byte header and its payload, encoded and decoded.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hpi {

// How the record chunks of a member are deflated: alike, by a coder chosen once on one of them,
// since a grid holds the same kind of ground throughout.
enum class RecordsCoder : uint8_t {
    Fast, // libdeflate's greedy level 3
    Lazy, // libdeflate's lazy level 6
};

// The fast coder where its stream of sample comes within 3% of zlib's default size, as on
// rolling or noisy ground; else the lazy one where it packs the sample 3% smaller or more, as on
// smooth heights, which the greedy search packs up to half again larger than zlib does.
RecordsCoder chooseRecordsCoder(const uint8_t* sample, size_t size);

// Header and obfuscated payload of one chunk (at most 65536 plain bytes), method 1 or 2; what
// the bytes hold decides how hard method 2 compresses them, records by records.
std::vector<uint8_t> encodeChunk(const uint8_t* plain, size_t size, uint8_t method,
    MemberContent content = MemberContent::Mixed, RecordsCoder records = RecordsCoder::Fast);

// Decodes a chunk as it stands once the archive cipher is undone; the payload is deobfuscated
// in place. out holds exactly expected bytes. Throws FormatError (offsets from base) on a bad
// marker, method, size or checksum and on a payload that does not decode to expected bytes.
void decodeChunk(uint8_t* chunk, size_t chunkSize, uint8_t* out, size_t expected, uint64_t base);

// The CRC-32 of plain bytes, at the speed of the library that inflates the chunks.
uint32_t crc32Of(const uint8_t* bytes, size_t size);

} // namespace hpi
