// Reading an archive: its header and directory tree, and its members chunk by chunk.
#pragma once

#include "platform/hpi/hpi_source.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace hpi {

// A file of the directory tree, as its record stands.
struct MemberEntry
{
    std::string path; // components joined with "\"
    uint32_t dataOffset = 0;
    uint32_t size = 0;
    uint8_t compression = 0;
};

// An open archive: owns its source and the list of its files in stored order.
class HpiArchive
{
public:
    // Reads the header and the directory tree; throws FormatError when either is unsound.
    explicit HpiArchive(std::unique_ptr<ArchiveSource> source);

    const std::vector<MemberEntry>& files() const { return mFiles; }
    // The first file whose path equals path ignoring ASCII case, or -1.
    int find(const std::string& path) const;
    uint8_t key() const { return mKey; }
    uint64_t size() const { return mSource->size(); }
    // The archive's file as it was when it was opened.
    FileStamp stamp() const { return mSource->stamp(); }

    // n bytes at absolute position off with the archive cipher undone; throws FormatError when
    // they lie outside the file.
    void readPlain(uint64_t off, uint8_t* dest, size_t n) const;

private:
    void readDirectory(uint32_t directorySize, uint32_t start);
    void makeIndex() const;

    std::unique_ptr<ArchiveSource> mSource;
    uint8_t mKey = 0;
    std::vector<MemberEntry> mFiles;
    // The files by folded path, made at the first look-up: an archive that is only listed,
    // as the index of the game's archives lists them all at start-up, needs none.
    mutable std::once_flag mIndexMade;
    mutable std::unordered_map<std::string, int> mIndex;
};

// An open member: where its chunks lie, and the last chunk decoded, so that reads of small
// ranges decode only the chunks they touch.
class HpiMember
{
public:
    // Checks the file record and the chunk table; throws FormatError.
    HpiMember(std::shared_ptr<const HpiArchive> archive, const MemberEntry& entry);

    uint32_t size() const { return mEntry.size; }
    // Copies up to count bytes from offset; returns the bytes copied (0 past the end). Throws
    // FormatError on a damaged chunk.
    size_t read(uint64_t offset, uint8_t* dest, size_t count);

private:
    size_t chunkPlainSize(size_t chunk) const;
    // Safe to run for several chunks at once on different threads.
    void decodeInto(size_t chunk, uint8_t* out) const;
    // Whole chunks first .. first + count - 1 straight into out, on several threads when
    // there are enough of them; the failure of the lowest failing chunk is thrown.
    void decodeRun(size_t first, size_t count, uint8_t* out) const;
    const uint8_t* cachedChunk(size_t chunk);

    std::shared_ptr<const HpiArchive> mArchive;
    MemberEntry mEntry;
    std::vector<uint64_t> mChunkOffsets;
    std::vector<uint32_t> mChunkLengths;
    std::vector<uint8_t> mCached;
    size_t mCachedChunk = SIZE_MAX;
};

} // namespace hpi
