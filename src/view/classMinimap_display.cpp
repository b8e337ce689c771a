// Showing a minimap: the stretched picture, the view rectangle, the start dots, a click turned
// into a scroll of the main view, and the minimap's bitmap files.
#include "canvas/classMinimap.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/modTAMap.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The frame the minimap window draws over the picture; viewShapeChanged sends each change to the
// window.
MinimapViewRectangle MinimapViewShape;

namespace {

// A 16-bit result of the display arithmetic; values past its range are held at its ends.
int32_t toInt16(double value) { return std::clamp(text::roundToInt32(value), -32768, 32767); }

// Both playable sides positive. Each division by TNTMapWidth or TNTMapHeight here is guarded by
// it.
bool playable(const classMinimap& m) { return m.TNTMapWidth > 0 && m.TNTMapHeight > 0; }

// Null when the window has no minimap picture; each caller checks for this.
QImage* minimapPicture() { return ui::window().picture(ui::Surface::Minimap); }

void viewShapeChanged()
{
    const MinimapViewRectangle& r = MinimapViewShape;
    ui::window().setMinimapViewFrame(QRect(r.Left, r.Top, r.Width, r.Height), r.Visible);
}

void setPicturePixel(QImage& picture, int32_t x, int32_t y, QRgb colour)
{
    // Points off the picture are skipped, and the pixel is written as one QRgb word.
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return;
    reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = colour;
}

} // namespace

void resetMinimapDisplay() { MinimapViewShape = MinimapViewRectangle(); }

void showMinimapViewShape(bool visible)
{
    MinimapViewShape.Visible = visible;
    viewShapeChanged();
}

void classMinimap::MiniMapResizeScale()
{
    if (!ShowMinimap)
        return;
    // The playable area is worked out again here, so the scale does not wait on
    // MiniMapCalculateDimensions.
    TNTMapWidth = int32_t(int64_t(HeaderWidth) * 16 - 32);
    TNTMapHeight = int32_t(int64_t(HeaderHeight) * 16 - 128);
    const QImage* picture = minimapPicture();
    const int32_t s = picture ? picture->height() : 0;
    if (!playable(*this)) {
        MiniMapScaleWidth = MiniMapScaleHeight = 0;
    } else if (TNTMapWidth > TNTMapHeight) {
        MiniMapScaleWidth = s;
        // For example, 992 x 896 on a 200-pixel picture is shown 200 wide and 200 * 896 / 992 =
        // 180.6, rounded to 181, high.
        MiniMapScaleHeight = toInt16(double(s) * TNTMapHeight / TNTMapWidth);
    } else if (TNTMapHeight > TNTMapWidth) {
        MiniMapScaleHeight = s;
        MiniMapScaleWidth = toInt16(double(s) * TNTMapWidth / TNTMapHeight);
    } else {
        MiniMapScaleWidth = MiniMapScaleHeight = s;
    }
}

void classMinimap::MiniMapRefresh()
{
    if (!ShowMinimap)
        return;
    MiniMapCalculateDimensions();
    QImage* picture = minimapPicture();
    classFastWin* surface = fastWin(ui::Surface::Minimap);
    if (!picture || picture->isNull() || !surface)
        return;
    // Black covers whatever the scaled picture does not reach.
    picture->fill(Qt::black);
    // The whole 252 x 252 buffer goes into the minimap surface. Show then stretches only its
    // MiniMapWidth x MiniMapHeight corner to the shown size.
    surface->TileDraw(0, 0, Side, Side, MiniMapData, 0);
    {
        QPainter painter(picture);
        surface->Show(&painter, 0, 0, MiniMapScaleWidth, MiniMapScaleHeight, 0, 0, MiniMapWidth,
            MiniMapHeight, true);
    }
    // The painter is closed before the window is told, so the picture is complete.
    ui::window().pictureChanged(ui::Surface::Minimap, picture->rect());
}

void classMinimap::sizeViewRectangle(int32_t& c, int32_t& e)
{
    MiniMapResizeScale();
    c = e = 0;
    if (playable(*this)) {
        // The canvas counts in whole 32-pixel steps: 500 pixels counts as 480. On a 200-wide
        // picture of a 992-wide map, that is 480 * 200 / 992 = 96.8, so c is 97 and the frame 98
        // wide.
        const int64_t cw = int64_t(MapCanvas.ScaleWidth) / 32 * 32;
        const int64_t ch = int64_t(MapCanvas.ScaleHeight) / 32 * 32;
        c = toInt16(double(cw) * MiniMapScaleWidth / TNTMapWidth);
        e = toInt16(double(ch) * MiniMapScaleHeight / TNTMapHeight);
    }
    MinimapViewShape.Width = c + 1;
    MinimapViewShape.Height = e + 1;
    viewShapeChanged();
}

void classMinimap::MiniMapUpdateView(float x, float y, bool CanvasCoord, bool Use)
{
    int32_t c = 0, e = 0;
    sizeViewRectangle(c, e);
    // When Use is false, the call only resizes the frame. With CanvasCoord, the point is already a
    // scroll position and is passed straight on.
    if (!Use)
        return;
    if (CanvasCoord) {
        MiniMapDrawCanvasView(text::roundToInt32(x), text::roundToInt32(y), true);
        return;
    }
    // A minimap never shown has no size to map a point of it onto the map.
    if (MiniMapScaleWidth <= 0 || MiniMapScaleHeight <= 0)
        return;
    // The rectangle centred on the point, kept inside the shown picture.
    int32_t left = text::roundToInt32(double(x) - c / 2),
            top = text::roundToInt32(double(y) - e / 2);
    // For example, a click at x 190 with c 97 on a 200-wide picture: left 190 - 48 = 142 would end
    // at 239, so it moves back to 103.
    if (left + c > MiniMapScaleWidth)
        left = MiniMapScaleWidth - c;
    if (top + e > MiniMapScaleHeight)
        top = MiniMapScaleHeight - e;
    // When the frame is larger than the picture, a left or top below 0 is taken as 0.
    MiniMapDrawCanvasView(std::max(left, 0), std::max(top, 0), false);
}

