// The map view compositor: tiles, grid, features, start markers, the playable-area edges, the
// sea-level strip, and the lookups from map pixels to tiles and cells.
#include "document/classTAMap.h"

#include "canvas/canvas_shapes.h"
#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/map_geometry.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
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
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t GridColor = 255;
constexpr uint8_t MarkerMask = 255;
// From this many tiles in view on, the tiles are drawn on several threads.
constexpr int64_t ParallelTiles = 256;
// The most a cell's height raises what is drawn of it.
constexpr int32_t MostLift = heightLift(255);

void setPixel(QImage& image, int32_t x, int32_t y, QRgb colour)
{
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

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

// The edges of the playable area the canvas shows: the right one when the canvas reaches it,
// the bottom one likewise.
std::vector<CanvasEdge> playableEdges(const classTAMap& map)
{
    const int64_t left = int64_t(map.ViewX) * TileSide, top = int64_t(map.ViewY) * TileSide;
    const int64_t mapRight = int64_t(map.Width()) * CellSide - left;
    const int64_t mapBottom = int64_t(map.Height()) * CellSide - top;
    const int64_t xr = mapRight - 32, yb = mapBottom - 128;
    std::vector<CanvasEdge> edges;
    if (MapCanvas.ScaleWidth >= xr)
        edges.push_back({ true, xr, 0, mapBottom });
    if (MapCanvas.ScaleHeight >= yb)
        edges.push_back({ false, yb, 0, mapRight });
    return edges;
}

// The pixels of the edges within area.
QRegion edgePixels(const std::vector<CanvasEdge>& edges, const QRect& area)
{
    QRegion pixels;
    for (const CanvasEdge& edge : edges)
        pixels += edge.within(area);
    return pixels;
}

// How far past its own square what is drawn for a cell may reach, in pixels each way: its
// feature's picture and frame raised by the cell's height, and the height views' lines to its
// neighbours and theirs to it, raised likewise.
struct CellReach
{
    int64_t left, top, right, bottom;
};

CellReach cellReach(const classTAMap& map)
{
    CellReach reach { CellSide, CellSide + MostLift, CellSide + 1, CellSide + 1 };
    for (const std::shared_ptr<classFeature>& feature : map.MapFeatures) {
        if (!feature)
            continue;
        // The picture's corner from the cell's, before the lift; the frame takes a pixel more.
        const int64_t x = int64_t(feature->FootprintX) * 8 - feature->PositionX;
        const int64_t y = int64_t(feature->FootprintY) * 8 - feature->PositionY;
        const int64_t w = std::max<int64_t>(feature->Width, 0) + 1;
        const int64_t h = std::max<int64_t>(feature->Height, 0) + 1;
        reach.left = std::max(reach.left, -x);
        reach.right = std::max(reach.right, x + w - CellSide);
        reach.top = std::max(reach.top, MostLift - y);
        reach.bottom = std::max(reach.bottom, y + h - CellSide);
    }
    return reach;
}

int64_t floorDiv64(int64_t p, int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); }

// The canvas pixels that what is drawn for the cells (map cells) can reach, the view's corner
// at the map pixel origin.
QRect reachOfCells(const QRect& cells, QPoint origin, const CellReach& reach)
{
    const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); };
    const int64_t left = int64_t(cells.left()) * CellSide - origin.x() - reach.left;
    const int64_t top = int64_t(cells.top()) * CellSide - origin.y() - reach.top;
    const int64_t right = (int64_t(cells.right()) + 1) * CellSide - origin.x() + reach.right;
    const int64_t bottom = (int64_t(cells.bottom()) + 1) * CellSide - origin.y() + reach.bottom;
    return QRect(QPoint(clamp(left), clamp(top)), QPoint(clamp(right - 1), clamp(bottom - 1)));
}

// The view's cells (counted from its corner) whose drawing can reach into area (canvas
// pixels): first .. end - 1 across and firstRow .. endRow - 1 down.
struct CellsIn
{
    int64_t first, end, firstRow, endRow;
};

