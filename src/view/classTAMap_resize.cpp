// The map document's resizing: new tile, height and feature grids anchored at the top-left.
#include "document/classTAMap.h"

#include "document/tnt_format.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/window.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

// The three grids of the resized map, built before any of the old ones is touched.
struct ResizedGrids
{
    std::vector<int32_t> TileMap;
    std::vector<uint8_t> Heights;
    std::vector<int16_t> FeatureMap;
};

// Copies the top-left block of an old row-by-row grid into a new one of another width; the
// rest of the new grid keeps its blank value. Rows the old grid does not hold are skipped.
template <typename T>
void copyBlock(const std::vector<T>& from, size_t fromWidth, size_t fromHeight, std::vector<T>& to,
    size_t toWidth, size_t toHeight)
{
    const size_t cols = std::min(fromWidth, toWidth);
    const size_t rows = std::min(fromHeight, toHeight);
    for (size_t row = 0; row < rows; ++row) {
        const size_t start = row * fromWidth;
        if (start >= from.size())
            break;
        const size_t n = std::min(cols, from.size() - start);
        std::copy_n(
            from.begin() + std::ptrdiff_t(start), n, to.begin() + std::ptrdiff_t(row * toWidth));
    }
}

ResizedGrids resizedGrids(const classTAMap& map, int32_t tilesWide, int32_t tilesHigh)
{
    const size_t oldW = size_t(std::max(map.Width(), 0));
    const size_t oldH = size_t(std::max(map.Height(), 0));
    const size_t w = size_t(tilesWide);
    const size_t h = size_t(tilesHigh);
    ResizedGrids grids;
    grids.TileMap.assign(w * h, 0);
    grids.Heights.assign(4 * w * h, 0);
    grids.FeatureMap.assign(4 * w * h, classTAMap::NoFeature);
    copyBlock(map.TileMap, oldW / 2, oldH / 2, grids.TileMap, w, h);
    copyBlock(map.Heights, oldW, oldH, grids.Heights, 2 * w, 2 * h);
    copyBlock(map.FeatureMap, oldW, oldH, grids.FeatureMap, 2 * w, 2 * h);
    return grids;
}

// The players whose start position is set but lies outside the map.
QStringList startsOutside(const classTAMap& map)
{
    const int64_t right = int64_t(map.Width()) * 16;
    const int64_t bottom = int64_t(map.Height()) * 16;
    QStringList players;
    for (size_t i = 1; i <= 10; ++i) {
        const int32_t x = map.StartX[i];
        const int32_t z = map.StartZ[i];
        if (x == 0 && z == 0)
            continue;
        if (x < 0 || z < 0 || x >= right || z >= bottom)
            players << QString::number(i);
    }
    return players;
}

// Start positions outside the new map keep their places; the user is told which they are.
void warnOfStartsOutside(const classTAMap& map)
{
    const QStringList players = startsOutside(map);
    if (players.isEmpty())
        return;
    const QString text = players.size() == 1
        ? QString("Start position %1 lies outside the map.").arg(players[0])
        : QString("Start positions %1 lie outside the map.").arg(players.join(", "));
    ui::window().setStatusText(text);
}

} // namespace

void classTAMap::ResizeMap(int32_t NewWidth, int32_t NewHeight, int32_t, bool)
{
    const int32_t maxTiles = tnt::MaxMapSide / 2;
    if (NewWidth < 1 || NewHeight < 1 || NewWidth > maxTiles || NewHeight > maxTiles)
        throw std::invalid_argument("a map is 1 to 2048 tiles on each side");
    // The view's scrolling lets window events run; commands started by them refuse meanwhile.
    ui::OperationGuard guard;
    OverlayPaste(false);
    ResizedGrids grids = resizedGrids(*this, NewWidth, NewHeight);
    // Scrolled while the old size holds, so the old scroll range still applies.
    int32_t x = 0;
    int32_t y = 0;
    ScrollMap(x, y);
    // A handler run meanwhile may have closed the map.
    if (!MapLoaded)
        return;
    // The grids and the size change together: drawing and saving rely on their agreeing.
    TileMap.swap(grids.TileMap);
    Heights.swap(grids.Heights);
    FeatureMap.swap(grids.FeatureMap);
    TNTHeader[tnt::Width] = 2 * NewWidth;
    TNTHeader[tnt::Height] = 2 * NewHeight;
    // Their cell numbers would name other cells now, or cells past a smaller grid.
    SelectedFeatureCells.reset();
    makeDraftMinimap();
    Refresh();
    // The map's size and file size in the status bar follow.
    ui::window().refreshStatusBar();
    warnOfStartsOutside(*this);
}
