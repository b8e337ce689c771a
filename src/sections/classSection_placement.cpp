// Moving terrain between a section and a map: paste, lift, repeat, and the floating selection's
// height access.
#include "sections/classSection.h"

#include "platform/large_arrays.h"
#include "platform/pixels/pixels.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_globals.h"

#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr size_t TileBytes = pixels::TileBytes;
constexpr int32_t MaxSectionTiles = 65536; // tile numbers of a section are 16-bit, unsigned

void refreshStatusBar() { ui::window().refreshStatusBar(); }

uint8_t clampHeight(int32_t value) { return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value)); }

uint64_t area(int32_t width, int32_t height) { return uint64_t(width) * uint64_t(height); }

const uint8_t* tile(std::span<const uint8_t> tiles, size_t n)
{
    return tiles.data() + n * TileBytes;
}

// Each section tile goes to the first map tile with the same bytes, the checksum being only the
// quick test; tiles the map lacks are appended in order, whether or not a cell of theirs lands
// inside the map, and are not matched with each other. Returns each section tile's map number.
std::vector<int32_t> shareTiles(std::span<const uint8_t> tiles, std::span<const int32_t> list,
    std::vector<uint8_t>& mapTiles, std::vector<int32_t>& mapList)
{
    const size_t before = mapList.size();
    std::unordered_map<int32_t, std::vector<size_t>> byChecksum;
    for (size_t j = 0; j < before; ++j)
        byChecksum[mapList[j]].push_back(j);
    std::vector<int32_t> target(tiles.size() / TileBytes, 0);
    const std::vector<size_t> none;
    std::vector<size_t> added;
    for (size_t i = 0; i < target.size(); ++i) {
        int64_t found = -1;
        auto same = byChecksum.find(list[i]);
        for (size_t j : same == byChecksum.end() ? none : same->second)
            if (std::memcmp(mapTiles.data() + j * TileBytes, tile(tiles, i), TileBytes) == 0) {
                found = int64_t(j);
                break;
            }
        if (found < 0) {
            found = int64_t(before + added.size());
            added.push_back(i);
        }
        target[i] = int32_t(found);
    }
    mapTiles.resize((before + added.size()) * TileBytes);
    for (size_t p = 0; p < added.size(); ++p) {
        mapList.push_back(list[added[p]]);
        std::memcpy(mapTiles.data() + (before + p) * TileBytes, tile(tiles, added[p]), TileBytes);
    }
    return target;
}

// The section tile number of each map tile number met in the rectangle, in order of first use,
// as long as every number names a map tile and they fit in a section's tile numbers.
struct LiftedTiles
{
    std::unordered_map<int32_t, int32_t> numberOf;
    std::vector<int32_t> order;
};
std::optional<LiftedTiles> numberTiles(const std::vector<int32_t>& grid, int64_t mapWidth,
    int64_t left, int64_t top, int64_t width, int64_t height, int64_t mapTiles)
{
    LiftedTiles lifted;
    for (int64_t r = 0; r < height; ++r)
        for (int64_t c = 0; c < width; ++c) {
            const int32_t m = grid[size_t((left + c) + (top + r) * mapWidth)];
            if (m < 0 || m >= mapTiles)
                return std::nullopt;
            if (lifted.numberOf.count(m))
                continue;
            if (int32_t(lifted.order.size()) >= MaxSectionTiles)
                return std::nullopt;
            lifted.numberOf.emplace(m, int32_t(lifted.order.size()));
            lifted.order.push_back(m);
        }
    return lifted;
}

} // namespace

bool classSection::PasteSection(int32_t StartX, int32_t StartY, int32_t MapWidth, int32_t MapHeight,
    std::vector<int32_t>& PasteMapData, std::vector<uint8_t>& PasteHeightData,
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

        std::vector<int32_t> target;
        if (tiles)
            target = shareTiles(TileData, TileList, PasteTileData, PasteTileList);

        const int32_t offset = SectionHeightOffset;
        for (int64_t r = 0; r < Height; ++r) {
            for (int64_t c = 0; c < Width; ++c) {
                const int64_t x = int64_t(StartX) + c;
                const int64_t y = int64_t(StartY) + r;
                if (x < 0 || x >= MapWidth || y < 0 || y >= MapHeight)
                    continue;
                if (tiles)
                    PasteMapData[size_t(x + y * MapWidth)]
                        = target[size_t(tileNumberAt(size_t(c + r * Width)))];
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
        ui::MsgBox(QStringLiteral("There was an error pasting this section: ")
                + QString::fromUtf8(e.what()),
            ui::vbExclamation);
        refreshStatusBar();
        return false;
    }
    refreshStatusBar();
    return true;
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
        && (!tiles || rMapData.size() >= mapCells)
        && (!heights || rHeightData.size() >= 4 * mapCells);

    std::optional<LiftedTiles> lifted;
    if (ok && tiles) {
        lifted = numberTiles(
            rMapData, MapWidth, Left, Top, rWidth, rHeight, int64_t(rTileData.size() / TileBytes));
        ok = lifted.has_value();
    }

    Width = ok ? rWidth : 0;
    Height = ok ? rHeight : 0;
    MapData.assign(size_t(area(Width, Height)), 0);
    HeightData.assign(size_t(4 * area(Width, Height)), 0);
    TileData.clear();
    if (ok && tiles) {
        // Appended, not zero-filled first: a whole map's tiles are tens of megabytes.
        large_arrays::reserve(TileData, lifted->order.size() * TileBytes);
        for (int32_t m : lifted->order)
            TileData.insert(
                TileData.end(), tile(rTileData, size_t(m)), tile(rTileData, size_t(m)) + TileBytes);
    }
    for (int64_t r = 0; ok && r < rHeight; ++r)
        for (int64_t c = 0; c < rWidth; ++c) {
            const int64_t x = Left + c;
            const int64_t y = Top + r;
            if (tiles) {
                int32_t& cell = rMapData[size_t(x + y * MapWidth)];
                MapData[size_t(c + r * rWidth)] = int16_t(uint16_t(lifted->numberOf.at(cell)));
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
                fMapData[size_t(l + k * fWidth)] = tileNumberAt(size_t(c + r * Width));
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
        grid[i] = tileNumberAt(i);
    SelectedSection->FillMap(grid, HeightData, TileData, TileList, Width, Height);
    MapData.assign(grid.size(), 0);
    for (size_t i = 0; i < grid.size(); ++i)
        MapData[i] = int16_t(uint16_t(grid[i]));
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

void classSection::HeightSet(uint8_t Value)
{
    std::fill(HeightData.begin(), HeightData.end(), Value);
}
