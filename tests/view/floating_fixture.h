// A small map for the floating selection and clipboard tests: 4 x 3 tiles, tile n of the graphics
// all bytes 10 + n at tile position n, cell i at height i + 1 (so a cleared cell, height 0,
// stands out), checksums made, drawn into the small canvas surface of the view tests.
#pragma once

#include "map_view_fixture.h"
#include "platform/pixels/pixels.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/rubber_band.h"

#include <memory>
#include <string>
#include <vector>

class FloatingTest : public MapViewTest
{
protected:
    static constexpr int32_t TilesWide = 4;
    static constexpr int32_t TilesHigh = 3;

    void SetUp() override
    {
        MapViewTest::SetUp();
        makeMap(TilesWide, TilesHigh);
        for (size_t i = 0; i < map.Heights.size(); ++i)
            map.Heights[i] = uint8_t(i + 1);
        rebuildChecksums(map);
        original = snapshot();
    }

    static void rebuildChecksums(classTAMap& m)
    {
        m.TileChecksums.assign(m.TileData.size() / classTAMap::TileBytes, 0);
        pixels::CreateTileChecksumList(
            m.TileData, m.TileChecksums, int32_t(m.TileChecksums.size()) - 1);
    }

    // Everything of the map a lift, a put-down or a fill may change.
    struct Snapshot
    {
        std::vector<int32_t> tileMap;
        std::vector<uint8_t> heights;
        std::vector<uint8_t> tileData;
        std::vector<int32_t> checksums;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const
    {
        return { map.TileMap, map.Heights, map.TileData, map.TileChecksums };
    }

    int32_t tileAt(int32_t column, int32_t row) const
    {
        return map.TileMap[size_t(column + row * TilesWide)];
    }
    uint8_t heightAt(int32_t col, int32_t row) const
    {
        return map.Heights[size_t(col + row * map.Width())];
    }

    // Lifts tiles [column, column + width) x [row, row + height) with the view at 0, 0.
    void liftTiles(int32_t column, int32_t row, int32_t width, int32_t height)
    {
        classRubberband area = band(column * 32, row * 32, width * 32, height * 32);
        map.OverlaySet(area);
    }

    // A memory-only library section of width x height tiles, each tile its own: tile k is all
    // bytes `first` + k; heights count up from `firstHeight`.
    static std::shared_ptr<classSection> librarySection(const std::string& name, int32_t width,
        int32_t height, uint8_t first = 100, uint8_t firstHeight = 50)
    {
        const size_t tiles = size_t(width) * size_t(height);
        std::vector<uint8_t> data(tiles * 1024);
        std::vector<int16_t> grid(tiles);
        for (size_t k = 0; k < tiles; ++k) {
            std::fill_n(data.begin() + std::ptrdiff_t(k * 1024), 1024, uint8_t(first + k));
            grid[k] = int16_t(k);
        }
        std::vector<uint8_t> heights(tiles * 4);
        for (size_t i = 0; i < heights.size(); ++i)
            heights[i] = uint8_t(firstHeight + i);
        auto s = std::make_shared<classSection>();
        s->Copy(name, width, height, data, {}, grid, heights);
        s->UpdateTileList();
        s->RegionTiles = -1;
        s->RegionHeight = -1;
        s->Selected = -1;
        return s;
    }

    Snapshot original;
};
