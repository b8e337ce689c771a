// The map document's new maps: a blank map, a map cut from a bitmap, random start positions.
#include "document/classTAMap.h"

#include "canvas/modBmp.h"
#include "document/tnt_format.h"
#include "platform/pixels/pixels.h"
#include "platform/random.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int32_t NewTileIndex = 100;
constexpr int32_t NewSeaLevel = 75;
constexpr uint8_t BitmapMapHeight = 76;

// Header entries a new map sets; the offsets are left to the writer.
void setNewHeader(classTAMap& map, int32_t width, int32_t height, int32_t tileCount)
{
    map.TNTHeader[tnt::Version] = tnt::TntVersion;
    map.TNTHeader[tnt::Width] = width;
    map.TNTHeader[tnt::Height] = height;
    map.TNTHeader[tnt::TileCount] = tileCount;
    map.TNTHeader[tnt::FeatureCount] = 0;
    map.TNTHeader[tnt::SeaLevel] = NewSeaLevel;
}

} // namespace

void classTAMap::rebuildTileChecksums()
{
    const int32_t tiles = int32_t(TileData.size() / TileBytes);
    TileChecksums.assign(size_t(tiles), 0);
    pixels::CreateTileChecksumList(TileData, TileChecksums, tiles - 1);
}

void classTAMap::makeDraftMinimap()
{
    Minimap.HeaderWidth = Width();
    Minimap.HeaderHeight = Height();
    MiniMapCreateDraft();
}

void classTAMap::CreateNewMap(int32_t NewMapWidth, int32_t NewMapHeight)
{
    const int32_t maxTiles = tnt::MaxMapSide / 2;
    if (NewMapWidth < 1 || NewMapHeight < 1 || NewMapWidth > maxTiles || NewMapHeight > maxTiles)
        throw std::invalid_argument("a new map is 1 to 2048 tiles on each side");
    Initialize();
    TileData.assign(TileBytes, uint8_t(NewTileIndex));
    setNewHeader(*this, 2 * NewMapWidth, 2 * NewMapHeight, 1);
    const size_t cells = size_t(Width()) * size_t(Height());
    TileMap.assign(cells / 4, 0);
    Heights.assign(cells, 0);
    FeatureMap.assign(cells, NoFeature);
    makeDraftMinimap();
    OTADefaults();
    MapLoaded = true;
    MapFilename.clear();
    rebuildTileChecksums();
}

void classTAMap::CreateStartingPositions()
{
    const double spanX = double(Width()) * 16 - 199;
    const double spanZ = double(Height()) * 16 - 199;
    for (int i = 1; i <= 10; ++i) {
        StartX[size_t(i)] = int32_t(std::floor(random_numbers::rnd() * spanX + 100));
        StartZ[size_t(i)] = int32_t(std::floor(random_numbers::rnd() * spanZ + 100));
    }
}

namespace {

// The bitmap's size in whole tiles, or a message when it cannot make a map.
bool bitmapTiles(const pixels::BitmapInfoHeader& header, int32_t& cols, int32_t& rows)
{
    cols = header.biWidth / 32;
    rows = int32_t(std::abs(int64_t(header.biHeight)) / 32);
    if (cols < 1 || rows < 1) {
        ui::MsgBox(QStringLiteral("The bitmap is too small to make a map: it must be at least "
                                  "32 x 32 pixels."),
            ui::vbExclamation, QStringLiteral("New Map"));
        return false;
    }
    // Every block becomes its own tile, and tile numbers above 65535 cannot be saved.
    if (int64_t(cols) * rows > tnt::MaxTileNumber + 1) {
        ui::MsgBox(QStringLiteral("The bitmap is too large to make a map: it would need more "
                                  "than 65536 tiles, which a map file cannot hold."),
            ui::vbExclamation, QStringLiteral("New Map"));
        return false;
    }
    return true;
}

} // namespace

bool classTAMap::CreateNewMapFromBMP(const LoadedBitmap& bitmap)
{
    // Window events run meanwhile; commands started by them refuse until this ends.
    ui::OperationGuard guard;
    ui::DoEvents();
    int32_t cols = 0;
    int32_t rows = 0;
    if (!bitmapTiles(bitmap.Header, cols, rows))
        return false;
    const int32_t tiles = cols * rows;
    setNewHeader(*this, 2 * cols, 2 * rows, tiles);
    TileData.assign(size_t(tiles) * TileBytes, 0);
    pixels::CreateTilesFromBmp(bitmap.Data, TileData, bitmap.Header.biWidth,
        int32_t(std::abs(int64_t(bitmap.Header.biHeight))));
    // Every tile once, in the bitmap's order: a new map, whose view is drawn whole.
    TileMap.resize(size_t(tiles));
    std::iota(TileMap.begin(), TileMap.end(), 0);
    const size_t cells = size_t(Width()) * size_t(Height());
    Heights.assign(cells, BitmapMapHeight);
    FeatureMap.assign(cells, NoFeature);
    ui::DoEvents();
    makeDraftMinimap();
    OTADefaults();
    CreateStartingPositions();
    MapLoaded = true;
    MapFilename.clear();
    rebuildTileChecksums();
    return true;
}
