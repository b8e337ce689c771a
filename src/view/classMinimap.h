// One map's 252 x 252 minimap: where the image sits in its buffer, the draft image, and the
// minimap block of a map file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tnt {
class BlockSource;
}

// Holds the minimap buffer of one map document; the document sets the two header sizes before
// anything else runs.
class classMinimap
{
public:
    static constexpr int32_t Side = 252;
    static constexpr size_t DataSize = 252 * 252;
    static constexpr size_t BlockSize = 8 + DataSize;
    static constexpr uint8_t Background = 100;

    int32_t HeaderWidth = 0;
    int32_t HeaderHeight = 0;
    int32_t TNTMapWidth = 0;
    int32_t TNTMapHeight = 0;
    int32_t MiniMapWidth = 0;
    int32_t MiniMapHeight = 0;
    int32_t MiniMapScaleWidth = 0;
    int32_t MiniMapScaleHeight = 0;

    // The playable area and the part of the buffer the image takes (the long side 252 pixels).
    void MiniMapCalculateDimensions();
    // Point samples of the tiles over the playable area; the rest of the buffer becomes
    // index 100. Stops at the first tile number that lies outside the tile graphics.
    void MiniMapGenerateDraft(std::span<const int32_t> MapData, std::span<const uint8_t> TileData);
    // The 63504 pixels at Pointer + 8 of a map file; the two size fields are not read. The
    // buffer is filled with index 100 first, so a short read leaves nothing of an earlier map;
    // false when fewer bytes were there.
    bool MiniMapLoad(tnt::BlockSource& File, uint64_t Pointer);
    // The block (252, 252, then the pixels) at position; false, writing nothing, when the
    // buffer has no room for all 63512 bytes there.
    bool WriteMinimap(std::span<uint8_t> MapBuffer, size_t position) const;

    std::span<const uint8_t, DataSize> data() const { return MiniMapData; }
    std::span<uint8_t, DataSize> data() { return MiniMapData; }

private:
    std::array<uint8_t, DataSize> MiniMapData {};
};
