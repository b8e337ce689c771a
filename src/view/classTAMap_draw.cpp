// The map view compositor: tiles, grid, features, start markers, the playable-area edges, the
// sea-level strip, and the lookups from map pixels to tiles and cells.
#include "document/classTAMap.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/map_geometry.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "features/classFeature.h"
#include "platform/parallel.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/classSection.h"
#include "view/cell_view.h"
#include "view/height_colors.h"
#include "view/view_tiles.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

constexpr uint8_t GridColor = 255;
constexpr uint8_t MarkerMask = 255;
// The lengths of a dash and of the gap after it along the playable-area edges.
constexpr int32_t DashLength = 18;
constexpr int32_t GapLength = 6;
// From this many tiles in view on, the tiles are drawn on several threads.
constexpr int64_t ParallelTiles = 256;
// From this many features in view on, the features are drawn on several threads, in bands of
// that many rows.
constexpr size_t ParallelFeatures = 200;
constexpr int32_t FeatureBandRows = 64;

// A feature to be drawn, where its picture's top-left corner falls on the canvas surface.
struct PlacedFeature
{
    const classFeature* feature;
    int32_t x, y;
    bool selected;
};

// The canvas surface; DrawMap checks that it is there before anything draws on it.
classFastWin& canvasSurface() { return *fastWin(ui::Surface::Canvas); }

// The number a failure is reported under: out of memory 7, out of range 9, overflow 6,
// anything else 5.
int errorNumber(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return 7;
    if (dynamic_cast<const std::out_of_range*>(&error))
        return 9;
    if (dynamic_cast<const std::overflow_error*>(&error))
        return 6;
    return 5;
}

void xorPixel(QImage& image, int32_t x, int32_t y, QRgb pattern)
{
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    line[x] = (line[x] ^ pattern) | 0xFF000000u;
}

