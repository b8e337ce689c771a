// The game-archive library: placeholder until the reader and writer land; every call fails.
#include "platform/hpi/hpiutil.h"

namespace hpi {

int32_t HPIOpen(const std::string&) { return 0; }
void HPIClose(int32_t) { }
int32_t HPIGetFiles(int32_t, int32_t, std::string&) { return 0; }
int32_t HPIOpenFile(int32_t, const std::string&) { return 0; }
int32_t HPIGet(void*, int32_t, int32_t, int32_t) { return 0; }
void HPICloseFile(int32_t) { }
int32_t HPIExtractFile(int32_t, const std::string&, const std::string&) { return 0; }
std::optional<std::vector<uint8_t>> HPIReadFile(int32_t, const std::string&) { return std::nullopt; }
int32_t HPICreate(const std::string&, ProgressCallback) { return 0; }
void HPIAddFile(int32_t, const std::string&, const std::string&) { }
int32_t HPIAddFileFromMemory(int32_t, const std::string&, const void*, int32_t) { return 0; }
int32_t HPIPackArchive(int32_t, int32_t) { return 0; }
std::string GetTADirectory() { return {}; }

} // namespace hpi
