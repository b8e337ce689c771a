// Cutting pictures into 32x32 tiles and the tile checksums that find equal tiles.
#include "platform/pixels/pixels.h"

#include <cstring>
#include <initializer_list>

namespace pixels {

namespace {

constexpr uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t Prime3 = 0x165667B19E3779F9ull;

constexpr uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t mixLane(uint64_t lane, uint64_t word) { return rotl(lane + word * Prime2, 31) * Prime1; }

// Eight bytes at a time in four independent lanes, so that the multiplies overlap and a tile
// hashes about as fast as it is read; then the lanes are mixed down to 32 bits. Equal bytes
// always give equal values.
int32_t tileChecksum(const uint8_t* tile)
{
    uint64_t a = Prime1 + Prime2, b = Prime2, c = 0, d = 0 - Prime1;
    for (size_t i = 0; i < TileBytes; i += 32) {
        a = mixLane(a, load64(tile + i));
        b = mixLane(b, load64(tile + i + 8));
        c = mixLane(c, load64(tile + i + 16));
        d = mixLane(d, load64(tile + i + 24));
    }
    uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18);
    for (uint64_t lane : { a, b, c, d })
        h = (h ^ mixLane(0, lane)) * Prime1 + Prime3;
    h ^= h >> 33;
    h *= Prime2;
    h ^= h >> 29;
    h *= Prime3;
    h ^= h >> 32;
    return int32_t(uint32_t(h));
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
