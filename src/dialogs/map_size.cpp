// Map sizes as the new-map and resize dialogs take them: tiles per side and 512-pixel size units.
#include "dialogs/map_size.h"

#include "platform/text.h"
#include "platform/ui/ui.h"
#include "widgets/number_box.h"

#include <algorithm>

namespace map_size {

int64_t SizeUnits(const QString& text)
{
    // Held within what a double counts exactly, so the product cannot overflow.
    const double limit = 9007199254740992.0 / 32;
    const int64_t tiles = text::roundHalfEven(std::clamp(boxNumber(text), -limit, limit));
    const int64_t pixels = tiles * 32;
    const int64_t units = pixels / 512;
    return pixels % 512 == 0 ? units : units + 1;
}

QString sizeLabel(const QString& widthText, const QString& heightText)
{
    return QString("%1 x %2").arg(SizeUnits(widthText)).arg(SizeUnits(heightText));
}

bool sideAllowed(int32_t width, int32_t height, const QString& title)
{
    if (width <= MapSideTiles && height <= MapSideTiles)
        return true;
    ui::MsgBox(QString("A map can be at most %1 tiles (%2 cells) on each side; please choose a "
                       "smaller size.")
                   .arg(MapSideTiles)
                   .arg(2 * MapSideTiles),
        ui::vbExclamation, title);
    return false;
}

} // namespace map_size
