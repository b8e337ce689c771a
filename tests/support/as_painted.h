// The canvas picture as a paint shows it: where a scroll left pixels to be converted at paint
// time, the surface's pixels through its colour table.
#pragma once

#include "canvas/classFastWin.h"

#include <QImage>

inline QImage asPainted(const classFastWin& surface, const QImage& picture)
{
    QImage shown = picture.copy();
    surface.convertInto(shown.bits(), shown.bytesPerLine(), QPoint(), surface.owed(picture));
    return shown;
}
