// The outlines drawn over the canvas picture (the floating selection's, the tool cursor, the
// rubber band) and the canvas's mouse pointer, as the view keeps them.
#pragma once

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <vector>

class QImage;
class QPainter;

enum class ShapeBorder : int16_t { Solid, Dotted };

// A hollow rectangle drawn in white with an XOR pen over the canvas picture, in canvas pixels.
// Every change tells the window which pixels to paint again, so moving an outline repaints the
// outline alone and never the map under it.
class CanvasShape
{
public:
    explicit CanvasShape(ShapeBorder border = ShapeBorder::Solid)
        : mBorder(border)
    { }

    int32_t Left() const { return mLeft; }
    int32_t Top() const { return mTop; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    bool Visible() const { return mVisible; }

    // Places the rectangle; a negative size counts as 0.
    void Move(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // The pixels the outline covers while shown: its four edges. A rectangle of width or
    // height 0 still covers one pixel across.
    QRegion outline() const;
    // XORs the shown outline into part, the piece of the canvas whose top-left corner lies at
    // origin (canvas pixels); part is a 32-bit picture.
    void xorInto(QImage& part, QPoint origin) const;

private:
    void changed(const QRegion& before) const;

    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mVisible = false;
    ShapeBorder mBorder;
};

// One edge of the playable area over the canvas: a line one pixel across at Across, running
// along its axis from From up to, not including, To (canvas pixels), drawn as XOR green with
// white dashes over it counted from From.
struct CanvasEdge
{
    bool Vertical = false;
    int64_t Across = 0, From = 0, To = 0;

    bool operator==(const CanvasEdge&) const = default;
    // The edge's pixels that lie inside area.
    QRect within(const QRect& area) const;
    // Draws the edge's pixels that fall on part, the piece of the canvas whose top-left corner
    // lies at origin; part is a 32-bit picture.
    void drawInto(QImage& part, QPoint origin) const;
};

// The canvas's mouse pointer, numbered as the platform's pointer shapes.
enum class CanvasPointer : int16_t {
    Default = 0,
    Crosshair = 2,
    SizeNS = 7, // the vertical double arrow of the height tool
    SizeAll = 15, // over the floating selection, which can be dragged
};

// Sets the canvas pointer kept in MapCanvas and tells the window when it changed.
void SetCanvasPointer(CanvasPointer pointer);

// Hides the three outlines (no map on the canvas).
void HideCanvasShapes();

// The pixels the shown outlines cover.
QRegion CanvasOutlines();

// Paints what the canvas shows within area: the map's view as the canvas surface holds it,
// the playable area's edges and the shown outlines over it. Returns the part of area that
// shows no map, for the window to fill.
QRegion PaintCanvas(QPainter& painter, const QRegion& area);

// The canvas shows no map from now on.
void ForgetCanvasView();
