// The archive reader: header, directory tree (bounded, loop-proof) and member decoding.
#include "platform/hpi/hpi_archive.h"

#include "platform/byte_reader.h"
#include "platform/hpi/hpi_chunk.h"
#include "platform/hpi/hpi_cipher.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpi_names.h"

#include "platform/parallel.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace hpi {

namespace {

constexpr uint32_t SavedGameVersion = 0x4B4E4142; // "BANK"

// Below this many whole chunks a read decodes on its caller alone: waking helpers would cost
// more than it saves.
constexpr size_t ParallelChunks = 4;

// The compressed bytes of one chunk, kept per thread between chunks.
std::vector<uint8_t>& chunkScratch()
{
    // Each thread, pool workers decoding chunks at once included, has its own buffer, and its
    // capacity carries over from chunk to chunk.
    thread_local std::vector<uint8_t> scratch;
    return scratch;
}

// Walks the directory block: every offset is checked against [start, end of block), every node
// is entered once, nesting is capped, and no more entries are read than the block could hold.
class DirectoryWalker
{
public:
    // The budget is how many entries the whole block could hold and is shared by all nodes, so a
    // block claiming more entries in total than it has bytes for fails early.
    DirectoryWalker(
        const std::vector<uint8_t>& block, uint32_t start, std::vector<MemberEntry>& files)
        : mReader(block.data(), block.size())
        , mStart(start)
        , mFiles(files)
        , mEntryBudget(block.size() / HpiEntrySize)
    { }

    void walk(uint32_t node, const std::string& prefix, int depth)
    {
        if (depth > HpiMaxDepth)
            throw FormatError("folders nest too deep", node);
        // A node offset met twice is refused, whether the tree loops or two folders share a
        // subtree.
        if (!mVisited.insert(node).second)
            throw FormatError("directory loops back on itself", node);
        require(node, HpiNodeSize);
        mReader.seek(node);
        uint32_t count = mReader.u32();
        uint32_t entries = mReader.u32();
        if (count > mEntryBudget)
            throw FormatError("more directory entries than the directory holds", node);
        mEntryBudget -= count;
        // Widened to 64 bits so that count times the entry size cannot wrap before the range is
        // checked.
        require(entries, uint64_t(count) * HpiEntrySize);
        for (uint32_t i = 0; i < count; ++i)
            entry(entries + i * HpiEntrySize, prefix, depth);
    }

private:
    // An entry moves the shared cursor to its name and its data, so walk hands each entry its
    // offset instead of reading on in sequence.
    void entry(uint32_t at, const std::string& prefix, int depth)
    {
        mReader.seek(at);
        uint32_t nameOffset = mReader.u32();
        uint32_t dataOffset = mReader.u32();
        uint8_t flag = mReader.u8();
        // Only the first byte is checked here; cString then refuses a name whose NUL lies past the
        // block.
        require(nameOffset, 1);
        mReader.seek(nameOffset);
        // Folder paths end in a backslash, so a member x in folder d gets the path d\x.
        std::string path = prefix + mReader.cString();
        if (flag & HpiFolderFlag) {
            walk(dataOffset, path + "\\", depth + 1);
            return;
        }
        require(dataOffset, HpiFileRecordSize);
        mReader.seek(dataOffset);
        MemberEntry e;
        e.path = std::move(path);
        e.dataOffset = mReader.u32();
        e.size = mReader.u32();
        e.compression = mReader.u8();
        mFiles.push_back(std::move(e));
    }

    void require(uint64_t off, uint64_t n) const
    {
        // The block starts at file offset 0 and so holds the header too; offsets below the root
        // node's start are refused even though they lie inside it.
        if (off < mStart || !mReader.fits(off, n))
            throw FormatError("directory offset outside the directory", off);
    }

    ByteReader mReader;
    uint32_t mStart;
    std::vector<MemberEntry>& mFiles;
    size_t mEntryBudget;
    std::unordered_set<uint32_t> mVisited;
};

} // namespace

