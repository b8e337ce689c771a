// A small map drawn into a small canvas surface: tile n of the map's graphics is all palette
// index 10 + n and sits at tile position n, so a pixel's byte tells which tile it shows.
#pragma once

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "canvas/view_changes.h"
#include "document/classTAMap.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <QObject>

#include <set>

#include <gtest/gtest.h>

class MapViewTest : public ProgramTest
{
protected:
    // The canvas surface is larger than the canvas, as on screen.
    static constexpr int32_t SurfaceWidth = 160;
    static constexpr int32_t SurfaceHeight = 128;

    ScriptedUi user;
    ScriptedWindow seam;
    QObject canvasWindow;
    classTAMap map;

    void SetUp() override
    {
        // A grey palette: index n shows as (n, n, n).
        for (size_t n = 0; n < 256; ++n)
            for (size_t k = 0; k < 3; ++k)
                Palette[n * 4 + k] = uint8_t(n);
        ASSERT_TRUE(FastWins[0].Initialize(SurfaceWidth, SurfaceHeight, &canvasWindow));
        BlankTile.fill(255);
        StartColors = DefaultStartColors;
        GridWidth = GridHeight = 32;
        ShowFeatures = ShowStartingPositions = true;
        ToolType = Tool::Sections;
        MapCanvas.ScaleWidth = 100;
        MapCanvas.ScaleHeight = 70;
    }

    void makeMap(int32_t tilesWide, int32_t tilesHigh)
    {
        map.TNTHeader[1] = tilesWide * 2;
        map.TNTHeader[2] = tilesHigh * 2;
        const size_t tiles = size_t(tilesWide) * size_t(tilesHigh);
        map.TileMap.resize(tiles);
        map.TileData.resize(tiles * classTAMap::TileBytes);
        for (size_t n = 0; n < tiles; ++n) {
            map.TileMap[n] = int32_t(n);
            std::fill_n(map.TileData.begin() + std::ptrdiff_t(n * classTAMap::TileBytes),
                classTAMap::TileBytes, uint8_t(10 + n));
        }
        map.Heights.assign(tiles * 4, 0);
        map.FeatureMap.assign(tiles * 4, classTAMap::NoFeature);
        map.MapLoaded = true;
    }

    // The index of cell (col, row) in the map's cell grids.
    int32_t cell(int32_t col, int32_t row) const { return col + row * map.Width(); }
    // The feature slot of cell (col, row).
    int16_t& at(int32_t col, int32_t row) { return map.FeatureMap[size_t(cell(col, row))]; }
    // Every cell that holds a feature.
    std::set<int32_t> cellsWithFeatures() const
    {
        std::set<int32_t> cells;
        for (size_t i = 0; i < map.FeatureMap.size(); ++i)
            if (map.FeatureMap[i] >= 0)
                cells.insert(int32_t(i));
        return cells;
    }

    uint8_t pixel(int32_t x, int32_t y) const
    {
        return FastWins[0].bits()[size_t(x) + size_t(y) * size_t(SurfaceWidth)];
    }
    void fillSurface(uint8_t value)
    {
        std::fill(FastWins[0].bits().begin(), FastWins[0].bits().end(), value);
    }

    // What the set-up recorded is let go of; the acts after it are counted.
    void startActs() { changes::reset(); }
    // Ends an act as the window does: what the act recorded is taken to be drawn, and the act
    // counted in draws() when it recorded a change.
    void endAct()
    {
        const changes::Recorded recorded = changes::take(&map);
        if (recorded.wholeView || !recorded.cells.isEmpty())
            ++mActsDrawn;
    }
    // A canvas event handed to the tools, and the act ended.
    void toolEvent(int32_t x, int32_t y, int16_t button, bool move)
    {
        map.ToolsProcess(x, y, button, move);
        endAct();
    }
    // How many acts since startActs recorded a change of the view.
    size_t draws() const { return mActsDrawn; }

private:
    size_t mActsDrawn = 0;
};
