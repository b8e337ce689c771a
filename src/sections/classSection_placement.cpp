// Moving terrain between a section and a map: paste, lift, repeat, and the floating selection's
// height access.
#include "sections/classSection.h"

#include "platform/pixels/pixels.h"
#include "platform/ui/ui.h"
#include "sections/section_globals.h"

#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr size_t TileBytes = pixels::TileBytes;
constexpr int32_t MaxSectionTiles = 32768; // tile numbers of a section are 16-bit

void refreshStatusBar()
{
    if (SectionStatusRefresh)
        SectionStatusRefresh();
}

uint8_t clampHeight(int32_t value) { return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value)); }

uint64_t area(int32_t width, int32_t height) { return uint64_t(width) * uint64_t(height); }

} // namespace

void classSection::PasteSection(int32_t StartX, int32_t StartY, int32_t MapWidth,
    int32_t MapHeight, std::vector<int32_t>& PasteMapData, std::vector<uint8_t>& PasteHeightData,
    std::vector<uint8_t>& PasteTileData, std::vector<int32_t>& PasteTileList)
{
    try {
        const bool tiles = RegionTiles != 0;
        const bool heights = RegionHeight != 0;
        if (MapWidth < 0 || MapHeight < 0)
            throw std::runtime_error("the map has no size");
        const uint64_t mapCells = area(MapWidth, MapHeight);
        if (tiles && (!tilesUsable() || TileList.size() < size_t(tileCount())))
            throw std::runtime_error("the section's tiles are not loaded");
        if (heights && !heightsUsable())
            throw std::runtime_error("the section's heights are not loaded");
        if (tiles && PasteMapData.size() < mapCells)
            throw std::runtime_error("the map's tile grid is smaller than the map");
        if (heights && PasteHeightData.size() < 4 * mapCells)
            throw std::runtime_error("the map's heights are smaller than the map");
        if (tiles && PasteTileData.size() < PasteTileList.size() * TileBytes)
            throw std::runtime_error("the map has fewer tile images than checksums");

        // Each section tile goes to the first map tile with the same bytes; the checksum is only
        // the quick test. Tiles the map lacks are appended, in order.
        std::vector<int32_t> target(size_t(tileCount()), 0);
        if (tiles) {
            const size_t mapTiles = PasteTileList.size();
            std::unordered_map<int32_t, std::vector<size_t>> byChecksum;
            for (size_t j = 0; j < mapTiles; ++j)
                byChecksum[PasteTileList[j]].push_back(j);
            std::vector<size_t> added;
            for (size_t i = 0; i < target.size(); ++i) {
                const uint8_t* tile = TileData.data() + i * TileBytes;
                int64_t found = -1;
                auto same = byChecksum.find(TileList[i]);
                if (same != byChecksum.end())
                    for (size_t j : same->second)
                        if (std::memcmp(PasteTileData.data() + j * TileBytes, tile, TileBytes) == 0) {
                            found = int64_t(j);
                            break;
                        }
                if (found < 0) {
                    found = int64_t(mapTiles + added.size());
                    added.push_back(i);
                }
                target[i] = int32_t(found);
            }
            PasteTileData.resize((mapTiles + added.size()) * TileBytes);
            for (size_t p = 0; p < added.size(); ++p) {
                PasteTileList.push_back(TileList[added[p]]);
                std::memcpy(PasteTileData.data() + (mapTiles + p) * TileBytes,
                    TileData.data() + added[p] * TileBytes, TileBytes);
            }
        }

        const int32_t offset = SectionHeightOffset;
        for (int64_t r = 0; r < Height; ++r) {
            for (int64_t c = 0; c < Width; ++c) {
                const int64_t x = int64_t(StartX) + c;
                const int64_t y = int64_t(StartY) + r;
                if (x < 0 || x >= MapWidth || y < 0 || y >= MapHeight)
                    continue;
                if (tiles)
                    PasteMapData[size_t(x + y * MapWidth)] = target[size_t(MapData[size_t(c + r * Width)])];
                if (!heights)
                    continue;
                for (int64_t dy = 0; dy < 2; ++dy)
                    for (int64_t dx = 0; dx < 2; ++dx) {
                        uint8_t h = HeightData[size_t((2 * c + dx) + (2 * r + dy) * 2 * Width)];
                        PasteHeightData[size_t((2 * x + dx) + (2 * y + dy) * 2 * MapWidth)]
                            = clampHeight(int32_t(h) + offset);
                    }
            }
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("There was an error pasting this section: ") + QString::fromUtf8(e.what()),
            ui::vbExclamation);
    }
    refreshStatusBar();
}