void setPixel(QImage& image, int32_t x, int32_t y, QRgb colour)
{
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

// One edge of the playable area: the span runs from `from` up to, not including, `to` along
// the axis, at `across` on the other.
struct Edge
{
    bool vertical;
    int64_t across, from, to;
};

// The edges the canvas shows: the right one when the canvas reaches it, the bottom one likewise.
std::vector<Edge> playableEdges(const classTAMap& map)
{
    const int64_t left = int64_t(map.ViewX) * TileSide, top = int64_t(map.ViewY) * TileSide;
    const int64_t mapRight = int64_t(map.Width()) * CellSide - left;
    const int64_t mapBottom = int64_t(map.Height()) * CellSide - top;
    const int64_t xr = mapRight - 32, yb = mapBottom - 128;
    std::vector<Edge> edges;
    if (MapCanvas.ScaleWidth >= xr)
        edges.push_back({ true, xr, 0, mapBottom });
    if (MapCanvas.ScaleHeight >= yb)
        edges.push_back({ false, yb, 0, mapRight });
    return edges;
}

// The pixels of the edge that lie inside the picture, as a rectangle.
QRect edgeRect(const QImage& canvas, const Edge& edge)
{
    const int64_t alongLimit = edge.vertical ? canvas.height() : canvas.width();
    const int64_t acrossLimit = edge.vertical ? canvas.width() : canvas.height();
    const int64_t first = std::max<int64_t>(edge.from, 0);
    const int64_t last = std::min<int64_t>(edge.to, alongLimit);
    if (edge.across < 0 || edge.across >= acrossLimit || first >= last)
        return QRect();
    const int across = int(edge.across), start = int(first), length = int(last - first);
    return edge.vertical ? QRect(across, start, 1, length) : QRect(start, across, length, 1);
}

// One edge: a solid green line in XOR, then white dashes over it; cut to the picture.
void drawEdge(QImage& canvas, const Edge& edge)
{
    const QRect inside = edgeRect(canvas, edge);
    if (inside.isEmpty())
        return;
    const int64_t first = edge.vertical ? inside.top() : inside.left();
    const int64_t last = first + (edge.vertical ? inside.height() : inside.width());
    for (int64_t a = first; a < last; ++a) {
        const int32_t x = int32_t(edge.vertical ? edge.across : a);
        const int32_t y = int32_t(edge.vertical ? a : edge.across);
        xorPixel(canvas, x, y, qRgb(0, 255, 0));
        if ((a - edge.from) % (DashLength + GapLength) < DashLength)
            setPixel(canvas, x, y, qRgb(255, 255, 255));
    }
}

// The features of the visible cells in the order they are drawn, row by row and left to right,
// each where its picture's corner falls on the canvas surface.
std::vector<PlacedFeature> placedFeatures(const classTAMap& map, const CellView& view)
{
    const auto [W, H, columns, rows, start, firstColumn, firstRow] = view;
    std::vector<PlacedFeature> placed;
    // Seven rows below the canvas are visited, so that tall features standing there, or
    // lifted by their height, still reach up into the view.
    for (int64_t i = 0; i <= rows + 7 && firstRow + i < H; ++i) {
        for (int64_t j = 0; j <= columns && firstColumn + j < W; ++j) {
            const int64_t cell = start + i * W + j;
            if (size_t(cell) >= map.FeatureMap.size())
                continue;
            // A number past the feature table (a damaged map) skips just that cell.
            const int16_t entry = map.FeatureMap[size_t(cell)];
            if (entry < 0 || size_t(entry) + 1 >= map.MapFeatures.size())
                continue;
            const classFeature* feature = map.MapFeatures[size_t(entry) + 1].get();
            if (!feature)
                continue;
            // Raised by half the height the cell shows, the floating selection's included.
            const int32_t lift = heightLift(map.GetHeight(int32_t(cell)));
            const int32_t x = int32_t(j * CellSide + feature->FootprintX * 8 - feature->PositionX);
            const int32_t y
                = int32_t(i * CellSide + feature->FootprintY * 8 - lift - feature->PositionY);
            placed.push_back({ feature, x, y, map.SelectedFeatureCells.contains(int32_t(cell)) });
        }
    }
    return placed;
}

// The features that fall on each band of bandRows rows of a surface bmpHeight high, by their
// place in placed, in the order given: the band b's are entries first[b] to first[b + 1] - 1.
struct FeaturesByBand
{
    std::vector<size_t> first;
    std::vector<uint32_t> entries;
};

FeaturesByBand sortIntoBands(
    const std::vector<PlacedFeature>& placed, int32_t bandRows, int32_t bmpHeight, size_t bands)
{
    // The rows a feature covers, its frame's far edge included, as bands.
    const auto span = [&](const PlacedFeature& p) {
        const int64_t top = p.y, bottom = int64_t(p.y) + std::max<int16_t>(p.feature->Height, 0);
        if (bottom < 0 || top >= bmpHeight)
            return std::pair<int64_t, int64_t>(1, 0);
        return std::pair<int64_t, int64_t>(std::max<int64_t>(top, 0) / bandRows,
            std::min<int64_t>(bottom, bmpHeight - 1) / bandRows);
    };
    FeaturesByBand sorted { std::vector<size_t>(bands + 1, 0), {} };
    for (const PlacedFeature& p : placed) {
        const auto [from, to] = span(p);
        for (int64_t b = from; b <= to; ++b)
            ++sorted.first[size_t(b) + 1];
    }
    for (size_t b = 0; b < bands; ++b)
        sorted.first[b + 1] += sorted.first[b];
    sorted.entries.resize(sorted.first[bands]);
    std::vector<size_t> next(sorted.first.begin(), sorted.first.end() - 1);
    for (size_t k = 0; k < placed.size(); ++k) {
        const auto [from, to] = span(placed[k]);
        for (int64_t b = from; b <= to; ++b)
            sorted.entries[next[size_t(b)]++] = uint32_t(k);
    }
    return sorted;
}

// Draws the features in the order given, a feature further down the map over one above it.
// Many are drawn on several threads, each on bands of rows of its own: every band takes its
// features in the same order, so each pixel ends as it would drawn one after the other.
void drawPlacedFeatures(const std::vector<PlacedFeature>& placed)
{
    classFastWin& canvas = canvasSurface();
    if (placed.size() < ParallelFeatures || parallel::threadCount() < 2) {
        const SurfaceBand whole = canvas.band(0, canvas.BmpHeight);
        for (const PlacedFeature& p : placed)
            p.feature->DrawMapFeature(whole, p.x, p.y, p.selected);
        return;
    }
    const size_t bands = size_t((canvas.BmpHeight + FeatureBandRows - 1) / FeatureBandRows);
    const FeaturesByBand sorted = sortIntoBands(placed, FeatureBandRows, canvas.BmpHeight, bands);
    parallel::WorkerPool::shared().run(bands, parallel::threadCount(), [&](size_t b) {
        const SurfaceBand band = canvas.band(int32_t(b) * FeatureBandRows, FeatureBandRows);
        for (size_t e = sorted.first[b]; e < sorted.first[b + 1]; ++e) {
            const PlacedFeature& p = placed[sorted.entries[e]];
            p.feature->DrawMapFeature(band, p.x, p.y, p.selected);
        }
    });
}

} // namespace

