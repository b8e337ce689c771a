// libFuzzer target for the map settings file's fixed point: any bytes read and written as a
// settings file, then the written text read and written again, give the same text both times.
// The first byte says which of the feature entries found the first reading places on the map.
#include "document/ota_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads a text as a map's settings file, places the feature entries whose bit of placing is set
// (entry i takes bit i % 8) and writes the file again.
std::string readAndWrite(std::string_view text, uint8_t placing)
{
    ota::Settings settings;
    ota::StartPositions startX {}, startZ {};
    ota::OtherKeys kept;
    const ota::FoundFeatures found = ota::readText(text, settings, startX, startZ, &kept);
    std::vector<bool> placed(found.Names.size(), false);
    for (size_t i = 1; i < placed.size(); ++i)
        placed[i] = (placing >> (i % 8)) & 1;
    ota::dropPlacedFeatures(kept, placed);
    return ota::writeText(settings, startX, startZ, &kept);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string first = readAndWrite(text, data[0]);
    const std::string second = readAndWrite(first, 0);
    if (first != second)
        __builtin_trap();
    return 0;
}
