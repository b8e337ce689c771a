// The final minimap: average tile colours matched to the palette, sampled over the whole
// playable area, under the progress window and from the map's own tiles.
#include "canvas/classMinimap.h"
#include "support/program_test.h"

#include "tile_grid_fixture.h"

#include "canvas/palette_file.h"
#include "platform/ui/operation_guard.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A map of w x h cells whose tiles are all one palette index each, 1..250.
struct UniformTiles : TileGrid
{
    UniformTiles(int32_t w, int32_t h)
        : TileGrid(w, h, [](int32_t c, int32_t r) { return (c + 7 * r) % 250 + 1; })
    { }
};

class MinimapFinal : public ProgramTest
{
protected:
    ScriptedUi user;
    ScriptedProgress progress;

    void SetUp() override
    {
        // A grey palette: every entry a colour of its own, index n as (n, n, n).
        for (size_t n = 0; n < 256; ++n)
            for (size_t k = 0; k < 3; ++k)
                Palette[n * 4 + k] = uint8_t(n);
    }

    static void setColor(size_t entry, uint8_t red, uint8_t green, uint8_t blue)
    {
        Palette[entry * 4] = blue;
        Palette[entry * 4 + 1] = green;
        Palette[entry * 4 + 2] = red;
    }
};

} // namespace

TEST_F(MinimapFinal, CoversTheWholePlayableAreaAsTheDraftDoes)
{
    // Of uniform tiles the final and the draft must agree pixel for pixel, to the last column
    // and row of the playable area, with index 100 below the picture.
    const int32_t sizes[][2] = { { 64, 64 }, { 128, 128 }, { 64, 128 }, { 16, 16 }, { 40, 12 } };
    for (const auto& size : sizes) {
        UniformTiles map(size[0], size[1]);
        classMinimap draft, final;
        draft.HeaderWidth = final.HeaderWidth = size[0];
        draft.HeaderHeight = final.HeaderHeight = size[1];
        draft.MiniMapGenerateDraft(map.tileMap, map.tiles);
        final.MiniMapGenerateFinal(map.tileMap, map.tiles);
        EXPECT_EQ(final.data(), draft.data()) << size[0] << "x" << size[1];
    }

    UniformTiles map(64, 64);
    classMinimap m;
    m.HeaderWidth = m.HeaderHeight = 64;
    ScriptedProgress shown;
    m.MiniMapGenerateFinal(map.tileMap, map.tiles);
    auto px = [&](int row, int col) { return m.data()[size_t(row) * 252 + size_t(col)]; };
    EXPECT_EQ(px(0, 251), 31) << "tile column 30, the last playable one";
    EXPECT_EQ(px(226, 251), (30 + 7 * 27) % 250 + 1) << "tile row 27, the last playable one";
    EXPECT_EQ(px(227, 0), 100);
    EXPECT_EQ(shown.captions.join("|").toStdString(), "Creating Minimap");
    EXPECT_EQ(shown.statuses.join("|").toStdString(),
        "Generating...|Creating average tile color table...|Generating Minimap...");
    EXPECT_EQ(shown.unloads, 1);
    EXPECT_EQ(shown.updates.back(), std::make_pair(100, 100)) << "the bar ends full";
    EXPECT_FALSE(ui::IsBusy());
    EXPECT_FALSE(ui::OperationRunning());
}

TEST_F(MinimapFinal, TileColourIsTheNearestEntryToTheRoundedAverage)
{
    for (size_t n = 0; n < 256; ++n)
        setColor(n, 255, 255, 255);
    setColor(1, 10, 10, 10);
    setColor(2, 31, 31, 31);
    // The average of 10 and 31 is 20.5, which rounds to 20: entries 4 and 7 are then both one
    // away, and the lower wins; rounded up to 21, entry 7 would be nearer.
    setColor(4, 20, 19, 20);
    setColor(7, 21, 20, 20);
    std::vector<uint8_t> tile(1024);
    for (size_t p = 0; p < tile.size(); ++p)
        tile[p] = p % 2 ? 1 : 2;
    const std::vector<int32_t> tileMap(4, 0);
    classMinimap m;
    m.HeaderWidth = 4;
    m.HeaderHeight = 10;
    m.MiniMapGenerateFinal(tileMap, tile);
    EXPECT_EQ(m.data()[0], 4);
}

TEST_F(MinimapFinal, RedGreenAndBlueAreEachAveragedAndMatchedAsThemselves)
{
    for (size_t n = 0; n < 256; ++n)
        setColor(n, 255, 255, 255);
    setColor(1, 250, 0, 0);
    setColor(2, 0, 0, 250);
    setColor(3, 0, 250, 0);
    setColor(4, 200, 60, 0);
    setColor(5, 0, 60, 200);
    setColor(6, 188, 0, 62);
    const struct
    {
        const char* name;
        std::vector<uint8_t> entries; // the tile's pixels, repeated over it
        uint8_t expected;
    } cases[] = {
        { "red", { 1 }, 1 },
        { "blue", { 2 }, 2 },
        { "green", { 3 }, 3 },
        { "orange", { 4 }, 4 },
        { "sky", { 5 }, 5 },
        // (187.5, 0, 62.5) rounds to (188, 0, 62); red and blue taken for each other, it would
        // be nearest to entry 2.
        { "three red to one blue", { 1, 1, 1, 2 }, 6 },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> tile(1024);
        for (size_t p = 0; p < tile.size(); ++p)
            tile[p] = c.entries[p % c.entries.size()];
        const std::vector<int32_t> tileMap(4, 0);
        classMinimap m;
        m.HeaderWidth = 4;
        m.HeaderHeight = 10;
        m.MiniMapGenerateFinal(tileMap, tile);
        EXPECT_EQ(int(m.data()[0]), int(c.expected)) << c.name;
    }
}