void classTAMap::DrawMap()
{
    classFastWin* canvas = fastWin(ui::Surface::Canvas);
    if (!canvas || !canvas->addrBits)
        return;
    try {
        QImage* picture = ui::window().picture(ui::Surface::Canvas);
        // The bounds are drawn over the picture, over pixels converted afresh each time.
        QRegion bounds;
        if (picture && !picture->isNull()) {
            for (const Edge& edge : playableEdges(*this))
                bounds += edgeRect(*picture, edge);
        }
        // The whole canvas: the surface grows to a canvas larger than it (a large screen).
        const QRect view(0, 0, MapCanvas.ScaleWidth, MapCanvas.ScaleHeight);
        const QPoint origin(ViewX * TileSide, ViewY * TileSide);
        const PictureChange change = canvas->redraw(
            picture, view, origin, bounds, [this] { compose(); },
            [this](QImage& shown) { DrawBounds(shown); });
        if (!change.Delta.isNull())
            ui::window().pictureScrolled(ui::Surface::Canvas, change.Scrolled, change.Delta);
        ui::window().pictureChanged(ui::Surface::Canvas, change.Changed);
    } catch (const std::exception& error) {
        ui::MsgBox(QString("Runtime Error: %1.  There was an error displaying the map.")
                       .arg(errorNumber(error)),
            ui::vbExclamation, "Draw map");
    }
}

void classTAMap::compose()
{
    const bool selectionTiles = OverlayArea.Usable && OverlaySection && OverlaySection->RegionTiles;
    // The height views draw the tiles under them in the same pieces as their lines, unless the
    // floating tiles go in between.
    const bool tilesWithView = (ShowHeight || ShowContour) && !selectionTiles;
    if (!tilesWithView)
        DrawTiles();
    if (selectionTiles)
        OverlaySection->DrawTiles(OverlayArea.Left, OverlayArea.Top, ViewX, ViewY, Width(),
            Height(), MapCanvas.ScaleWidth, MapCanvas.ScaleHeight);
    const bool selectionHeights
        = OverlayArea.Usable && OverlaySection && OverlaySection->RegionHeight;
    if (ShowHeight)
        selectionHeights ? DrawOverHeight(tilesWithView) : DrawHeight(tilesWithView);
    else if (ShowContour)
        selectionHeights ? DrawOverHeightMesh(tilesWithView) : DrawHeightMesh(tilesWithView);
    else if (ShowGrid)
        DrawGrid();
    if (ShowFeatures || ToolType == Tool::Features)
        DrawFeatures();
    if (ShowStartingPositions || ToolType == Tool::Special)
        DrawStartingLocations();
}

namespace {

// The composed view's tiles on the canvas surface, drawn a block of rows and columns at a time.
class ViewTiles
{
public:
    explicit ViewTiles(const classTAMap& map)
        : mMap(map)
        , mCanvas(canvasSurface())
        , mTilesWide(map.Width() / 2)
        , mTilesHigh(map.Height() / 2)
        , mTileCount(map.TileData.size() / classTAMap::TileBytes)
    {
        const ViewSize view = composedSize();
        columns = view.Width / TileSide + 1;
        rows = view.Height / TileSide + 1;
    }

