// One off-screen 8-bit drawing surface whose colour table is the game palette.
#include "canvas/classFastWin.h"

#include "canvas/palette_file.h"
#include "canvas/row_bands.h"
#include "platform/parallel.h"
#include "platform/pixels/pixels.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Counts up across all surfaces, so each successful Initialize gets a fresh id; the pre-increment
// makes the first id 1, leaving 0 to mean no pixel memory.
int32_t nextBitmapId = 0;

using row_bands::ParallelPixels;

// Eight pixels per step, their indexes read as one word: the lookups do not wait on each other.
void lookUpRow(const QRgb* lookup, const uint8_t* in, QRgb* out, int32_t width)
{
    int32_t x = 0;
    // Copying the eight bytes with memcpy reads them without needing the input to be aligned; byte
    // k of the word is looked up as pixel x + k.
    for (; x + 8 <= width; x += 8) {
        uint64_t word;
        std::memcpy(&word, in + x, sizeof word);
        for (int k = 0; k < 8; ++k)
            out[x + k] = lookup[(word >> (8 * k)) & 0xFF];
    }
    // The pixels left over after the last whole group of eight, e.g. for a width of 13 the word
    // loop covers 0 to 7 and this loop 8 to 12.
    for (; x < width; ++x)
        out[x] = lookup[in[x]];
}

bool plain32Bit(const QImage& image)
{
    const QImage::Format f = image.format();
    // Formats with four bytes per pixel that the lookup can write directly; colour table entries
    // built with qRgb are opaque, so they are also valid premultiplied values.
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
    // A detached image is needed so that writing through its bits() makes no copy and the painter
    // sees the pixels written.
    if (!plain32Bit(*image) || !image->isDetached() || painter.hasClipping()
        || !painter.deviceTransform().isIdentity() || painter.opacity() != 1.0)
        return nullptr;
    return image;
}

QList<QRgb> colourTableFromPalette()
{
    QList<QRgb> table;
    table.reserve(256);
    for (size_t n = 0; n < 256; ++n)
        table.append(qRgb(Palette[n * 4 + 2], Palette[n * 4 + 1], Palette[n * 4]));
    return table;
}

} // namespace

// The members start at their defaults, then the move assignment takes everything from other.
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
    // Moving the vector keeps its buffer, so addrBits taken above still points into mBits;
    // clearing other leaves it without pixels, matching its null addrBits.
    mBits = std::move(other.mBits);
    other.mBits.clear();
    mColorTable = std::move(other.mColorTable);
    mClip = std::exchange(other.mClip, pixels::Clip {});
    mConverted = std::move(other.mConverted);
    return *this;
}

