// Shared pieces of the map benchmarks: maps that look like real ones, the canvas of a large
// screen, a fixed number of processors, and the process's memory figures.
#pragma once

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "platform/byte_reader.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/window.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QRegion>

#include <malloc.h>
#include <sched.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Tile graphics of textured ground: every tile its own, a base colour with a slope and some
// grain, so that they compress about as much as the game's own (to about half).
inline std::vector<uint8_t> groundTiles(size_t tiles, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> data(tiles * classTAMap::TileBytes);
    for (size_t t = 0; t < tiles; ++t) {
        const int base = int(rng() % 200), dx = int(rng() % 3), dy = int(rng() % 3);
        uint8_t* tile = data.data() + t * classTAMap::TileBytes;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                tile[y * 32 + x] = uint8_t(base + (x * dx + y * dy) / 8 + int(rng() % 4));
    }
    return data;
}

// Tile graphics of bytes scattered by a multiplicative hash, for maps whose looks do not matter.
inline std::vector<uint8_t> hashedTiles(size_t tiles)
{
    std::vector<uint8_t> data(tiles * classTAMap::TileBytes);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 2654435761u >> 24);
    return data;
}

// The screens the view and canvas benchmarks draw for, by name and size in pixels.
struct ScreenSize
{
    const char* name;
    int32_t width, height;
};
constexpr ScreenSize Hd { "Hd", 1280, 720 };
constexpr ScreenSize FullHd { "FullHd", 1920, 1080 };
constexpr ScreenSize Uhd { "Uhd", 3840, 2160 };
constexpr ScreenSize ScreenSizes[] = { Hd, FullHd, Uhd };

// The view of a large screen, in pixels.
constexpr int32_t LargeViewWidth = 1920;
constexpr int32_t LargeViewHeight = 1080;

// The canvas as on a large screen: the 2000 x 2000 surface the view draws on, blank tiles white,
// a view of LargeViewWidth x LargeViewHeight.
inline void largeCanvas(QObject& owner)
{
    FastWins[0].Initialize(2000, 2000, &owner);
    BlankTile.fill(255);
    MapCanvas.ScaleWidth = LargeViewWidth;
    MapCanvas.ScaleHeight = LargeViewHeight;
}

// The main window as far as a redraw needs it: the canvas's retained 32-bit picture and the
// minimap window's, of the size that window starts with.
class CanvasWindow : public ui::Window
{
public:
    // What the canvas shows, painted as the editor's canvas paints what changed.
    QImage canvas;
    QImage minimap { 128, 128, QImage::Format_RGB32 };
    QImage* picture(ui::Surface surface) override
    {
        return surface == ui::Surface::Minimap ? &minimap : nullptr;
    }
    void pictureChanged(ui::Surface surface, const QRegion& changed) override
    {
        if (surface != ui::Surface::Canvas || canvas.isNull())
            return;
        QPainter painter(&canvas);
        PaintCanvas(painter, changed);
    }
};

// The sprites of the wooded map: name, size and hot spot.
struct Sprite
{
    std::string name;
    int16_t width, height, hotX, hotY;
};
inline const Sprite WoodSprites[]
    = { { "Tree", 40, 64, 20, 60 }, { "Rock", 24, 18, 12, 10 }, { "Bush", 32, 30, 16, 26 } };

// A sprite file of one raw frame per sprite: a body of colours with index 9 around it.
inline std::vector<uint8_t> woodSpriteFile()
{
    ByteWriter out;
    out.u32(0x00010100);
    out.u32(uint32_t(std::size(WoodSprites)));
    out.u32(0);
    const size_t table = out.size();
    out.zeros(4 * std::size(WoodSprites));
    for (size_t i = 0; i < std::size(WoodSprites); ++i) {
        const Sprite& s = WoodSprites[i];
        out.patchU32(table + 4 * i, uint32_t(out.size()));
        out.u16(1);
        out.u16(1);
        out.u32(0);
        out.fixedString(s.name, 32);
        out.u32(uint32_t(out.size() + 8));
        out.u32(0);
        out.i16(s.width);
        out.i16(s.height);
        out.i16(s.hotX);
        out.i16(s.hotY);
        out.u8(9);
        out.u8(0);
        out.u8(0);
        out.u8(0);
        out.u32(0);
        out.u32(uint32_t(out.size() + 8));
        out.u32(0);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const bool edge = x < 3 || x >= s.width - 3 || y < 2;
                out.u8(edge ? 9 : uint8_t(20 + (x * 7 + y * 3) % 200));
            }
    }
    return out.buffer();
}

