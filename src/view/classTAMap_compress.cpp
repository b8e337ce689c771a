// Map compression: removing the tile graphics no tile position uses.
#include "document/classTAMap.h"

#include "document/tnt_format.h"
#include "platform/large_arrays.h"
#include "platform/pixels/pixels.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

#include <stdexcept>
#include <string>

namespace {

const QString Title = QStringLiteral("Compress Map");
// Set while any map is compressed, so a compression started from its event pump is refused.
bool compressing = false;
const QString Caption = QStringLiteral("Compressing map");

// The map after compression, built beside the old one and swapped in whole.
struct Compressed
{
    std::vector<uint8_t> TileData;
    std::vector<int32_t> TileMap;
    std::vector<int32_t> TileChecksums;
    // The new number of each old tile, -1 for one that goes.
    std::vector<int32_t> Renumbered;
    int32_t Removed = 0;
};

// Feature cells naming entries past the map's feature list no longer name a feature.
void clearFeaturesPastTheList(std::vector<int16_t>& cells, size_t listEntries)
{
    const int64_t features = listEntries > 0 ? int64_t(listEntries) - 1 : 0;
    for (int16_t& cell : cells)
        if (cell >= features)
            cell = classTAMap::NoFeature;
}

// Marks the tiles the grid uses. Every tile number is checked before anything is built, so a
// map naming a tile it lacks changes nothing.
std::vector<int32_t> usedTiles(const std::vector<int32_t>& grid, int32_t tiles, int32_t tilesWide)
{
    std::vector<int32_t> used(size_t(tiles), -1);
    for (size_t i = 0; i < grid.size(); ++i) {
        const int32_t tile = grid[i];
        if (tile < 0 || tile >= tiles) {
            const size_t wide = size_t(tilesWide > 0 ? tilesWide : 1);
            throw std::out_of_range("the tile at column " + std::to_string(i % wide) + ", row "
                + std::to_string(i / wide) + " is number " + std::to_string(tile)
                + ", but the map has " + std::to_string(tiles) + " tiles.");
        }
        used[size_t(tile)] = 0;
    }
    return used;
}

// Copies the kept tiles, in their order, and numbers them anew; the bar moves with the tiles.
void keepUsedTiles(const std::vector<uint8_t>& tileData, Compressed& out, ProgressSink& progress)
{
    const int32_t tiles = int32_t(out.Renumbered.size());
    size_t kept = 0;
    for (int32_t used : out.Renumbered)
        kept += used == 0 ? 1 : 0;
    large_arrays::reserve(out.TileData, kept * classTAMap::TileBytes);
    int shown = -1;
    for (int32_t t = 0; t < tiles; ++t) {
        // The window is told only when its bar would move: a tile costs far less than an update.
        if (progressPercent(t, tiles - 1) != shown) {
            shown = progressPercent(t, tiles - 1);
            progress.Update(t, tiles - 1);
        }
        int32_t& renumbered = out.Renumbered[size_t(t)];
        if (renumbered < 0) {
            ++out.Removed;
            continue;
        }
        renumbered = t - out.Removed;
        const auto from = tileData.begin() + std::ptrdiff_t(size_t(t) * classTAMap::TileBytes);
        out.TileData.insert(out.TileData.end(), from, from + std::ptrdiff_t(classTAMap::TileBytes));
    }
}

Compressed compressTiles(const classTAMap& map, ProgressSink& progress)
{
    Compressed out;
    const int32_t tiles = int32_t(map.TileData.size() / classTAMap::TileBytes);
    out.Renumbered = usedTiles(map.TileMap, tiles, map.Width() / 2);
    progress.Captions(QStringLiteral("Removing unused graphics..."), Caption);
    keepUsedTiles(map.TileData, out, progress);
    out.TileMap.reserve(map.TileMap.size());
    for (int32_t tile : map.TileMap) {
        // Events ran meanwhile: a grid that gained a tile is not renumbered from an old list.
        if (tile < 0 || size_t(tile) >= out.Renumbered.size() || out.Renumbered[size_t(tile)] < 0)
            throw std::runtime_error("the map changed while it was being compressed.");
        out.TileMap.push_back(out.Renumbered[size_t(tile)]);
    }
    const size_t kept = out.TileData.size() / classTAMap::TileBytes;
    // A tile's checksum depends on its pixels alone: kept tiles keep theirs, when the map's list
    // covers its graphics.
    if (map.TileChecksums.size() == out.Renumbered.size()) {
        out.TileChecksums.reserve(kept);
        for (size_t t = 0; t < out.Renumbered.size(); ++t)
            if (out.Renumbered[t] >= 0)
                out.TileChecksums.push_back(map.TileChecksums[t]);
        return out;
    }
    out.TileChecksums.assign(kept, 0);
    pixels::CreateTileChecksumList(out.TileData, out.TileChecksums, int32_t(kept) - 1);
    return out;
}

} // namespace

void classTAMap::CompressMap()
{
    // The progress window lets events run; commands started by them refuse meanwhile.
    ui::OperationGuard guard(compressing);
    if (!guard.entered())
        return;
    ProgressSession progress(QStringLiteral("Initializing..."), Caption);
    ui::DoEvents();
    if (!MapLoaded)
        return;
    try {
        clearFeaturesPastTheList(FeatureMap, MapFeatures.size());
        Compressed result = compressTiles(*this, progress.window());
        if (!MapLoaded)
            return;
        // The grid, the graphics, their count and checksums change together.
        TileData.swap(result.TileData);
        TileMap.swap(result.TileMap);
        TileChecksums.swap(result.TileChecksums);
        TNTHeader[tnt::TileCount] = int32_t(TileData.size() / TileBytes);
        const bool selectedKept = SelectedTile >= 0
            && size_t(SelectedTile) < result.Renumbered.size()
            && result.Renumbered[size_t(SelectedTile)] >= 0;
        SelectedTile = selectedKept ? result.Renumbered[size_t(SelectedTile)] : 0;
        TileCreatePalette();
        DrawMap();
        ui::MsgBox(QStringLiteral("Compression complete.\r\n\r\nSpace saved in map: %1k")
                       .arg(result.Removed),
            ui::vbInformation, Title);
    } catch (const std::exception& error) {
        ui::MsgBox(QStringLiteral("There was an error compressing this map: ")
                + QString::fromUtf8(error.what()),
            ui::vbExclamation);
        // Nothing was swapped in; the count and checksums are made to agree with the graphics.
        TNTHeader[tnt::TileCount] = int32_t(TileData.size() / TileBytes);
        std::vector<int32_t> checksums(TileData.size() / TileBytes, 0);
        pixels::CreateTileChecksumList(TileData, checksums, int32_t(checksums.size()) - 1);
        TileChecksums.swap(checksums);
        TileCreatePalette();
    }
}
