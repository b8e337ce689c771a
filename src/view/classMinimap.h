// One map's 252 x 252 minimap: its picture bytes, where the picture sits in them, the draft
// picture, and its block of the map file.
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
    static constexpr uint8_t Background = 100; // what the picture holds where no map is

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

    // Point samples of the tiles over the playable area, one per picture pixel; the rest of the
    // buffer holds index 100. Stops at a tile number that lies outside the tile graphics.
    void MiniMapGenerateDraft(std::span<const int32_t> MapData, std::span<const uint8_t> TileData);

    // Takes the 63504 picture bytes at the start of pixels (the block after its two sizes, which
    // are never read). The buffer is filled with index 100 first, so that a short block leaves
    // nothing of an earlier map; then FormatError reports the short block.
    void MiniMapLoad(std::span<const uint8_t> pixels);

    // Places and sizes the view frame in the minimap window after the canvas scroll bars.
    void MiniMapViewPosition();

    // Writes the block (252, 252, then the picture) into MapBuffer at position. False, writing
    // nothing, when MapBuffer has no room for all 63512 bytes there.
    bool WriteMinimap(std::span<uint8_t> MapBuffer, size_t position) const;

    // The picture: 252 rows of 252 palette indexes, top row first; always 63504 bytes.
    std::vector<uint8_t>& data() { return MiniMapData; }
    const std::vector<uint8_t>& data() const { return MiniMapData; }

private:
    std::vector<uint8_t> MiniMapData;
};
