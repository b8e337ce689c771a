// The sample's two maps: landscapes painted in code with features on them, written by the
// map document as the editor saves and exports maps.
#include "sample_game/sample_parts.h"

#include "canvas/palette_file.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"
#include "features/classFeature.h"
#include "platform/pixels/game_palette.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <tuple>

namespace sample {

namespace {

// Noise over a whole map: features of cell pixels, no repeat within 1024 pixels.
double mapNoise(double x, double y, int32_t cell, uint32_t seed)
{
    return tiledNoise(x, y, cell, 1024, seed);
}

double layeredNoise(double x, double y, uint32_t seed)
{
    return 0.55 * mapNoise(x, y, 128, seed) + 0.3 * mapNoise(x, y, 64, seed + 1)
        + 0.15 * mapNoise(x, y, 16, seed + 2);
}

// An island in the sea: beaches, a grassy middle and rocky hills; 768 pixels square.
Land isle(double x, double y)
{
    const double r = std::hypot(x / 384 - 1, y / 384 - 1);
    const double e = 1.1 - 1.15 * r + 0.7 * (layeredNoise(x, y, 80) - 0.5);
    if (e < 0.30)
        return { Ground::Water, std::max(6.0, SeaLevel - 4 - (0.30 - e) * 160) };
    if (e < 0.37)
        return { Ground::Sand, SeaLevel + 2 + (e - 0.30) * 60 };
    // Rock crops out on the high ground, in places only.
    const bool rocky = e > 0.78 && mapNoise(x, y, 64, 85) > 0.45;
    return { rocky ? Ground::Rock : Ground::Grass, 72 + (e - 0.37) * 150 };
}

// Dunes with rocky outcrops and an oasis; 640 x 512 pixels.
Land dunes(double x, double y)
{
    const double oasis = std::hypot(x - 430, y - 300) + 24 * wobble(x, y, 90);
    if (oasis < 30)
        return { Ground::Water, SeaLevel - 6 - (30 - oasis) * 0.8 };
    if (oasis < 36)
        return { Ground::Sand, SeaLevel + 4 };
    if (oasis < 58)
        return { Ground::Grass, 74 };
    const double outcrop = 0.65 * mapNoise(x, y, 128, 91) + 0.35 * mapNoise(x, y, 32, 92);
    const double swell = 22 * std::sin(2 * std::numbers::pi * (x + 0.4 * y) / 160);
    if (outcrop > 0.66)
        return { Ground::Rock, 110 + (outcrop - 0.66) * 400 };
    return { Ground::Sand, 92 + swell + (outcrop - 0.5) * 30 };
}

struct Placement
{
    Ground ground;
    const char* feature;
    double chance; // of a cell of that ground, tried in this order
};

struct MapPlan
{
    std::string title;
    std::string description;
    int32_t tilesWide;
    int32_t tilesHigh;
    Landscape landscape;
    std::vector<Placement> scatter;
    // Features put where they are, in cells, and the start positions, in pixels.
    std::vector<std::tuple<const char*, int32_t, int32_t>> placed;
    std::vector<std::pair<int32_t, int32_t>> starts;
};

std::vector<MapPlan> mapPlans()
{
    return {
        { "Sample Isle", "A small island to try the editor on: beaches, meadows and rocky hills.",
            24, 24, isle,
            { { Ground::Grass, "Pine", 0.03 }, { Ground::Grass, "Oak", 0.012 },
                { Ground::Grass, "Bush", 0.015 }, { Ground::Rock, "Boulder", 0.04 } },
            {}, { { 270, 384 }, { 498, 384 } } },
        { "Sample Dunes", "Dunes and rock around an oasis, with a wreck in the sand.", 20, 16,
            dunes,
            { { Ground::Sand, "Cactus", 0.012 }, { Ground::Rock, "Boulder", 0.03 },
                { Ground::Grass, "Pine", 0.06 }, { Ground::Grass, "Bush", 0.05 } },
            { { "Planewreck", 10, 22 } }, { { 120, 120 }, { 520, 400 } } },
    };
}

// Places features on the map: the fixed ones first, then the scattered ones, each kept a few
// cells from every other so that none stand on one another or on a start position.
class FeaturePlacer
{
public:
    FeaturePlacer(classTAMap& map, const MapPlan& plan)
        : mMap(map)
        , mPlan(plan)
    { }

    void place()
    {
        for (const auto& [name, x, z] : mPlan.placed)
            put(name, x, z, FixedRoom);
        for (int32_t z = 1; z < mMap.Height() - 1; ++z) {
            for (int32_t x = 1; x < mMap.Width() - 1; ++x)
                scatter(x, z);
        }
    }

private:
    static constexpr int32_t FixedRoom = 4;

