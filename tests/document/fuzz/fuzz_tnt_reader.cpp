// libFuzzer target for the map file reader: any bytes as a map file, read from a buffer the way
// the document reads it. Bad input must end in FormatError, never in a crash or an over-read.
#include "document/tnt_format.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        tnt::BufferSource source(std::span<const uint8_t>(data, size));
        int pieces = 0;
        tnt::MapBlocks map = tnt::readMap(source, [&pieces] { ++pieces; });
        // The minimap the document reads after the blocks.
        std::vector<uint8_t> minimap(tnt::MinimapPixels);
        source.readAt(uint64_t(map.header[tnt::MiniMapOffset]) + tnt::MinimapSizeFields,
            minimap.data(), minimap.size());
    } catch (const FormatError&) { }
    return 0;
}
