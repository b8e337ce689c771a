// One off-screen 8-bit drawing surface whose colour table is the game palette.
#pragma once

#include "platform/pixels/pixels.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <cstdint>
#include <span>
#include <vector>

class QObject;
class QPainter;

// Rows Top to Top + Height - 1 of a surface, drawn on as a surface of their own (row 0 is the
// surface's row Top): one thread draws on a band while others draw on the rest.
struct SurfaceBand
{
    int32_t Width = 0;
    int32_t Top = 0;
    int32_t Height = 0;
    std::span<uint8_t> Bits;
};

// What a redraw changed in a kept picture: first its pixels within Scrolled moved by Delta
// (nothing moved when Delta is null), then those of Changed took other colours.
struct PictureChange
{
    QRect Scrolled;
    QPoint Delta;
    QRegion Changed;
};

// A top-down surface of one byte per pixel, each byte a palette index: it owns its pixel
// memory (BmpWidth x BmpHeight bytes, no row padding) and draws through the pixel library,
// clipped to itself and to the buffers it is given. For the picture it keeps up to date with
// redraw it also keeps a copy of the pixels that picture shows. Moving keeps the pixel memory
// in place.
class classFastWin
{
public:
    // A non-zero id once the surface has pixel memory.
    int32_t hBitmap = 0;
    // The first byte of the pixel memory; null when there is none.
    uint8_t* addrBits = nullptr;
    int32_t BmpWidth = 0;
    int32_t BmpHeight = 0;
    // The window the surface serves; null until Initialize.
    QObject* hWindow = nullptr;

    classFastWin() = default;
    classFastWin(classFastWin&& other) noexcept;
    classFastWin& operator=(classFastWin&& other) noexcept;
    classFastWin(const classFastWin&) = delete;
    classFastWin& operator=(const classFastWin&) = delete;

    // Makes zero-filled pixel memory of Width x Height and takes the colour table from Palette.
    // False when no pixel memory could be had (the sizes are then still recorded).
    bool Initialize(int32_t Width, int32_t Height, QObject* ActiveWindow);
    // Paints the surface rectangle at (SrcLeft, SrcTop) into the destination rectangle: one to
    // one (SrcWidth and SrcHeight unused) or, with StretchFlag, SrcWidth x SrcHeight scaled to
    // the destination size by nearest neighbour. Nothing without a painter, a window or pixel
    // memory. One to one onto a plain 32-bit picture it converts as the overload below does.
    void Show(QPainter* ScreenDC, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
        int32_t DestHeight, int32_t SrcLeft, int32_t SrcTop, int32_t SrcWidth, int32_t SrcHeight,
        bool StretchFlag) const;
    // Converts the DestWidth x DestHeight surface rectangle at (SrcLeft, SrcTop) one to one
    // into the 32-bit picture at (DestLeft, DestTop), each pixel looked up in the colour table;
    // only the part inside both is touched, and large parts are converted on several threads.
    // Returns the picture rectangle written (empty without a window or pixel memory).
    QRect Show(QImage& Picture, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
        int32_t DestHeight, int32_t SrcLeft, int32_t SrcTop) const;
    // Redraws a view of the surface into the kept 32-bit picture, where it is shown at the same
    // place, in the order that keeping the picture needs: the surface grows to the view when it
    // is smaller, draw() composes the view on it, the picture takes the pixels that differ from
    // what it showed, drawOver(picture) draws over it within overdraw (those pixels are taken
    // afresh underneath each time), and the picture as it then stands is kept to compare the
    // next redraw with. origin is where the view's content lies (the map pixel at its corner):
    // when a scroll moved it, the picture's pixels move along first and only those that then
    // differ are converted. Without a picture the view counts as changed whole; a picture other
    // than last time's, or one changed since, is converted whole.
    template <typename Draw, typename DrawOver>
    PictureChange redraw(QImage* picture, const QRect& view, QPoint origin, const QRegion& overdraw,
        const Draw& draw, const DrawOver& drawOver)
    {
        fit(view.x() + view.width(), view.y() + view.height());
        if (!addrBits)
            return {};
        draw();
        if (!picture || picture->isNull())
            return { QRect(), QPoint(),
                QRegion(view.intersected(QRect(0, 0, BmpWidth, BmpHeight))) };
        const PictureChange change = showChanges(*picture, view, overdraw, origin);
        drawOver(*picture);
        mShownKey = picture->cacheKey();
        return change;
    }
    // Grows a surface that has pixel memory, its pixels made anew, to at least Width x Height;
    // false when it cannot, which leaves it as it was.
    bool fit(int32_t Width, int32_t Height);
    // Converts the surface's pixels of area into the 32-bit pixels at bits (stride bytes a
    // row), each moved by shift; a large area on several threads.
    void convertInto(uchar* bits, qsizetype stride, QPoint shift, const QRegion& area) const;
    // Copies the Width x Height image that starts at Buffer[TilePosition] to (xPos, yPos).
    void TileDraw(int32_t xPos, int32_t yPos, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t TilePosition);
    void LineDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color);
    // Draws the image with MaskColor transparent (ClearFlag 1) or written as BackColor (0).
    void ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor, int32_t ClearFlag);
    // Draws the image's pixels other than MaskColor in ReplaceColor.
    void MaskTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t ReplaceColor);
    // Copies the Width x Height block at (x, y) into Buffer; bytes outside the surface stay.
    void GrabRegion(
        int32_t x, int32_t y, int32_t Width, int32_t Height, std::span<uint8_t> Buffer) const;

    // The band of rows top..top + height - 1, cut to the surface.
    SurfaceBand band(int32_t top, int32_t height);

    // Gives the pixel memory back; the surface is then as if never initialised.
    void release();
    // The pixel memory (empty without it).
    std::span<uint8_t> bits() { return mBits; }
    std::span<const uint8_t> bits() const { return mBits; }
    // The pixels as an indexed image over the surface's own memory (no copy); null without it.
    QImage image() const;

