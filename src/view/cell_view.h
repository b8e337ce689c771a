// The cells of a map that the canvas shows, as the views that draw cell by cell walk them.
#pragma once

#include "document/classTAMap.h"

#include <climits>
#include <cstdint>
#include <optional>

// The part of the canvas that is composed: the canvas, but no more than the canvas surface.
struct ViewSize
{
    int32_t Width;
    int32_t Height;
};

ViewSize composedSize();

struct CellView
{
    int64_t W, H; // the map's size in cells
    int64_t columns, rows; // whole cells across and down the composed part of the canvas
    int64_t start; // the cell at the view's top-left corner
    int64_t firstColumn, firstRow; // its column and row
};

// Nothing when the view's corner lies off the map.
std::optional<CellView> visibleCells(const classTAMap& map);

// How a view reads the height of a cell: nothing for a cell that cannot be read.
using HeightReader = std::optional<uint8_t> (*)(const classTAMap& map, int64_t cell);

// The map's own height of the cell; nothing outside the height grid.
inline std::optional<uint8_t> storedHeight(const classTAMap& map, int64_t cell)
{
    if (cell < 0 || size_t(cell) >= map.Heights.size())
        return std::nullopt;
    return map.Heights[size_t(cell)];
}

// The height the cell shows, the floating selection's included; 0 past the cell numbers.
inline std::optional<uint8_t> shownHeight(const classTAMap& map, int64_t cell)
{
    return cell >= 0 && cell <= INT32_MAX ? map.GetHeight(int32_t(cell)) : 0;
}