CellsIn cellsReachingInto(const QRect& area, const CellReach& reach)
{
    if (area.isEmpty())
        return { 0, 0, 0, 0 };
    return { floorDiv64(area.left() - reach.right - CellSide, CellSide),
        floorDiv64(area.right() + reach.left, CellSide) + 1,
        floorDiv64(area.top() - reach.bottom - CellSide, CellSide),
        floorDiv64(area.bottom() + reach.top, CellSide) + 1 };
}

// What a view moved by delta must compose anew besides what comes into view: along each edge
// it moved across, at the edge and where the edge was, the pixels that the cells just past it
// can reach, since the view draws those cells only while they lie inside it (features left of
// it or below its seventh row past it, start markers whose centre lies outside it, the lines of
// the cells before its first row and column).
QRegion edgesAfterMove(const QRect& view, QPoint delta, const CellReach& reach, bool shortContour)
{
    const auto band = [](int64_t reach) { return int(std::min<int64_t>(reach, 1 << 20)); };
    // A start marker reaches 16 pixels past its centre; the contour through the floating
    // selection stops four rows below the view, 62 pixels short of reaching into it. The last
    // whole column and row end up to 15 pixels short of the view's far edges.
    constexpr int64_t Marker = 16, ShortContour = 64;
    const int left = band(std::max(reach.right, Marker));
    const int right = band(std::max(reach.left, Marker) + CellSide);
    const int top = band(std::max(reach.bottom, Marker));
    const int bottom = band(
        std::max({ reach.top - 7 * CellSide, Marker, shortContour ? ShortContour : 0 }) + CellSide);
    const int w = view.width(), h = view.height();
    QRegion edges;
    if (delta.x() != 0) {
        const int first = std::max(delta.x(), 0) + left, last = std::min(delta.x(), 0) - right;
        edges += QRegion(view.left(), view.top(), first, h)
            + QRegion(view.left() + w + last, view.top(), -last, h);
    }
    if (delta.y() != 0) {
        const int first = std::max(delta.y(), 0) + top, last = std::min(delta.y(), 0) - bottom;
        edges += QRegion(view.left(), view.top(), w, first)
            + QRegion(view.left(), view.top() + h + last, w, -last);
    }
    return edges.intersected(view);
}

} // namespace

void classTAMap::checkKeptView(classFastWin& canvas, const QRect& view)
{
    const std::vector<uint8_t> kept(canvas.bits().begin(), canvas.bits().end());
    {
        const classFastWin::ClipTo whole(canvas, view);
        compose();
    }
    for (int32_t y = view.top(); y <= view.bottom(); ++y)
        for (int32_t x = view.left(); x <= view.right(); ++x) {
            const size_t at = size_t(y) * size_t(canvas.BmpWidth) + size_t(x);
            if (kept[at] == canvas.bits()[at])
                continue;
            std::fprintf(stderr,
                "The view kept on the canvas differs from the whole view drawn afresh at (%d, %d): "
                "%d for %d, with the view's corner at tile (%d, %d).\n",
                x, y, kept[at], canvas.bits()[at], ViewX, ViewY);
            std::abort();
        }
}

void classTAMap::DrawMap()
{
    changes::take(this);
    redrawView(true, QRect());
}

void classTAMap::drawChanges()
{
    const changes::Recorded recorded = changes::take(this);
    redrawView(recorded.wholeView, recorded.cells);
}