TEST_F(MinimapFinal, BadTilesAndMapsWithoutPlayableAreaLeaveBackground)
{
    UniformTiles map(16, 16);
    map.tileMap[3] = 1000; // names no tile of the graphics
    classMinimap m;
    m.HeaderWidth = m.HeaderHeight = 16;
    m.MiniMapGenerateFinal(map.tileMap, map.tiles);
    EXPECT_EQ(m.data()[0], 1) << "samples before the bad tile are kept";
    EXPECT_EQ(m.data()[251], 100) << "the generation stops at the bad tile";

    for (const auto& size : { std::pair { 2, 2 }, { 2, 8 }, { 4, 2 }, { 30, 8 } }) {
        std::fill(m.data().begin(), m.data().end(), 5);
        m.HeaderWidth = size.first;
        m.HeaderHeight = size.second;
        m.MiniMapGenerateFinal(map.tileMap, map.tiles);
        EXPECT_TRUE(
            std::all_of(m.data().begin(), m.data().end(), [](uint8_t b) { return b == 100; }))
            << size.first << "x" << size.second;
    }
    EXPECT_EQ(progress.unloads, 5) << "the progress window closes on every path";
}

TEST_F(MinimapFinal, ArraysChangedUnderTheBarEndThePictureAndARunInsideIsRefused)
{
    // Window events run at each step and the canvas stays live: a click meanwhile may grow the
    // graphics (a pasted section), empty the map or renumber a tile in place. The arrays are
    // read where they stand, so a change that moves them ends the picture there.
    struct ChangingProgress : ScriptedProgress
    {
        std::function<void()> change;
        QString when;
        bool running = false;
        void Update(int32_t value, int32_t max) override
        {
            ScriptedProgress::Update(value, max);
            running = running || ui::OperationRunning();
            if (value > 0 && statuses.last() == when)
                if (auto run = std::exchange(change, nullptr))
                    run();
        }
    };
    const QString table = "Creating average tile color table...";
    const QString sampling = "Generating Minimap...";
    const struct
    {
        const char* name;
        QString when;
        std::function<void(UniformTiles&)> change;
        bool lastRowDrawn;
    } cases[] = {
        { "graphics grown", table,
            [](UniformTiles& m) { m.tiles.resize(m.tiles.size() + 4096 * 1024, 9); }, false },
        { "graphics emptied", table,
            [](UniformTiles& m) {
                m.tiles.clear();
                m.tiles.shrink_to_fit();
            },
            false },
        { "map emptied", sampling,
            [](UniformTiles& m) {
                m.tileMap.clear();
                m.tileMap.shrink_to_fit();
                m.tiles.clear();
                m.tiles.shrink_to_fit();
            },
            false },
        { "tile renumbered in place", sampling, [](UniformTiles& m) { m.tileMap[5] = 0; }, true },
    };
    UniformTiles same(64, 64);
    classMinimap expected;
    expected.HeaderWidth = expected.HeaderHeight = 64;
    expected.MiniMapGenerateDraft(same.tileMap, same.tiles);
    auto px = [](const classMinimap& m, int row, int col) {
        return m.data()[size_t(row) * 252 + size_t(col)];
    };
    for (const auto& c : cases) {
        UniformTiles map(64, 64);
        classMinimap m;
        m.HeaderWidth = m.HeaderHeight = 64;
        ChangingProgress changing;
        changing.when = c.when;
        changing.change = [&] { c.change(map); };
        m.MiniMapGenerateFinal(map.tileMap, map.tiles);
        EXPECT_TRUE(changing.running) << c.name;
        EXPECT_FALSE(changing.change) << c.name << ": the change was made";
        EXPECT_EQ(changing.unloads, 1) << c.name;
        EXPECT_EQ(px(m, 0, 0), c.when == table ? 100 : px(expected, 0, 0)) << c.name;
        EXPECT_EQ(px(m, 226, 251), c.lastRowDrawn ? px(expected, 226, 251) : 100) << c.name;
    }

    classMinimap m;
    m.HeaderWidth = m.HeaderHeight = 64;
    ui::OperationGuard busyElsewhere;
    std::fill(m.data().begin(), m.data().end(), 5);
    m.MiniMapGenerateFinal(same.tileMap, same.tiles);
    EXPECT_EQ(m.data()[0], 5) << "refused while another long operation runs";
}
