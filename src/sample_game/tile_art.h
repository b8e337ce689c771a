// Terrain drawn in code in the game's palette: grass, sand, rock and water, painted from a
// landscape described as a function, and cut into tiles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sample {

enum class Ground : uint8_t { Water, Sand, Grass, Rock };

// What lies at a point of a landscape: its ground and its height (0..255; the sea's surface is
// at SeaLevel, so water lies below it and land above).
struct Land
{
    Ground ground = Ground::Grass;
    double height = 0;
};

constexpr int32_t SeaLevel = 64;

// A landscape: the land at a point given in pixels from its top-left corner.
using Landscape = std::function<Land(double x, double y)>;

// Palette-index pixels, row by row from the top-left.
struct Picture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The length in pixels after which the ground patterns repeat, in both directions: ground of
// one kind meets itself without a seam wherever pieces a multiple of it wide are put together.
constexpr int32_t PatternPeriod = 64;

// A value in 0..1 (1 excluded) that only the point and the seed decide.
double pointNoise(int32_t x, int32_t y, uint32_t seed);

// Smooth noise in 0..1 with features about cell pixels large, repeating every period pixels
// (a multiple of cell) in both directions.
double tiledNoise(double x, double y, int32_t cell, int32_t period, uint32_t seed);

// Paints width x height pixels of the landscape: each ground with a pattern of its own (grass
// blades, sand ripples, cracked stone, waves), darker water where it is deep, wet sand and foam
// where land meets water.
Picture paintLandscape(int32_t width, int32_t height, const Landscape& landscape);

// The height of each 16-pixel cell of a cellsWide x cellsHigh block: the landscape's height at
// the cell's centre, rounded and held to 0..255.
std::vector<uint8_t> cellHeights(int32_t cellsWide, int32_t cellsHigh, const Landscape& landscape);

// A picture cut into 32 x 32 tiles: each distinct tile image once, in the order first met, and
// the tile number of every tile position, row by row.
struct TileSet
{
    std::vector<uint8_t> tiles;
    std::vector<int32_t> grid;
    int32_t tileCount() const { return int32_t(tiles.size() / 1024); }
};

// The picture's whole tiles; pixels past them are left out.
TileSet cutTiles(const Picture& picture);

} // namespace sample