private:
    QImage subImage(const QRect& part) const;
    // Converts the surface's pixels from..to - 1 of row y into the picture's row.
    void convertSpan(uchar* picture, qsizetype stride, int32_t y, int32_t from, int32_t to) const;
    // Brings the picture up to date with the surface rectangle view, shown at the same place:
    // only the pixels that differ from what the last show left there are converted, with those
    // of overdraw, which the caller draws over after the call, and those it drew over last
    // time. Large views are worked through in bands of rows on several threads. What the caller
    // draws over past the view counts as changed.
    PictureChange showChanges(
        QImage& picture, const QRect& view, const QRegion& overdraw, QPoint origin);
    // How showChanges takes the view: compared with the copy of what it showed, the picture
    // moved first by a scroll and the copy read at its old place, or converted whole and copied.
    enum class ShowMode { Compare, Scroll, Whole };
    ShowMode showMode(const QImage& picture, const QRect& area, QPoint origin) const;
    // Brings rows first..last - 1 of the view up to date: the compared part with what the
    // copy holds, converting only what differs, the rest whole, and redo converted again. The
    // copy of what was shown is read from before, each pixel at its place less delta, and the
    // copy of what is shown now written to after: the same memory when nothing moved, where
    // only what differs is copied. Returns where the compared part differed.
    QRegion showRows(uchar* picture, qsizetype stride, const QRect& view, const QRect& compared,
        QPoint delta, const uint8_t* before, uint8_t* after, const std::vector<QRect>& redo,
        int32_t first, int32_t last);

    std::vector<uint8_t> mBits;
    QList<QRgb> mColorTable;
    // Scaled shows convert into this first.
    mutable QImage mConverted;
    // What showChanges last showed: the surface's pixels as converted (laid out as mBits, and
    // only while mShownCopied), the picture's key once drawn over, the view, the place of its
    // content and the area the caller drew over.
    std::vector<uint8_t> mShown;
    // The copy a scroll writes, which then takes the place of mShown.
    std::vector<uint8_t> mShownNext;
    bool mShownCopied = false;
    qint64 mShownKey = 0;
    QRect mShownView;
    QPoint mShownOrigin;
    QRegion mOverdrawn;
};
