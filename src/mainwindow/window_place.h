// Where a window may stand on the screens: wholly inside a room, or back on a screen when a
// stored place lies off every screen there is now.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner at which a window of size lies wholly inside room, as near to at as it
// can be (at the top-left of room when it is larger).
QPoint whollyInside(const QRect& room, QPoint at, QSize size);

// A restored window place: kept while enough of it shows on one of the screens to be grabbed,
// otherwise moved wholly onto the first screen; never larger than the screen it ends up on.
// Nothing changes without screens.
QRect restoredPlace(const QRect& wanted, const QList<QRect>& screens);
