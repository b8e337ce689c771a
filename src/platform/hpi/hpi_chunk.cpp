// Chunk headers, checksums and the two codings behind them.
#include "platform/hpi/hpi_chunk.h"

#include "platform/byte_reader.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/lz77.h"

#include <libdeflate.h>

#include <algorithm>
#include <stdexcept>

namespace hpi {

namespace {

// The level the chunks are deflated at: about a third of the time of zlib's default level, and
// of the levels that fast the one whose streams come closest to zlib's in size (on map files
// about 2% larger; the levels that come closer take as long as zlib or longer).
constexpr int DeflateLevel = 4;

// One compressor per thread, kept for the thread's life. libdeflate writes the same standard
// zlib streams as zlib, which the game and every reader inflate.
class Deflater
{
public:
    Deflater() : mCompressor(libdeflate_alloc_compressor(DeflateLevel)) { }
    ~Deflater()
    {
        if (mCompressor)
            libdeflate_free_compressor(mCompressor);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The zlib stream of size plain bytes, written into out from offset at on.
    void compress(const uint8_t* plain, size_t size, std::vector<uint8_t>& out, size_t at)
    {
        if (!mCompressor)
            throw std::runtime_error("there was no memory to compress a chunk");
        out.resize(at + libdeflate_zlib_compress_bound(mCompressor, size));
        const size_t written
            = libdeflate_zlib_compress(mCompressor, plain, size, out.data() + at, out.size() - at);
        if (written == 0)
            throw std::runtime_error("a chunk could not be compressed");
        out.resize(at + written);
    }

private:
    libdeflate_compressor* mCompressor;
};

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
    // The payload is made in place behind room for the header, so it is never copied.
    std::vector<uint8_t> chunk;
    if (method == HpiLz77) {
        const std::vector<uint8_t> payload = lz77Encode(plain, size);
        chunk.resize(HpiChunkHeaderSize + payload.size());
        std::copy(payload.begin(), payload.end(), chunk.begin() + HpiChunkHeaderSize);
    } else {
        thread_local Deflater deflater;
        deflater.compress(plain, size, chunk, HpiChunkHeaderSize);
    }
    uint8_t* payload = chunk.data() + HpiChunkHeaderSize;
    const size_t payloadSize = chunk.size() - HpiChunkHeaderSize;
    obfuscateChunk(payload, payloadSize);
    ByteWriter w;
    w.u32(HpiChunkMarker);
    w.u8(HpiChunkPackerByte);
    w.u8(method);
    w.u8(1);
    w.u32(uint32_t(payloadSize));
    w.u32(uint32_t(size));
    w.u32(chunkChecksum(payload, payloadSize));
    std::copy(w.buffer().begin(), w.buffer().end(), chunk.begin());
    return chunk;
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