// Reads and checks the header, then reads and walks the whole directory; any fault throws
// FormatError, so no half-read archive is made.
HpiArchive::HpiArchive(std::unique_ptr<ArchiveSource> source)
    : mSource(std::move(source))
{
    uint8_t header[HpiHeaderSize];
    if (!mSource->read(0, header, sizeof header))
        throw FormatError("file too short for an archive header", 0);
    ByteReader r(header, sizeof header);
    if (r.u32() != HpiMarker)
        throw FormatError("not an archive: no HAPI marker", 0);
    uint32_t version = r.u32();
    if (version == SavedGameVersion)
        throw FormatError("a saved game, not an archive", 4);
    if (version != HpiVersion)
        throw FormatError("archive of an unknown version", 4);
    uint32_t directorySize = r.u32();
    // The key comes from the header and is applied by readPlain to every later read, the directory
    // included.
    mKey = cipherKey(r.u32());
    uint32_t start = r.u32();
    // Checked before a block of this size is allocated and read.
    if (directorySize > mSource->size())
        throw FormatError("directory ends past the end of the file", 8);
    // start > directorySize is tested before directorySize - start, so the subtraction cannot
    // wrap.
    if (start < HpiHeaderSize || start > directorySize || directorySize - start < HpiNodeSize)
        throw FormatError("root directory outside the directory", 16);
    readDirectory(directorySize, start);
}

void HpiArchive::readDirectory(uint32_t directorySize, uint32_t start)
{
    std::vector<uint8_t> block(directorySize);
    readPlain(0, block.data(), block.size());
    DirectoryWalker(block, start, mFiles).walk(start, std::string(), 0);
}

void HpiArchive::makeIndex() const
{
    // When two paths fold to the same text, emplace keeps the first.
    mIndex.reserve(mFiles.size());
    for (size_t i = 0; i < mFiles.size(); ++i)
        mIndex.emplace(foldCase(mFiles[i].path), int(i));
}

int HpiArchive::find(const std::string& path) const
{
    // Once only, also when the library is called from several threads at a time.
    std::call_once(mIndexMade, [this] { makeIndex(); });
    auto it = mIndex.find(foldCase(path));
    return it == mIndex.end() ? -1 : it->second;
}

void HpiArchive::readPlain(uint64_t off, uint8_t* dest, size_t n) const
{
    if (!mSource->read(off, dest, n))
        throw FormatError("data past the end of the file", off);
    applyCipher(dest, n, off, mKey);
}

HpiMember::HpiMember(std::shared_ptr<const HpiArchive> archive, const MemberEntry& entry)
    : mArchive(std::move(archive))
    , mEntry(entry)
{
    uint64_t fileSize = mArchive->size();
    uint64_t at = entry.dataOffset;
    if (entry.size > uint32_t(INT32_MAX))
        throw FormatError("member too large", at);
    if (entry.compression == HpiStored) {
        if (at > fileSize || entry.size > fileSize - at)
            throw FormatError("member data past the end of the file", at);
        return;
    }
    if (entry.compression != HpiLz77 && entry.compression != HpiZlib)
        throw FormatError("member of an unknown compression", at);
    // A compressed member begins with one 4-byte length per chunk, its chunks following the table
    // back to back: a member two and a half chunks long has 3 chunks and a 12-byte table.
    size_t chunks = (size_t(entry.size) + HpiChunkSize - 1) / HpiChunkSize;
    std::vector<uint8_t> table(chunks * 4);
    mArchive->readPlain(at, table.data(), table.size());
    ByteReader r(table.data(), table.size());
    uint64_t pos = at + table.size();
    for (size_t i = 0; i < chunks; ++i) {
        uint32_t length = r.u32();
        // A chunk holds at least its header and at most its header plus twice a chunk's plain
        // size.
        if (length < HpiChunkHeaderSize || length > HpiChunkHeaderSize + 2 * HpiChunkSize)
            throw FormatError("chunk of an impossible size", at + 4 * i);
        if (pos > fileSize || length > fileSize - pos)
            throw FormatError("chunk past the end of the file", at + 4 * i);
        mChunkOffsets.push_back(pos);
        mChunkLengths.push_back(length);
        pos += length;
    }
}

