// The canvas's picture box.
#include "widgets/canvas_picture.h"

#include "canvas/canvas_shapes.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdlib>

CanvasPicture::CanvasPicture(QWidget* parent)
    : PictureBox(parent)
{
    // Movements without a button move the tool cursor and the status read-out.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

// The part of the area that the canvas's own controls leave uncovered.
QRegion uncovered(const QWidget& canvas, const QRegion& area)
{
    QRegion open = area.intersected(canvas.rect());
    for (QObject* child : canvas.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && control->isVisible())
            open -= control->geometry();
    }
    return open;
}

} // namespace

void CanvasPicture::paintAgain(const QRegion& area)
{
    const QRegion stale = uncovered(*this, area);
    if (!stale.isEmpty())
        update(stale);
}

bool CanvasPicture::moveShown(const QRect& area, QPoint delta)
{
    // The bars lie along the right and bottom edges, so what they leave free is one rectangle.
    const QRegion open = uncovered(*this, area);
    if (delta.isNull() || open.rectCount() != 1 || !isVisible())
        return false;
    const QRect moved = open.boundingRect();
    if (std::abs(delta.x()) >= moved.width() || std::abs(delta.y()) >= moved.height())
        return false;
    scroll(delta.x(), delta.y(), moved);
    return true;
}

void CanvasPicture::Cls()
{
    ForgetCanvasView();
    update();
}

void CanvasPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the region asked for: a moved outline repaints its own pixels, not the map.
    for (const QRect& rect : PaintCanvas(painter, event->region()))
        painter.fillRect(rect, backColor());
}

void CanvasPicture::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        emit scrollKey(event->key());
        event->accept();
        return;
    default:
        PictureBox::keyPressEvent(event);
    }
}
