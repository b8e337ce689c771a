// Shared set-up of the section tests: sections and small maps built in code, and the fixtures.
#pragma once

#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "platform/pixels/pixels.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/sct_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// A memory-only section holding the fixture's tiles, grid and heights, with checksums.
inline classSection sectionFrom(const sctfixture::SctFile& f, const std::string& name = "s.sct")
{
    classSection s;
    s.Copy(name, f.width, f.height, f.tiles, {}, f.grid, f.heights);
    s.UpdateTileList();
    s.RegionTiles = -1;
    s.RegionHeight = -1;
    return s;
}

inline std::vector<int32_t> checksumsOf(const std::vector<uint8_t>& tiles)
{
    std::vector<int32_t> list(tiles.size() / 1024);
    pixels::CreateTileChecksumList(tiles, list, int32_t(list.size()) - 1);
    return list;
}

// A map of width x height tiles in the map document's shapes: tile grid, heights per 16-pixel
// cell, tile images and one checksum per tile.
struct MapArrays
{
    int32_t width = 0, height = 0;
    std::vector<int32_t> tileMap;
    std::vector<uint8_t> heights;
    std::vector<uint8_t> tiles;
    std::vector<int32_t> checksums;

    // Every cell tile 0, every height `fill`; the map's tiles are tilePattern(seeds...).
    MapArrays(int32_t w, int32_t h, std::vector<int> seeds, uint8_t fill = 0)
        : width(w)
        , height(h)
        , tileMap(size_t(w * h), 0)
        , heights(size_t(4 * w * h), fill)
    {
        for (int seed : seeds) {
            auto t = sctfixture::tilePattern(seed);
            tiles.insert(tiles.end(), t.begin(), t.end());
        }
        checksums = checksumsOf(tiles);
    }
    uint8_t heightAt(int32_t col, int32_t row) const
    {
        return heights[size_t(col + row * 2 * width)];
    }
    const uint8_t* tile(int32_t n) const { return tiles.data() + size_t(n) * 1024; }
};

// Section tests with files: the game's palette current, a temporary folder and a scripted user.
class SectionFilesTest : public ProgramTest
{
protected:
    void SetUp() override { Palette = pixels::gamePaletteBgr0(); }
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
    ScriptedUi user;
};
