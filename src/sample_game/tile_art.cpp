// Terrain drawn in code in the game's palette.
#include "sample_game/tile_art.h"

#include "platform/pixels/pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace sample {

namespace {

// Palette ramps of the game's colours, light to dark.
constexpr uint8_t GrassLight = 163; // 103,191,63
// Shades are reached by adding to a base index, so each ramp must take consecutive palette
// indices, from its light end (lower index) to its dark end (higher index), as the held() bounds
// below assume.
constexpr uint8_t GrassBase = 165; // 67,151,43 .. 167: 47,119,27
constexpr uint8_t GrassBlade = 169; // 35,91,15
constexpr uint8_t Flower = 192; // 255,255,163
constexpr uint8_t SandCrest = 176; // 255,227,159
constexpr uint8_t SandBase = 177; // 227,199,115 and 178: 203,175,83
constexpr uint8_t SandRipple = 179; // 179,151,63
constexpr uint8_t SandWet = 180; // 155,131,47 and 181: 131,111,35
constexpr uint8_t RockLight = 84; // grey 187
constexpr uint8_t RockBase = 87; // grey 139
constexpr uint8_t RockDark = 90; // grey 91
constexpr uint8_t RockCrack = 92; // grey 59
constexpr uint8_t RockSpeck = 56; // 91,87,59
constexpr uint8_t Foam = 128; // 215,239,255
constexpr uint8_t WaterShallow = 133; // 83,143,179 .. 139: 11,51,87
constexpr uint8_t WaterDeepest = 139;

// Pixels of margin painted around a piece so that wet sand and foam see the land beyond it.
constexpr int32_t Margin = 8;

// Mixes x, y and the seed into 32 bits with multiplies and xor-shifts. Equal inputs always give
// equal output. Using seed + 1 makes seed 0 still change the result.
uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ (seed + 1) * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// 0..1 (1 excluded) from a hash.
double unit(uint32_t h) { return double(h >> 8) / double(1u << 24); }

// C++ % keeps the sign of v, so a negative remainder is moved up by one period. For example,
// wrap(-1, 64) = 63 and wrap(-64, 64) = 0. The period must be positive.
int32_t wrap(int32_t v, int32_t period)
{
    const int32_t m = v % period;
    return m < 0 ? m + period : m;
}

// The hash of a pixel of the repeating pattern.
double patternHash(int32_t x, int32_t y, uint32_t seed)
{
    // Wrapping before hashing makes x and x + PatternPeriod hash alike, so every pattern built on
    // this repeats with the period.
    return unit(hash(wrap(x, PatternPeriod), wrap(y, PatternPeriod), seed));
}

// Smoothstep 3t² - 2t³ is 0 at 0 and 1 at 1, with zero slope at both ends, so tiledNoise's blends
// show no creases along cell edges.
double smooth(double t) { return t * t * (3 - 2 * t); }

// One pixel's surroundings: where it is, how far the nearest water and land lie, and how its
// slope faces the light from the top-left (negative: lighter, positive: darker, in steps of the
// ground's colour ramp).
struct Spot
{
    // Picture coordinates with the margin left out; the patterns are computed from these.
    int32_t x, y;
    Land land;
    // Taken from distanceTo: 0 on the matching ground itself and never more than Margin.
    double toWater, toLand;
    // Already limited to -2..2 by litAt in paintLandscape.
    int lit;
};

// std::clamp needs lightest <= darkest, which holds because every ramp runs from a lower index to
// a higher one.
int held(int index, int lightest, int darkest) { return std::clamp(index, lightest, darkest); }

uint8_t grassPixel(const Spot& s)
{
    // Weights 0.7 and 0.3 of two noises in 0..1 keep n in 0..1, mixing coarse 16-pixel patches
    // with fine 4-pixel ones.
    const double n = 0.7 * tiledNoise(s.x, s.y, 16, PatternPeriod, 1)
        + 0.3 * tiledNoise(s.x, s.y, 4, PatternPeriod, 2);
    // Blades are two pixels tall: a pixel is dark when it or the one below starts a blade.
    if (patternHash(s.x, s.y, 3) < 0.08 || patternHash(s.x, s.y + 1, 3) < 0.08)
        return GrassBlade;
    // One hash value decides both cases. Flowers are checked first, so about 0.4% of pixels become
    // flowers and another 4.6% become light specks.
    const double speck = patternHash(s.x, s.y, 4);
    if (speck < 0.004)
        return Flower;
    if (speck < 0.05)
        return GrassLight;
    // For example, n = 0.5 gives GrassBase + 1 = 166, and lit = -2 then gives 164. The result is
    // held to GrassLight..GrassBlade + 1.
    return uint8_t(held(GrassBase + std::min(2, int(n * 3)) + s.lit, GrassLight, GrassBlade + 1));
}

uint8_t sandPixel(const Spot& s)
{
    // Distances come from the chamfer passes, so a direct neighbour of water is 1 away and a
    // diagonal one about 1.41. Both get the darker wet shade, and everything up to 3.5 gets the
    // lighter one. Slope is ignored in these bands.
    if (s.toWater <= 1.5)
        return SandWet + 1;
    if (s.toWater <= 3.5)
        return SandWet;
    const double n = tiledNoise(s.x, s.y, 16, PatternPeriod, 5);
    // Ripples run across the sand, bent by the noise; their period divides the pattern's.
    const double phase = 2 * std::numbers::pi * (5.0 * s.x + 2.0 * s.y) / PatternPeriod;
    const double ripple = std::sin(phase + 4 * n);
    const double grain = patternHash(s.x, s.y, 6);
    // Noise picks one of two base tones. Then the ripple peaks or the rarest grain override it
    // with the ripple shade, and the troughs or the next grain band override it with the crest
    // shade.
    int tone = n < 0.5 ? SandBase : SandBase + 1;
    if (ripple > 0.75 || grain < 0.03)
        tone = SandRipple;
    else if (ripple < -0.85 || grain < 0.06)
        tone = SandCrest;
    // Held to SandCrest..SandWet, so slope light can never reach SandWet + 1, which only the
    // waterline band uses.
    return uint8_t(held(tone + s.lit, SandCrest, SandWet));
}

// Stones: every 16-pixel cell holds one stone around a point of its own; the two nearest points
// tell the cracks between stones and light each stone from the top-left.
uint8_t rockPixel(const Spot& s)
{
    constexpr int32_t Cell = 16;
    // At PatternPeriod 64 this is 4 cells. Wrapping cell indices by it makes the stone layout
    // repeat every 64 pixels.
    constexpr int32_t Cells = PatternPeriod / Cell;
    // floor rather than truncation, so x = -1 falls into cell -1 and not cell 0.
    const int32_t cx = int32_t(std::floor(double(s.x) / Cell));
    const int32_t cy = int32_t(std::floor(double(s.y) / Cell));
    double d1 = 1e9, d2 = 1e9, dx = 0, dy = 0;
    uint32_t stone = 0;
    // Each stone's point lies within 0.2..0.8 of its own cell, so the 3 x 3 cells around the pixel
    // hold the two nearest points.
    for (int32_t j = cy - 1; j <= cy + 1; ++j) {
        for (int32_t i = cx - 1; i <= cx + 1; ++i) {
            const uint32_t h = hash(wrap(i, Cells), wrap(j, Cells), 7);
            const double px = (i + 0.2 + 0.6 * unit(h)) * Cell;
            // The second offset comes from the same hash multiplied by another constant, so one
            // hash per cell gives both coordinates.
            const double py = (j + 0.2 + 0.6 * unit(h * 2654435761u)) * Cell;
            const double d = std::hypot(s.x + 0.5 - px, s.y + 0.5 - py);
            // Keeps the two smallest distances and, for the nearest point only, the offset to it
            // and its hash, which later sets the stone's own tone.
            if (d < d1) {
                d2 = d1;
                d1 = d;
                dx = s.x + 0.5 - px;
                dy = s.y + 0.5 - py;
                stone = h;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    // A small gap between the two nearest distances means the pixel lies on the line between two
    // stones: under 1.3 it is a crack, under 2.3 a dark rim.
    if (d2 - d1 < 1.3)
        return RockCrack;
    if (d2 - d1 < 2.3)
        return RockDark;
    if (patternHash(s.x, s.y, 8) < 0.04)
        return RockSpeck;
    // Positive when the pixel lies up and left of its stone's point, facing the light. For
    // example, dx = dy = -4.8 gives lit = 9.6 / 9.6 = 1 and so tone -2, two steps lighter.
    const double lit = -(dx + dy) / (Cell * 0.6);
    // The comparison adds 1, so about 35% of stones are one step darker as a whole.
    const int tone = int(std::lround(-2 * std::clamp(lit, -1.0, 1.0))) + (unit(stone) < 0.35);
    return uint8_t(held(RockBase + tone + s.lit, RockLight, RockDark));
}

uint8_t waterPixel(const Spot& s)
{
    // Water within 1.5 pixels of land is foam, split 60/40 between Foam and Foam + 1. Only this
    // branch returns those two, since everything else is held from Foam + 2.
    if (s.toLand <= 1.5)
        return patternHash(s.x, s.y, 9) < 0.6 ? Foam : Foam + 1;
    // Depth runs from 0 at SeaLevel to 1 at 40 below it. For example, height 44 gives 0.5, so the
    // shade starts at WaterShallow + 2.
    const double depth = std::clamp((SeaLevel - s.land.height) / 40.0, 0.0, 1.0);
    int shade = WaterShallow + int(std::lround(depth * 4));
    const double ripple = patternHash(s.x, s.y, 10);
    // About 10% of pixels go one step darker and 6% one step lighter.
    shade += ripple < 0.1 ? 1 : (ripple < 0.16 ? -1 : 0);
    if (s.toLand <= 3.5)
        shade -= 2;
    // Waves: short light dashes with a dark line under them, in rows 8 pixels apart, each
    // 8-pixel column of rows shifted its own way.
    const int32_t column = int32_t(std::floor(double(s.x) / 8));
    // Each 8-pixel column gets a vertical shift of 0..7. The column index wraps at PatternPeriod /
    // 8 = 8, so the shifts repeat with the pattern.
    const int32_t shift = int32_t(hash(wrap(column, PatternPeriod / 8), 0, 11) % 8);
    const int32_t row = wrap(s.y + shift, 8);
    const int32_t along = wrap(s.x, 8);
    // The hash is taken at the column's left edge and the band's first line, so every pixel of one
    // dash agrees on whether it exists and how long it is.
    const double dashHash = patternHash(column * 8, s.y + shift - row, 12);
    // int(dashHash * 8) is 0..7, and % 4 makes it 0..3, so dashes are 3 to 6 pixels long.
    const int32_t length = 3 + int32_t(dashHash * 8) % 4;
    // Dashes start at along 1, so pixel 0 of each column stays clear and neighbouring dashes never
    // join.
    const bool dash = dashHash < 0.55 && along >= 1 && along <= length;
    if (dash && row == 0)
        shade -= 3;
    else if (dash && row == 1)
        shade += 1;
    return uint8_t(held(shade, Foam + 2, WaterDeepest));
}

uint8_t pixelOf(const Spot& s)
{
    // Grass, and any value outside the four named ones, falls through to the grass pattern.
    switch (s.land.ground) {
    case Ground::Water:
        return waterPixel(s);
    case Ground::Sand:
        return sandPixel(s);
    case Ground::Rock:
        return rockPixel(s);
    case Ground::Grass:
        break;
    }
    return grassPixel(s);
}

// Distance to the nearest pixel where inside holds (0 there), in pixels, by two chamfer passes
// over a width x height grid; capped at Margin.
std::vector<double> distanceTo(const std::vector<bool>& inside, int32_t width, int32_t height)
{
    // Close to √2, the cost of a diagonal step.
    constexpr double Diagonal = 1.4142;
    // Starting at Margin everywhere makes Margin the cap, since relaxing only lowers values.
    // Pixels farther away, or a grid with no inside pixel at all, stay at Margin.
    std::vector<double> d(inside.size(), Margin);
    for (size_t i = 0; i < inside.size(); ++i) {
        if (inside[i])
            d[i] = 0;
    }
    // Lowers a pixel's distance to a neighbour's distance plus the step cost. Neighbours outside
    // the grid are skipped.
    auto relax = [&](int32_t x, int32_t y, int32_t ox, int32_t oy, double step) {
        const int32_t nx = x + ox, ny = y + oy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            return;
        double& here = d[size_t(y) * size_t(width) + size_t(x)];
        here = std::min(here, d[size_t(ny) * size_t(width) + size_t(nx)] + step);
    };
    // The forward pass uses neighbours to the left and above, which are already final for this
    // pass, and the backward pass mirrors it. For example, a pixel one down and two right of water
    // ends at 1 + 1.4142.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            relax(x, y, -1, 0, 1);
            relax(x, y, 0, -1, 1);
            relax(x, y, -1, -1, Diagonal);
            relax(x, y, 1, -1, Diagonal);
        }
    }
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = width - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 1);
            relax(x, y, 0, 1, 1);
            relax(x, y, 1, 1, Diagonal);
            relax(x, y, -1, 1, Diagonal);
        }
    }
    return d;
}

} // namespace

