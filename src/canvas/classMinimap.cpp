// One map's minimap: picture size, the draft and final pictures and the map-file block.
#include "canvas/classMinimap.h"

#include "canvas/palette_file.h"
#include "platform/format_error.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// floor(a / b) in 64 bits; a playable side of 0 or less (the smallest maps) gives 0 instead of
// a fault or a negative picture.
int32_t scaledSide(int64_t shorter, int64_t longer)
{
    if (longer <= 0 || shorter <= 0)
        return 0;
    return int32_t(shorter * classMinimap::Side / longer);
}

// value / 1024 rounded to the nearest integer, halves to even.
int32_t averageOf1024(uint32_t sum)
{
    const uint32_t q = sum >> 10, rest = sum & 1023;
    return int32_t(q + ((rest > 512 || (rest == 512 && (q & 1))) ? 1 : 0));
}

// The palette entry nearest each tile's average colour (the sum of the differences of red,
// green and blue; the lowest index of equally near ones), one per tile of graphics.
class TileColors
{
public:
    TileColors()
    {
        // Red, green and blue of an entry side by side in one number, so one addition per
        // pixel sums all three (1024 pixels of 255 fit in 21 bits).
        for (size_t c = 0; c < 256; ++c) {
            mBlue[c] = Palette[c * 4];
            mGreen[c] = Palette[c * 4 + 1];
            mRed[c] = Palette[c * 4 + 2];
            mPacked[c] = uint64_t(mRed[c]) | uint64_t(mGreen[c]) << 21 | uint64_t(mBlue[c]) << 42;
        }
    }

    uint8_t of(const uint8_t* tile) const
    {
        // Four sums running side by side, one per pixel of four.
        uint64_t first = 0, second = 0, third = 0, fourth = 0;
        for (size_t p = 0; p < 1024; p += 4) {
            first += mPacked[tile[p]];
            second += mPacked[tile[p + 1]];
            third += mPacked[tile[p + 2]];
            fourth += mPacked[tile[p + 3]];
        }
        const uint64_t sum = first + second + third + fourth;
        const uint32_t mask = (1u << 21) - 1;
        return nearest(averageOf1024(uint32_t(sum) & mask),
            averageOf1024(uint32_t(sum >> 21) & mask), averageOf1024(uint32_t(sum >> 42) & mask));
    }

private:
    // The first entry at the smallest distance: the smallest distance is found over all
    // entries at once, then its first entry.
    uint8_t nearest(int32_t r, int32_t g, int32_t b) const
    {
        std::array<int16_t, 256> distance;
        for (size_t c = 0; c < 256; ++c)
            distance[c]
                = int16_t(std::abs(g - mGreen[c]) + std::abs(r - mRed[c]) + std::abs(b - mBlue[c]));
        int16_t best = distance[0];
        for (size_t c = 1; c < 256; ++c)
            best = std::min(best, distance[c]);
        size_t chosen = 0;
        while (distance[chosen] != best)
            ++chosen;
        return uint8_t(chosen);
    }

    std::array<int16_t, 256> mRed, mGreen, mBlue;
    std::array<uint64_t, 256> mPacked;
};

// Moves the progress bar only when its shown value changes, so that a map of many tiles does
// not run the window's events thousands of times for the same picture.
class ProgressSteps
{
public:
    explicit ProgressSteps(ProgressSink& window)
        : mWindow(window)
    { }
    void phase(const QString& status)
    {
        mWindow.Captions(status, QString());
        mShown = 0;
        mWindow.Update(0, 1);
    }
    // True when the window was told, and so window events ran.
    bool step(int64_t value, int64_t max)
    {
        const int64_t percent = max > 0 ? value * 100 / max : 100;
        if (percent == mShown)
            return false;
        mShown = percent;
        mWindow.Update(int32_t(percent), 100);
        return true;
    }

private:
    ProgressSink& mWindow;
    int64_t mShown = 0;
};

// The map's tile numbers and graphics as they stood when the picture began. They are read in
// place while window events run; the canvas stays live under the progress window, so a click
// may still grow or empty them, and the picture then ends where it stands rather than read
// arrays that have moved.
class ArraysInPlace
{
public:
    ArraysInPlace(const std::vector<int32_t>& tileMap, const std::vector<uint8_t>& graphics)
        : mTileMap(tileMap)
        , mGraphics(graphics)
        , mTileMapData(tileMap.data())
        , mGraphicsData(graphics.data())
        , mTileMapSize(tileMap.size())
        , mGraphicsSize(graphics.size())
    { }
    bool unchanged() const
    {
        return mTileMap.data() == mTileMapData && mTileMap.size() == mTileMapSize
            && mGraphics.data() == mGraphicsData && mGraphics.size() == mGraphicsSize;
    }

private:
    const std::vector<int32_t>& mTileMap;
    const std::vector<uint8_t>& mGraphics;
    const int32_t* mTileMapData;
    const uint8_t* mGraphicsData;
    size_t mTileMapSize;
    size_t mGraphicsSize;
};

