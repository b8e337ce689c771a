// The sample's features: sprites drawn in code in one sprite file, a wrecked aircraft as a
// model, and the definitions that name them, in one archive.
#include "sample_game/sample_parts.h"

#include "features/feature_image.h"
#include "sample_game/gaf_writer.h"
#include "sample_game/model3do_writer.h"
#include "sample_game/tdf_writer.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// Palette ramps, light to dark.
constexpr uint8_t LeafRamp[] = { 162, 163, 164, 165, 166, 167, 168, 169, 170, 171 };
constexpr uint8_t StoneRamp[] = { 85, 86, 87, 88, 89, 90, 91, 92, 93 };
constexpr uint8_t CactusRamp[] = { 35, 36, 37, 38, 39, 40, 41 };
constexpr uint8_t BarkRamp[] = { 56, 57, 58, 59, 60 };

template <size_t N> uint8_t shade(const uint8_t (&ramp)[N], double dark)
{
    const long at = std::lround(std::clamp(dark, 0.0, 1.0) * double(N - 1));
    return ramp[size_t(at)];
}

// A sprite being drawn: transparent until painted.
struct Sprite
{
    int16_t width, height;
    std::vector<uint8_t> pixels;

    Sprite(int16_t w, int16_t h)
        : width(w)
        , height(h)
        , pixels(size_t(w) * size_t(h), TransparentIndex)
    { }
    void set(int32_t x, int32_t y, uint8_t colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
    }
    gaf::SpriteFrame frame(int16_t hotX, int16_t hotY) const
    {
        return gaf::runLengthFrame(width, height, pixels, hotX, hotY);
    }
};

// A round clump lit from the top-left: light where it faces the light, dark at its far rim.
template <size_t N>
void clump(
    Sprite& s, double cx, double cy, double rx, double ry, const uint8_t (&ramp)[N], uint32_t seed)
{
    for (int32_t y = int32_t(cy - ry); y <= int32_t(cy + ry) + 1; ++y) {
        for (int32_t x = int32_t(cx - rx); x <= int32_t(cx + rx) + 1; ++x) {
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            const double r2 = nx * nx + ny * ny;
            if (r2 > 1)
                continue;
            const double nz = std::sqrt(1 - r2);
            const double lit = (-0.55 * nx - 0.55 * ny + 0.63 * nz);
            const double grain = tiledNoise(x, y, 2, PatternPeriod, seed) * 0.3;
            s.set(x, y, shade(ramp, 0.95 - lit * 0.85 + grain - 0.15));
        }
    }
}

// An upright column from top to bottom, lit from the left.
template <size_t N>
void column(
    Sprite& s, int32_t left, int32_t width, int32_t top, int32_t bottom, const uint8_t (&ramp)[N])
{
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x < left + width; ++x)
            s.set(x, y, shade(ramp, 0.15 + 0.8 * double(x - left) / std::max(1, width - 1)));
    }
}

gaf::SpriteFrame pine()
{
    Sprite s(24, 40);
    column(s, 10, 4, 30, 37, BarkRamp);
    // Three tiers of branches, each wider than the one above, with ragged tips.
    const int32_t tiers[][3] = { { 2, 16, 6 }, { 9, 24, 9 }, { 16, 33, 12 } };
    for (const auto& [top, bottom, half] : tiers) {
        for (int32_t y = top; y <= bottom; ++y) {
            const double t = double(y - top) / (bottom - top);
            const double reach = 1 + t * (half - 1);
            for (int32_t x = 0; x < 24; ++x) {
                const double along = (x + 0.5 - 12) / reach;
                const double tip = tiledNoise(x, y, 2, PatternPeriod, 40) * 0.35;
                if (std::abs(along) > 1 - tip * t)
                    continue;
                s.set(x, y, shade(LeafRamp, 0.45 + 0.3 * along + 0.3 * t));
            }
        }
    }
    return s.frame(12, 35);
}

gaf::SpriteFrame oak()
{
    Sprite s(36, 38);
    column(s, 15, 6, 22, 35, BarkRamp);
    const double clumps[][3] = { { 18, 20, 10 }, { 10, 16, 8 }, { 26, 16, 8 }, { 14, 9, 8 },
        { 23, 9, 8 }, { 18, 13, 9 } };
    uint32_t seed = 41;
    for (const auto& [cx, cy, r] : clumps)
        clump(s, cx, cy, r, r * 0.9, LeafRamp, seed++);
    return s.frame(18, 33);
}

gaf::SpriteFrame bush()
{
    Sprite s(22, 15);
    clump(s, 7, 8, 6, 5.5, LeafRamp, 50);
    clump(s, 15, 8, 6, 5.5, LeafRamp, 51);
    clump(s, 11, 6, 6, 5, LeafRamp, 52);
    return s.frame(11, 10);
}

gaf::SpriteFrame boulder()
{
    Sprite s(26, 18);
    clump(s, 11, 10, 10.5, 7, StoneRamp, 60);
    clump(s, 8, 7, 5.5, 4.5, StoneRamp, 62);
    clump(s, 19, 12, 6, 5, StoneRamp, 61);
    // A crack across the stone.
    for (int32_t x = 5; x < 14; ++x)
        s.set(x, 9 + (x % 4 == 0) - (x % 4 == 2), StoneRamp[8]);
    return s.frame(12, 11);
}

