// One map's minimap: picture size and the map-file block.
#include "view/classMinimap.h"

#include "platform/format_error.h"

#include <algorithm>

namespace {

// floor(a / b) in 64 bits; a playable side of 0 (the smallest maps) gives 0 instead of a fault.
int32_t scaledSide(int64_t shorter, int64_t longer)
{
    if (longer == 0)
        return 0;
    int64_t a = shorter * classMinimap::Side;
    int64_t q = a / longer;
    if ((a % longer != 0) && ((a < 0) != (longer < 0)))
        --q;
    return int32_t(q);
}

} // namespace

classMinimap::classMinimap()
    : MiniMapData(DataSize, 0)
{ }

void classMinimap::MiniMapCalculateDimensions()
{
    TNTMapWidth = int32_t(int64_t(HeaderWidth) * 16 - 32);
    TNTMapHeight = int32_t(int64_t(HeaderHeight) * 16 - 128);
    if (TNTMapHeight < TNTMapWidth) {
        MiniMapWidth = Side;
        MiniMapHeight = scaledSide(TNTMapHeight, TNTMapWidth);
    } else if (TNTMapWidth < TNTMapHeight) {
        MiniMapHeight = Side;
        MiniMapWidth = scaledSide(TNTMapWidth, TNTMapHeight);
    } else {
        MiniMapWidth = Side;
        MiniMapHeight = Side;
    }
}

void classMinimap::MiniMapLoad(std::span<const uint8_t> pixels)
{
    if (pixels.size() < DataSize)
        throw FormatError("the minimap ends early", pixels.size());
    std::copy_n(pixels.begin(), DataSize, MiniMapData.begin());
}

void classMinimap::WriteMinimap(std::vector<uint8_t>& MapBuffer, size_t position) const
{
    const uint8_t sizes[8] = { Side, 0, 0, 0, Side, 0, 0, 0 };
    if (position <= MapBuffer.size() && MapBuffer.size() - position >= sizeof sizes)
        std::copy_n(sizes, sizeof sizes, MapBuffer.begin() + std::ptrdiff_t(position));
    size_t at = position + sizeof sizes;
    if (at >= sizeof sizes && at <= MapBuffer.size() && MapBuffer.size() - at >= DataSize)
        std::copy_n(MiniMapData.begin(), DataSize, MapBuffer.begin() + std::ptrdiff_t(at));
}