// A wooded map of cells x cells: tiles tiles of scattered bytes spread over it, rough ground,
// about one cell in twelve holding a tree, a rock or a bush (their sprites written into an
// archive in folder), and the ten start positions across the first screens.
inline void woodedMap(classTAMap& m, int32_t cells, size_t tiles, const std::string& folder)
{
    const std::string archive = folder + "/sprites.hpi";
    const std::vector<uint8_t> sprites = woodSpriteFile();
    const int32_t pack = hpi::HPICreate(archive, nullptr);
    hpi::HPIAddFileFromMemory(pack, "anims\\bench.gaf", sprites.data(), int32_t(sprites.size()));
    hpi::HPIPackArchive(pack, 2);

    m.CreateNewMap(cells / 2, cells / 2);
    for (size_t i = 0; i < m.TileMap.size(); ++i)
        m.TileMap[i] = int32_t(i * 2654435761u % tiles);
    m.TileData = hashedTiles(tiles);
    std::mt19937 random(7);
    for (uint8_t& h : m.Heights)
        h = uint8_t(random() % 120);
    for (const Sprite& sprite : WoodSprites) {
        auto f = std::make_shared<classFeature>();
        f->Name = sprite.name;
        f->HPIFile = archive;
        f->Filename = "anims\\bench.gaf";
        f->Seqname = sprite.name;
        f->FootprintX = f->FootprintY = 1;
        f->LoadImage();
        m.MapFeatures.push_back(f);
    }
    for (int16_t& cell : m.FeatureMap)
        cell = random() % 12 == 0 ? int16_t(random() % std::size(WoodSprites)) : int16_t(-1);
    for (size_t i = 1; i <= 10; ++i) {
        m.StartX[i] = int32_t(100 + i * 150);
        m.StartZ[i] = int32_t(100 + i * 90);
    }
    m.TNTHeader[6] = int32_t(tiles);
    m.TileChecksums.assign(tiles, 0);
}

// A map of cellsWide x cellsHigh cells and tiles tiles: every tile used, rolling heights, its
// settings the defaults.
inline void makeMap(
    classTAMap& map, int32_t cellsWide, int32_t cellsHigh, size_t tiles, uint32_t seed)
{
    map.CreateNewMap(cellsWide / 2, cellsHigh / 2);
    map.TileData = groundTiles(tiles, seed);
    std::mt19937 rng(seed + 1);
    for (size_t i = 0; i < map.TileMap.size(); ++i)
        map.TileMap[i] = int32_t(i < tiles ? i : rng() % tiles);
    for (int32_t y = 0; y < cellsHigh; ++y)
        for (int32_t x = 0; x < cellsWide; ++x)
            map.Heights[size_t(y) * size_t(cellsWide) + size_t(x)]
                = uint8_t(60 + (x / 8 + y / 8) % 64 + int(rng() % 3));
    map.TNTHeader[6] = int32_t(tiles);
    map.TileChecksums.assign(tiles, 0);
}

// The heights of a map of few tiles: every cell its own random height, or hills that rise and
// fall smoothly over dozens of cells.
enum class Heights { Noisy, Smooth };

// A map of cellsWide x cellsHigh cells laid with 16 tiles of textured ground in no order, heights
// of that kind, no features, and its minimap drawn from its tiles as a new map's is.
inline void fewTilesMap(
    classTAMap& map, int32_t cellsWide, int32_t cellsHigh, Heights heights, uint32_t seed)
{
    constexpr size_t Tiles = 16;
    map.CreateNewMap(cellsWide / 2, cellsHigh / 2);
    map.TileData = groundTiles(Tiles, seed);
    std::mt19937 rng(seed + 1);
    for (int32_t& tile : map.TileMap)
        tile = int32_t(rng() % Tiles);
    for (int32_t y = 0; y < cellsHigh; ++y)
        for (int32_t x = 0; x < cellsWide; ++x)
            map.Heights[size_t(y) * size_t(cellsWide) + size_t(x)] = heights == Heights::Noisy
                ? uint8_t(rng())
                : uint8_t(100 + 50 * std::sin(x / 23.0) + 40 * std::cos(y / 17.0));
    map.TNTHeader[6] = int32_t(Tiles);
    map.TileChecksums.assign(Tiles, 0);
    map.MiniMapCreateDraft();
}

// The bytes the map's own arrays take.
inline size_t arrayBytes(const classTAMap& map)
{
    return map.TileMap.size() * sizeof(int32_t) + map.Heights.size() + map.FeatureMap.size() * 2
        + map.TileData.size() + map.TileChecksums.size() * sizeof(int32_t);
}

// Keeps the process on the first n processors of its mask; returns how many it has then.
inline unsigned useProcessors(unsigned n)
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return 0;
    cpu_set_t kept;
    CPU_ZERO(&kept);
    unsigned taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < n; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof kept, &kept);
    return taken;
}

// The process kept on its first n processors while the object lives, for a figure of the same
// work on fewer threads; the processors it had come back at the end.
class ProcessorLimit
{
public:
    explicit ProcessorLimit(unsigned n)
    {
        CPU_ZERO(&mSaved);
        mRestore = sched_getaffinity(0, sizeof mSaved, &mSaved) == 0;
        useProcessors(n);
    }
    ~ProcessorLimit()
    {
        if (mRestore)
            sched_setaffinity(0, sizeof mSaved, &mSaved);
    }
    ProcessorLimit(const ProcessorLimit&) = delete;
    ProcessorLimit& operator=(const ProcessorLimit&) = delete;

private:
    cpu_set_t mSaved;
    bool mRestore = false;
};

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), -1 when there is none.
inline long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    }
    return -1;
}

// The most memory the process holds while work runs, above what it held before, in bytes.
template <class Work> long peakGrowth(Work work)
{
    malloc_trim(0);
    const long before = statusKb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from now
    work();
    const long peak = statusKb("VmHWM");
    return before < 0 || peak < 0 ? -1 : (peak - before) * 1024;
}

} // namespace bench
