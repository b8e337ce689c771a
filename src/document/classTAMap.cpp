// The map document: reset, set-up after a load, closing and the size figures.
#include "document/classTAMap.h"

#include "canvas/view_changes.h"
#include "features/classFeature.h"
#include "platform/format_error.h"
#include "platform/pixels/pixels.h"
#include "platform/text.h"
#include "platform/ui/window.h"
#include "sections/classSection.h"

classTAMap::classTAMap() { Initialize(); }

classTAMap::~classTAMap() = default;

void classTAMap::Initialize()
{
    TNTHeader.fill(0);
    StartX.fill(0);
    StartZ.fill(0);
    TileMap.assign(1, 0);
    Heights.assign(1, 0);
    FeatureMap.assign(1, 0);
    TileData.assign(1, 0);
    FeatureNameList.assign(1, std::string());
    TileChecksums.assign(1, 0);
    MapFeatures.assign(1, nullptr);
    mFeatureNumbersFor = SIZE_MAX;
    SelectedFeatureCells.reset();
    for (auto& setting : OTASettings)
        setting.clear();
    OTAOtherKeys = {};
    // The floating selection is let go: its holder count drops and the document gets a fresh,
    // empty one.
    if (OverlaySection) {
        classSection& holder = overlayHolder();
        holder.Holds = int16_t(holder.Holds - 1);
    }
    OverlaySection = std::make_shared<classSection>();
    OverlayOrigin.reset();
    OverlayArea = classRubberband {};
    MapLoaded = false;
    MapFilename.clear();
    ViewX = 0;
    ViewY = 0;
    SelectedTile = 0;
    PackMethod = 2;
    Source = {};
    // A view the canvas kept of the document shows what it no longer holds.
    changes::recordWholeView();
}

void classTAMap::MapInitialize()
{
    ui::window().setStatusText(QStringLiteral("Initializing map..."));
    size_t tiles = TileData.size() / TileBytes;
    if (tiles == 0)
        throw FormatError("the map's tile graphics hold no whole tile");
    TileChecksums.assign(tiles, 0);
    pixels::CreateTileChecksumList(TileData, TileChecksums, int32_t(TileChecksums.size() - 1));
    SelectedTile = 0;
    MapInitializeView();
}

void classTAMap::MapClose()
{
    releaseFeatures();
    Initialize();
}

void classTAMap::releaseFeatures()
{
    for (size_t i = 1; i < MapFeatures.size(); ++i) {
        if (MapFeatures[i])
            MapFeatures[i]->Holds = int16_t(MapFeatures[i]->Holds - 1);
    }
}

namespace {

// Megabytes of a byte count, through whole kilobytes rounded half to even. 64-bit sums, so the
// largest maps give their figure instead of overflowing.
float megabytes(int64_t bytes)
{
    int64_t kilobytes = text::roundHalfEven(double(bytes) / 1024.0);
    return float(kilobytes) / 1024.0f;
}

// Int(cells * 16 / 512), plus 1 when the pixels are not a whole number of units.
int32_t sizeUnits(int32_t cells)
{
    int64_t pixels = int64_t(cells) * 16;
    int64_t units = pixels / 512;
    if (pixels % 512 != 0 && pixels < 0)
        --units;
    if (pixels % 512 != 0)
        ++units;
    return int32_t(units);
}

} // namespace

float classTAMap::MapFileSize() const
{
    int64_t total
        = 4 * int64_t(TileMap.size()) + int64_t(TileData.size()) + 4 * int64_t(Heights.size());
    return megabytes(total);
}

float classTAMap::MapTextureSize() const { return megabytes(int64_t(TileData.size())); }

int32_t classTAMap::WidthUnit() const { return sizeUnits(Width()); }

int32_t classTAMap::HeightUnit() const { return sizeUnits(Height()); }