void classSection::CopySection(int32_t Left, int32_t Top, int32_t rWidth, int32_t rHeight,
    int32_t MapWidth, int32_t MapHeight, std::vector<int32_t>& rMapData,
    std::vector<uint8_t>& rHeightData, const std::vector<uint8_t>& rTileData)
{
    const bool tiles = RegionTiles != 0;
    const bool heights = RegionHeight != 0;
    const uint64_t mapCells = MapWidth > 0 && MapHeight > 0 ? area(MapWidth, MapHeight) : 0;
    // Everything is checked before the map is touched: a lift that cannot finish takes nothing,
    // so no cell is cleared without its content being held.
    bool ok = rWidth >= 0 && rHeight >= 0 && Left >= 0 && Top >= 0
        && int64_t(Left) + rWidth <= MapWidth && int64_t(Top) + rHeight <= MapHeight
        && (!tiles || rMapData.size() >= mapCells) && (!heights || rHeightData.size() >= 4 * mapCells);

    std::unordered_map<int32_t, int16_t> numberOf; // map tile number -> section tile number
    std::vector<int32_t> order;                    // map tile numbers in order of first use
    const int64_t mapTiles = int64_t(rTileData.size() / TileBytes);
    for (int64_t r = 0; ok && tiles && r < rHeight; ++r)
        for (int64_t c = 0; ok && c < rWidth; ++c) {
            int32_t m = rMapData[size_t((Left + c) + (Top + r) * int64_t(MapWidth))];
            if (m < 0 || m >= mapTiles)
                ok = false;
            else if (!numberOf.count(m)) {
                ok = int32_t(order.size()) < MaxSectionTiles;
                numberOf.emplace(m, int16_t(order.size()));
                order.push_back(m);
            }
        }

    Width = ok ? rWidth : 0;
    Height = ok ? rHeight : 0;
    MapData.assign(size_t(area(Width, Height)), 0);
    HeightData.assign(size_t(4 * area(Width, Height)), 0);
    TileData.clear();
    if (ok && tiles) {
        TileData.resize(order.size() * TileBytes);
        for (size_t k = 0; k < order.size(); ++k)
            std::memcpy(TileData.data() + k * TileBytes, rTileData.data() + size_t(order[k]) * TileBytes,
                TileBytes);
    }
    for (int64_t r = 0; ok && r < rHeight; ++r)
        for (int64_t c = 0; c < rWidth; ++c) {
            const int64_t x = Left + c;
            const int64_t y = Top + r;
            if (tiles) {
                int32_t& cell = rMapData[size_t(x + y * MapWidth)];
                MapData[size_t(c + r * rWidth)] = numberOf[cell];
                cell = 0;
            }
            if (!heights)
                continue;
            for (int64_t dy = 0; dy < 2; ++dy)
                for (int64_t dx = 0; dx < 2; ++dx) {
                    uint8_t& h = rHeightData[size_t((2 * x + dx) + (2 * y + dy) * 2 * MapWidth)];
                    HeightData[size_t((2 * c + dx) + (2 * r + dy) * 2 * rWidth)] = h;
                    h = 0;
                }
        }
    UpdateTileList();
    refreshStatusBar();
}

void classSection::FillMap(std::vector<int32_t>& fMapData, std::vector<uint8_t>& fHeightData,
    std::vector<uint8_t>& fTileData, std::vector<int32_t>& fTileList, int32_t fWidth,
    int32_t fHeight)
{
    // The pattern repeats by width and height: a section of no size has nothing to repeat.
    if (Width <= 0 || Height <= 0 || fWidth <= 0 || fHeight <= 0)
        return;
    UpdateTileList();
    const uint64_t cells = area(fWidth, fHeight);
    // Without tile images of its own (lifted with tiles off, or not loaded) the section leaves
    // the target's tiles alone, so the target's grid never names tiles it lacks.
    const bool tiles = tileCount() > 0 && tilesUsable() && TileList.size() == size_t(tileCount())
        && fMapData.size() >= cells;
    const bool heights = heightsUsable() && fHeightData.size() >= 4 * cells;
    if (tiles) {
        fTileData = TileData;
        fTileList = TileList;
    }
    for (int64_t k = 0; k < fHeight; ++k)
        for (int64_t l = 0; l < fWidth; ++l) {
            const int64_t c = l % Width;
            const int64_t r = k % Height;
            if (tiles)
                fMapData[size_t(l + k * fWidth)] = MapData[size_t(c + r * Width)];
            if (!heights)
                continue;
            for (int64_t dy = 0; dy < 2; ++dy)
                for (int64_t dx = 0; dx < 2; ++dx)
                    fHeightData[size_t((2 * l + dx) + (2 * k + dy) * 2 * fWidth)]
                        = HeightData[size_t((2 * c + dx) + (2 * r + dy) * 2 * Width)];
        }
}

void classSection::FillOverlay()
{
    // Filling a floating selection from itself would change nothing.
    if (!SelectedSection || SelectedSection.get() == this || Width <= 0 || Height <= 0)
        return;
    std::vector<int32_t> grid(size_t(area(Width, Height)), 0);
    for (size_t i = 0; i < grid.size() && i < MapData.size(); ++i)
        grid[i] = MapData[i];
    SelectedSection->FillMap(grid, HeightData, TileData, TileList, Width, Height);
    MapData.assign(grid.size(), 0);
    for (size_t i = 0; i < grid.size(); ++i)
        MapData[i] = int16_t(grid[i]);
}

uint8_t classSection::GetHeight(int32_t Index) const
{
    if (RegionHeight == 0 || Index < 0 || size_t(Index) >= HeightData.size())
        return 0;
    return clampHeight(int32_t(HeightData[size_t(Index)]) + SectionHeightOffset);
}

void classSection::SetHeight(int32_t Index, uint8_t Height)
{
    const int32_t value = int32_t(Height) - SectionHeightOffset;
    if (value < 0 || value > 255 || Index < 0 || size_t(Index) >= HeightData.size())
        return;
    HeightData[size_t(Index)] = uint8_t(value);
}

void classSection::HeightSet(uint8_t Value) { std::fill(HeightData.begin(), HeightData.end(), Value); }
