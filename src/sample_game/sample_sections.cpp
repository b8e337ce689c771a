// The sample's sections: terrain painted in code, cut into tiles and written as SCT members of
// one archive, as the editor exports sections.
#include "sample_game/sample_parts.h"

#include "sections/classSection.h"

#include <cmath>
#include <numbers>

namespace sample {

namespace {

struct SectionPlan
{
    const char* world;
    const char* category;
    const char* name;
    int32_t tilesWide;
    int32_t tilesHigh;
    Landscape landscape;
};

constexpr double Tau = 2 * std::numbers::pi;

// Heights of the plain grounds; a hill or a dip rises or falls from them.
constexpr double GrassHeight = 80;
constexpr double SandHeight = 70;
constexpr double RockHeight = 130;
constexpr double SeaHeight = 34;

double flutter(double x, double y, uint32_t seed, double amount)
{
    return (tiledNoise(x, y, 8, PatternPeriod, seed) - 0.5) * amount;
}

Land plain(Ground ground, double height, double x, double y)
{
    return { ground, height + flutter(x, y, 20, 6) };
}

// Water out to radius, a sandy rim, grass beyond: a pond around the point (cx, cy).
Land pond(double x, double y, double cx, double cy, double radius)
{
    const double r = std::hypot(x - cx, y - cy) + 14 * wobble(x, y, 21);
    if (r < radius)
        return { Ground::Water, SeaLevel - 2 - 1.3 * (radius - r) };
    if (r < radius + 7)
        return { Ground::Sand, SeaLevel + 3 + (r - radius) };
    return plain(Ground::Grass, GrassHeight, x, y);
}

Land knoll(double x, double y)
{
    const double r = std::hypot(x - 48, y - 48) + 10 * wobble(x, y, 22);
    const double rise = 70 * std::pow(std::max(0.0, 1 - r / 46), 1.5);
    return { r < 13 ? Ground::Rock : Ground::Grass, GrassHeight + rise };
}

// A stream running down the section, its bends repeating every 128 pixels so that streams
// join end to end.
Land stream(double x, double y)
{
    const double d = std::abs(x - 32 - 11 * std::sin(Tau * y / 128)) + 6 * wobble(x, y, 23);
    if (d < 7)
        return { Ground::Water, SeaLevel - 8 };
    if (d < 11)
        return { Ground::Sand, SeaLevel + 4 };
    return plain(Ground::Grass, GrassHeight, x, y);
}

Land ridge(double x, double y)
{
    const double d = std::abs(y - 32 - 6 * std::sin(Tau * x / 96));
    const double rise = 55 * std::max(0.0, 1 - d / 28);
    const bool spine = d < 4 + 8 * (wobble(x, y, 24) + 0.5);
    return { spine ? Ground::Rock : Ground::Sand, SandHeight + rise };
}

Land mesa(double x, double y)
{
    const double r = std::hypot(x - 48, y - 48) + 16 * wobble(x, y, 25);
    if (r < 30)
        return { Ground::Rock, 160 + flutter(x, y, 26, 6) };
    if (r < 36)
        return { Ground::Rock, 160 - (r - 30) * 14 };
    return plain(Ground::Sand, SandHeight, x, y);
}

// Sea along the top, then a beach, then grass; the edges repeat across, so beaches join side
// by side.
Land beach(double x, double y)
{
    const double shore = 20 + 10 * wobble(x, 0, 27);
    if (y < shore)
        return { Ground::Water, SeaLevel - 4 - (shore - y) };
    if (y < shore + 18 + 6 * wobble(x, 32, 28))
        return { Ground::Sand, SeaLevel + 3 + (y - shore) / 4 };
    return plain(Ground::Grass, GrassHeight, x, y);
}

Land islet(double x, double y)
{
    const double r = std::hypot(x - 32, y - 32) + 9 * wobble(x, y, 29);
    if (r < 11)
        return { Ground::Grass, GrassHeight - r };
    if (r < 19)
        return { Ground::Sand, SeaLevel + 2 + (19 - r) };
    return { Ground::Water, SeaLevel - 2 - 1.5 * (r - 19) };
}

std::vector<SectionPlan> sectionPlans()
{
    using G = Ground;
    return {
        { "Meadow", "grass", "plain.sct", 2, 2,
            [](double x, double y) { return plain(G::Grass, GrassHeight, x, y); } },
        { "Meadow", "grass", "knoll.sct", 3, 3, knoll },
        { "Meadow", "pond", "pond.sct", 3, 3,
            [](double x, double y) { return pond(x, y, 48, 48, 23); } },
        { "Meadow", "pond", "stream.sct", 2, 4, stream },
        { "Desert", "sand", "dunes.sct", 2, 2,
            [](double x, double y) { return plain(G::Sand, SandHeight, x, y); } },
        { "Desert", "sand", "ridge.sct", 3, 2, ridge },
        { "Desert", "rock", "plate.sct", 2, 2,
            [](double x, double y) { return plain(G::Rock, RockHeight, x, y); } },
        { "Desert", "rock", "mesa.sct", 3, 3, mesa },
        { "Coast", "water", "sea.sct", 2, 2,
            [](double x, double y) { return plain(G::Water, SeaHeight, x, y); } },
        { "Coast", "water", "shallows.sct", 2, 2,
            [](double x, double y) { return plain(G::Water, SeaLevel - 6, x, y); } },
        { "Coast", "shore", "beach.sct", 2, 2, beach },
        { "Coast", "shore", "islet.sct", 2, 2, islet },
    };
}

// The section as the editor holds one made in memory, its tiles, grid, heights and thumbnail.
void makeSection(classSection& section, const SectionPlan& plan)
{
    const TileSet tiles
        = cutTiles(paintLandscape(32 * plan.tilesWide, 32 * plan.tilesHigh, plan.landscape));
    const std::vector<int16_t> grid(tiles.grid.begin(), tiles.grid.end());
    const std::vector<uint8_t> heights
        = cellHeights(2 * plan.tilesWide, 2 * plan.tilesHigh, plan.landscape);
    section.Copy(plan.name, plan.tilesWide, plan.tilesHigh, tiles.tiles, {}, grid, heights);
    section.UpdateTileList();
}

} // namespace

double wobble(double x, double y, uint32_t seed)
{
    return tiledNoise(x, y, 16, PatternPeriod, seed) - 0.5;
}

void writeSectionArchive(const std::string& path)
{
    writeArchive(path, [](int32_t pack) {
        for (const SectionPlan& plan : sectionPlans()) {
            classSection section;
            makeSection(section, plan);
            const std::string folder
                = std::string("sections\\") + plan.world + "\\" + plan.category + "\\";
            if (section.ExportHPI(pack, folder) == 0)
                return false;
        }
        return true;
    });
}

} // namespace sample