// Unlike patternHash, the point is not wrapped, so this does not repeat.
double pointNoise(int32_t x, int32_t y, uint32_t seed) { return unit(hash(x, y, seed)); }

double tiledNoise(double x, double y, int32_t cell, int32_t period, uint32_t seed)
{
    // The number of lattice points per period. For example, period 64 and cell 16 give 4, so point
    // 4 wraps to 0 and x and x + 64 give the same noise. std::max keeps wrap from dividing by zero
    // when cell exceeds period.
    const int32_t lattice = std::max(1, period / cell);
    const double fx = x / cell, fy = y / cell;
    const int32_t x0 = int32_t(std::floor(fx)), y0 = int32_t(std::floor(fy));
    const double tx = smooth(fx - x0), ty = smooth(fy - y0);
    auto at = [&](int32_t i, int32_t j) {
        return unit(hash(wrap(i, lattice), wrap(j, lattice), seed));
    };
    // Bilinear blend of the four corner values with smoothed weights. The result stays between the
    // corner values, so it stays in 0..1.
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

Picture paintLandscape(int32_t width, int32_t height, const Landscape& landscape)
{
    // Painting a grid Margin pixels larger on every side lets distances and slopes near the
    // picture's edge see the landscape outside it.
    const int32_t w = width + 2 * Margin, h = height + 2 * Margin;
    std::vector<Land> lands(size_t(w) * size_t(h));
    std::vector<bool> water(lands.size()), land(lands.size());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Sampled at pixel centres in picture coordinates, so margin pixels lie at negative
            // positions or beyond width and height.
            lands[i] = landscape(x - Margin + 0.5, y - Margin + 0.5);
            water[i] = lands[i].ground == Ground::Water;
            // Every ground that is not water counts as land, so foam forms against sand, grass and
            // rock alike.
            land[i] = !water[i];
        }
    }
    const std::vector<double> toWater = distanceTo(water, w, h);
    const std::vector<double> toLand = distanceTo(land, w, h);
    auto heightAt
        = [&](int32_t x, int32_t y) { return lands[size_t(y) * size_t(w) + size_t(x)].height; };
    auto litAt = [&](int32_t x, int32_t y) {
        // Positive when the left and upper neighbours stand higher, meaning the slope faces away
        // from the top-left light and the pixel is drawn darker. The reach of 3 stays inside the
        // margin of 8.
        const double facing
            = heightAt(x - 3, y) - heightAt(x + 3, y) + heightAt(x, y - 3) - heightAt(x, y + 3);
        // For example, facing 12 gives lround(2) = 2, two steps darker. Larger slopes are cut to
        // ±2.
        return int(std::clamp<long>(std::lround(facing / 6), -2, 2));
    };
    Picture picture { width, height, std::vector<uint8_t>(size_t(width) * size_t(height)) };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Shifted by Margin into the padded grid.
            const size_t i = size_t(y + Margin) * size_t(w) + size_t(x + Margin);
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] = pixelOf(
                Spot { x, y, lands[i], toWater[i], toLand[i], litAt(x + Margin, y + Margin) });
        }
    }
    return picture;
}

