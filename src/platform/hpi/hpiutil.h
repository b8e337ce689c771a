// The game-archive library: reads and writes the game's HPI archives (.hpi, .ufo, .ccx, .gpf,
// .gp3). Handles are positive integers; 0 means failure.
#pragma once

#include "platform/hpi/hpi_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hpi {

int32_t HPIOpen(const std::string& archivePath);
void HPIClose(int32_t archive);
// The archive's file as it was when HPIOpen opened it; none for no such archive.
FileStamp HPIArchiveStamp(int32_t archive);
// Lists files in stored order with their full "\"-joined paths. Start with cursor 0; returns the
// next cursor, 0 when no entry is left.
int32_t HPIGetFiles(int32_t archive, int32_t cursor, std::string& memberPath);
// Calls visit with the path of every file, as HPIGetFiles lists them, looking the handle up
// once, so that archives listed on several threads at once do not wait on each other. False for
// no such archive. What visit throws ends the listing and passes on.
bool HPIForEachFile(int32_t archive, const std::function<void(const std::string&)>& visit);
// Member paths compare ignoring ASCII case.
int32_t HPIOpenFile(int32_t archive, const std::string& memberPath);
// The size of an open member, or -1 for no such member.
int32_t HPIMemberSize(int32_t member);
// Copies up to count bytes from offset of an open member; returns the bytes copied. A large
// read decodes its chunks on several threads (parallel::threadCount).
int32_t HPIGet(void* destination, int32_t member, int32_t offset, int32_t count);
void HPICloseFile(int32_t member);
int32_t HPIExtractFile(int32_t archive, const std::string& memberPath, const std::string& filePath);
// The whole member in memory.
std::optional<std::vector<uint8_t>> HPIReadFile(int32_t archive, const std::string& memberPath);
// The whole member of the archive at archivePath in memory, read through the cache of open
// archives below; nothing when the archive or the member cannot be read.
std::optional<std::vector<uint8_t>> readArchiveMember(
    const std::string& archivePath, const std::string& memberPath);
// Opens a member of the archive at archivePath through a small cache of open archives, so that
// a run of reads from one archive reads its directory once. An archive changed or gone on disk
// since it was cached is opened anew. Close the member with HPICloseFile; 0 on failure.
int32_t openCachedMember(const std::string& archivePath, const std::string& memberPath);
// Lets go of every archive the cache holds open.
void closeCachedArchives();

int32_t HPICreate(const std::string& archivePath, ProgressCallback callback);
void HPIAddFile(int32_t pack, const std::string& memberPath, const std::string& sourcePath);
int32_t HPIAddFileFromMemory(
    int32_t pack, const std::string& memberPath, const void* data, int32_t size);

// Adds a member whose bytes are taken from bytes while HPIPackArchive runs, without a copy:
// what they are made from must stay unchanged until then. 0 on failure.
int32_t HPIAddFileFromBytes(
    int32_t pack, const std::string& memberPath, std::shared_ptr<const MemberBytes> bytes);

// The bytes of a member held whole in memory, as a member read from one archive is kept in
// another that replaces it.
class HeldBytes : public MemberBytes
{
public:
    explicit HeldBytes(std::vector<uint8_t> bytes)
        : mBytes(std::move(bytes))
    { }
    uint64_t size() const override { return mBytes.size(); }
    void copy(uint64_t offset, uint8_t* destination, size_t count) const override
    {
        std::copy_n(mBytes.begin() + std::ptrdiff_t(offset), count, destination);
    }

private:
    std::vector<uint8_t> mBytes;
};

// method 1: LZ77, 2: zlib. Returns 0 on failure, and then fills error when it is given. With
// replaced, the archive is put in place only while the file it replaces is still the one
// expected (see ReplacedFile); else nothing is replaced and error says changedMeanwhile.
int32_t HPIPackArchive(
    int32_t pack, int32_t method, PackError* error = nullptr, ReplacedFile* replaced = nullptr);

// The game's folder, ending in "/", or "" when it cannot be found.
std::string GetTADirectory();

} // namespace hpi
