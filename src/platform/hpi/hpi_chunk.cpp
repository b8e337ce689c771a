// Chunk headers, checksums and the two codings behind them.
#include "platform/hpi/hpi_chunk.h"

#include "platform/byte_reader.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/lz77.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>

namespace hpi {

namespace {

// The libdeflate level each kind of bytes is deflated at, by MemberContent, as measured on map
// files against zlib's default level on one thread. Bytes of no known kind take 4: a third of
// zlib's time, about 2% over its size. Numbers that hardly repeat shrink alike at every level,
// so they take the fastest. Grid records take 3 on rolling or noisy ground, about 1% over
// zlib's size, where the lazy levels from 5 on are slower; smooth heights take 6 instead
// (chooseRecordsCoder). Pictures take 6, at a third to a half of zlib's time and at or below
// its size on drawn ground; grainy ground, where every level up to 9 stays 4% over zlib's size,
// goes to zlib's greedy level 1 instead (deflatePixels).
constexpr int DeflateLevels[] = { 4, 1, 3, 6 };

// One compressor per thread, kept for the thread's life. libdeflate writes the same standard
// zlib streams as zlib, which the game and every reader inflate.
class Deflater
{
public:
    explicit Deflater(int level)
        : mCompressor(libdeflate_alloc_compressor(level))
    { }
    ~Deflater()
    {
        if (mCompressor)
            libdeflate_free_compressor(mCompressor);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The zlib stream of size plain bytes, in a buffer of this thread kept from chunk to chunk
    // (sized once, so that no chunk pays for clearing room it does not fill).
    std::span<const uint8_t> compress(const uint8_t* plain, size_t size)
    {
        if (!mCompressor)
            throw std::runtime_error("there was no memory to compress a chunk");
        const size_t bound = libdeflate_zlib_compress_bound(mCompressor, size);
        if (mOut.size() < bound)
            mOut.resize(bound);
        const size_t written
            = libdeflate_zlib_compress(mCompressor, plain, size, mOut.data(), mOut.size());
        if (written == 0)
            throw std::runtime_error("a chunk could not be compressed");
        return { mOut.data(), written };
    }

private:
    libdeflate_compressor* mCompressor;
    std::vector<uint8_t> mOut;
};

// A level of zlib's own, one compressor per thread and level, kept for the thread's life; with
// a match search of chain tries (0: the level's own) and blocks of 2^(memLevel + 6) symbols.
class ZlibDeflater
{
public:
    explicit ZlibDeflater(int level, int memLevel = 8, int chain = 0)
        : mChain(chain)
    {
        mReady
            = deflateInit2(&mStream, level, Z_DEFLATED, 15, memLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~ZlibDeflater()
    {
        if (mReady)
            deflateEnd(&mStream);
    }
    ZlibDeflater(const ZlibDeflater&) = delete;
    ZlibDeflater& operator=(const ZlibDeflater&) = delete;

    // The zlib stream of size plain bytes, in a buffer of this thread kept from chunk to chunk.
    std::span<const uint8_t> compress(const uint8_t* plain, size_t size)
    {
        if (!mReady || deflateReset(&mStream) != Z_OK)
            throw std::runtime_error("there was no memory to compress a chunk");
        // A reset takes the level's own search back, so the shorter one is set after it.
        if (mChain > 0)
            deflateTune(&mStream, FastGood, FastLazy, FastNice, mChain);
        const size_t bound = deflateBound(&mStream, uLong(size));
        if (mOut.size() < bound)
            mOut.resize(bound);
        mStream.next_in = const_cast<Bytef*>(plain);
        mStream.avail_in = uInt(size);
        mStream.next_out = mOut.data();
        mStream.avail_out = uInt(mOut.size());
        if (deflate(&mStream, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("a chunk could not be compressed");
        return { mOut.data(), size_t(mStream.total_out) };
    }

private:
    // zlib's own figures for its level 1, but for the chain.
    static constexpr int FastGood = 4, FastLazy = 4, FastNice = 8;

    z_stream mStream {};
    bool mReady = false;
    int mChain;
    std::vector<uint8_t> mOut;
};

// zlib's greedy level 1, for grainy ground, where it packs 2.5% under zlib's default level at
// under half its time; libdeflate stays 4% over that size at its lazy levels and 11% over at
// its level 1, twice as fast as this one. Trying the nearest match alone, not four, takes a
// tenth less time and 1% less room, and blocks of 8192 symbols, not 16384, a few tiles each,
// follow the tiles' colours for another 1%.
ZlibDeflater& fastZlib()
{
    thread_local ZlibDeflater zlib(1, 7, 1);
    return zlib;
}

ZlibDeflater& defaultZlib()
{
    thread_local ZlibDeflater zlib(Z_DEFAULT_COMPRESSION);
    return zlib;
}

// One decompressor per thread, kept for the thread's life. libdeflate inflates these whole
// 64 KB chunks about twice as fast as zlib does.
class Inflater
{
public:
    Inflater()
        : mDecompressor(libdeflate_alloc_decompressor())
    { }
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

// This thread's libdeflate compressor for bytes holding content, made when first needed.
Deflater& deflaterFor(MemberContent content)
{
    thread_local std::unique_ptr<Deflater> deflaters[std::size(DeflateLevels)];
    const size_t kind = std::min(size_t(content), std::size(DeflateLevels) - 1);
    if (!deflaters[kind])
        deflaters[kind] = std::make_unique<Deflater>(DeflateLevels[kind]);
    return *deflaters[kind];
}

// libdeflate's lazy level 6, the level of pictures.
Deflater& lazyDeflater() { return deflaterFor(MemberContent::Pixels); }

// The bytes of a trial: 4 KB from the middle of a chunk, which tell drawn from grainy pictures
// as well as the whole chunk does, for about a sixteenth of its time.
constexpr size_t TrialBytes = 4096;

// A chunk of pictures, deflated by whichever coder does better on a trial of its bytes: the lazy
// search of libdeflate's level 6 on drawn ground, zlib's greedy level 1 on grainy ground.
std::span<const uint8_t> deflatePixels(const uint8_t* plain, size_t size)
{
    Deflater& lazy = lazyDeflater();
    if (size > TrialBytes) {
        const uint8_t* trial = plain + (size - TrialBytes) / 2;
        if (fastZlib().compress(trial, TrialBytes).size() < lazy.compress(trial, TrialBytes).size())
            return fastZlib().compress(plain, size);
    }
    return lazy.compress(plain, size);
}

// A chunk where blocks of different kinds meet, a few in each file: no one coder suits all of
// its bytes, so it takes the smaller of libdeflate's level 6 and zlib's level 1, both a third of
// zlib's default time or less.
std::span<const uint8_t> deflateSeveral(const uint8_t* plain, size_t size)
{
    const std::span<const uint8_t> lazy = lazyDeflater().compress(plain, size);
    const std::span<const uint8_t> fast = fastZlib().compress(plain, size);
    return lazy.size() <= fast.size() ? lazy : fast;
}

std::span<const uint8_t> deflateRecords(const uint8_t* plain, size_t size, RecordsCoder coder)
{
    if (coder == RecordsCoder::Lazy)
        return lazyDeflater().compress(plain, size);
    return deflaterFor(MemberContent::Records).compress(plain, size);
}

std::span<const uint8_t> deflateChunk(
    const uint8_t* plain, size_t size, MemberContent content, RecordsCoder records)
{
    switch (content) {
    case MemberContent::Pixels:
        return deflatePixels(plain, size);
    case MemberContent::Several:
        return deflateSeveral(plain, size);
    case MemberContent::Records:
        return deflateRecords(plain, size, records);
    default:
        return deflaterFor(content).compress(plain, size);
    }
}

} // namespace

RecordsCoder chooseRecordsCoder(const uint8_t* sample, size_t size)
{
    const double fast = double(deflateRecords(sample, size, RecordsCoder::Fast).size());
    const double lazy = double(deflateRecords(sample, size, RecordsCoder::Lazy).size());
    if (lazy > 0.97 * fast)
        return RecordsCoder::Fast;
    // zlib's default level, the slowest of the three, is asked only where the lazy level would
    // gain.
    const double zlib = double(defaultZlib().compress(sample, size).size());
    return fast <= 1.03 * zlib ? RecordsCoder::Fast : RecordsCoder::Lazy;
}

std::vector<uint8_t> encodeChunk(
    const uint8_t* plain, size_t size, uint8_t method, MemberContent content, RecordsCoder records)
{
    std::vector<uint8_t> lz77;
    std::span<const uint8_t> encoded;
    if (method == HpiLz77) {
        lz77 = lz77Encode(plain, size);
        encoded = lz77;
    } else {
        encoded = deflateChunk(plain, size, content, records);
    }
    std::vector<uint8_t> chunk;
    chunk.reserve(HpiChunkHeaderSize + encoded.size());
    chunk.resize(HpiChunkHeaderSize);
    chunk.insert(chunk.end(), encoded.begin(), encoded.end());
    uint8_t* payload = chunk.data() + HpiChunkHeaderSize;
    obfuscateChunk(payload, encoded.size());
    ByteWriter w;
    w.u32(HpiChunkMarker);
    w.u8(HpiChunkPackerByte);
    w.u8(method);
    w.u8(1);
    w.u32(uint32_t(encoded.size()));
    w.u32(uint32_t(size));
    w.u32(chunkChecksum(payload, encoded.size()));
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

uint32_t crc32Of(const uint8_t* bytes, size_t size) { return libdeflate_crc32(0, bytes, size); }

} // namespace hpi
