// The height a cell shows: the floating selection's where it covers the cell and carries
// heights, else the map's own.
#include "document/classTAMap.h"

#include "sections/classSection.h"

uint8_t classTAMap::GetHeight(int32_t Index) const
{
    const int64_t W = Width();
    if (Index < 0 || W <= 0)
        return 0;
    if (OverlayArea.Usable && OverlaySection && OverlaySection->RegionHeight) {
        const int64_t row = Index / W, col = Index - W * row;
        const int64_t left = 2 * int64_t(OverlayArea.Left), top = 2 * int64_t(OverlayArea.Top);
        const int64_t wide = 2 * int64_t(OverlayArea.Width), high = 2 * int64_t(OverlayArea.Height);
        if (col >= left && col < left + wide && row >= top && row < top + high) {
            const int64_t inSection = (row - top) * wide + (col - left);
            return inSection <= INT32_MAX ? OverlaySection->GetHeight(int32_t(inSection)) : 0;
        }
    }
    return size_t(Index) < Heights.size() ? Heights[size_t(Index)] : 0;
}
