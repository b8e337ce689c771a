// Cutting pictures into 32x32 tiles and the tile checksums that find equal tiles.
#include "platform/pixels/pixels.h"

#include <cstring>

namespace pixels {

namespace {

// FNV-1a over one tile: cheap, and equal bytes always give equal values.
int32_t tileChecksum(const uint8_t* tile)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < TileBytes; ++i) {
        hash ^= tile[i];
        hash *= 16777619u;
    }
    return int32_t(hash);
}

} // namespace

void CreateTileChecksumList(
    std::span<const uint8_t> Tiles, std::span<int32_t> Checksums, int32_t LastIndex)
{
    for (int64_t k = 0; k <= LastIndex; ++k) {
        if (size_t(k) >= Checksums.size() || size_t(k) >= Tiles.size() / TileBytes)
            return;
        Checksums[size_t(k)] = tileChecksum(Tiles.data() + size_t(k) * TileBytes);
    }
}

void CreateTilesFromBmp(
    std::span<const uint8_t> Pixels, std::span<uint8_t> Tiles, int32_t Width, int32_t Height)
{
    if (Width < TileSide || Height < TileSide)
        return;
    size_t columns = size_t(Width / TileSide), rows = size_t(Height / TileSide);
    size_t room = Tiles.size() / TileBytes;
    for (size_t k = 0; k < columns * rows && k < room; ++k) {
        size_t left = (k % columns) * TileSide, top = (k / columns) * TileSide;
        for (size_t line = 0; line < size_t(TileSide); ++line) {
            size_t from = (top + line) * size_t(Width) + left;
            if (from + TileSide > Pixels.size())
                return;
            std::memcpy(
                Tiles.data() + k * TileBytes + line * TileSide, Pixels.data() + from, TileSide);
        }
    }
}

} // namespace pixels