    int64_t columns, rows; // of the composed view, its partly shown tiles included

    // The tiles of view rows firstRow .. endRow - 1 and columns firstColumn .. endColumn - 1,
    // row by row.
    void draw(int64_t firstRow, int64_t endRow, int64_t firstColumn, int64_t endColumn) const
    {
        for (int64_t r = firstRow; r < endRow; ++r) {
            const uint8_t* next = graphics(r, firstColumn);
            for (int64_t c = firstColumn; c < endColumn; ++c) {
                const uint8_t* tile = next;
                // The tiles lie scattered through the graphics: ask for the next one's bytes
                // while this one is copied.
                next = c + 1 < endColumn ? graphics(r, c + 1) : nullptr;
                if (next) {
                    for (size_t line = 0; line < classTAMap::TileBytes; line += 64)
                        __builtin_prefetch(next + line);
                }
                const int32_t x = int32_t(c * TileSide), y = int32_t(r * TileSide);
                if (tile)
                    mCanvas.TileDraw(x, y, TileSide, TileSide,
                        std::span<const uint8_t>(tile, classTAMap::TileBytes), 0);
                else
                    mCanvas.TileDraw(x, y, TileSide, TileSide, BlankTile, 0);
            }
        }
    }

private:
    // The graphics of the tile at view column c of view row r, or null for a blank one: a
    // tile number naming no tile of the graphics shows as blank, never as whatever lies past.
    const uint8_t* graphics(int64_t r, int64_t c) const
    {
        const int64_t mapRow = int64_t(mMap.ViewY) + r, mapColumn = int64_t(mMap.ViewX) + c;
        const int64_t index = mapRow * mTilesWide + mapColumn;
        if (mapColumn < 0 || mapColumn >= mTilesWide || mapRow < 0 || mapRow >= mTilesHigh
            || size_t(index) >= mMap.TileMap.size())
            return nullptr;
        const int32_t tile = mMap.TileMap[size_t(index)];
        return tile >= 0 && size_t(tile) < mTileCount
            ? mMap.TileData.data() + size_t(tile) * classTAMap::TileBytes
            : nullptr;
    }

    const classTAMap& mMap;
    classFastWin& mCanvas;
    int64_t mTilesWide, mTilesHigh;
    size_t mTileCount;
};

} // namespace

void classTAMap::DrawTiles()
{
    const ViewTiles tiles(*this);
    // Each row of tiles covers rows of the surface of its own, so a large view is shared out
    // among threads by rows of tiles.
    const unsigned threads
        = tiles.columns * tiles.rows >= ParallelTiles ? parallel::threadCount() : 1;
    parallel::WorkerPool::shared().run(size_t(tiles.rows), threads,
        [&](size_t r) { tiles.draw(int64_t(r), int64_t(r) + 1, 0, tiles.columns); });
}

void drawTilesBetween(const classTAMap& map, int32_t left, int32_t right)
{
    const ViewTiles tiles(map);
    const int64_t first = std::max<int64_t>(left, 0) / TileSide;
    const int64_t end = std::min(tiles.columns, (int64_t(right) + TileSide - 1) / TileSide);
    tiles.draw(0, tiles.rows, first, end);
}

