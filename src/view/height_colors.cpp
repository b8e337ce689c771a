// The height colour tables and the band rules of the heightfield and contour views.
#include "view/height_colors.h"

#include <algorithm>

std::array<uint8_t, 10> WaterColors {};
std::array<uint8_t, 10> LandColors {};

namespace {

// A band index into a table of ten; a sea level outside 0..255 (a damaged file) still lands
// inside the table.
uint8_t band(const std::array<uint8_t, 10>& table, int64_t b)
{
    return table[size_t(std::clamp<int64_t>(b, 0, 9))];
}

} // namespace

void resetHeightColors()
{
    WaterColors.fill(0);
    LandColors.fill(0);
}

uint8_t heightBandColor(int32_t h, int32_t S, bool switched)
{
    if (h < S) {
        const int64_t b = int64_t(h) * 9 / S;
        return switched ? band(LandColors, 9 - b) : band(WaterColors, b);
    }
    // At sea level 255 only height 255 is land, and it is the first band.
    const int64_t b = S >= 255 ? 0 : (int64_t(h) - S) * 9 / (255 - int64_t(S));
    return switched ? band(WaterColors, 9 - b) : band(LandColors, b);
}

uint8_t contourLevelColor(int32_t L, int32_t S)
{
    return L == S ? SeaLevelContourColor : heightBandColor(L, S, false);
}
