// Chunk headers, checksums and the two codings behind them.
#include "platform/hpi/hpi_chunk.h"

#include "platform/byte_reader.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/lz77.h"

#include <libdeflate.h>
#include <zlib.h>

#include <stdexcept>

namespace hpi {

namespace {

std::vector<uint8_t> deflateChunk(const uint8_t* plain, size_t size)
{
    uLongf room = compressBound(uLong(size));
    std::vector<uint8_t> out(room);
    if (compress2(out.data(), &room, plain, uLong(size), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress a chunk");
    out.resize(room);
    return out;
}

// One decompressor per thread, kept for the thread's life. libdeflate inflates these whole
// 64 KB chunks about twice as fast as zlib does.
class Inflater
{
public:
    Inflater() : mDecompressor(libdeflate_alloc_decompressor()) { }
    ~Inflater()
    {
        if (mDecompressor)
            libdeflate_free_decompressor(mDecompressor);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // One whole zlib stream that gives exactly expected bytes; bytes after its end are ignored,
    // as zlib ignores them.
    bool inflateExactly(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected)
    {
        if (!mDecompressor)
            return false;
        size_t used = 0, produced = 0;
        const libdeflate_result rc = libdeflate_zlib_decompress_ex(
            mDecompressor, in, inSize, out, expected, &used, &produced);
        return rc == LIBDEFLATE_SUCCESS && produced == expected;
    }

private:
    libdeflate_decompressor* mDecompressor;
};

bool inflateChunk(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected)
{
    thread_local Inflater inflater;
    return inflater.inflateExactly(in, inSize, out, expected);
}

} // namespace

std::vector<uint8_t> encodeChunk(const uint8_t* plain, size_t size, uint8_t method)
{
    std::vector<uint8_t> payload =
        method == HpiLz77 ? lz77Encode(plain, size) : deflateChunk(plain, size);
    obfuscateChunk(payload.data(), payload.size());
    ByteWriter w;
    w.buffer().reserve(HpiChunkHeaderSize + payload.size());
    w.u32(HpiChunkMarker);
    w.u8(HpiChunkPackerByte);
    w.u8(method);
    w.u8(1);
    w.u32(uint32_t(payload.size()));
    w.u32(uint32_t(size));
    w.u32(chunkChecksum(payload.data(), payload.size()));
    w.bytes(payload.data(), payload.size());
    return std::move(w.buffer());
}

void decodeChunk(uint8_t* chunk, size_t chunkSize, uint8_t* out, size_t expected, uint64_t base)
{
    ByteReader r(chunk, chunkSize);
    if (r.remaining() < HpiChunkHeaderSize || r.u32() != HpiChunkMarker)
        throw FormatError("chunk without its SQSH marker", base);
    r.u8();
    uint8_t method = r.u8();
    bool obfuscated = r.u8() != 0;
    uint32_t compressedSize = r.u32();
    uint32_t decompressedSize = r.u32();
    uint32_t checksum = r.u32();
    if (method != HpiLz77 && method != HpiZlib)
        throw FormatError("chunk of an unknown compression method", base + 5);
    if (compressedSize > r.remaining())
        throw FormatError("chunk payload larger than the chunk", base + 7);
    if (decompressedSize != expected)
        throw FormatError("chunk of the wrong decoded size", base + 11);
    uint8_t* payload = chunk + HpiChunkHeaderSize;
    if (chunkChecksum(payload, compressedSize) != checksum)
        throw FormatError("chunk checksum does not match", base + 15);
    if (obfuscated)
        deobfuscateChunk(payload, compressedSize);
    bool ok = method == HpiLz77 ? lz77Decode(payload, compressedSize, out, expected)
                                : inflateChunk(payload, compressedSize, out, expected);
    if (!ok)
        throw FormatError("chunk payload does not decode", base + HpiChunkHeaderSize);
}

} // namespace hpi