gaf::SpriteFrame cactus()
{
    Sprite s(16, 30);
    column(s, 6, 5, 3, 27, CactusRamp);
    clump(s, 8.5, 3.5, 2.5, 2.5, CactusRamp, 70);
    // The left arm bends up from low on the trunk, the right one from higher up.
    column(s, 1, 3, 8, 16, CactusRamp);
    column(s, 1, 5, 14, 16, CactusRamp);
    column(s, 12, 3, 5, 12, CactusRamp);
    column(s, 10, 4, 10, 12, CactusRamp);
    for (int32_t y = 5; y < 26; y += 3)
        s.set(8, y, CactusRamp[0]); // the ribs' spines
    return s.frame(8, 27);
}

std::vector<uint8_t> spriteFile()
{
    return gaf::writeSprites({ { "pine", { pine() } }, { "oak", { oak() } }, { "bush", { bush() } },
        { "boulder", { boulder() } }, { "cactus", { cactus() } } });
}

// A flat shape of the model: a polygon given by its corners (x, z), at height y.
model3do::Piece flatPiece(const std::string& name, std::array<double, 3> offset,
    const std::vector<std::array<double, 2>>& corners, double y)
{
    model3do::Piece piece;
    piece.name = name;
    piece.offset = offset;
    std::vector<int16_t> face;
    for (const auto& [x, z] : corners) {
        face.push_back(int16_t(piece.vertices.size()));
        piece.vertices.push_back({ x, y, z });
    }
    piece.primitives.push_back(face);
    return piece;
}

// A small aircraft lying wrecked, seen from above: the hull, the wings (the right one broken
// off and turned), the tail plane, and the ground quad under it that selects it.
std::vector<uint8_t> wreckModel()
{
    model3do::Piece hull = flatPiece("hull", { 0, 0, 0 },
        { { 0, -34 }, { 5, -28 }, { 6, 8 }, { 3, 30 }, { -3, 30 }, { -6, 8 }, { -5, -28 } }, 6);
    hull.primitives.push_back({ 1, 6 }); // the cockpit's rim
    hull.children.push_back(
        flatPiece("leftwing", { -6, 4, -6 }, { { 0, 0 }, { -34, 6 }, { -34, 14 }, { 0, 12 } }, 0));
    hull.children.push_back(
        flatPiece("rightwing", { 14, 0, -2 }, { { 0, -3 }, { 28, 6 }, { 25, 14 }, { -2, 9 } }, 0));
    hull.children.push_back(
        flatPiece("tail", { 0, 2, 26 }, { { -13, 0 }, { 13, 0 }, { 13, 5 }, { -13, 5 } }, 0));
    model3do::Piece base;
    base.name = "base";
    // The selection quad's face is drawn as a point at the model's first vertex: that vertex
    // sits on the nose, where the hull's outline runs anyway.
    base.vertices
        = { { 0, 0, -34 }, { -36, 0, -36 }, { 36, 0, -36 }, { 36, 0, 36 }, { -36, 0, 36 } };
    base.primitives = { { 1, 2, 3, 4 } };
    base.selection = 0;
    base.children.push_back(hull);
    return model3do::writeModel(base).bytes;
}

tdf::FeatureDefinition definition(const std::string& name, const std::string& world,
    const std::string& description, const std::string& category, tdf::Keys picture, int footprintX,
    int footprintZ, tdf::Keys more)
{
    tdf::Keys keys { { "world", world }, { "description", description }, { "category", category } };
    keys.insert(keys.end(), picture.begin(), picture.end());
    keys.push_back({ "footprintx", std::to_string(footprintX) });
    keys.push_back({ "footprintz", std::to_string(footprintZ) });
    keys.insert(keys.end(), more.begin(), more.end());
    keys.push_back({ "blocking", "1" });
    keys.push_back({ "reclaimable", "1" });
    return { name, keys };
}

tdf::Keys sprite(const std::string& sequence)
{
    return { { "filename", "samplefeatures" }, { "seqname", sequence } };
}

std::vector<uint8_t> bytesOf(const std::string& text) { return { text.begin(), text.end() }; }

std::string meadowDefinitions()
{
    return tdf::definitionsText({
        definition("Pine", "meadow", "Pine tree", "trees", sprite("pine"), 1, 1,
            { { "height", "30" }, { "flamable", "1" }, { "energy", "25" } }),
        definition("Oak", "meadow", "Oak tree", "trees", sprite("oak"), 2, 2,
            { { "height", "28" }, { "flamable", "1" }, { "energy", "40" } }),
        definition("Bush", "meadow", "Bush", "bushes", sprite("bush"), 1, 1,
            { { "height", "10" }, { "flamable", "1" }, { "energy", "10" } }),
    });
}

std::string desertDefinitions()
{
    return tdf::definitionsText({
        definition("Cactus", "desert", "Cactus", "plants", sprite("cactus"), 1, 1,
            { { "height", "24" }, { "energy", "15" } }),
        definition("Boulder", "desert", "Boulder", "rocks", sprite("boulder"), 2, 1,
            { { "height", "14" }, { "metal", "20" } }),
        definition("Planewreck", "desert", "Wrecked aircraft", "wreckage",
            { { "object", "planewreck" } }, 4, 4, { { "height", "12" }, { "metal", "120" } }),
    });
}

} // namespace

void writeFeatureArchive(const std::string& path)
{
    writeArchive(path,
        std::vector<Member> {
            { "anims\\samplefeatures.gaf", spriteFile() },
            { "objects3d\\planewreck.3do", wreckModel() },
            { "features\\Meadow\\flora.tdf", bytesOf(meadowDefinitions()) },
            { "features\\Desert\\desert.tdf", bytesOf(desertDefinitions()) },
        });
}

} // namespace sample
