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

// A top-down surface of one byte per pixel, each byte a palette index: it owns its pixel
// memory (BmpWidth x BmpHeight bytes, no row padding) and draws through the pixel library,
// clipped to itself and to the buffers it is given. For the picture it keeps up to date with
// showChanges it also keeps a copy of the pixels that picture shows, or, after a scroll, the
// part of the picture still to be converted from its own pixels; only the map's redraw draws
// on a surface whose picture is owed pixels. Moving keeps the pixel memory in place.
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
    // Brings the 32-bit picture up to date with the surface rectangle view, shown at the same
    // place: only the pixels that differ from what the last call showed there are converted,
    // with those of overdraw, which the caller draws over after the call, and those it drew
    // over last time. Large views are worked through in bands of rows on several threads. A
    // picture other than last time's, one changed since keepShown, or another view is
    // converted whole. origin is where the view's content lies (the map pixel at its corner):
    // once it moved, nothing is compared and no copy is kept until the content stays put, and
    // only overdraw is converted: the rest is owed, to be converted where it is painted (see
    // owed). Returns the rectangle of the picture that now looks different,
    // counting the caller's drawing as unchanged wherever it covers the same pixels as last time.
    QRect showChanges(
        QImage& picture, const QRect& view, const QRegion& overdraw, QPoint origin = QPoint());
    // The picture as it stands now, the caller's drawing over it included, is what the next
    // showChanges starts from.
    void keepShown(const QImage& picture);
    // The part of the picture whose pixels a scroll left to be converted when they are painted:
    // there the picture still holds old pixels and the surface the ones to show. Empty for a
    // picture changed since keepShown.
    QRegion owed(const QImage& picture) const;
    // Converts the surface's pixels of area into the 32-bit pixels at bits (stride bytes a
    // row), each moved by shift; a large area on several threads.
    void convertInto(uchar* bits, qsizetype stride, QPoint shift, const QRegion& area) const;
    // Converts what is owed into the picture.
    void settle(QImage& picture);
    // Before the surface is drawn on again for a show of view: what is owed outside view goes
    // into the picture now, while the surface still holds it.
    void beforeDrawing(QImage* picture, const QRect& view);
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
    // How showChanges takes the view: compared with the copy of what it showed, converted
    // whole and copied, or owed to the paint with no copy kept (its content moved).
    enum class ShowMode { Compare, Whole, Moved };
    ShowMode showMode(const QImage& picture, const QRect& area, QPoint origin);
    // A show after the content moved: what the caller draws over is converted, the rest owed.
    QRect showMoved(QImage& picture, const QRect& area, const QRegion& overdraw);
    // Brings rows first..last - 1 of the view up to date, comparing them with the copy or
    // converting them whole; returns the rectangle that changed.
    QRect showRows(uchar* picture, qsizetype stride, const QRect& view,
        const std::vector<QRect>& redo, bool compare, int32_t first, int32_t last);

    std::vector<uint8_t> mBits;
    QList<QRgb> mColorTable;
    // What showChanges last showed: the surface's pixels as converted (laid out as mBits, and
    // only while mShownCopied), the picture's key as keepShown saw it, the view, the place of
    // its content and the area the caller drew over.
    std::vector<uint8_t> mShown;
    bool mShownCopied = false;
    qint64 mShownKey = 0;
    QRect mShownView;
    QPoint mShownOrigin;
    QRegion mOverdrawn;
    QRegion mOwed;
};
