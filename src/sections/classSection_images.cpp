// A section's pictures: the thumbnail, palette cells, the preview over the map, and bitmaps.
#include "sections/classSection.h"

#include "platform/text.h"
#include "platform/ui/ui.h"
#include "sections/sct_format.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr uint8_t MinimapBackground = 100;

} // namespace

void classSection::CreateMinimap()
{
    MinimapData.assign(sct::MiniBytes, MinimapBackground);
    const int64_t pw = 32 * int64_t(Width);
    const int64_t ph = 32 * int64_t(Height);
    if (pw <= 0 || ph <= 0)
        return; // nothing to draw: the square stays background
    if (!tilesUsable()) {
        ui::MsgBox(QStringLiteral("There was an error creating the minimap."), ui::vbOKOnly);
        return;
    }
    // The longer side fills the square; the picture keeps its aspect in the top-left corner.
    int64_t cols = 128, rows = 128;
    if (ph < pw)
        rows = text::roundHalfEven(double(ph) * 128.0 / double(pw));
    else if (pw < ph)
        cols = text::roundHalfEven(double(pw) * 128.0 / double(ph));
    // Sampling positions are kept in single precision, as the thumbnails have always been made.
    const double stepX = cols > 0 ? double(pw) / double(cols) : 0;
    const double stepY = rows > 0 ? double(ph) / double(rows) : 0;
    float sy = 0;
    for (int64_t row = 0; row < rows; ++row) {
        float sx = 0;
        for (int64_t col = 0; col < cols; ++col) {
            const int64_t px = int64_t(std::floor(sx)) % 32;
            const int64_t py = int64_t(std::floor(sy)) % 32;
            const int64_t cell = int64_t(std::floor(double(sx) / 32)) + int64_t(std::floor(double(sy) / 32)) * Width;
            const size_t tile = size_t(MapData[size_t(cell)]);
            MinimapData[size_t(row * 128 + col)] = TileData[tile * 1024 + size_t(py * 32 + px)];
            sx = float(double(sx) + stepX);
            if (sx >= float(pw))
                sx = float(pw - 1);
        }
        sy = float(double(sy) + stepY);
        if (sy >= float(ph))
            sy = float(ph - 1);
    }
}