std::vector<uint8_t> cellHeights(int32_t cellsWide, int32_t cellsHigh, const Landscape& landscape)
{
    std::vector<uint8_t> heights;
    heights.reserve(size_t(cellsWide) * size_t(cellsHigh));
    for (int32_t r = 0; r < cellsHigh; ++r) {
        for (int32_t c = 0; c < cellsWide; ++c) {
            // Each cell is sampled at its centre, 16c + 8. Heights are rounded and clamped so the
            // uint8_t conversion cannot wrap.
            const double h = landscape(16.0 * c + 8, 16.0 * r + 8).height;
            heights.push_back(uint8_t(std::clamp<long>(std::lround(h), 0, 255)));
        }
    }
    return heights;
}

TileSet cutTiles(const Picture& picture)
{
    // Integer division drops any partial tile at the right or bottom edge.
    const int32_t cols = picture.width / pixels::TileSide;
    const int32_t rows = picture.height / pixels::TileSide;
    std::vector<uint8_t> cut(size_t(cols) * size_t(rows) * pixels::TileBytes);
    pixels::CreateTilesFromBmp(picture.pixels, cut, picture.width, picture.height);
    TileSet set;
    std::unordered_map<std::string, int32_t> seen;
    for (size_t at = 0; at < cut.size(); at += pixels::TileBytes) {
        // The tile's exact bytes are the key, so only pixel-identical tiles share a number.
        std::string bytes(reinterpret_cast<const char*>(cut.data() + at), pixels::TileBytes);
        // try_emplace stores the next number only when the image is new. tileCount() is read
        // before appending, so the first tile gets 0.
        const auto [found, added] = seen.try_emplace(std::move(bytes), set.tileCount());
        if (added)
            set.tiles.insert(set.tiles.end(), cut.begin() + long(at),
                cut.begin() + long(at + pixels::TileBytes));
        set.grid.push_back(found->second);
    }
    return set;
}

} // namespace sample
