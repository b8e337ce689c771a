// One off-screen 8-bit drawing surface whose colour table is the game palette.
#include "view/classFastWin.h"

#include "platform/parallel.h"
#include "platform/pixels/pixels.h"
#include "view/palette_file.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include <new>
#include <utility>

namespace {

// Ids of surfaces made. Each successful Initialize takes the next one, starting at 1, while
// release sets 0 for no surface.
int32_t nextBitmapId = 0;

// From this many pixels on, a conversion is shared out among threads in bands of rows.
constexpr int64_t ParallelPixels = 512 * 1024;
// ParallelPixels is 524288, a 1024 x 512 part. At that size, 1000 rows make 16 bands, the last of
// them 40 rows.
constexpr int32_t BandRows = 64;

// Eight pixels per step, their indexes read as one word: the lookups do not wait on each other.
void lookUpRow(const QRgb* lookup, const uint8_t* in, QRgb* out, int32_t width)
{
    // lookup needs 256 entries, since any byte indexes it. With width 13, one eight-pixel step
    // converts pixels 0 to 7 and the tail loop converts pixels 8 to 12. memcpy reads the word
    // without needing an aligned load.
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t word;
        std::memcpy(&word, in + x, sizeof word);
        for (int k = 0; k < 8; ++k)
            out[x + k] = lookup[(word >> (8 * k)) & 0xFF];
    }
    for (; x < width; ++x)
        out[x] = lookup[in[x]];
}

// Formats that store each pixel as one QRgb word, so a row can be written as QRgb values directly.
// A qRgb colour is opaque, so it is the same when premultiplied.
bool plain32Bit(const QImage& image)
{
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32
        || f == QImage::Format_ARGB32_Premultiplied;
}

// The picture a painter paints on, when painting there one to one needs nothing of the
// painter: a 32-bit image of its own, no transform, clip or transparency.
QImage* plainTarget(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // A shared image is refused because bits() on it would make a copy, and the conversion would
    // then miss the painter's picture. Clipping, a transform or opacity would need the painter to
    // apply them.
    if (!plain32Bit(*image) || !image->isDetached() || painter.hasClipping()
        || !painter.deviceTransform().isIdentity() || painter.opacity() != 1.0)
        return nullptr;
    return image;
}

QList<QRgb> colourTableFromPalette()
{
    QList<QRgb> table;
    table.reserve(256);
    // Palette holds four bytes per entry, read as blue, green and red, with the fourth byte not
    // read: entry n's red is at n*4+2.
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
    // Other is left with id 0, no bits, size 0 and no window, so its Show and subImage draw
    // nothing. Its pixel store is cleared too, since a moved-from vector is only valid, not empty.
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
    // The old pixels are released first, so a failed call leaves no surface. The size, window and
    // colour table are still stored, and the null bits make Show and subImage do nothing.
    release();
    mColorTable = colourTableFromPalette();
    BmpWidth = Width;
    BmpHeight = Height;
    hWindow = ActiveWindow;
    // The product is checked in 64 bits: 50000 x 50000 is 2500000000 pixels, past INT32_MAX, and
    // is refused. A store that cannot be allocated is refused as well.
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
    // The image wraps the surface's bytes without copying, using the surface width as its line
    // length. part must lie inside the surface, which callers ensure by intersecting first.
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
    // Without stretching, a plain 32-bit picture is converted directly; any other target gets the
    // source at the destination's size, one to one.
    if (!StretchFlag) {
        if (QImage* picture = plainTarget(*ScreenDC)) {
            Show(*picture, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop);
            return;
        }
        SrcWidth = DestWidth;
        SrcHeight = DestHeight;
    }
    // Only the part of the source inside the surface is wrapped, so painting converts no more
    // pixels than it shows; the destination shrinks in proportion.
    QRect source(SrcLeft, SrcTop, SrcWidth, SrcHeight);
    // On a 64 x 64 surface, source (-10, 0, 100, 50) shown at 200 x 100 keeps inside (0, 0, 64,
    // 50) with a scale of 2. It lands 20 pixels right of DestLeft and is 128 wide.
    QRect inside = source.intersected(QRect(0, 0, BmpWidth, BmpHeight));
    if (source.isEmpty() || inside.isEmpty())
        return;
    double scaleX = double(DestWidth) / SrcWidth, scaleY = double(DestHeight) / SrcHeight;
    QRectF target(DestLeft + (inside.left() - SrcLeft) * scaleX,
        DestTop + (inside.top() - SrcTop) * scaleY, inside.width() * scaleX,
        inside.height() * scaleY);
    // The painter's settings are saved and restored around the draw, so the caller's painter is
    // left as it was.
    ScreenDC->save();
    // Palette pixels stay hard-edged when stretched, and they replace the destination rather than
    // blend with it.
    ScreenDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ScreenDC->setCompositionMode(QPainter::CompositionMode_Source);
    ScreenDC->drawImage(target, subImage(inside));
    ScreenDC->restore();
}

