// A section's pictures: the thumbnail, palette cells, the preview over the map, and bitmaps.
#include "sections/classSection.h"

#include "canvas/fast_wins.h"
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "platform/pixels/pixels.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "sections/sct_format.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The palette index that fills the thumbnail wherever the section's picture does not reach.
constexpr uint8_t MinimapBackground = 100;
// The vertical step from one palette entry to the next, covering the thumbnail, border, caption
// and the separator at 151..152.
constexpr int32_t EntryHeight = 158;
// The caption strip, as large as the hidden label the caption is printed on.
constexpr int32_t CaptionWidth = 313;
constexpr int32_t CaptionHeight = 21;

// A one-pixel span from (x1, y1) up to, not including, (x2, y2); horizontal or vertical only.
void drawSpan(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QColor& color)
{
    // The span ends before (x2, y2), so a span from x to x + n covers n pixels.
    if (y1 == y2)
        p.fillRect(QRect(x1, y1, x2 - x1, 1), color);
    else
        p.fillRect(QRect(x1, y1, 1, y2 - y1), color);
}

std::vector<uint8_t> greyPalette()
{
    // Sets the first three bytes of each 4-byte entry to i and leaves the fourth at 0, so index i
    // is grey level i.
    std::vector<uint8_t> grey(1024, 0);
    for (int i = 0; i < 256; ++i)
        grey[size_t(4 * i)] = grey[size_t(4 * i + 1)] = grey[size_t(4 * i + 2)] = uint8_t(i);
    return grey;
}

} // namespace

void classSection::CreateMinimap()
{
    // The background is filled first, so each early return below leaves a full 128 x 128 square.
    MinimapData.assign(sct::MiniBytes, MinimapBackground);
    const int64_t pw = 32 * int64_t(Width);
    const int64_t ph = 32 * int64_t(Height);
    if (pw <= 0 || ph <= 0)
        return; // nothing to draw: the square stays background
    // A grid that names missing tiles would read past TileData, so the thumbnail stays background.
    if (!tilesUsable()) {
        ui::MsgBox(QStringLiteral("There was an error creating the minimap."), ui::vbOKOnly);
        return;
    }
    // The longer side fills the square; the picture keeps its aspect in the top-left corner.
    int64_t cols = 128, rows = 128;
    // For example, 4 x 2 tiles (128 x 64 pixels) give 128 columns and round(64 x 128 / 128) = 64
    // rows.
    if (ph < pw)
        rows = text::roundHalfEven(double(ph) * 128.0 / double(pw));
    else if (pw < ph)
        cols = text::roundHalfEven(double(pw) * 128.0 / double(ph));
    // Sampling positions are kept in single precision, as the thumbnails have always been made.
    const double stepX = cols > 0 ? double(pw) / double(cols) : 0;
    const double stepY = rows > 0 ? double(ph) / double(rows) : 0;
    float sy = 0;
    for (int64_t row = 0; row < rows; ++row) {
        float sx = 0;
        for (int64_t col = 0; col < cols; ++col) {
            // px and py are the position inside the tile. The cell comes from the whole-tile
            // position, row times Width.
            const int64_t px = int64_t(std::floor(sx)) % 32;
            const int64_t py = int64_t(std::floor(sy)) % 32;
            const int64_t cell = int64_t(std::floor(double(sx) / 32))
                + int64_t(std::floor(double(sy) / 32)) * Width;
            const size_t tile = size_t(tileNumberAt(size_t(cell)));
            MinimapData[size_t(row * 128 + col)] = TileData[tile * 1024 + size_t(py * 32 + px)];
            sx = float(double(sx) + stepX);
            // Holds float rounding from stepping past the last pixel.
            if (sx >= float(pw))
                sx = float(pw - 1);
        }
        sy = float(double(sy) + stepY);
        if (sy >= float(ph))
            sy = float(ph - 1);
    }
}

