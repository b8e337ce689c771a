// Archive members inflated chunk by chunk with zlib.
#include "support/zlib_archive_reader.h"

#include "platform/hpi/hpi_archive.h"
#include "platform/hpi/hpi_source.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace fixture {

namespace {

// Plain data is cut into chunks of this size. Only the last chunk may be shorter.
constexpr size_t ChunkSize = 65536;
constexpr size_t HeaderSize = 19;

// Little-endian, with no bounds check. readChunk has already checked that the chunk is at least
// HeaderSize long, so reads up to offset 15 stay inside it.
uint32_t u32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16
        | uint32_t(b[at + 3]) << 24;
}

// One whole zlib stream that ends exactly at the end of in and gives exactly expected bytes.
std::vector<uint8_t> inflateStream(std::vector<uint8_t>& in, size_t expected)
{
    // One byte of spare room means a stream that inflates past expected shows up as produced >
    // expected, or as a failed finish. Without it, the stream would just stop at the limit.
    std::vector<uint8_t> out(expected + 1);
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        throw std::runtime_error("zlib did not start");
    z.next_in = in.data();
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // Z_FINISH with every byte of input and output handed over at once: Z_STREAM_END comes back
    // only if the whole stream ends within them.
    const int rc = inflate(&z, Z_FINISH);
    const size_t produced = out.size() - z.avail_out;
    // Read before inflateEnd. A nonzero value means bytes follow the end of the stream.
    const uInt left = z.avail_in;
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("zlib could not inflate a chunk");
    if (left != 0 || produced != expected)
        throw std::runtime_error("a chunk's stream does not match its sizes");
    out.resize(produced);
    return out;
}

// The chunk at its place in the archive, checked as the game checks it, then inflated.
std::vector<uint8_t> readChunk(
    const hpi::HpiArchive& archive, uint64_t at, uint32_t length, size_t expected)
{
    if (length < HeaderSize)
        throw std::runtime_error("a chunk shorter than its header");
    std::vector<uint8_t> chunk(length);
    archive.readPlain(at, chunk.data(), chunk.size());
    // The marker and the values 2 and 1 are compared exactly as written. Byte 4 is not checked.
    if (u32(chunk, 0) != 0x48535153 || chunk[5] != 2 || chunk[6] != 1)
        throw std::runtime_error("a chunk without the marker, method or obfuscation of zlib");
    const uint32_t compressed = u32(chunk, 7);
    if (compressed != length - HeaderSize || u32(chunk, 11) != expected)
        throw std::runtime_error("a chunk whose sizes do not match");
    std::vector<uint8_t> payload(chunk.begin() + HeaderSize, chunk.end());
    // A 32-bit unsigned sum of the stored payload bytes, taken before unscrambling. It wraps on
    // overflow.
    uint32_t sum = 0;
    for (uint8_t b : payload)
        sum += b;
    if (sum != u32(chunk, 15))
        throw std::runtime_error("a chunk whose checksum does not match");
    // Each byte at position x has x subtracted, then is XORed with x, both modulo 256. At x = 3,
    // stored 0x10 becomes 0x0D ^ 0x03 = 0x0E.
    for (size_t x = 0; x < payload.size(); ++x)
        payload[x] = uint8_t(uint8_t(payload[x] - uint8_t(x)) ^ uint8_t(x));
    return inflateStream(payload, expected);
}

InflatedMember readMember(const hpi::HpiArchive& archive, const hpi::MemberEntry& entry)
{
    // Only compression 2 is read; any other value fails the whole archive.
    if (entry.compression != 2)
        throw std::runtime_error(entry.path + " is not zlib-compressed");
    InflatedMember member { entry.path, {}, {} };
    // Rounds up: 65537 bytes give two chunks, the second expecting 1 byte. A size of 0 gives no
    // chunks and empty bytes.
    const size_t chunks = (size_t(entry.size) + ChunkSize - 1) / ChunkSize;
    std::vector<uint8_t> table(4 * chunks);
    // A table of four-byte chunk lengths comes first. The chunks follow it back to back, so at
    // moves forward by each length.
    archive.readPlain(entry.dataOffset, table.data(), table.size());
    uint64_t at = entry.dataOffset + table.size();
    for (size_t i = 0; i < chunks; ++i) {
        const uint32_t length = u32(table, 4 * i);
        const size_t expected = std::min(ChunkSize, size_t(entry.size) - i * ChunkSize);
        const std::vector<uint8_t> plain = readChunk(archive, at, length, expected);
        member.bytes.insert(member.bytes.end(), plain.begin(), plain.end());
        // The deflated size without the chunk header.
        member.payloads.push_back(length - HeaderSize);
        at += length;
    }
    return member;
}

} // namespace

std::optional<std::vector<InflatedMember>> inflateWithZlib(
    const std::string& path, std::string& error)
{
    // Any std::exception from opening, reading or checking ends the whole read. Members already
    // inflated are dropped, and only the message is kept.
    try {
        const hpi::HpiArchive archive(hpi::openFileSource(path));
        std::vector<InflatedMember> members;
        // Members come out in the order the archive lists them.
        for (const hpi::MemberEntry& entry : archive.files())
            members.push_back(readMember(archive, entry));
        return members;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace fixture