void classTAMap::DrawGrid()
{
    if (GridWidth <= 0 || GridHeight <= 0)
        return;
    classFastWin& canvas = canvasSurface();
    const ViewSize view = composedSize();
    const int64_t xmax = std::min<int64_t>(view.Width, int64_t(Width()) * CellSide);
    const int64_t ymax = std::min<int64_t>(view.Height, int64_t(Height()) * CellSide);
    const int64_t left = int64_t(ViewX) * TileSide, top = int64_t(ViewY) * TileSide;
    // The first line at or before the canvas edge, so the grid stays anchored at map pixel 0.
    auto firstLine = [](int64_t offset, int64_t step) {
        const int64_t q = offset / step - (offset % step < 0 ? 1 : 0);
        return q * step - offset;
    };
    const int64_t x0 = firstLine(left, GridWidth), y0 = firstLine(top, GridHeight);
    for (int64_t y = y0; y <= ymax; y += GridHeight)
        canvas.LineDraw(0, int32_t(y), int32_t(xmax), int32_t(y), GridColor);
    for (int64_t x = x0; x <= xmax; x += GridWidth)
        canvas.LineDraw(int32_t(x), 0, int32_t(x), int32_t(ymax), GridColor);
}

void classTAMap::DrawFeatures()
{
    const std::optional<CellView> view = visibleCells(*this);
    if (!view)
        return;
    try {
        drawPlacedFeatures(placedFeatures(*this, *view));
    } catch (const std::bad_alloc&) {
        // Out of memory the drawing ends quietly.
    }
}

void classTAMap::DrawStartingLocations()
{
    classFastWin& canvas = canvasSurface();
    const int64_t left = int64_t(ViewX) * TileSide, top = int64_t(ViewY) * TileSide;
    const int64_t right = MapCanvas.ScaleWidth + left, bottom = MapCanvas.ScaleHeight + top;
    for (size_t i = 1; i < StartColors.size(); ++i) {
        const int64_t x = StartX[i], z = StartZ[i];
        // Strictly inside: an unset position (0) is never drawn.
        if (x <= left || x >= right || z <= top || z >= bottom)
            continue;
        canvas.MaskTileDraw(int32_t(x - left - 16), int32_t(z - top - 16), 32, 32, StartMarker,
            MarkerMask, StartColors[i]);
    }
    MiniMapRefresh();
}

void classTAMap::DrawBounds(QImage& canvas) const
{
    if (canvas.depth() != 32)
        return;
    for (const Edge& edge : playableEdges(*this))
        drawEdge(canvas, edge);
}

void classTAMap::DrawSeaLevel()
{
    const int32_t sea = GetSealevel();
    ui::window().setSeaLevelSlider(sea);
    QImage* strip = ui::window().seaLevelPicture();
    if (!strip || strip->isNull() || strip->depth() != 32)
        return;
    strip->fill(Qt::black);
    const int32_t w = strip->width();
    if (w <= 0)
        return;
    float s = 0, t = 0;
    for (int32_t i = 0; i <= w; ++i) {
        const int v = int(std::floor(t)) * 8 + 128;
        const QRgb colour = std::floor(s) >= sea ? qRgb(0, v, 0) : qRgb(0, 0, v);
        if (i < w) {
            for (int32_t y = 0; y < strip->height(); ++y)
                setPixel(*strip, i, y, colour);
        }
        s += 255.0f / float(w);
        t += 15.0f / float(w);
    }
    ui::window().seaLevelPictureChanged();
}

int32_t classTAMap::GetMapIndex(int32_t x, int32_t y) const
{
    const int64_t c = x >= 0 ? x / TileSide : -1, r = y >= 0 ? y / TileSide : -1;
    if (c < 0 || r < 0 || c >= Width() / 2 || r >= Height() / 2)
        return -1;
    const int64_t i = c + r * (Width() / 2);
    return size_t(i) < TileMap.size() ? int32_t(i) : -1;
}

int32_t classTAMap::GetMapAttrIndex(int32_t x, int32_t y) const
{
    const int64_t c = x >= 0 ? x / CellSide : -1, r = y >= 0 ? y / CellSide : -1;
    if (c < 0 || r < 0 || c >= Width() || r >= Height())
        return -1;
    const int64_t i = c + r * Width();
    return size_t(i) < FeatureMap.size() ? int32_t(i) : -1;
}

int32_t classTAMap::cellAt(int64_t x, int64_t y) const
{
    if (x < 0 || y < 0 || x > INT32_MAX || y > INT32_MAX)
        return -1;
    return GetMapAttrIndex(int32_t(x), int32_t(y));
}