void classSection::CreatePalette(
    int16_t& xIndex, int16_t& yIndex, bool DrawBorder, QImage& PicSections)
{
    // The position is taken before yIndex moves. yIndex moves even when there is no picture, so
    // later entries keep their places.
    const int32_t x = xIndex, y = yIndex;
    yIndex = int16_t(yIndex + EntryHeight);
    if (PicSections.isNull())
        return;
    classFastWin* surface = fastWin(ui::Surface::SectionPalette);
    // The thumbnail is drawn only when the surface exists and the minimap is complete; the border
    // and caption are drawn either way.
    if (surface && MinimapData.size() >= sct::MiniBytes) {
        surface->TileDraw(0, 0, 128, 128, MinimapData, 0);
        QPainter thumb(&PicSections);
        surface->Show(&thumb, x, y, 128, 128, 0, 0, 1, 1, false);
    }
    QPainter p(&PicSections);
    if (DrawBorder) {
        const QColor frame(128, 128, 255); // &HFF8080: blue 255, green 128, red 128
        // The border runs 2 pixels outside the 128-pixel thumbnail. The bottom span ends at x +
        // 131, so it also covers the corner the right span stops short of.
        drawSpan(p, x - 2, y - 2, x + 130, y - 2, frame);
        drawSpan(p, x - 2, y - 2, x - 2, y + 130, frame);
        drawSpan(p, x - 2, y + 130, x + 131, y + 130, frame);
        drawSpan(p, x + 130, y - 2, x + 130, y + 130, frame);
    }
    const QRect caption(x, y + 133, CaptionWidth, CaptionHeight);
    p.fillRect(caption, Qt::white);
    p.setPen(Qt::black);
    p.setFont(QFont());
    // For example, a section named "Lake" of 8 x 4 tiles gives "Lake - 256x128".
    const QString text = QStringLiteral("%1 - %2x%3")
                             .arg(text::fromCp1252(Name))
                             .arg(32 * int64_t(Width))
                             .arg(32 * int64_t(Height));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignTop, text);
    drawSpan(p, 0, y + 151, PicSections.width(), y + 151, Qt::black);
    drawSpan(p, 0, y + 152, PicSections.width(), y + 152, Qt::black);
}

void classSection::DrawTiles(int32_t Left, int32_t Top, int32_t ViewX, int32_t ViewY,
    int32_t MapWidth, int32_t MapHeight, int32_t CanvasWidth, int32_t CanvasHeight) const
{
    classFastWin* surface = fastWin(ui::Surface::Canvas);
    // A grid shorter than Width x Height would be read past its end, so nothing is drawn.
    if (!surface || Width < 0 || Height < 0 || MapData.size() < uint64_t(Width) * uint64_t(Height))
        return;
    classFastWin& canvas = *surface;
    // The number of whole tiles that fit the canvas. Tiles up to ViewX + a are drawn, so one
    // partly visible column and row at the far edge still appear.
    const int64_t a = CanvasWidth / 32, b = CanvasHeight / 32;
    const int32_t tiles = tileCount();
    for (int64_t r = 0; r < Height; ++r)
        for (int64_t c = 0; c < Width; ++c) {
            const int64_t X = int64_t(Left) + c, Y = int64_t(Top) + r;
            // X <= MapWidth / 2 - 1, in whole numbers
            if (2 * X > int64_t(MapWidth) - 2 || 2 * Y > int64_t(MapHeight) - 2)
                continue;
            if (X < ViewX || X > ViewX + a || Y < ViewY || Y > ViewY + b)
                continue;
            const int32_t tile = tileNumberAt(size_t(c + r * Width));
            if (tile >= tiles)
                continue; // a cell without its tile is left undrawn
            canvas.TileDraw(int32_t((X - ViewX) * 32), int32_t((Y - ViewY) * 32), 32, 32, TileData,
                int32_t(tile) * 1024);
        }
}

bool classSection::ExportBMP(const QString& Filename) const
{
    // tilesUsable checks every tile number up front, because the loop below indexes the tile data
    // without checking.
    if (Width <= 0 || Height <= 0 || !tilesUsable()) {
        ui::ShowSaveError(Filename, QStringLiteral("the section holds no tiles to draw"));
        return false;
    }
    // Window events run while the picture is built; everything read is taken beforehand, so
    // what they do to the section cannot reach into this loop.
    const std::vector<uint8_t> tiles = TileData;
    const std::vector<int16_t> grid = MapData;
    const int64_t w = Width, h = Height;
    const int64_t rowBytes = 32 * w;
    // The image is 32 x Width pixels wide and 32 x Height tall, one byte per pixel.
    std::vector<uint8_t> image(size_t(rowBytes * 32 * h));
    for (int64_t r = 0; r < h; ++r)
        for (int64_t c = 0; c < w; ++c) {
            // The tile number is read unsigned, as tileNumberAt does.
            const uint8_t* tile = tiles.data() + size_t(uint16_t(grid[size_t(c + r * w)])) * 1024;
            for (int64_t line = 0; line < 32; ++line)
                std::memcpy(image.data() + size_t((32 * r + line) * rowBytes + 32 * c),
                    tile + line * 32, 32);
            ui::DoEvents();
        }
    const WriteResult written
        = SaveBitmapFile(Filename, image, Palette, int32_t(rowBytes), int32_t(32 * h), true);
    if (written)
        return true;
    ui::ShowSaveError(Filename, written.reason);
    return false;
}

