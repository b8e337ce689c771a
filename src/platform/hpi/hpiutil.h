// The game-archive library: reads and writes the game's HPI archives (.hpi, .ufo, .ccx, .gpf, .gp3).
// Handles are positive integers; 0 means failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hpi {

// Progress of packing: the seventh argument is the work done, the eighth the total. Return 0 to
// go on.
using ProgressCallback = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t done, int32_t total);

int32_t HPIOpen(const std::string& archivePath);
void HPIClose(int32_t archive);
// Lists files in stored order with their full "\"-joined paths. Start with cursor 0; returns the
// next cursor, 0 when no entry is left.
int32_t HPIGetFiles(int32_t archive, int32_t cursor, std::string& memberPath);
// Member paths compare ignoring ASCII case.
int32_t HPIOpenFile(int32_t archive, const std::string& memberPath);
// Copies up to count bytes from offset of an open member; returns the bytes copied.
int32_t HPIGet(void* destination, int32_t member, int32_t offset, int32_t count);
void HPICloseFile(int32_t member);
int32_t HPIExtractFile(int32_t archive, const std::string& memberPath, const std::string& filePath);
// The whole member in memory.
std::optional<std::vector<uint8_t>> HPIReadFile(int32_t archive, const std::string& memberPath);
// The whole member of the archive at archivePath in memory, the archive opened and closed
// around the read; nothing when the archive or the member cannot be read.
std::optional<std::vector<uint8_t>> readArchiveMember(
    const std::string& archivePath, const std::string& memberPath);

int32_t HPICreate(const std::string& archivePath, ProgressCallback callback);
void HPIAddFile(int32_t pack, const std::string& memberPath, const std::string& sourcePath);
int32_t HPIAddFileFromMemory(int32_t pack, const std::string& memberPath, const void* data,
                             int32_t size);
// Why a pack was not written: what the system said (a full disk, a read-only file), or that
// memory ran out.
struct PackError
{
    std::string reason;
    bool outOfMemory = false;
};

// method 1: LZ77, 2: zlib. Returns 0 on failure, and then fills error when it is given.
int32_t HPIPackArchive(int32_t pack, int32_t method, PackError* error = nullptr);

// The game's folder, ending in "/", or "" when it cannot be found.
std::string GetTADirectory();

} // namespace hpi
