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

int32_t nextBitmapId = 0;

using row_bands::BandRows;
using row_bands::ParallelPixels;

// Eight pixels per step, their indexes read as one word: the lookups do not wait on each other.
void lookUpRow(const QRgb* lookup, const uint8_t* in, QRgb* out, int32_t width)
{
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

uint64_t word(const uint8_t* bytes)
{
    uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

// The columns from the first to one past the last where the rows a and b of n pixels differ;
// an empty span when they agree.
std::pair<int32_t, int32_t> differingSpan(const uint8_t* a, const uint8_t* b, int32_t n)
{
    if (n <= 0 || std::memcmp(a, b, size_t(n)) == 0)
        return { 0, 0 };
    int32_t first = 0;
    while (first + 8 <= n && word(a + first) == word(b + first))
        first += 8;
    while (a[first] == b[first])
        ++first;
    int32_t last = n;
    while (last - 8 > first && word(a + last - 8) == word(b + last - 8))
        last -= 8;
    while (a[last - 1] == b[last - 1])
        --last;
    return { first, last };
}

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
    if (!plain32Bit(*image) || !image->isDetached() || painter.hasClipping()
        || !painter.deviceTransform().isIdentity() || painter.opacity() != 1.0)
        return nullptr;
    return image;
}

// Moves the pixels of a 32-bit picture (stride bytes a row) that land in to by delta, each row
// once. Rows that read each other lie a multiple of the move's height apart, so each such chain
// of rows is moved in order, the chains on several threads at once.
void moveRows(uchar* bits, qsizetype stride, const QRect& to, QPoint delta)
{
    if (to.isEmpty() || delta.isNull())
        return;
    constexpr int pixelBytes = sizeof(QRgb);
    const size_t length = size_t(to.width()) * size_t(pixelBytes);
    const auto moveRow = [&](int y) {
        uchar* out = bits + qsizetype(y) * stride + qsizetype(to.left()) * pixelBytes;
        const uchar* in = out - qsizetype(delta.y()) * stride - qsizetype(delta.x()) * pixelBytes;
        std::memmove(out, in, length);
    };
    const int64_t pixels = int64_t(to.width()) * to.height();
    const unsigned threads = pixels >= ParallelPixels ? parallel::usableCpus() : 1;
    if (delta.y() == 0) {
        parallel::WorkerPool::shared().run(
            size_t(to.height()), threads, [&](size_t r) { moveRow(to.top() + int(r)); });
        return;
    }
    // Moved down, a row is written after the one below it reads it: bottom first.
    const int step = std::abs(delta.y());
    parallel::WorkerPool::shared().run(size_t(std::min(step, to.height())), threads, [&](size_t c) {
        if (delta.y() > 0) {
            for (int y = to.bottom() - int(c); y >= to.top(); y -= step)
                moveRow(y);
        } else {
            for (int y = to.top() + int(c); y <= to.bottom(); y += step)
                moveRow(y);
        }
    });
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
    mShown = std::move(other.mShown);
    other.mShown.clear();
    mShownNext = std::move(other.mShownNext);
    other.mShownNext.clear();
    mShownCopied = std::exchange(other.mShownCopied, false);
    mShownKey = std::exchange(other.mShownKey, 0);
    mShownView = std::exchange(other.mShownView, QRect());
    mShownOrigin = std::exchange(other.mShownOrigin, QPoint());
    mOverdrawn = std::exchange(other.mOverdrawn, QRegion());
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

bool classFastWin::fit(int32_t Width, int32_t Height)
{
    if (!addrBits)
        return false;
    if (Width <= BmpWidth && Height <= BmpHeight)
        return true;
    classFastWin larger;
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
    // Converted here, into memory kept for the next time: the painter would convert the
    // indexed pixels into a new picture of its own at every call.
    if (mConverted.width() < inside.width() || mConverted.height() < inside.height())
        mConverted = QImage(inside.size().expandedTo(mConverted.size()), QImage::Format_RGB32);
    convertInto(mConverted.bits(), mConverted.bytesPerLine(), -inside.topLeft(), QRegion(inside));
    ScreenDC->save();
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
        Show(&painter, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop, 0, 0, false);
        return QRect(DestLeft, DestTop, DestWidth, DestHeight).intersected(Picture.rect());
    }
    const QPoint shift(DestLeft - SrcLeft, DestTop - SrcTop);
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

void classFastWin::convertSpan(
    uchar* picture, qsizetype stride, int32_t y, int32_t from, int32_t to) const
{
    const size_t at = size_t(y) * size_t(BmpWidth) + size_t(from);
    auto* out = reinterpret_cast<QRgb*>(picture + qsizetype(y) * stride) + from;
    lookUpRow(mColorTable.constData(), addrBits + at, out, to - from);
}

QRegion classFastWin::showRows(uchar* picture, qsizetype stride, const QRect& view,
    const QRect& compared, QPoint delta, const uint8_t* before, uint8_t* after,
    const std::vector<QRect>& redo, int32_t first, int32_t last)
{
    const size_t width = size_t(BmpWidth);
    // The spans that differed, a rectangle for each run of rows that differed alike.
    std::vector<QRect> spans;
    const bool moved = before != after;
    const auto take = [&](int32_t y, int32_t from, int32_t to) {
        convertSpan(picture, stride, y, from, to);
        if (!moved)
            std::memcpy(after + size_t(y) * width + size_t(from),
                addrBits + size_t(y) * width + size_t(from), size_t(to - from));
    };
    for (int32_t y = first; y < last; ++y) {
        // After a move the new copy takes each row whole.
        if (moved)
            std::memcpy(after + size_t(y) * width + size_t(view.left()),
                addrBits + size_t(y) * width + size_t(view.left()), size_t(view.width()));
        const bool comparing = y >= compared.top() && y <= compared.bottom();
        const int32_t left = comparing ? compared.left() : view.right() + 1;
        const int32_t right = comparing ? compared.right() + 1 : view.right() + 1;
        // What lies outside the compared part is taken whole.
        if (view.left() < left)
            take(y, view.left(), left);
        if (right <= view.right())
            take(y, right, view.right() + 1);
        if (comparing) {
            // What the picture now shows at (x, y) was shown at (x, y) - delta.
            const uint8_t* was = before + size_t(y - delta.y()) * width + size_t(left - delta.x());
            auto [from, to]
                = differingSpan(addrBits + size_t(y) * width + size_t(left), was, right - left);
            if (from < to) {
                from += left;
                to += left;
                take(y, from, to);
                QRect* last = spans.empty() ? nullptr : &spans.back();
                if (last && last->bottom() == y - 1 && last->left() == from
                    && last->right() == to - 1)
                    last->setBottom(y);
                else
                    spans.emplace_back(from, y, to - from, 1);
            }
        }
        // What was drawn over, or is to be, shows the surface again underneath.
        for (const QRect& r : redo) {
            if (r.top() <= y && y <= r.bottom())
                convertSpan(picture, stride, y, r.left(), r.left() + r.width());
        }
    }
    QRegion changed;
    for (const QRect& span : spans)
        changed += span;
    return changed;
}

classFastWin::ShowMode classFastWin::showMode(
    const QImage& picture, const QRect& area, QPoint origin) const
{
    if (!mShownCopied || mShown.size() != mBits.size() || picture.cacheKey() != mShownKey
        || area != mShownView)
        return ShowMode::Whole;
    const QPoint delta = mShownOrigin - origin;
    if (delta.isNull())
        return ShowMode::Compare;
    // A scroll by a screen or more keeps nothing in view.
    const bool overlaps = std::abs(delta.x()) < area.width() && std::abs(delta.y()) < area.height();
    return overlaps ? ShowMode::Scroll : ShowMode::Whole;
}

PictureChange classFastWin::showChanges(
    QImage& picture, const QRect& view, const QRegion& overdraw, QPoint origin)
{
    if (!hWindow || !addrBits || picture.isNull())
        return {};
    const QRect area
        = view.intersected(QRect(0, 0, BmpWidth, BmpHeight)).intersected(picture.rect());
    // What the caller draws over past the view lies over whatever the picture holds there.
    const QRegion pastView = overdraw.subtracted(area).intersected(picture.rect());
    if (area.isEmpty())
        return { QRect(), QPoint(), pastView };
    ShowMode mode = showMode(picture, area, origin);
    const QPoint delta = mShownOrigin - origin;
    mShownKey = 0;
    mShownOrigin = origin;
    mShownView = area;
    const bool plain = plain32Bit(picture);
    mShownCopied = false;
    if (plain) {
        try {
            mShown.resize(mBits.size());
            mShownCopied = true;
            if (mode == ShowMode::Scroll)
                mShownNext.resize(mBits.size());
        } catch (const std::bad_alloc&) {
            mShownNext.clear();
            if (mode == ShowMode::Scroll)
                mode = ShowMode::Whole;
        }
    }
    const QRegion drawnOver = overdraw.intersected(area);
    if (!mShownCopied) {
        // Onto a picture of another kind, or without room for the copy, every show converts
        // the whole view.
        mShown.clear();
        mOverdrawn = QRegion();
        Show(
            picture, area.left(), area.top(), area.width(), area.height(), area.left(), area.top());
        return { QRect(), QPoint(), pastView.united(area) };
    }
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    QRect compared;
    QRegion redoArea;
    QRegion result = pastView;
    // The copy of what was shown, and where the copy of what is shown now goes.
    const uint8_t* before = mShown.data();
    uint8_t* after = mShown.data();
    if (mode == ShowMode::Scroll) {
        // The picture moves along, and the view is compared with what it showed before the
        // move, into a new copy; what comes into view, and what the caller drew over before and
        // draws over now, is taken afresh. The caller's drawing moved with the rest, so all of
        // it counts as changed.
        const QRect moved = area.intersected(area.translated(delta));
        moveRows(bits, stride, moved, delta);
        after = mShownNext.data();
        compared = moved;
        redoArea = mOverdrawn.translated(delta).intersected(area) + drawnOver;
        result += QRegion(area).subtracted(moved) + redoArea;
    } else if (mode == ShowMode::Compare) {
        // The caller's drawing counts as unchanged wherever it covers the same pixels as last
        // time.
        compared = area;
        redoArea = mOverdrawn.united(drawnOver);
        result += mOverdrawn.xored(drawnOver);
    } else {
        result += area;
    }
    const std::vector<QRect> redo(redoArea.begin(), redoArea.end());
    const size_t bands = size_t((area.height() + BandRows - 1) / BandRows);
    std::vector<QRegion> changed(bands);
    const unsigned threads
        = int64_t(area.width()) * area.height() >= ParallelPixels ? parallel::threadCount() : 1;
    parallel::WorkerPool::shared().run(bands, threads, [&](size_t band) {
        const int32_t first = area.top() + int32_t(band) * BandRows;
        const int32_t last = std::min(first + BandRows, area.top() + area.height());
        changed[band]
            = showRows(bits, stride, area, compared, delta, before, after, redo, first, last);
    });
    for (const QRegion& part : changed)
        result += part;
    if (mode == ShowMode::Scroll)
        mShown.swap(mShownNext);
    mOverdrawn = drawnOver;
    if (mode == ShowMode::Scroll)
        return { area, delta, result };
    return { QRect(), QPoint(), result };
}

void classFastWin::convertInto(
    uchar* bits, qsizetype stride, QPoint shift, const QRegion& area) const
{
    if (!addrBits)
        return;
    const QRegion inside = area.intersected(QRect(0, 0, BmpWidth, BmpHeight));
    row_bands::forEachBand(inside, [&](const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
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

SurfaceBand classFastWin::band(int32_t top, int32_t height)
{
    const int32_t first = std::clamp(top, 0, BmpHeight);
    const int32_t last = int32_t(std::clamp<int64_t>(int64_t(top) + height, first, BmpHeight));
    if (!addrBits)
        return SurfaceBand { BmpWidth, first, 0, {} };
    return SurfaceBand { BmpWidth, first, last - first,
        std::span<uint8_t>(mBits).subspan(
            size_t(first) * size_t(BmpWidth), size_t(last - first) * size_t(BmpWidth)) };
}

void classFastWin::release()
{
    mBits.clear();
    mBits.shrink_to_fit();
    mShown.clear();
    mShown.shrink_to_fit();
    mShownNext.clear();
    mShownNext.shrink_to_fit();
    mConverted = QImage();
    mShownCopied = false;
    mShownKey = 0;
    mShownView = QRect();
    mShownOrigin = QPoint();
    mOverdrawn = QRegion();
    hBitmap = 0;
    addrBits = nullptr;
}