void classMinimap::MiniMapDrawCanvasView(int32_t x, int32_t y, bool CanvasCoord)
{
    int32_t column = x, row = y;
    if (!CanvasCoord) {
        if (MiniMapScaleWidth <= 0 || MiniMapScaleHeight <= 0)
            return;
        // A minimap point becomes a 32-pixel column. For example, x 103 on a 200-wide picture of a
        // 992-wide map is 103 * 992 / 200 / 32 = 15.96, which gives column 15.
        column = int32_t(std::floor(double(x) * TNTMapWidth / MiniMapScaleWidth / 32));
        row = int32_t(std::floor(double(y) * TNTMapHeight / MiniMapScaleHeight / 32));
    }
    // Held at the scroll bars' maximum, so the map is not scrolled past it.
    column = std::min(column, MapCanvas.HScroll.Max);
    row = std::min(row, MapCanvas.VScroll.Max);
    classTAMap* map = currentDocument();
    if (!map)
        return;
    // The frame is hidden while the map scrolls and shown again after.
    showMinimapViewShape(false);
    map->ScrollMap(column, row);
    showMinimapViewShape(true);
}

void classMinimap::MiniMapViewPosition()
{
    MiniMapResizeScale();
    if (playable(*this)) {
        // The scroll values count 32-pixel steps. For example, value 15 on a 992-wide map with a
        // 200-wide picture gives 15 * 32 * 200 / 992 = 96.8, which puts the frame at pixel 96.
        MinimapViewShape.Left = int32_t(
            std::floor(double(MiniMapScaleWidth) * MapCanvas.HScroll.Value * 32 / TNTMapWidth));
        MinimapViewShape.Top = int32_t(
            std::floor(double(MiniMapScaleHeight) * MapCanvas.VScroll.Value * 32 / TNTMapHeight));
    }
    // With Use false, only the frame's size is worked out again and sent along with the new
    // position.
    MiniMapUpdateView(0, 0, false, false);
}

void classMinimap::MinimapDrawStartingLocations(
    const std::array<int32_t, 11>& PlayerPosX, const std::array<int32_t, 11>& PlayerPosY)
{
    QImage* picture = minimapPicture();
    if (!ShowMinimap || !playable(*this) || !picture || picture->isNull())
        return;
    // Slot 0 is not drawn, and a slot with either position 0 or less is skipped.
    for (size_t i = 1; i < PlayerPosX.size() && i < StartColors.size(); ++i) {
        if (PlayerPosX[i] <= 0 || PlayerPosY[i] <= 0)
            continue;
        const int32_t a
            = int32_t(std::floor(double(PlayerPosX[i]) * MiniMapScaleWidth / TNTMapWidth));
        const int32_t b
            = int32_t(std::floor(double(PlayerPosY[i]) * MiniMapScaleHeight / TNTMapHeight));
        // The dot's colour is the palette entry that StartColors names, read as blue, green and
        // red like the colour table.
        const size_t entry = size_t(StartColors[i]) * 4;
        const QRgb colour = qRgb(Palette[entry + 2], Palette[entry + 1], Palette[entry]);
        // The eight pixels around the position; the centre keeps the picture's colour.
        const int32_t around[8][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 }, { 1, 1 },
            { -1, 1 }, { -1, -1 }, { 1, -1 } };
        for (const auto& d : around)
            setPicturePixel(*picture, a + d[0], b + d[1], colour);
    }
    ui::window().pictureChanged(ui::Surface::Minimap, picture->rect());
}

bool classMinimap::Import(const QString& Filename)
{
    if (Filename.isEmpty())
        return false;
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(Filename, false);
    if (!bitmap) {
        ui::MsgBox(
            "There was an error loading the bitmap " + Filename + ".", ui::vbExclamation, "Error");
        return false;
    }
    // A bitmap stored top-down has the same 252 rows.
    if (bitmap->Header.biWidth != Side || std::abs(int64_t(bitmap->Header.biHeight)) != Side) {
        ui::MsgBox("The Minimap bitmap must be exactly 252 x 252 pixels.", ui::vbOKOnly);
        return false;
    }
    if (bitmap->Data.size() < DataSize) {
        ui::MsgBox("There was an error loading the file you selected.", ui::vbExclamation,
            "Import Minimap");
        return false;
    }
    // Only the first 63504 bytes are taken, then the picture is redrawn.
    std::copy_n(bitmap->Data.begin(), DataSize, MiniMapData.begin());
    MiniMapRefresh();
    return true;
}

bool classMinimap::Export(const QString& Filename) const
{
    const WriteResult written = SaveBitmapFile(Filename, MiniMapData, Palette, Side, Side, true);
    // A failed save is reported here, and the result also tells the caller.
    if (!written)
        ui::ShowSaveError(Filename, written.reason);
    return bool(written);
}