void classTAMap::redrawView(bool everything, const QRect& changedCells)
{
    classFastWin* canvas = fastWin(ui::Surface::Canvas);
    if (!canvas || !canvas->addrBits)
        return;
    try {
        // The whole canvas: the surface grows to a canvas larger than it (a large screen).
        canvas->fit(MapCanvas.ScaleWidth, MapCanvas.ScaleHeight);
        const QRect view = QRect(0, 0, MapCanvas.ScaleWidth, MapCanvas.ScaleHeight)
                               .intersected(QRect(0, 0, canvas->BmpWidth, canvas->BmpHeight));
        const QPoint origin(ViewX * TileSide, ViewY * TileSide);
        const QPoint delta = MapCanvas.ShownOrigin - origin;
        // The grid of a map smaller than the view ends where the map would end at the view's
        // corner: a moved view draws it elsewhere.
        const bool gridFollowsView = ShowGrid && !ShowHeight && !ShowContour
            && (int64_t(Width()) * CellSide < view.width()
                || int64_t(Height()) * CellSide < view.height());
        // What the surface holds is this map's view at another place, or at this one.
        const bool kept = !everything && MapCanvas.ShownMap == this && MapCanvas.Shown == view
            && MapCanvas.ShownSurface == canvas->hBitmap && std::abs(delta.x()) < view.width()
            && std::abs(delta.y()) < view.height() && (delta.isNull() || !gridFollowsView);
        QRegion composed(view);
        bool shownMoved = false;
        if (kept) {
            // Moved along with the view, what stays in view needs no drawing: only what comes
            // into view, the edges it moved across and what the cells changed.
            const CellReach reach = cellReach(*this);
            // What the canvas shows moves along too, where the window can move it; before the
            // surface moves, as the window paints what it has still to paint from it first.
            shownMoved = !delta.isNull() && ui::window().canvasScrolled(view, delta);
            canvas->Scroll(view, delta);
            // What comes into view lies within the edges composed anew.
            const bool shortContour = ShowContour && !ShowHeight && OverlayArea.Usable
                && OverlaySection && OverlaySection->RegionHeight;
            composed = edgesAfterMove(view, delta, reach, shortContour);
            if (!changedCells.isEmpty())
                composed += reachOfCells(changedCells, origin, reach).intersected(view);
        }
        const std::vector<CanvasEdge> bounds = playableEdges(*this);
        const std::vector<CanvasEdge> before
            = std::exchange(MapCanvas.Bounds, std::vector<CanvasEdge>());
        MapCanvas.ShownMap = nullptr;
        for (const QRect& part : composed) {
            const classFastWin::ClipTo clip(*canvas, part);
            compose();
        }
        if (kept && CheckKeptViews)
            checkKeptView(*canvas, view);
        // A moved view changes nothing the minimap shows but its frame, which the move placed.
        const bool movedOnly = kept && !delta.isNull() && changedCells.isEmpty();
        if ((ShowStartingPositions || ToolType == Tool::Special) && !movedOnly)
            MiniMapRefresh();
        MapCanvas.ShownMap = this;
        MapCanvas.ShownOrigin = origin;
        MapCanvas.Shown = view;
        MapCanvas.ShownSurface = canvas->hBitmap;
        MapCanvas.Bounds = bounds;
        // The edges and the outlines are drawn over the map as it is painted. Where what the
        // canvas showed moved along, they moved with it: where they went and where they are
        // now are painted again. A view moved otherwise is painted whole; one that stayed has
        // the edges painted again where they were and are now, unless they lie alike.
        QRegion changed = composed;
        const QRegion edgesBefore = edgePixels(before, view), edgesNow = edgePixels(bounds, view);
        if (shownMoved) {
            const QRegion outlines = CanvasOutlines();
            changed += ((outlines + edgesBefore).translated(delta) + outlines + edgesNow)
                           .intersected(view);
        } else if (!delta.isNull())
            changed = QRegion(view);
        else if (edgesBefore != edgesNow)
            changed += edgesBefore + edgesNow;
        ui::window().pictureChanged(ui::Surface::Canvas, changed);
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

namespace {

// The view's rows and columns of tiles that the canvas surface's clip reaches into.
struct TileRange
{
    int64_t firstRow, endRow, firstColumn, endColumn;
};

TileRange tilesInClip(const ViewTiles& tiles)
{
    const QRect clip = canvasSurface().clip();
    if (clip.isEmpty())
        return {};
    return { clip.top() / TileSide, std::min<int64_t>(tiles.rows, clip.bottom() / TileSide + 1),
        clip.left() / TileSide, std::min<int64_t>(tiles.columns, clip.right() / TileSide + 1) };
}

} // namespace

void classTAMap::DrawTiles()
{
    const ViewTiles tiles(*this);
    const TileRange range = tilesInClip(tiles);
    const int64_t rows = range.endRow - range.firstRow;
    const int64_t columns = range.endColumn - range.firstColumn;
    if (rows <= 0 || columns <= 0)
        return;
    // Each row of tiles covers rows of the surface of its own, so a large view is shared out
    // among threads by rows of tiles.
    const unsigned threads = columns * rows >= ParallelTiles ? parallel::threadCount() : 1;
    parallel::WorkerPool::shared().run(size_t(rows), threads, [&](size_t r) {
        const int64_t row = range.firstRow + int64_t(r);
        tiles.draw(row, row + 1, range.firstColumn, range.endColumn);
    });
}

void drawTilesBetween(const classTAMap& map, int32_t left, int32_t right)
{
    const ViewTiles tiles(map);
    const TileRange range = tilesInClip(tiles);
    const int64_t first = std::max<int64_t>(left, 0) / TileSide;
    const int64_t end = std::min(tiles.columns, (int64_t(right) + TileSide - 1) / TileSide);
    tiles.draw(range.firstRow, range.endRow, first, end);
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
    classFastWin& canvas = canvasSurface();
    // Plain names, which the strips' lambda can capture.
    const int64_t W = view->W, H = view->H, columns = view->columns, rows = view->rows;
    const int64_t start = view->start, firstColumn = view->firstColumn, firstRow = view->firstRow;
    const CellReach reach = cellReach(*this);
    const QRect clip = canvas.clip();
    // A large view is drawn in strips of its columns side by side, on several threads: each
    // strip draws every feature that reaches into it, in the same order, within its columns.
    constexpr int64_t ParallelPixels = 1920 * 1080;
    const unsigned threads
        = int64_t(clip.width()) * clip.height() >= ParallelPixels ? parallel::threadCount() : 1;
    const int strips = int(std::min<int64_t>(threads, clip.width() / 64 + 1));
    parallel::WorkerPool::shared().run(size_t(strips), threads, [&](size_t s) {
        const int left = clip.left() + int(int64_t(clip.width()) * int64_t(s) / strips);
        const int right = clip.left() + int(int64_t(clip.width()) * int64_t(s + 1) / strips);
        const classFastWin::Part part
            = canvas.part(QRect(left, clip.top(), right - left, clip.height()));
        // Seven rows below the canvas are visited, so that tall features standing there, or
        // lifted by their height, still reach up into the view; of those, only the cells whose
        // drawing can reach into the part.
        const CellsIn cells = cellsReachingInto(part.clip(), reach);
        const int64_t lastRow = std::min({ rows + 7, H - 1 - firstRow, cells.endRow - 1 });
        const int64_t lastColumn = std::min({ columns, W - 1 - firstColumn, cells.end - 1 });
        // Row by row and left to right: a feature further down the map is drawn over one above.
        for (int64_t i = std::max<int64_t>(cells.firstRow, 0); i <= lastRow; ++i) {
            for (int64_t j = std::max<int64_t>(cells.first, 0); j <= lastColumn; ++j) {
                const int64_t cell = start + i * W + j;
                if (size_t(cell) >= FeatureMap.size())
                    continue;
                // A number past the feature table (a damaged map) skips just that cell.
                const int16_t entry = FeatureMap[size_t(cell)];
                if (entry < 0 || size_t(entry) + 1 >= MapFeatures.size())
                    continue;
                classFeature* feature = MapFeatures[size_t(entry) + 1].get();
                if (!feature)
                    continue;
                // Raised by half the height the cell shows, the floating selection's included.
                const int32_t lift = heightLift(GetHeight(int32_t(cell)));
                const int32_t x
                    = int32_t(j * CellSide + feature->FootprintX * 8 - feature->PositionX);
                const int32_t y
                    = int32_t(i * CellSide + feature->FootprintY * 8 - lift - feature->PositionY);
                feature->DrawMapFeature(x, y, SelectedFeatureCells.contains(int32_t(cell)), part);
            }
        }
    });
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
}

void classTAMap::DrawBounds(QImage& canvas) const
{
    for (const CanvasEdge& edge : playableEdges(*this))
        edge.drawInto(canvas, QPoint());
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

QRect classTAMap::cellSquare(int32_t cell) const
{
    const int32_t w = std::max<int32_t>(Width(), 1);
    return QRect(cell % w, cell / w, 1, 1);
}