size_t HpiMember::chunkPlainSize(size_t chunk) const
{
    size_t first = chunk * HpiChunkSize;
    // Only the last chunk is short: in a member two and a half chunks long, chunk 2 holds half a
    // chunk.
    return std::min<size_t>(HpiChunkSize, mEntry.size - first);
}

void HpiMember::decodeInto(size_t chunk, uint8_t* out) const
{
    std::vector<uint8_t>& scratch = chunkScratch();
    scratch.resize(mChunkLengths[chunk]);
    mArchive->readPlain(mChunkOffsets[chunk], scratch.data(), scratch.size());
    decodeChunk(scratch.data(), scratch.size(), out, chunkPlainSize(chunk), mChunkOffsets[chunk]);
}

void HpiMember::decodeRun(size_t first, size_t count, uint8_t* out) const
{
    // Runs of fewer than ParallelChunks chunks, and machines with one thread, decode in order on
    // the caller.
    const unsigned threads = count < ParallelChunks ? 1 : parallel::threadCount();
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i)
            decodeInto(first + i, out + i * HpiChunkSize);
        return;
    }
    // A failed chunk's error is the one a read in order would have met.
    parallel::WorkerPool::shared().run(
        count, threads, [&](size_t i) { decodeInto(first + i, out + i * HpiChunkSize); });
}

const uint8_t* HpiMember::cachedChunk(size_t chunk)
{
    if (mCachedChunk != chunk) {
        // The mark is cleared first, so a decode that throws does not leave a half-filled buffer
        // marked as this chunk.
        mCachedChunk = SIZE_MAX;
        mCached.resize(chunkPlainSize(chunk));
        decodeInto(chunk, mCached.data());
        mCachedChunk = chunk;
    }
    return mCached.data();
}

size_t HpiMember::read(uint64_t offset, uint8_t* dest, size_t count)
{
    if (offset >= mEntry.size)
        return 0;
    size_t total = std::min<uint64_t>(count, mEntry.size - offset);
    if (mEntry.compression == HpiStored) {
        mArchive->readPlain(mEntry.dataOffset + offset, dest, total);
        return total;
    }
    size_t done = 0;
    while (done < total) {
        uint64_t at = offset + done;
        size_t chunk = size_t(at / HpiChunkSize);
        size_t within = size_t(at % HpiChunkSize);
        size_t plain = chunkPlainSize(chunk);
        size_t take = std::min(plain - within, total - done);
        // A whole chunk not already cached decodes straight into dest; a chunk entered midway, cut
        // short by total, or already cached goes through the cache.
        if (within == 0 && take == plain && mCachedChunk != chunk) {
            // Every whole chunk up to the next partial or cached one, in one run.
            size_t run = 1;
            // The run stops before the cached chunk, at the member's end, or at the first chunk
            // that would not fit wholly in what is left.
            for (size_t next = chunk + 1; next < mChunkOffsets.size() && next != mCachedChunk
                 && done + run * HpiChunkSize + chunkPlainSize(next) <= total;
                 ++next)
                ++run;
            decodeRun(chunk, run, dest + done);
            // Every chunk of the run but the last is full size, so only the last is measured.
            done += (run - 1) * HpiChunkSize + chunkPlainSize(chunk + run - 1);
            continue;
        }
        // A read starting halfway into chunk 3 decodes chunk 3 into the cache and copies its
        // second half; a following read of the rest of chunk 3 needs no decoding.
        std::memcpy(dest + done, cachedChunk(chunk) + within, take);
        done += take;
    }
    return done;
}

} // namespace hpi
