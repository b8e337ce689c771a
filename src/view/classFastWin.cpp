// One off-screen 8-bit drawing surface whose colour table is the game palette.
#include "view/classFastWin.h"

#include "platform/pixels/pixels.h"
#include "view/palette_file.h"

#include <QPainter>

#include <new>
#include <utility>

namespace {

int32_t nextBitmapId = 0;

QList<QRgb> colourTableFromPalette()
{
    QList<QRgb> table;
    table.reserve(256);
    for (size_t n = 0; n < 256; ++n)
        table.append(qRgb(Palette[n * 4 + 2], Palette[n * 4 + 1], Palette[n * 4]));
    return table;
}

} // namespace

classFastWin::classFastWin(classFastWin&& other) noexcept { *this = std::move(other); }

classFastWin& classFastWin::operator=(classFastWin&& other) noexcept
{
    if (this == &other)
        return *this;
    hBitmap = std::exchange(other.hBitmap, 0);
    addrBits = std::exchange(other.addrBits, nullptr);
    BmpWidth = std::exchange(other.BmpWidth, 0);
    BmpHeight = std::exchange(other.BmpHeight, 0);
    hWindow = std::exchange(other.hWindow, nullptr);
    mBits = std::move(other.mBits);
    other.mBits.clear();
    mColorTable = std::move(other.mColorTable);
    return *this;
}

bool classFastWin::Initialize(int32_t Width, int32_t Height, QObject* ActiveWindow)
{
    release();
    mColorTable = colourTableFromPalette();
    BmpWidth = Width;
    BmpHeight = Height;
    hWindow = ActiveWindow;
    if (Width <= 0 || Height <= 0 || int64_t(Width) * Height > int64_t(INT32_MAX))
        return false;
    try {
        mBits.assign(size_t(Width) * size_t(Height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    addrBits = mBits.data();
    hBitmap = ++nextBitmapId;
    return true;
}

QImage classFastWin::image() const { return subImage(QRect(0, 0, BmpWidth, BmpHeight)); }

QImage classFastWin::subImage(const QRect& part) const
{
    if (!addrBits || part.isEmpty())
        return QImage();
    QImage view(addrBits + size_t(part.top()) * size_t(BmpWidth) + size_t(part.left()),
        part.width(), part.height(), BmpWidth, QImage::Format_Indexed8);
    view.setColorTable(mColorTable);
    return view;
}

void classFastWin::Show(QPainter* ScreenDC, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
    int32_t DestHeight, int32_t SrcLeft, int32_t SrcTop, int32_t SrcWidth, int32_t SrcHeight,
    bool StretchFlag) const
{
    if (!ScreenDC || !hWindow || !addrBits || DestWidth <= 0 || DestHeight <= 0)
        return;
    if (!StretchFlag) {
        SrcWidth = DestWidth;
        SrcHeight = DestHeight;
    }
    // Only the part of the source inside the surface is wrapped, so painting converts no more
    // pixels than it shows; the destination shrinks in proportion.
    QRect source(SrcLeft, SrcTop, SrcWidth, SrcHeight);
    QRect inside = source.intersected(QRect(0, 0, BmpWidth, BmpHeight));
    if (source.isEmpty() || inside.isEmpty())
        return;
    double scaleX = double(DestWidth) / SrcWidth, scaleY = double(DestHeight) / SrcHeight;
    QRectF target(DestLeft + (inside.left() - SrcLeft) * scaleX,
        DestTop + (inside.top() - SrcTop) * scaleY, inside.width() * scaleX,
        inside.height() * scaleY);
    ScreenDC->save();
    ScreenDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ScreenDC->setCompositionMode(QPainter::CompositionMode_Source);
    ScreenDC->drawImage(target, subImage(inside));
    ScreenDC->restore();
}

void classFastWin::TileDraw(int32_t xPos, int32_t yPos, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t TilePosition)
{
    if (TilePosition < 0 || size_t(TilePosition) > Buffer.size())
        return;
    pixels::WriteTile(xPos, yPos, Width, Height, BmpWidth, BmpHeight, mBits,
        Buffer.subspan(size_t(TilePosition)));
}

void classFastWin::LineDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color)
{
    pixels::DrawLine(x1, y1, x2, y2, Color, BmpWidth, BmpHeight, mBits);
}

void classFastWin::ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor, int32_t ClearFlag)
{
    pixels::ClearTile(
        x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer, MaskColor, BackColor, ClearFlag);
}

void classFastWin::RunsDraw(
    int32_t x, int32_t y, std::span<const uint8_t> Buffer, const pixels::OpaqueRuns& Runs)
{
    pixels::DrawOpaqueRuns(x, y, BmpWidth, BmpHeight, mBits, Buffer, Runs);
}

void classFastWin::MaskTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t ReplaceColor)
{
    pixels::MaskTile(
        x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer, MaskColor, ReplaceColor);
}

void classFastWin::GrabRegion(
    int32_t x, int32_t y, int32_t Width, int32_t Height, std::span<uint8_t> Buffer) const
{
    pixels::GetRegion(x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer);
}

void classFastWin::release()
{
    mBits.clear();
    mBits.shrink_to_fit();
    hBitmap = 0;
    addrBits = nullptr;
}
