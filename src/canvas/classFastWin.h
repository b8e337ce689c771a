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

// A top-down surface of one byte per pixel, each byte a palette index: it owns its pixel
// memory (BmpWidth x BmpHeight bytes, no row padding) and draws through the pixel library,
// clipped to itself, to its clip and to the buffers it is given. Moving keeps the pixel memory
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
    // Grows a surface that has pixel memory, its pixels made anew, to at least Width x Height;
    // false when it cannot, which leaves it as it was.
    bool fit(int32_t Width, int32_t Height);
    // Converts the surface's pixels of area into the 32-bit pixels at bits (stride bytes a
    // row), each moved by shift; a large area on several threads.
    void convertInto(uchar* bits, qsizetype stride, QPoint shift, const QRegion& area) const;
    // Moves the pixels of area that stay inside it after a move by delta, as a view scrolled
    // over them shows them: the pixel at p goes to p + delta. The rest of area keeps what it
    // held. A large area is moved on several threads.
    void Scroll(const QRect& area, QPoint delta);
    // The part of the surface that drawing keeps to: every drawing operation below leaves the
    // pixels outside it as they are. The whole surface unless set.
    QRect clip() const;
    void setClip(const QRect& part);
    // Draws within part, within the clip there was, for its lifetime; then the clip is as it
    // was.
    class ClipTo
    {
    public:
        ClipTo(classFastWin& surface, const QRect& part)
            : mSurface(surface)
            , mBefore(surface.mClip)
        {
            surface.setClip(surface.clip().intersected(part));
        }
        ~ClipTo() { mSurface.mClip = mBefore; }
        ClipTo(const ClipTo&) = delete;
        ClipTo& operator=(const ClipTo&) = delete;

    private:
        classFastWin& mSurface;
        pixels::Clip mBefore;
    };
    // The surface within part and its clip, drawn on by one thread while others draw on other
    // parts: the surface's clip is not touched.
    class Part
    {
    public:
        void LineDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color) const;
        void ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
            std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor,
            int32_t ClearFlag) const;
        void RunsDraw(int32_t x, int32_t y, std::span<const uint8_t> Buffer,
            const pixels::OpaqueRuns& Runs) const;
        QRect clip() const;

    private:
        friend class classFastWin;
        Part(classFastWin& surface, const QRect& part);
        classFastWin& mSurface;
        QRect mClip;
    };
    Part part(const QRect& within) { return Part(*this, within); }
    // Copies the Width x Height image that starts at Buffer[TilePosition] to (xPos, yPos).
    void TileDraw(int32_t xPos, int32_t yPos, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t TilePosition);
    void LineDraw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color);
    // Draws the image with MaskColor transparent (ClearFlag 1) or written as BackColor (0).
    void ClearTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t BackColor, int32_t ClearFlag);
    // Draws an image through the opaque runs found in it, as ClearTileDraw with ClearFlag 1.
    void RunsDraw(
        int32_t x, int32_t y, std::span<const uint8_t> Buffer, const pixels::OpaqueRuns& Runs);
    // Draws the image's pixels other than MaskColor in ReplaceColor.
    void MaskTileDraw(int32_t x, int32_t y, int32_t Width, int32_t Height,
        std::span<const uint8_t> Buffer, int32_t MaskColor, int32_t ReplaceColor);
    // Copies the Width x Height block at (x, y) into Buffer; bytes outside the surface stay.
    void GrabRegion(
        int32_t x, int32_t y, int32_t Width, int32_t Height, std::span<uint8_t> Buffer) const;

    // Gives the pixel memory back; the surface is then as if never initialised.
    void release();
    // The pixel memory (empty without it).
    std::span<uint8_t> bits() { return mBits; }
    std::span<const uint8_t> bits() const { return mBits; }
    // The pixels as an indexed image over the surface's own memory (no copy); null without it.
    QImage image() const;

private:
    QImage subImage(const QRect& part) const;

    std::vector<uint8_t> mBits;
    QList<QRgb> mColorTable;
    pixels::Clip mClip;
    // Scaled shows convert into this first.
    mutable QImage mConverted;
};
