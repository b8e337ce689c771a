// Digests of archive members.
#include "document/member_digest.h"

#include "platform/hpi/hpi_chunk.h"
#include "platform/hpi/hpiutil.h"

#include <algorithm>

namespace {

// Reads of many chunks at once, which the archive library decodes on several threads.
constexpr size_t ReadPiece = 32 * DigestBuilder::BlockSize;

} // namespace

// Blocks round up: 150000 bytes give 3 blocks, the last of 18928 bytes; size 0 gives none.
DigestBuilder::DigestBuilder(uint64_t size)
    : mSize(size)
    , mBlocks(size_t((size + BlockSize - 1) / BlockSize))
    , mTaken(mBlocks.size(), 0)
{ }

size_t DigestBuilder::blockLength(size_t block) const
{
    // BlockSize bytes for every block but the last, which holds the remainder; block must be below
    // the block count.
    return size_t(std::min<uint64_t>(BlockSize, mSize - uint64_t(block) * BlockSize));
}

void DigestBuilder::take(uint64_t offset, const uint8_t* bytes, size_t count)
{
    if (offset >= mSize || count == 0)
        return;
    const uint64_t end = std::min<uint64_t>(mSize, offset + count);
    // Offset 70000 gives first block 2; block 1 is held only from byte 70000, so that part is
    // gathered.
    const size_t first = size_t((offset + BlockSize - 1) / BlockSize);
    // The blocks the read holds in part are gathered until their reads hold them whole.
    if (offset % BlockSize != 0)
        gather(
            offset, bytes, size_t(std::min<uint64_t>(end, uint64_t(first) * BlockSize) - offset));
    size_t last = first;
    // Blocks first up to last, not including last, end within this read and are hashed straight
    // from it.
    while (last < mBlocks.size() && uint64_t(last) * BlockSize + blockLength(last) <= end)
        ++last;
    // Hashed on the caller: the CRC-32 of a whole map member takes a few milliseconds, which
    // sharing out among threads does not win back.
    for (size_t block = first; block < last; ++block) {
        const uint64_t hash
            = hpi::crc32Of(bytes + (uint64_t(block) * BlockSize - offset), blockLength(block));
        // The lock covers the shared state, not the hash; erasing the part drops bytes gathered
        // earlier.
        const std::lock_guard<std::mutex> lock(mLock);
        mBlocks[block] = hash;
        mTaken[block] = 1;
        mParts.erase(block);
    }
    // Bytes past the last whole block fill the next one in part: offset 0, count 100000 hashes
    // block 0 and gathers 34464 bytes into block 1.
    const uint64_t tail = uint64_t(last) * BlockSize;
    if (tail < end)
        gather(tail, bytes + (tail - offset), size_t(end - tail));
}

void DigestBuilder::gather(uint64_t offset, const uint8_t* bytes, size_t count)
{
    const size_t block = size_t(offset / BlockSize);
    const size_t at = size_t(offset % BlockSize);
    const std::lock_guard<std::mutex> lock(mLock);
    if (mTaken[block])
        return;
    Part& part = mParts[block];
    if (part.bytes.empty())
        part.bytes.resize(blockLength(block));
    std::copy(bytes, bytes + count, part.bytes.begin() + ptrdiff_t(at));
    // The ranges held, in order and apart: the new one merged with those it meets.
    auto& held = part.held;
    // From is the first range ending at or after at, so touching ranges merge too: held [0,100)
    // and [200,300) with [100,200) become [0,300).
    auto from = std::lower_bound(held.begin(), held.end(), at,
        [](const std::pair<size_t, size_t>& range, size_t start) { return range.second < start; });
    auto to = from;
    size_t start = at, end = at + count;
    for (; to != held.end() && to->first <= end; ++to) {
        start = std::min(start, to->first);
        end = std::max(end, to->second);
    }
    held.insert(held.erase(from, to), { start, end });
    // One range covering the whole block means every byte arrived; the block is hashed and its
    // buffer freed.
    if (held.size() == 1 && held[0].first == 0 && held[0].second == part.bytes.size()) {
        mBlocks[block] = hpi::crc32Of(part.bytes.data(), part.bytes.size());
        mTaken[block] = 1;
        mParts.erase(block);
    }
}

MemberDigest DigestBuilder::finish(const Read& read)
{
    std::vector<uint8_t> block;
    // Blocks never held whole are read again; a failed read gives an Unreadable digest with size 0
    // and no blocks.
    for (size_t i = 0; i < mTaken.size(); ++i) {
        if (mTaken[i])
            continue;
        block.resize(blockLength(i));
        if (!read(uint64_t(i) * BlockSize, block.data(), block.size()))
            return { MemberDigest::State::Unreadable, 0, {} };
        take(uint64_t(i) * BlockSize, block.data(), block.size());
    }
    return { MemberDigest::State::Read, mSize, mBlocks };
}

MemberDigest digestOf(std::string_view bytes)
{
    DigestBuilder builder(bytes.size());
    builder.take(0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // All bytes are taken at once, so every block is whole and the reader, which would fail, is
    // never called.
    return builder.finish([](uint64_t, uint8_t*, size_t) { return false; });
}

MemberDigest memberDigest(int32_t archive, const std::string& member)
{
    const int32_t file = hpi::HPIOpenFile(archive, member);
    if (file == 0)
        return {};
    const int32_t size = hpi::HPIMemberSize(file);
    // Unreadable unless every piece is read, so a negative size or a short read reports that; a
    // member that cannot be opened stays Absent.
    MemberDigest digest { MemberDigest::State::Unreadable, 0, {} };
    if (size >= 0) {
        DigestBuilder builder { uint64_t(size) };
        // An empty member makes an empty piece, skips the loop and gives a Read digest of size 0.
        std::vector<uint8_t> piece(std::min<size_t>(ReadPiece, size_t(size)));
        bool read = true;
        for (int32_t at = 0; read && at < size; at += int32_t(piece.size())) {
            const int32_t count = std::min(int32_t(piece.size()), size - at);
            read = hpi::HPIGet(piece.data(), file, at, count) == count;
            if (read)
                builder.take(uint64_t(at), piece.data(), size_t(count));
        }
        if (read)
            digest = builder.finish([](uint64_t, uint8_t*, size_t) { return false; });
    }
    hpi::HPICloseFile(file);
    return digest;
}

DigestingBytes::DigestingBytes(std::shared_ptr<const hpi::MemberBytes> bytes)
    : mBytes(std::move(bytes))
    , mDigest(mBytes->size())
{ }

uint64_t DigestingBytes::size() const { return mBytes->size(); }

void DigestingBytes::copy(uint64_t offset, uint8_t* destination, size_t count) const
{
    mBytes->copy(offset, destination, count);
    // The same bytes are fed to the builder; mDigest is mutable so this const method can do so.
    mDigest.take(offset, destination, count);
}

hpi::MemberContent DigestingBytes::contentOf(uint64_t offset, size_t count) const
{
    // Bytes handed out this way are not taken, so digest reads their blocks again.
    return mBytes->contentOf(offset, count);
}

MemberDigest DigestingBytes::digest() const
{
    return mDigest.finish([this](uint64_t offset, uint8_t* destination, size_t count) {
        mBytes->copy(offset, destination, count);
        return true;
    });
}
