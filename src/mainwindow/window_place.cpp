// Where a window may stand on the screens.
#include "mainwindow/window_place.h"

#include <algorithm>

namespace {

// The part of a window that must show on a screen for the user to reach it.
constexpr int ReachableSide = 100;

bool reachableOn(const QRect& screen, const QRect& window)
{
    const QRect shown = screen.intersected(window);
    return shown.width() >= std::min(ReachableSide, window.width())
        && shown.height() >= std::min(ReachableSide, window.height());
}

} // namespace

QPoint whollyInside(const QRect& room, QPoint at, QSize size)
{
    const int right = std::max(room.left(), room.right() + 1 - size.width());
    const int bottom = std::max(room.top(), room.bottom() + 1 - size.height());
    return { std::clamp(at.x(), room.left(), right), std::clamp(at.y(), room.top(), bottom) };
}

QRect restoredPlace(const QRect& wanted, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return wanted;
    for (const QRect& screen : screens) {
        if (reachableOn(screen, wanted))
            return QRect(wanted.topLeft(), wanted.size().boundedTo(screen.size()));
    }
    const QRect& first = screens.first();
    const QSize size = wanted.size().boundedTo(first.size());
    return QRect(whollyInside(first, wanted.topLeft(), size), size);
}
