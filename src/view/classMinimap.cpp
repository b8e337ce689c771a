// One map's minimap: dimensions, the draft image and the map file block.
#include "view/classMinimap.h"

#include "document/tnt_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void classMinimap::MiniMapCalculateDimensions()
{
    TNTMapWidth = HeaderWidth * 16 - 32;
    TNTMapHeight = HeaderHeight * 16 - 128;
    if (TNTMapWidth <= 0 || TNTMapHeight <= 0) {
        // A map too small to have a playable area has no image.
        MiniMapWidth = 0;
        MiniMapHeight = 0;
        return;
    }
    MiniMapWidth = Side;
    MiniMapHeight = Side;
    if (TNTMapHeight < TNTMapWidth)
        MiniMapHeight = std::max(1, int32_t(std::floor(double(TNTMapHeight) * Side / TNTMapWidth)));
    else if (TNTMapWidth < TNTMapHeight)
        MiniMapWidth = std::max(1, int32_t(std::floor(double(TNTMapWidth) * Side / TNTMapHeight)));
}

void classMinimap::MiniMapGenerateDraft(std::span<const int32_t> MapData,
                                        std::span<const uint8_t> TileData)
{
    MiniMapCalculateDimensions();
    MiniMapData.fill(Background);
    if (MiniMapWidth <= 0 || MiniMapHeight <= 0)
        return;
    const double stepX = double(TNTMapWidth) / MiniMapWidth;
    const double stepY = double(TNTMapHeight) / MiniMapHeight;
    const size_t tilesPerRow = size_t(HeaderWidth / 2);
    float y = 0;
    for (int32_t i = 0; i < MiniMapHeight; ++i) {
        float x = 0;
        const size_t tileRow = size_t(std::floor(y / 32));
        const size_t ty = size_t(std::floor(y)) - tileRow * 32;
        for (int32_t j = 0; j < MiniMapWidth; ++j) {
            const size_t tileColumn = size_t(std::floor(x / 32));
            const size_t tx = size_t(std::floor(x)) - tileColumn * 32;
            const size_t index = tileRow * tilesPerRow + tileColumn;
            if (index >= MapData.size() || MapData[index] < 0)
                return;
            const size_t pixel = size_t(MapData[index]) * 1024 + ty * 32 + tx;
            if (pixel >= TileData.size())
                return;
            MiniMapData[size_t(i) * Side + size_t(j)] = TileData[pixel];
            x = float(x + stepX);
            if (x >= float(TNTMapWidth))
                x = float(TNTMapWidth - 1);
        }
        y = float(y + stepY);
        if (y >= float(TNTMapHeight))
            y = float(TNTMapHeight - 1);
    }
}

bool classMinimap::MiniMapLoad(tnt::BlockSource& File, uint64_t Pointer)
{
    MiniMapData.fill(Background);
    return File.readAt(Pointer + tnt::MinimapSizeFields, MiniMapData.data(), DataSize)
        == DataSize;
}

bool classMinimap::WriteMinimap(std::span<uint8_t> MapBuffer, size_t position) const
{
    if (position > MapBuffer.size() || BlockSize > MapBuffer.size() - position)
        return false;
    uint8_t* out = MapBuffer.data() + position;
    for (int field = 0; field < 2; ++field) {
        for (int b = 0; b < 4; ++b)
            out[field * 4 + b] = uint8_t(uint32_t(Side) >> (8 * b));
    }
    std::memcpy(out + 8, MiniMapData.data(), DataSize);
    return true;
}