QRect classFastWin::Show(QImage& Picture, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
    int32_t DestHeight, int32_t SrcLeft, int32_t SrcTop) const
{
    if (!hWindow || !addrBits || DestWidth <= 0 || DestHeight <= 0 || Picture.isNull())
        return QRect();
    // A picture in another format is painted through a painter. plainTarget refuses that same
    // picture, so this call does not recurse.
    if (!plain32Bit(Picture)) {
        QPainter painter(&Picture);
        Show(&painter, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop, 0, 0, false);
        return QRect(DestLeft, DestTop, DestWidth, DestHeight).intersected(Picture.rect());
    }
    const QPoint shift(DestLeft - SrcLeft, DestTop - SrcTop);
    // Clipped to the surface, then moved into picture coordinates and clipped to the picture, then
    // moved back. For Dest (-5, 0), Src (0, 0), size 20 x 10, onto a 10 x 10 picture, source
    // becomes (5, 0, 10, 10) and target (0, 0, 10, 10).
    const QRect source = QRect(SrcLeft, SrcTop, DestWidth, DestHeight)
                             .intersected(QRect(0, 0, BmpWidth, BmpHeight))
                             .translated(shift)
                             .intersected(Picture.rect())
                             .translated(-shift);
    if (source.isEmpty())
        return QRect();
    const QRect target = source.translated(shift);
    uchar* pictureBits = Picture.bits();
    const qsizetype stride = Picture.bytesPerLine();
    // Row numbers count from source.top(). Each row writes only its own output line, so bands
    // write nothing in common.
    const auto convertRows = [&](int32_t first, int32_t last) {
        for (int32_t row = first; row < last; ++row) {
            const uint8_t* in = addrBits + size_t(source.top() + row) * size_t(BmpWidth)
                + size_t(source.left());
            auto* out = reinterpret_cast<QRgb*>(pictureBits
                + qsizetype(target.top() + row) * stride) + target.left();
            lookUpRow(mColorTable.constData(), in, out, source.width());
        }
    };
    const int32_t rows = source.height();
    if (int64_t(source.width()) * rows < ParallelPixels) {
        convertRows(0, rows);
        return target;
    }
    // Bands round up: 130 rows make 3 bands, the last covering rows 128 and 129.
    const size_t bands = size_t((rows + BandRows - 1) / BandRows);
    parallel::WorkerPool::shared().run(bands, parallel::usableCpus(), [&](size_t band) {
        const int32_t first = int32_t(band) * BandRows;
        convertRows(first, std::min(rows, first + BandRows));
    });
    return target;
}

void classFastWin::TileDraw(int32_t xPos, int32_t yPos, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t TilePosition)
{
    // A TilePosition equal to the buffer's size passes an empty tail. A negative TilePosition, or
    // one past the end, draws nothing.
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
