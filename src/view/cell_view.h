// The cells of a map that the canvas shows, as the views that draw cell by cell walk them.
#pragma once

#include <cstdint>
#include <optional>

class classTAMap;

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