bool classFastWin::Initialize(int32_t Width, int32_t Height, QObject* ActiveWindow)
{
    // Any earlier memory is dropped first, so on failure the surface has no pixel memory and
    // addrBits stays null.
    release();
    mColorTable = colourTableFromPalette();
    BmpWidth = Width;
    BmpHeight = Height;
    hWindow = ActiveWindow;
    // The byte count must fit in 32 bits: 50000 x 50000 is 2.5e9, above INT32_MAX, and is refused.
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

bool classFastWin::fit(int32_t Width, int32_t Height)
{
    if (!addrBits)
        return false;
    if (Width <= BmpWidth && Height <= BmpHeight)
        return true;
    classFastWin larger;
    // Each side grows only as needed: an 800 x 600 surface asked for 1024 x 500 becomes 1024 x
    // 600, zero-filled, with a default clip. If this fails, larger is discarded and this surface
    // is untouched.
    if (!larger.Initialize(std::max(Width, BmpWidth), std::max(Height, BmpHeight), hWindow))
        return false;
    *this = std::move(larger);
    return true;
}

QImage classFastWin::image() const { return subImage(QRect(0, 0, BmpWidth, BmpHeight)); }

QImage classFastWin::subImage(const QRect& part) const
{
    if (!addrBits || part.isEmpty())
        return QImage();
    // The image wraps the surface's own bytes with BmpWidth bytes per line, so it stays valid only
    // while this pixel memory is kept.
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
        if (QImage* picture = plainTarget(*ScreenDC)) {
            Show(*picture, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop);
            return;
        }
        // Without stretching, the source is given the destination's size so the scaling path below
        // draws one to one.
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
    // The destination shrinks with the source: for source (-10, 0, 100, 50) on an 80-wide surface
    // drawn 200 wide, inside is (0, 0, 80, 50), scaleX is 2, and the target starts 20 pixels right
    // of DestLeft and is 160 wide.
    QRectF target(DestLeft + (inside.left() - SrcLeft) * scaleX,
        DestTop + (inside.top() - SrcTop) * scaleY, inside.width() * scaleX,
        inside.height() * scaleY);
    // Converted here, into memory kept for the next time: the painter would convert the
    // indexed pixels into a new picture of its own at every call.
    if (mConverted.width() < inside.width() || mConverted.height() < inside.height())
        mConverted = QImage(inside.size().expandedTo(mConverted.size()), QImage::Format_RGB32);
    // Shifting by minus inside's corner places that corner at pixel (0, 0) of mConverted.
    convertInto(mConverted.bits(), mConverted.bytesPerLine(), -inside.topLeft(), QRegion(inside));
    ScreenDC->save();
    // No smoothing gives nearest-neighbour scaling; the Source mode writes the pixels without
    // blending; save and restore return the painter to its prior state.
    ScreenDC->setRenderHint(QPainter::SmoothPixmapTransform, false);
    ScreenDC->setCompositionMode(QPainter::CompositionMode_Source);
    ScreenDC->drawImage(target, mConverted, QRectF(QPointF(0, 0), QSizeF(inside.size())));
    ScreenDC->restore();
}

QRect classFastWin::Show(QImage& Picture, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
    int32_t DestHeight, int32_t SrcLeft, int32_t SrcTop) const
{
    if (!hWindow || !addrBits || DestWidth <= 0 || DestHeight <= 0 || Picture.isNull())
        return QRect();
    if (!plain32Bit(Picture)) {
        QPainter painter(&Picture);
        // With StretchFlag false, the painter overload finds no plain target on this picture and
        // draws through the painter instead, so the call does not come back here.
        Show(&painter, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop, 0, 0, false);
        return QRect(DestLeft, DestTop, DestWidth, DestHeight).intersected(Picture.rect());
    }
    const QPoint shift(DestLeft - SrcLeft, DestTop - SrcTop);
    // The source is cut to the surface, moved to the picture, cut to the picture and moved back:
    // with SrcLeft 0, DestLeft -5 and width 20, shift is -5 and source becomes columns 5 to 19.
    const QRect source = QRect(SrcLeft, SrcTop, DestWidth, DestHeight)
                             .intersected(QRect(0, 0, BmpWidth, BmpHeight))
                             .translated(shift)
                             .intersected(Picture.rect())
                             .translated(-shift);
    if (source.isEmpty())
        return QRect();
    convertInto(Picture.bits(), Picture.bytesPerLine(), shift, QRegion(source));
    return source.translated(shift);
}

void classFastWin::convertInto(
    uchar* bits, qsizetype stride, QPoint shift, const QRegion& area) const
{
    if (!addrBits)
        return;
    // Pixels of area outside the surface are dropped before any row is read.
    const QRegion inside = area.intersected(QRect(0, 0, BmpWidth, BmpHeight));
    row_bands::forEachBand(inside, [&](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            // Each row of a band is written at its own row moved by shift, starting at the band's
            // left edge moved by shift.
            auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(y + shift.y()) * stride)
                + (band.left() + shift.x());
            lookUpRow(mColorTable.constData(),
                addrBits + size_t(y) * size_t(BmpWidth) + size_t(band.left()), out, band.width());
        }
    });
}

void classFastWin::TileDraw(int32_t xPos, int32_t yPos, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t TilePosition)
{
    // A TilePosition equal to the buffer's size is accepted and passes an empty image.
    if (TilePosition < 0 || size_t(TilePosition) > Buffer.size())
        return;
    pixels::WriteTile(xPos, yPos, Width, Height, BmpWidth, BmpHeight, mBits,
        Buffer.subspan(size_t(TilePosition)), mClip);
}

void classFastWin::LineDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color)
{
    pixels::DrawLine(x1, y1, x2, y2, Color, BmpWidth, BmpHeight, mBits, mClip);
}

namespace {

pixels::Clip clipOf(const QRect& r)
{
    if (r.isEmpty())
        return { 0, 0, 0, 0 };
    // QRect's right and bottom are inclusive and the clip's are exclusive: QRect(10, 20, 30, 40)
    // becomes {10, 20, 40, 60}.
    return { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
}

} // namespace

classFastWin::Part::Part(classFastWin& surface, const QRect& part)
    : mSurface(surface)
    , mClip(surface.clip().intersected(part))
{ }

QRect classFastWin::Part::clip() const { return mClip; }

void classFastWin::Part::LineDraw(
    int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color) const
{
    classFastWin& s = mSurface;
    // Draws into the shared surface memory but only within this part's clip, so parts with
    // disjoint clips write disjoint pixels.
    pixels::DrawLine(x1, y1, x2, y2, Color, s.BmpWidth, s.BmpHeight, s.mBits, clipOf(mClip));
}

void classFastWin::Part::ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor, int32_t ClearFlag) const
{
    classFastWin& s = mSurface;
    pixels::ClearTile(x, y, Width, Height, s.BmpWidth, s.BmpHeight, s.mBits, Buffer, MaskColor,
        BackColor, ClearFlag, clipOf(mClip));
}

