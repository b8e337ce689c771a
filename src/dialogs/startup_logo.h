// The picture of the start-up window: a corner of a map, drawn in code.
#pragma once

#include <QPixmap>
#include <QSize>

// A stretch of coast with a hill in contour lines, the tile grid over it and two start
// positions, filling size.
QPixmap startupLogo(const QSize& size);