// One palette index per tile of graphics; empty when the arrays changed under the bar.
std::optional<std::vector<uint8_t>> tileColorTable(
    const std::vector<uint8_t>& graphics, const ArraysInPlace& arrays, ProgressSteps& progress)
{
    const TileColors colors;
    const size_t tiles = graphics.size() / 1024;
    const uint8_t standIn = classMinimap::BackgroundStandIn(Palette);
    std::vector<uint8_t> table(tiles);
    const int64_t last = std::max<int64_t>(int64_t(tiles) - 1, 1);
    for (size_t k = 0; k < tiles; ++k) {
        const uint8_t colour = colors.of(graphics.data() + k * 1024);
        table[k] = colour == classMinimap::Background ? standIn : colour;
        if (progress.step(int64_t(k), last) && !arrays.unchanged())
            return std::nullopt;
    }
    return table;
}

} // namespace

classMinimap::classMinimap()
    : MiniMapData(DataSize, 0)
{ }

uint8_t classMinimap::BackgroundStandIn(const std::array<uint8_t, 1024>& palette)
{
    const uint8_t* background = palette.data() + size_t(Background) * 4;
    int32_t best = std::numeric_limits<int32_t>::max();
    uint8_t chosen = 0;
    for (size_t c = 0; c < 256; ++c) {
        if (c == Background)
            continue;
        int32_t distance = 0;
        for (size_t k = 0; k < 3; ++k)
            distance += std::abs(int32_t(palette[c * 4 + k]) - int32_t(background[k]));
        if (distance < best) {
            best = distance;
            chosen = uint8_t(c);
        }
    }
    return chosen;
}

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
        MiniMapWidth = TNTMapWidth > 0 ? Side : 0;
        MiniMapHeight = MiniMapWidth;
    }
    MiniMapResizeScale();
}

template <class Sample, class RowDone>
bool classMinimap::sampleTiles(std::span<const int32_t> MapData, Sample&& sample, RowDone&& rowDone)
{
    if (MiniMapWidth <= 0 || MiniMapHeight <= 0 || HeaderWidth < 2)
        return false;
    // The running positions are single precision, as the game's own minimaps were sampled.
    const double stepX = double(TNTMapWidth) / MiniMapWidth;
    const double stepY = double(TNTMapHeight) / MiniMapHeight;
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
            if (tileColumn >= tilesPerRow || index >= MapData.size() || MapData[index] < 0)
                return false;
            if (!sample(size_t(i) * Side + size_t(j), size_t(MapData[index]), tx, ty))
                return false;
            x = float(x + stepX);
            if (x >= float(TNTMapWidth))
                x = float(TNTMapWidth - 1);
        }
        if (!rowDone(i))
            return false;
        y = float(y + stepY);
        if (y >= float(TNTMapHeight))
            y = float(TNTMapHeight - 1);
    }
    return true;
}

void classMinimap::MiniMapGenerateDraft(
    std::span<const int32_t> MapData, std::span<const uint8_t> TileData)
{
    MiniMapCalculateDimensions();
    std::fill(MiniMapData.begin(), MiniMapData.end(), Background);
    const uint8_t standIn = BackgroundStandIn(Palette);
    sampleTiles(
        MapData,
        [&](size_t to, size_t tile, size_t tx, size_t ty) {
            const size_t pixel = tile * 1024 + ty * 32 + tx;
            if (pixel >= TileData.size())
                return false;
            const uint8_t colour = TileData[pixel];
            MiniMapData[to] = colour == Background ? standIn : colour;
            return true;
        },
        [](int32_t) { return true; });
    MiniMapRefresh();
}

void classMinimap::MiniMapGenerateFinal(
    const std::vector<int32_t>& MapData, const std::vector<uint8_t>& TileData)
{
    // A second run started from a click while this one lets events run would write over it.
    if (ui::OperationRunning())
        return;
    ui::OperationGuard guard;
    ui::BusyPointer busy;
    ProgressSession session("Generating...", "Creating Minimap");
    ProgressSteps progress(session.window());
    MiniMapCalculateDimensions();
    std::fill(MiniMapData.begin(), MiniMapData.end(), Background);

    progress.phase("Creating average tile color table...");
    const ArraysInPlace arrays(MapData, TileData);
    const std::optional<std::vector<uint8_t>> table = tileColorTable(TileData, arrays, progress);
    if (table) {
        progress.phase("Generating Minimap...");
        if (arrays.unchanged())
            sampleTiles(
                MapData,
                [&](size_t to, size_t tile, size_t, size_t) {
                    if (tile >= table->size())
                        return false;
                    MiniMapData[to] = (*table)[tile];
                    return true;
                },
                [&](int32_t row) {
                    return !progress.step(row + 1, MiniMapHeight) || arrays.unchanged();
                });
    }
    MiniMapRefresh();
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
    if (position > MapBuffer.size() || MapBuffer.size() - position < BlockSize)
        return false;
    const uint8_t sizes[8] = { Side, 0, 0, 0, Side, 0, 0, 0 };
    auto out = MapBuffer.begin() + std::ptrdiff_t(position);
    std::copy_n(sizes, sizeof sizes, out);
    std::copy_n(MiniMapData.begin(), DataSize, out + sizeof sizes);
    return true;
}
