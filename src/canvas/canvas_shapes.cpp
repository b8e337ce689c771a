// The outlines over the canvas picture and the canvas pointer.
#include "canvas/canvas_shapes.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "platform/ui/window.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// The outline's far column and row: a size of 0 still covers the first pixel.
int64_t farEdge(int32_t start, int32_t size) { return int64_t(start) + std::max(size, 1) - 1; }

// Whether the outline pixel at (x, y) is drawn: every pixel for a solid border, runs of two
// pixels on and two off for a dotted one, so that the dots meet at the corners.
bool drawn(ShapeBorder border, int64_t x, int64_t y)
{
    return border == ShapeBorder::Solid || (((x + y) >> 1) & 1) == 0;
}

// XORs white into the pixels of one edge from (x0, y0) to (x1, y1) inclusive (a row or a
// column) that lie inside part.
void xorEdge(
    QImage& part, QPoint origin, ShapeBorder border, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const int64_t left = std::max<int64_t>(x0, origin.x());
    const int64_t right = std::min<int64_t>(x1, int64_t(origin.x()) + part.width() - 1);
    const int64_t top = std::max<int64_t>(y0, origin.y());
    const int64_t bottom = std::min<int64_t>(y1, int64_t(origin.y()) + part.height() - 1);
    for (int64_t y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(int(y - origin.y())));
        for (int64_t x = left; x <= right; ++x) {
            if (drawn(border, x, y))
                line[x - origin.x()] ^= 0x00FFFFFFu;
        }
    }
}

std::array<const CanvasShape*, 3> shapes()
{
    return { &MapCanvas.Selected, &MapCanvas.CanvasCursor, &MapCanvas.Rubber };
}

// The image a painter paints into, when painting the picture there one to one needs nothing of
// the painter but a move by whole pixels: a 32-bit image under full opacity, drawing over or in
// place of what is there, without a clip of its own. The part it may paint (the window's, in
// the image's pixels) comes with it.
struct CopyTarget
{
    QImage* image;
    QPoint shift;
    QRegion allowed;
};

std::optional<CopyTarget> copyTarget(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (!device || device->devType() != QInternal::Image || painter.hasClipping()
        || painter.opacity() != 1.0
        || (mode != QPainter::CompositionMode_SourceOver
            && mode != QPainter::CompositionMode_Source))
        return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    const QPoint shift(int(transform.dx()), int(transform.dy()));
    if (transform.type() > QTransform::TxTranslate || shift.x() != transform.dx()
        || shift.y() != transform.dy())
        return std::nullopt;
    const QRegion clip = engine->systemClip();
    return CopyTarget { image, shift, clip.isEmpty() ? QRegion(image->rect()) : clip };
}

// The lengths of a dash and of the gap after it along the playable area's edges.
constexpr int64_t DashLength = 18;
constexpr int64_t GapLength = 6;

// Draws the playable area's edges and the shown outlines over part, the converted piece of the
// canvas whose corner lies at origin.
void drawOverMap(QImage& part, QPoint origin)
{
    for (const CanvasEdge& edge : MapCanvas.Bounds)
        edge.drawInto(part, origin);
    for (const CanvasShape* shape : shapes())
        shape->xorInto(part, origin);
}

} // namespace

void CanvasShape::Move(int32_t left, int32_t top, int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == mLeft && top == mTop && width == mWidth && height == mHeight)
        return;
    const QRegion before = outline();
    mLeft = left;
    mTop = top;
    mWidth = width;
    mHeight = height;
    changed(before);
}

void CanvasShape::SetVisible(bool visible)
{
    if (visible == mVisible)
        return;
    const QRegion before = outline();
    mVisible = visible;
    changed(before);
}

QRegion CanvasShape::outline() const
{
    if (!mVisible)
        return QRegion();
    // Clamped into the range a region can hold; the canvas lies well inside it.
    const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -1000000, 1000000)); };
    const int l = clamp(mLeft), t = clamp(mTop);
    const int r = clamp(farEdge(mLeft, mWidth)), b = clamp(farEdge(mTop, mHeight));
    QRegion edges(QRect(QPoint(l, t), QPoint(r, t)));
    edges += QRect(QPoint(l, b), QPoint(r, b));
    edges += QRect(QPoint(l, t), QPoint(l, b));
    edges += QRect(QPoint(r, t), QPoint(r, b));
    return edges;
}

void CanvasShape::xorInto(QImage& part, QPoint origin) const
{
    if (!mVisible || part.depth() != 32)
        return;
    const int64_t l = mLeft, t = mTop, r = farEdge(mLeft, mWidth), b = farEdge(mTop, mHeight);
    // Each pixel of the outline once, or the XOR would take a corner out again.
    xorEdge(part, origin, mBorder, l, t, r, t);
    if (b > t)
        xorEdge(part, origin, mBorder, l, b, r, b);
    if (b - t > 1) {
        xorEdge(part, origin, mBorder, l, t + 1, l, b - 1);
        if (r > l)
            xorEdge(part, origin, mBorder, r, t + 1, r, b - 1);
    }
}

