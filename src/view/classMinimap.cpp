// One map's minimap: picture size, the draft picture and the map-file block.
#include "view/classMinimap.h"

#include "platform/format_error.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(a / b) in 64 bits; a playable side of 0 or less (the smallest maps) gives 0 instead of
// a fault or a negative picture.
int32_t scaledSide(int64_t shorter, int64_t longer)
{
    // Both sides must be positive. Shorter 800 and longer 1600 give 800 * 252 / 1600 = 126.
    if (longer <= 0 || shorter <= 0)
        return 0;
    // The product is taken in 64 bits, so a side above about 8.5 million does not overflow.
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
    // For example, a 64 x 64 header gives a playable area of 992 x 896. Height is the shorter
    // side, so the picture is 252 wide and 896 * 252 / 992 = 227 high.
    TNTMapWidth = int32_t(int64_t(HeaderWidth) * 16 - 32);
    TNTMapHeight = int32_t(int64_t(HeaderHeight) * 16 - 128);
    if (TNTMapHeight < TNTMapWidth) {
        MiniMapWidth = Side;
        MiniMapHeight = scaledSide(TNTMapHeight, TNTMapWidth);
    } else if (TNTMapWidth < TNTMapHeight) {
        MiniMapHeight = Side;
        MiniMapWidth = scaledSide(TNTMapWidth, TNTMapHeight);
    } else {
        // Equal sides give a 252 square, or 0 x 0 when both are 0 or less, as for a 2 x 8 header.
        MiniMapWidth = TNTMapWidth > 0 ? Side : 0;
        MiniMapHeight = MiniMapWidth;
    }
}

void classMinimap::MiniMapGenerateDraft(std::span<const int32_t> MapData,
                                        std::span<const uint8_t> TileData)
{
    MiniMapCalculateDimensions();
    // The fill comes first so that the buffer beyond the picture, and whatever an early return
    // leaves undrawn, holds the background.
    std::fill(MiniMapData.begin(), MiniMapData.end(), Background);
    if (MiniMapWidth <= 0 || MiniMapHeight <= 0)
        return;
    // The running positions are single precision, as the game's own minimaps were sampled.
    const double stepX = double(TNTMapWidth) / MiniMapWidth;
    const double stepY = double(TNTMapHeight) / MiniMapHeight;
    // Tiles are 32 pixels, two 16-pixel cells, so a row has HeaderWidth / 2 tiles and each tile
    // takes 1024 bytes of TileData.
    const size_t tilesPerRow = size_t(HeaderWidth / 2);
    float y = 0;
    for (int32_t i = 0; i < MiniMapHeight; ++i) {
        const size_t tileRow = size_t(std::floor(y / 32));
        const size_t ty = size_t(std::floor(y)) - tileRow * 32;
        float x = 0;
        for (int32_t j = 0; j < MiniMapWidth; ++j) {
            const size_t tileColumn = size_t(std::floor(x / 32));
            const size_t tx = size_t(std::floor(x)) - tileColumn * 32;
            const size_t index = tileRow * tilesPerRow + tileColumn;
            // A bad tile number ends the draft at that point, and the rest stays background.
            if (index >= MapData.size() || MapData[index] < 0)
                return;
            const size_t pixel = size_t(MapData[index]) * 1024 + ty * 32 + tx;
            if (pixel >= TileData.size())
                return;
            MiniMapData[size_t(i) * Side + size_t(j)] = TileData[pixel];
            x = float(x + stepX);
            // x and y are held at the last map pixel, so accumulated steps never sample past the
            // playable area.
            if (x >= float(TNTMapWidth))
                x = float(TNTMapWidth - 1);
        }
        y = float(y + stepY);
        if (y >= float(TNTMapHeight))
            y = float(TNTMapHeight - 1);
    }
}

void classMinimap::MiniMapLoad(std::span<const uint8_t> pixels)
{
    std::fill(MiniMapData.begin(), MiniMapData.end(), Background);
    std::copy_n(pixels.begin(), std::min(pixels.size(), DataSize), MiniMapData.begin());
    if (pixels.size() < DataSize)
        throw FormatError("the minimap ends early", pixels.size());
}

bool classMinimap::WriteMinimap(std::span<uint8_t> MapBuffer, size_t position) const
{
    // position is checked first so that the subtraction cannot wrap. A 100000-byte buffer at
    // position 40000 has 60000 bytes left, fewer than 63512, so it gets nothing.
    if (position > MapBuffer.size() || MapBuffer.size() - position < BlockSize)
        return false;
    // Each size is 252 as a four-byte number, low byte first.
    const uint8_t sizes[8] = { Side, 0, 0, 0, Side, 0, 0, 0 };
    auto out = MapBuffer.begin() + std::ptrdiff_t(position);
    std::copy_n(sizes, sizeof sizes, out);
    std::copy_n(MiniMapData.begin(), DataSize, out + sizeof sizes);
    return true;
}

void classMinimap::MiniMapViewPosition()
{
    // Not built yet: the minimap's view frame.
}
