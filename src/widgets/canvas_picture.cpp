// The canvas's picture box.
#include "widgets/canvas_picture.h"

#include "canvas/canvas_shapes.h"
#include "widgets/display_copy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstdlib>
#include <utility>
#include <vector>

CanvasPicture::CanvasPicture(QWidget* parent)
    : PictureBox(parent)
{
    // Movements without a button move the tool cursor and the status read-out.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (QGuiApplication::platformName() == "xcb")
        mDisplayCopy = std::make_unique<DisplayCopy>(*this);
}

CanvasPicture::~CanvasPicture() = default;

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
    if (std::exchange(mPutAfterMove, false) && putStraight(stale))
        return;
    if (!stale.isEmpty())
        update(stale);
}

bool CanvasPicture::putStraight(const QRegion& area)
{
    std::vector<QImage> pictures = mDisplayCopy->sharedPictures(area);
    if (pictures.empty())
        return area.isEmpty();
    auto picture = pictures.begin();
    for (const QRect& part : area) {
        QPainter painter(&*picture++);
        painter.translate(-part.topLeft());
        for (const QRect& rest : PaintCanvas(painter, part))
            painter.fillRect(rest, backColor());
    }
    mDisplayCopy->putShared();
    return true;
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
    if (mDisplayCopy) {
        // Where the display cannot copy (a scaled screen), the picture is painted whole.
        if (!mDisplayCopy->available())
            return false;
        mDisplayCopy->move(moved, delta);
        mPutAfterMove = true;
        return true;
    }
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
    if (mDisplayCopy)
        mDisplayCopy->painted(event->region());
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
