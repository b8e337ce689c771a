// The tile palette of the current map: every tile in a grid at a 34-pixel pitch, the one the
// tile tool paints framed.
#include "document/classTAMap.h"

#include "canvas/classFastWin.h"
#include "canvas/fast_wins.h"
#include "canvas/map_geometry.h"
#include "platform/text.h"
#include "platform/ui/window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <exception>
#include <span>

namespace {

constexpr ui::Surface Palette = ui::Surface::TilePalette;
constexpr int32_t Pitch = 34;
constexpr QRgb FrameColour = qRgb(128, 128, 255);

QImage* palettePicture()
{
    QImage* picture = ui::window().picture(Palette);
    return picture && !picture->isNull() ? picture : nullptr;
}

// Columns of the palette: as many 34-pixel columns as fit beside the scroll bar, at least one.
int32_t paletteColumns()
{
    const QImage* picture = palettePicture();
    const int32_t inner = picture ? picture->width() : 0;
    return std::max<int32_t>((inner - ui::window().paletteScrollBarWidth(Palette)) / Pitch, 1);
}

QColor backgroundColour()
{
    if (QGuiApplication::instance())
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(240, 240, 240);
}

// The frame round the entry whose cell starts at (x, y): four one-pixel lines, each without its
// end point.
void drawFrame(QPainter& painter, int32_t x, int32_t y)
{
    painter.fillRect(QRect(x + 1, y + 1, 34, 1), FrameColour);
    painter.fillRect(QRect(x + 1, y + 1, 1, 33), FrameColour);
    painter.fillRect(QRect(x + 1, y + 34, 34, 1), FrameColour);
    painter.fillRect(QRect(x + 35, y + 1, 1, 33), FrameColour);
}

} // namespace

void classTAMap::TileResizeScroll()
{
    const int64_t tiles = int64_t(TileData.size() / TileBytes);
    // Rounded to the nearest, halves to even, not up: a part row past the last whole one may
    // need the bar's last step.
    const int64_t max = text::roundHalfEven(double(tiles) / paletteColumns()) - 1;
    ui::window().setPaletteScrollRange(Palette, int32_t(std::clamp<int64_t>(max, 0, INT32_MAX)), 0);
    ui::window().showPaletteScrollBar(Palette, 0 < max);
}

void classTAMap::TileCreatePalette()
{
    try {
        TileResizeScroll();
        QImage* picture = palettePicture();
        classFastWin* surface = fastWin(Palette);
        if (TNTHeader[6] == 0 || !picture)
            return;
        picture->fill(backgroundColour());
        const int32_t n = paletteColumns();
        const int64_t tiles = int64_t(TileData.size() / TileBytes);
        int64_t j = std::max<int64_t>(int64_t(n) * ui::window().paletteScrollValue(Palette), 0);
        QPainter painter(picture);
        const int32_t rows = picture->height() / TileSide + 1;
        for (int32_t i = 0; i <= rows; ++i) {
            for (int32_t c = 0; c < n; ++c, ++j) {
                if (j >= tiles)
                    continue;
                const int32_t x = c * Pitch, y = i * Pitch;
                if (surface) {
                    surface->TileDraw(0, 0, TileSide, TileSide,
                        std::span<const uint8_t>(TileData).subspan(
                            size_t(j) * TileBytes, TileBytes),
                        0);
                    surface->Show(&painter, x + 2, y + 2, TileSide, TileSide, 0, 0, 0, 0, false);
                }
                if (j == SelectedTile)
                    drawFrame(painter, x, y);
            }
        }
        painter.end();
        ui::window().pictureChanged(Palette, picture->rect());
    } catch (const std::exception&) {
        // What was drawn stays; the next redraw starts afresh.
    }
}

void classTAMap::TileSelect(int32_t X, int32_t Y)
{
    const int32_t n = paletteColumns();
    const int64_t c = X >= 0 ? X / Pitch : -1;
    if (c < 0 || c >= n || Y < 0)
        return;
    const int64_t r = Y / Pitch;
    const int64_t k = c + n * r + int64_t(n) * ui::window().paletteScrollValue(Palette);
    if (k >= 0 && k < int64_t(TileData.size() / TileBytes)) {
        SelectedTile = int32_t(k);
        TileCreatePalette();
    }
}