    void scatter(int32_t x, int32_t z)
    {
        const Ground ground = groundAt(x, z);
        // A sprite stands up from its cell: none just below water, where it would show in it.
        if (groundAt(x, z - 1) == Ground::Water || groundAt(x, z - 2) == Ground::Water)
            return;
        double roll = pointNoise(x, z, 95);
        for (const Placement& p : mPlan.scatter) {
            if (p.ground != ground)
                continue;
            if (roll < p.chance) {
                put(p.feature, x, z, 2);
                return;
            }
            roll -= p.chance;
        }
    }

    Ground groundAt(int32_t x, int32_t z) const
    {
        return mPlan.landscape(16.0 * x + 8, 16.0 * z + 8).ground;
    }

    void put(const char* name, int32_t x, int32_t z, int32_t room)
    {
        if (!clear(x, z, room))
            return;
        auto& feature = mFeatures[name];
        if (!feature) {
            feature = std::make_shared<classFeature>();
            feature->Name = name;
        }
        mMap.FeatureMap[size_t(z) * size_t(mMap.Width()) + size_t(x)] = mMap.FeatureAdd(feature);
    }

    bool clear(int32_t x, int32_t z, int32_t room) const
    {
        return !nearStart(x, z) && !nearFixed(x, z) && !featureWithin(x, z, room);
    }

    bool nearStart(int32_t x, int32_t z) const
    {
        return std::any_of(mPlan.starts.begin(), mPlan.starts.end(), [&](const auto& start) {
            return std::abs(start.first / 16 - x) < 4 && std::abs(start.second / 16 - z) < 4;
        });
    }

    // The fixed features are large: each keeps its room clear of the others.
    bool nearFixed(int32_t x, int32_t z) const
    {
        return std::any_of(mPlan.placed.begin(), mPlan.placed.end(), [&](const auto& fixed) {
            const auto& [name, fx, fz] = fixed;
            return (fx != x || fz != z) && std::abs(fx - x) <= FixedRoom
                && std::abs(fz - z) <= FixedRoom;
        });
    }

    bool featureWithin(int32_t x, int32_t z, int32_t room) const
    {
        const int32_t w = mMap.Width(), h = mMap.Height();
        for (int32_t j = std::max(0, z - room); j <= std::min(h - 1, z + room); ++j) {
            for (int32_t i = std::max(0, x - room); i <= std::min(w - 1, x + room); ++i) {
                if (mMap.FeatureMap[size_t(j) * size_t(w) + size_t(i)] != classTAMap::NoFeature)
                    return true;
            }
        }
        return false;
    }

    classTAMap& mMap;
    const MapPlan& mPlan;
    std::map<std::string, std::shared_ptr<classFeature>> mFeatures;
};

void build(classTAMap& map, const MapPlan& plan)
{
    map.CreateNewMap(plan.tilesWide, plan.tilesHigh);
    TileSet tiles
        = cutTiles(paintLandscape(32 * plan.tilesWide, 32 * plan.tilesHigh, plan.landscape));
    map.TileData = std::move(tiles.tiles);
    map.TileMap = std::move(tiles.grid);
    map.TNTHeader[tnt::TileCount] = int32_t(map.TileData.size() / classTAMap::TileBytes);
    map.Heights = cellHeights(map.Width(), map.Height(), plan.landscape);
    map.SetSealevel(SeaLevel);
    map.MapInitialize();
    map.MiniMapCreateFinal();
    FeaturePlacer(map, plan).place();
    map.OTASettings[ota::MissionName] = plan.title;
    map.OTASettings[ota::MissionDescription] = plan.description;
    map.OTASettings[ota::NumPlayers] = std::to_string(plan.starts.size());
    for (size_t i = 0; i < plan.starts.size(); ++i) {
        map.StartX[i + 1] = plan.starts[i].first;
        map.StartZ[i + 1] = plan.starts[i].second;
    }
}

} // namespace

void writeMaps(const std::string& folder)
{
    // The minimaps are drawn in the colours the editor reads from quorvane.bin, which are the
    // game's; whatever the program held before comes back afterwards.
    struct GamePalette
    {
        std::array<uint8_t, 1024> previous = Palette;
        GamePalette() { Palette = pixels::gamePaletteBgr0(); }
        ~GamePalette() { Palette = previous; }
    } palette;
    const std::vector<MapPlan> plans = mapPlans();
    // The first as a map archive in the folder, as the game keeps its maps; the second as a
    // map file with its settings file, as Export Map writes them.
    classTAMap isleMap;
    build(isleMap, plans[0]);
    isleMap.MapFilename = folder + "/" + plans[0].title;
    if (!isleMap.SaveMap(isleMap.MapFilename, 2))
        throw std::runtime_error(isleMap.MapFilename + ".ufo: the map could not be saved");

    const std::string maps = folder + "/maps";
    if (!QDir().mkpath(QString::fromStdString(maps)))
        throw std::runtime_error(maps + ": the folder could not be made");
    classTAMap dunesMap;
    build(dunesMap, plans[1]);
    dunesMap.SaveTNT(maps + "/" + plans[1].title + ".tnt");
}

} // namespace sample