void classFastWin::Part::RunsDraw(
    int32_t x, int32_t y, std::span<const uint8_t> Buffer, const pixels::OpaqueRuns& Runs) const
{
    classFastWin& s = mSurface;
    pixels::DrawOpaqueRuns(x, y, s.BmpWidth, s.BmpHeight, s.mBits, Buffer, Runs, clipOf(mClip));
}

void classFastWin::ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor, int32_t ClearFlag)
{
    pixels::ClearTile(x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer, MaskColor, BackColor,
        ClearFlag, mClip);
}

void classFastWin::RunsDraw(
    int32_t x, int32_t y, std::span<const uint8_t> Buffer, const pixels::OpaqueRuns& Runs)
{
    pixels::DrawOpaqueRuns(x, y, BmpWidth, BmpHeight, mBits, Buffer, Runs, mClip);
}

void classFastWin::MaskTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
    std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t ReplaceColor)
{
    pixels::MaskTile(
        x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer, MaskColor, ReplaceColor, mClip);
}

void classFastWin::GrabRegion(
    int32_t x, int32_t y, int32_t Width, int32_t Height, std::span<uint8_t> Buffer) const
{
    pixels::GetRegion(x, y, Width, Height, BmpWidth, BmpHeight, mBits, Buffer);
}

QRect classFastWin::clip() const
{
    const QRect whole(0, 0, BmpWidth, BmpHeight);
    const int64_t right = std::min<int64_t>(mClip.Right, BmpWidth);
    const int64_t bottom = std::min<int64_t>(mClip.Bottom, BmpHeight);
    // The stored clip is clamped to the surface, with right and bottom compared in 64 bits: {-5,
    // 10, 1000, 20} on 800 x 600 gives (0, 10, 800, 10).
    const int32_t left = std::max(mClip.Left, 0), top = std::max(mClip.Top, 0);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, int32_t(right - left), int32_t(bottom - top)).intersected(whole);
}

void classFastWin::setClip(const QRect& part) { mClip = clipOf(part); }

void classFastWin::Scroll(const QRect& area, QPoint delta)
{
    const QRect to
        = area.intersected(area.translated(delta)).intersected(QRect(0, 0, BmpWidth, BmpHeight));
    if (!addrBits || to.isEmpty() || delta.isNull())
        return;
    const size_t length = size_t(to.width());
    const auto moveRow = [&](int32_t y) {
        uint8_t* out = addrBits + size_t(y) * size_t(BmpWidth) + size_t(to.left());
        // Each destination row reads from delta rows up and delta columns left; memmove allows the
        // two ranges within a row to overlap.
        const uint8_t* in = out - int64_t(delta.y()) * BmpWidth - delta.x();
        std::memmove(out, in, length);
    };
    const int64_t pixels = int64_t(to.width()) * to.height();
    // Several threads are used only when the moved block reaches ParallelPixels pixels.
    const unsigned threads = pixels >= ParallelPixels ? parallel::threadCount() : 1;
    // A purely horizontal move reads each row only from itself, so every row is independent.
    if (delta.y() == 0) {
        parallel::WorkerPool::shared().run(
            size_t(to.height()), threads, [&](size_t r) { moveRow(to.top() + int32_t(r)); });
        return;
    }
    // Rows that read each other lie a multiple of the move's height apart: each such chain is
    // moved in order, from the row read last, and the chains on several threads at once.
    const int32_t step = std::abs(delta.y());
    // There are min(step, height) chains. With delta.y 3 and rows 10 to 19, chain 0 moves 19, 16,
    // 13 and 10 in that order, each row read before it is overwritten.
    parallel::WorkerPool::shared().run(size_t(std::min(step, to.height())), threads, [&](size_t c) {
        if (delta.y() > 0) {
            for (int32_t y = to.bottom() - int32_t(c); y >= to.top(); y -= step)
                moveRow(y);
        } else {
            for (int32_t y = to.top() + int32_t(c); y <= to.bottom(); y += step)
                moveRow(y);
        }
    });
}

void classFastWin::release()
{
    mBits.clear();
    // shrink_to_fit hands the freed capacity back; the colour table, sizes and hWindow stay until
    // the next Initialize sets them again.
    mBits.shrink_to_fit();
    mConverted = QImage();
    mClip = pixels::Clip {};
    hBitmap = 0;
    addrBits = nullptr;
}
