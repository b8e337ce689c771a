// One map's 252 x 252 minimap: its picture bytes, where the picture sits in them, and its block
// of the map file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class classMinimap
{
public:
    static constexpr int32_t Side = 252;
    static constexpr size_t DataSize = size_t(Side) * Side; // 63504 picture bytes
    static constexpr size_t BlockSize = DataSize + 8; // the two sizes, then the picture

    classMinimap();

    // The map's size in 16-pixel cells; set by the document before anything else runs.
    int32_t HeaderWidth = 0;
    int32_t HeaderHeight = 0;
    // The playable area in map pixels.
    int32_t TNTMapWidth = 0;
    int32_t TNTMapHeight = 0;
    // The picture's size inside the 252 x 252 buffer.
    int32_t MiniMapWidth = 0;
    int32_t MiniMapHeight = 0;
    // The size the picture is shown at in the minimap window.
    int32_t MiniMapScaleWidth = 0;
    int32_t MiniMapScaleHeight = 0;

    // Playable area and picture size from HeaderWidth and HeaderHeight: the longer side 252,
    // the other in proportion, rounded down.
    void MiniMapCalculateDimensions();

    // Takes the 63504 picture bytes at the start of pixels (the block after its two sizes, which
    // are never read). Throws FormatError when fewer bytes are there; the picture is then
    // unchanged.
    void MiniMapLoad(std::span<const uint8_t> pixels);

    // Writes the block (252, 252, then the picture) into MapBuffer at position. A part that would
    // fall outside MapBuffer is skipped.
    void WriteMinimap(std::vector<uint8_t>& MapBuffer, size_t position) const;

    // The picture: 252 rows of 252 palette indexes, top row first; always 63504 bytes.
    std::vector<uint8_t>& data() { return MiniMapData; }
    const std::vector<uint8_t>& data() const { return MiniMapData; }

private:
    std::vector<uint8_t> MiniMapData;
};
