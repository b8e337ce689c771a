// The height a cell shows: the floating selection's where it covers the cell and carries
// heights, else the map's own.
#include "document/classTAMap.h"

#include "sections/classSection.h"

int64_t classTAMap::overlayCell(int32_t Index) const
{
    const int64_t W = Width();
    if (Index < 0 || W <= 0 || !OverlayArea.Usable || !OverlaySection
        || !OverlaySection->RegionHeight)
        return -1;
    const int64_t row = Index / W, col = Index - W * row;
    const int64_t left = 2 * int64_t(OverlayArea.Left), top = 2 * int64_t(OverlayArea.Top);
    const int64_t wide = 2 * int64_t(OverlayArea.Width), high = 2 * int64_t(OverlayArea.Height);
    if (col < left || col >= left + wide || row < top || row >= top + high)
        return -1;
    const int64_t inSection = (row - top) * wide + (col - left);
    return inSection <= INT32_MAX ? inSection : -1;
}

uint8_t classTAMap::GetHeight(int32_t Index) const
{
    if (const int64_t cell = overlayCell(Index); cell >= 0)
        return OverlaySection->GetHeight(int32_t(cell));
    return Index >= 0 && size_t(Index) < Heights.size() ? Heights[size_t(Index)] : 0;
}

void classTAMap::SetHeight(int32_t Index, uint8_t Height)
{
    if (const int64_t cell = overlayCell(Index); cell >= 0) {
        OverlaySection->SetHeight(int32_t(cell), Height);
        // The map's cell shows the block's height.
        recordCell(size_t(Index));
    } else if (Index >= 0) {
        setCellHeight(size_t(Index), Height);
    }
}