void CanvasShape::changed(const QRegion& before) const
{
    const QRegion area = before.united(outline());
    if (!area.isEmpty())
        ui::window().canvasShapesChanged(area);
}

void SetCanvasPointer(CanvasPointer pointer)
{
    if (MapCanvas.MousePointer == pointer)
        return;
    MapCanvas.MousePointer = pointer;
    ui::window().canvasPointerChanged();
}

void HideCanvasShapes()
{
    MapCanvas.Selected.Hide();
    MapCanvas.CanvasCursor.Hide();
    MapCanvas.Rubber.Hide();
}

QRegion CanvasOutlines()
{
    QRegion outlines;
    for (const CanvasShape* shape : shapes())
        outlines += shape->outline();
    return outlines;
}

QRect CanvasEdge::within(const QRect& area) const
{
    const int64_t alongFirst = Vertical ? area.top() : area.left();
    const int64_t alongEnd = alongFirst + (Vertical ? area.height() : area.width());
    const int64_t acrossFirst = Vertical ? area.left() : area.top();
    const int64_t acrossEnd = acrossFirst + (Vertical ? area.width() : area.height());
    const int64_t first = std::max(From, alongFirst), last = std::min(To, alongEnd);
    if (Across < acrossFirst || Across >= acrossEnd || first >= last)
        return QRect();
    const int across = int(Across), start = int(first), length = int(last - first);
    return Vertical ? QRect(across, start, 1, length) : QRect(start, across, length, 1);
}

void CanvasEdge::drawInto(QImage& part, QPoint origin) const
{
    if (part.depth() != 32)
        return;
    const QRect inside = within(QRect(origin, part.size()));
    if (inside.isEmpty())
        return;
    const int64_t first = Vertical ? inside.top() : inside.left();
    const int64_t last = first + (Vertical ? inside.height() : inside.width());
    for (int64_t a = first; a < last; ++a) {
        const int x = int((Vertical ? Across : a) - origin.x());
        const int y = int((Vertical ? a : Across) - origin.y());
        QRgb& pixel = reinterpret_cast<QRgb*>(part.scanLine(y))[x];
        // A solid green line in XOR, then white dashes over it.
        pixel = (pixel ^ qRgb(0, 255, 0)) | 0xFF000000u;
        if ((a - From) % (DashLength + GapLength) < DashLength)
            pixel = qRgb(255, 255, 255);
    }
}

QRegion PaintCanvas(QPainter& painter, const QRegion& area)
{
    const classFastWin* surface = fastWin(ui::Surface::Canvas);
    if (!surface || !surface->addrBits || MapCanvas.ShownSurface != surface->hBitmap)
        return area;
    const QRegion shown = area.intersected(MapCanvas.Shown)
                              .intersected(QRect(0, 0, surface->BmpWidth, surface->BmpHeight));
    if (shown.isEmpty())
        return area;
    // The pixels something is drawn over once the map's are converted.
    QRegion over = CanvasOutlines();
    for (const CanvasEdge& edge : MapCanvas.Bounds)
        over += edge.within(MapCanvas.Shown);
    if (std::optional<CopyTarget> target = copyTarget(painter)) {
        // Converted straight into the painter's image: the map's pixels are looked up once, and
        // nothing is copied after.
        const QRegion inside = shown.translated(target->shift)
                                   .intersected(target->allowed)
                                   .translated(-target->shift);
        // The painter holds the image's memory already: it is written in place, never detached.
        uchar* bits = const_cast<uchar*>(target->image->constBits());
        const qsizetype stride = target->image->bytesPerLine();
        surface->convertInto(bits, stride, target->shift, inside);
        for (const QRect& r : inside.intersected(over)) {
            const QPoint at = r.topLeft() + target->shift;
            QImage part(bits + qsizetype(at.y()) * stride + qsizetype(at.x()) * 4, r.width(),
                r.height(), stride, target->image->format());
            drawOverMap(part, r.topLeft());
        }
    } else {
        for (const QRect& r : shown) {
            QImage part(r.size(), QImage::Format_RGB32);
            surface->convertInto(part.bits(), part.bytesPerLine(), -r.topLeft(), QRegion(r));
            drawOverMap(part, r.topLeft());
            painter.drawImage(r.topLeft(), part);
        }
    }
    return area.subtracted(shown);
}

void ForgetCanvasView()
{
    MapCanvas.ShownMap = nullptr;
    MapCanvas.Shown = QRect();
    MapCanvas.Bounds.clear();
}
