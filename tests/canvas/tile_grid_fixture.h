// A map's tile map and tile graphics for the minimap tests: every tile one palette index, chosen
// by its column and row, at its own tile position.
#pragma once

#include <cstdint>
#include <vector>

struct TileGrid
{
    std::vector<int32_t> tileMap;
    std::vector<uint8_t> tiles;

    // A map of w x h cells whose tile at (column, row) is all colour(column, row).
    template <class Colour> TileGrid(int32_t w, int32_t h, Colour&& colour)
    {
        for (int32_t r = 0; r < h / 2; ++r) {
            for (int32_t c = 0; c < w / 2; ++c) {
                tileMap.push_back(int32_t(tileMap.size()));
                tiles.insert(tiles.end(), 1024, uint8_t(colour(c, r)));
            }
        }
    }
};
