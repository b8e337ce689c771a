// The picture of the start-up window, drawn in code.
#include "dialogs/startup_logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The land: everything right of a shore that winds from the top down to the bottom edge.
QPainterPath land(double w, double h)
{
    // The coordinates are fractions of the picture. In a 120 by 68 logo the shore starts at (36,
    // 0) and reaches the bottom at (43.2, 68).
    QPainterPath path;
    path.moveTo(w * 0.30, 0);
    path.cubicTo(w * 0.18, h * 0.30, w * 0.42, h * 0.48, w * 0.26, h * 0.72);
    path.cubicTo(w * 0.18, h * 0.84, w * 0.30, h * 0.94, w * 0.36, h);
    // Closing along the right edge makes the fill cover everything east of the shore.
    path.lineTo(w, h);
    path.lineTo(w, 0);
    path.closeSubpath();
    return path;
}

void drawContours(QPainter& p, double w, double h)
{
    const QPointF top(w * 0.70, h * 0.42);
    const QColor rings[] = { QColor(0x4c, 0x8a, 0x3a), QColor(0x6f, 0x9a, 0x3e),
        QColor(0x9a, 0x8a, 0x4a), QColor(0xb8, 0x9c, 0x6a), QColor(0xe0, 0xd8, 0xc8) };
    for (int i = 0; i < 5; ++i) {
        // Ring 0 spans 0.30w by 0.36h and ring 4 spans 0.08w by 0.096h. Drawn largest first, the
        // smaller rings lie on top, each shifted 1.5 pixels left and 1 up.
        const double rx = w * (0.30 - 0.055 * i), ry = h * (0.36 - 0.066 * i);
        p.setPen(QPen(rings[i].darker(130), 1));
        p.setBrush(rings[i]);
        p.drawEllipse(QPointF(top.x() - i * 1.5, top.y() - i), rx, ry);
    }
}

void drawStart(QPainter& p, QPointF at, const QColor& colour)
{
    // A dot of radius 3.5 with a short white tick on either side.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(at, 3.5, 3.5);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(at + QPointF(-6, 0), at + QPointF(-4, 0));
    p.drawLine(at + QPointF(4, 0), at + QPointF(6, 0));
}

} // namespace

QPixmap startupLogo(const QSize& size)
{
    // The pixmap starts uninitialised, and the gradient fill below covers all of it.
    QPixmap picture(size);
    const double w = size.width(), h = size.height();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sea(0, 0, w * 0.4, h);
    sea.setColorAt(0, QColor(0x0e, 0x3a, 0x66));
    sea.setColorAt(1, QColor(0x06, 0x1c, 0x38));
    p.fillRect(picture.rect(), sea);
    p.setPen(QPen(QColor(0xd8, 0xc8, 0x8a), 2));
    p.setBrush(QColor(0x3a, 0x6e, 0x2c));
    p.drawPath(land(w, h));
    // save and restore limit the land clip to the contours, so the grid and markers after it are
    // drawn over the sea too.
    p.save();
    p.setClipPath(land(w, h));
    drawContours(p, w, h);
    p.restore();
    // The tile grid, 32 pixels of the map to each of its squares.
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    // Grid lines every 12 pixels, starting 8 pixels from the left and 6 from the top.
    for (double x = 8; x < w; x += 12)
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    for (double y = 6; y < h; y += 12)
        p.drawLine(QPointF(0, y), QPointF(w, y));
    drawStart(p, QPointF(w * 0.52, h * 0.80), QColor(0xe3, 0x2a, 0x2a));
    drawStart(p, QPointF(w * 0.88, h * 0.16), QColor(0x2a, 0x6a, 0xe3));
    // Antialiasing is turned off so the border is one crisp pixel. Ending at width − 1 and height
    // − 1 keeps it inside the pixmap.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return picture;
}