bool classSection::ExportHeight(const QString& Filename) const
{
    const std::vector<uint8_t> grey = greyPalette();
    // The heights are written as a 2W x 2H grey bitmap. An empty or badly sized section takes the
    // same error path as a failed write.
    const WriteResult written = Width > 0 && Height > 0 && heightsUsable()
        ? SaveBitmapFile(Filename, HeightData, grey, 2 * Width, 2 * Height, true)
        : WriteResult::failed(QStringLiteral("the section holds no heights to draw"));
    if (written)
        return true;
    ui::MsgBox(ui::WithFileReason(
                   QStringLiteral("There was an error exporting the heightmap for this section."),
                   Filename, written.reason),
        ui::vbExclamation, QStringLiteral("Export Heightmap"));
    return false;
}

bool classSection::ImportHeight(const QString& Filename)
{
    if (Filename.isEmpty())
        return false;
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(Filename, false);
    if (!bitmap) {
        ui::MsgBox(
            QStringLiteral("There was an error loading the height map bitmap %1.").arg(Filename),
            ui::vbExclamation, QStringLiteral("Error"));
        return false;
    }
    const int64_t bw = bitmap->Header.biWidth;
    // A negative BMP height means rows stored top-down, so only its size is used here.
    const int64_t bh = std::llabs(int64_t(bitmap->Header.biHeight));
    const int64_t w = 2 * int64_t(Width), h = 2 * int64_t(Height);
    // A larger bitmap is accepted and cropped: only the first 2W bytes of each of the first 2H
    // rows are taken.
    if (bw < w || bh < h) {
        ui::MsgBox(
            QStringLiteral("The height map specified was too small, and could not be loaded."),
            ui::vbOKOnly);
        return false;
    }
    // The rows are read bw bytes apart, so the data must hold at least h rows of bw bytes.
    if (!heightsUsable() || bitmap->Data.size() < uint64_t(bw) * uint64_t(h)) {
        ui::MsgBox(QStringLiteral("There was an error loading the heightmap you selected."),
            ui::vbExclamation, QStringLiteral("Import Heightmap"));
        return false;
    }
    for (int64_t r = 0; r < h; ++r)
        std::memcpy(
            HeightData.data() + size_t(r * w), bitmap->Data.data() + size_t(r * bw), size_t(w));
    return true;
}

bool classSection::ImportBMP(const QString& Filename)
{
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(Filename, true);
    if (!bitmap)
        return false;
    const int64_t bw = bitmap->Header.biWidth;
    const int64_t bh = std::llabs(int64_t(bitmap->Header.biHeight));
    // Only whole tiles count. Example: a 100 x 70 bitmap gives 3 x 2 tiles.
    const int64_t w = bw / 32, h = bh / 32;
    // The limit is checked in 64 bits, before anything is allocated or changed.
    if (w <= 0 || h <= 0 || w * h > MaxImportTiles
        || bitmap->Data.size() < uint64_t(bw) * uint64_t(bh))
        return false;
    Width = int32_t(w);
    Height = int32_t(h);
    TileData.assign(size_t(w * h) * 1024, 0);
    pixels::CreateTilesFromBmp(bitmap->Data, TileData, int32_t(bw), int32_t(bh));
    UpdateTileList();
    MapData.resize(size_t(w * h));
    // Tiles are not de-duplicated here: tile k is the k-th of the bitmap. The MaxImportTiles limit
    // keeps k within 0..32767, so it fits int16_t as a positive number.
    for (size_t k = 0; k < MapData.size(); ++k)
        MapData[k] = int16_t(k);
    // An imported section starts flat, with every height 0.
    HeightData.assign(size_t(4 * w * h), 0);
    CreateMinimap();
    Hold = -1;
    Name = text::toCp1252(importedName(Filename));
    return true;
}

QString classSection::importedName(const QString& Filename)
{
    // The file's own name, never its folders: the name becomes an archive member path.
    const QString file = QFileInfo(Filename).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // dot > 0 leaves a name that only starts with a dot whole. For example, "lake.bmp" becomes
    // "lake.sct", "a.b.bmp" becomes "a.b.sct" and ".bmp" becomes ".bmp.sct".
    return (dot > 0 ? file.left(dot) : file) + QStringLiteral(".sct");
}
