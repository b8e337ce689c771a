// Map compression: removing the tile graphics no tile position uses.
#include "document/classTAMap.h"

#include "canvas/view_changes.h"
#include "document/tnt_format.h"
#include "platform/pixels/pixels.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

const QString Title = QStringLiteral("Compress Map");
// Set while any map is compressed, so a compression started from its event pump is refused.
bool compressing = false;
const QString Caption = QStringLiteral("Compressing map");

// What compression changes besides the graphics, built beside the map and swapped in whole.
struct Compressed
{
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

// Numbers the kept tiles anew, in their order; the bar moves with the tiles.
void renumberUsedTiles(Compressed& out, ProgressSink& progress)
{
    const int32_t tiles = int32_t(out.Renumbered.size());
    int shown = -1;
    for (int32_t t = 0; t < tiles; ++t) {
        // The window is told only when its bar would move: a tile costs far less than an update.
        if (progressPercent(t, tiles - 1) != shown) {
            shown = progressPercent(t, tiles - 1);
            progress.Update(t, tiles - 1);
        }
        int32_t& renumbered = out.Renumbered[size_t(t)];
        if (renumbered < 0)
            ++out.Removed;
        else
            renumbered = t - out.Removed;
    }
}

// Everything but the graphics themselves. Events run meanwhile, so the map is read again
// after them: a map that changed under the bar is refused, never renumbered from an old list.
Compressed planCompression(const classTAMap& map, ProgressSink& progress)
{
    Compressed out;
    const size_t graphics = map.TileData.size();
    const int32_t tiles = int32_t(graphics / classTAMap::TileBytes);
    out.Renumbered = usedTiles(map.TileMap, tiles, map.Width() / 2);
    progress.Captions(QStringLiteral("Removing unused graphics..."), Caption);
    renumberUsedTiles(out, progress);
    if (map.TileData.size() != graphics)
        throw std::runtime_error("the map changed while it was being compressed.");
    out.TileMap.reserve(map.TileMap.size());
    for (int32_t tile : map.TileMap) {
        if (tile < 0 || size_t(tile) >= out.Renumbered.size() || out.Renumbered[size_t(tile)] < 0)
            throw std::runtime_error("the map changed while it was being compressed.");
        out.TileMap.push_back(out.Renumbered[size_t(tile)]);
    }
    const size_t kept = size_t(tiles - out.Removed);
    // A tile's checksum depends on its pixels alone: kept tiles keep theirs. A list that does
    // not cover the graphics is made again first.
    std::vector<int32_t> rebuilt;
    const std::vector<int32_t>* old = &map.TileChecksums;
    if (old->size() != out.Renumbered.size()) {
        rebuilt.assign(out.Renumbered.size(), 0);
        pixels::CreateTileChecksumList(map.TileData, rebuilt, tiles - 1);
        old = &rebuilt;
    }
    out.TileChecksums.reserve(kept);
    for (size_t t = 0; t < out.Renumbered.size(); ++t)
        if (out.Renumbered[t] >= 0)
            out.TileChecksums.push_back((*old)[t]);
    return out;
}

// Moves each kept tile down to its new number, runs of neighbours at once, and drops the rest.
// Nothing here can fail, so the graphics never stand half moved. The room the dropped tiles
// held stays the array's, for tiles added later: giving its pages back cost more than the move.
void compactTiles(std::vector<uint8_t>& tileData, const std::vector<int32_t>& renumbered) noexcept
{
    const size_t tiles = renumbered.size();
    size_t to = 0;
    for (size_t t = 0; t < tiles;) {
        if (renumbered[t] < 0) {
            ++t;
            continue;
        }
        const size_t first = t;
        while (t < tiles && renumbered[t] >= 0)
            ++t;
        const size_t run = t - first;
        if (to != first)
            std::memmove(tileData.data() + to * classTAMap::TileBytes,
                tileData.data() + first * classTAMap::TileBytes, run * classTAMap::TileBytes);
        to += run;
    }
    tileData.resize(to * classTAMap::TileBytes);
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
        Compressed result = planCompression(*this, progress.window());
        if (!MapLoaded)
            return;
        // The grid, the graphics, their count and checksums change together, with no event
        // between them.
        compactTiles(TileData, result.Renumbered);
        TileMap.swap(result.TileMap);
        TileChecksums.swap(result.TileChecksums);
        TNTHeader[tnt::TileCount] = int32_t(TileData.size() / TileBytes);
        const bool selectedKept = SelectedTile >= 0
            && size_t(SelectedTile) < result.Renumbered.size()
            && result.Renumbered[size_t(SelectedTile)] >= 0;
        SelectedTile = selectedKept ? result.Renumbered[size_t(SelectedTile)] : 0;
        TileCreatePalette();
        changes::recordWholeView();
        ui::MsgBox(QStringLiteral("Compression complete.\r\n\r\nSpace saved in map: %1k")
                       .arg(result.Removed),
            ui::vbInformation, Title);
    } catch (const std::exception& error) {
        ui::MsgBox(QStringLiteral("There was an error compressing this map: ")
                + QString::fromUtf8(error.what()),
            ui::vbExclamation);
        // Nothing was swapped in; the count and checksums are made to agree with the graphics.
        TNTHeader[tnt::TileCount] = int32_t(TileData.size() / TileBytes);
        rebuildTileChecksums();
        TileCreatePalette();
    }
}
