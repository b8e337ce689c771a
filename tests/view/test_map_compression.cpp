// Compressing a map: unused tile graphics go, the grid is renumbered, and what must agree does.
#include "floating_fixture.h"

#include "document/tnt_format.h"
#include "features/classFeature.h"
#include "platform/ui/operation_guard.h"
#include "support/scripted_progress.h"

#include <functional>
#include <numeric>
#include <utility>

namespace {

// Fixture for CompressMap tests: setTiles builds a known map, CompressMap runs, then pictures,
// expectConsistent and onlyMessage check the grid, graphics, checksums and the one message shown.
class MapCompression : public FloatingTest
{
protected:
    // Tests read its captions, statuses, updates, shown flag and unload count after CompressMap to
    // see what the progress window was told.
    ScriptedProgress progress;

    // The map's graphics become `tiles` tiles (tile n all bytes 10 + n) and its grid `grid`.
    void setTiles(int32_t tiles, const std::vector<int32_t>& grid)
    {
        // The graphics hold exactly `tiles` whole tiles; for example, 5 tiles gives 5 × TileBytes
        // bytes.
        map.TileData.resize(size_t(tiles) * classTAMap::TileBytes);
        // Filling tile n with 10 + n makes any byte of a tile name its old number, so old tile 4
        // reads 14 wherever it ends up.
        for (int32_t n = 0; n < tiles; ++n)
            std::fill_n(map.TileData.begin() + std::ptrdiff_t(size_t(n) * classTAMap::TileBytes),
                classTAMap::TileBytes, uint8_t(10 + n));
        map.TileMap = grid;
        // The header count is made to match so that the map starts consistent.
        map.TNTHeader[tnt::TileCount] = tiles;
        // Checksums are rebuilt from the new graphics; otherwise expectConsistent would fail
        // before any compression.
        rebuildChecksums(map);
    }

    // The 1024 bytes each tile position shows.
    std::vector<std::vector<uint8_t>> pictures() const
    {
        std::vector<std::vector<uint8_t>> shown;
        for (int32_t tile : map.TileMap) {
            // Each grid entry is turned into the slice it indexes, which must lie inside TileData.
            // Comparing the slices before and after compression shows whether the renumbering kept
            // every position's picture.
            const auto from = map.TileData.begin() + std::ptrdiff_t(size_t(tile) * 1024);
            shown.emplace_back(from, from + 1024);
        }
        return shown;
    }

    // The grid, graphics and checksums describe the same tiles; after a compression the
    // header's count too.
    void expectConsistent(bool withCount = true) const
    {
        // A trailing part tile would be dropped by this division, so the next line checks for a
        // remainder.
        const size_t tiles = map.TileData.size() / classTAMap::TileBytes;
        EXPECT_EQ(map.TileData.size() % classTAMap::TileBytes, 0u);
        if (withCount) {
            EXPECT_EQ(map.TNTHeader[tnt::TileCount], int32_t(tiles));
        }
        // A map given only the current graphics yields the checksums those graphics should have,
        // to compare with the kept ones.
        classTAMap fresh;
        fresh.TileData = map.TileData;
        rebuildChecksums(fresh);
        EXPECT_EQ(map.TileChecksums, fresh.TileChecksums);
        // Every grid entry must name an existing tile, from 0 to tiles − 1.
        for (int32_t tile : map.TileMap)
            EXPECT_TRUE(tile >= 0 && size_t(tile) < tiles) << tile;
    }

    // Checks that exactly one message was shown and returns the last one; tests call user.clear()
    // first when they loop.
    const ScriptedUi::Shown& onlyMessage() const
    {
        EXPECT_EQ(user.messages().size(), 1);
        return *user.lastMessage();
    }
};

// A progress window whose event pump runs a handler once, as a click during compression would.
class ProgressWithClick : public ScriptedProgress
{
public:
    // A one-shot handler, run from the first Update after it is set.
    std::function<void()> click;
    void Update(int32_t value, int32_t max) override
    {
        ScriptedProgress::Update(value, max);
        // std::exchange empties click before running it, so a CompressMap started inside the
        // handler finds no click when it reaches Update, and nothing recurses.
        if (auto run = std::exchange(click, nullptr))
            run();
    }
};

} // namespace

// Tiles 1 and 3 are unused. Survivors keep their order (0→0, 2→1, 4→2), and two removed tiles of
// 1024 bytes give "2k". The bar runs from 0 to 4 over the five old tiles.
TEST_F(MapCompression, UnusedTilesGoAndTheGridIsRenumberedInOrder)
{
    setTiles(5, { 0, 2, 4, 2, 4, 4, 0, 2, 0, 0, 4, 2 });
    const auto before = pictures();
    map.CompressMap();

    EXPECT_EQ(map.TileMap, (std::vector<int32_t> { 0, 1, 2, 1, 2, 2, 0, 1, 0, 0, 2, 1 }));
    ASSERT_EQ(map.TileData.size(), 3u * 1024u);
    EXPECT_EQ(map.TileData[1 * 1024], 12) << "old tile 2 is new tile 1";
    EXPECT_EQ(map.TileData[2 * 1024], 14) << "old tile 4 is new tile 2";
    EXPECT_EQ(pictures(), before) << "every tile position shows what it showed";
    expectConsistent();

    const auto& message = onlyMessage();
    EXPECT_EQ(message.text, "Compression complete.\r\n\r\nSpace saved in map: 2k");
    EXPECT_EQ(message.title, "Compress Map");
    EXPECT_EQ(message.style, ui::vbInformation);
    EXPECT_EQ(progress.captions, (QStringList { "Compressing map", "Compressing map" }));
    EXPECT_EQ(
        progress.statuses, (QStringList { "Initializing...", "Removing unused graphics..." }));
    EXPECT_TRUE(progress.shown);
    EXPECT_EQ(progress.unloads, 1);
    EXPECT_EQ(progress.updates.front(), std::make_pair(0, 4));
    EXPECT_EQ(progress.updates.back(), std::make_pair(4, 4));
    // The operation guard is released once compression ends.
    EXPECT_FALSE(ui::OperationRunning());
}

// With four list entries (entry 0 null), cells 0..2 stay, and 3, 4 and 300 become −1. Negative
// cells are left unchanged. The fixture's default map uses every tile, so 0k is saved.
TEST_F(MapCompression, FeatureCellsPastTheListAreClearedAndAFullMapSavesNothing)
{
    auto feature = std::make_shared<classFeature>();
    map.MapFeatures = { nullptr, feature, feature, feature };
    const std::vector<int16_t> cells = { 0, 1, 2, 3, 4, 300, -1, -4, -2 };
    const std::vector<int16_t> kept = { 0, 1, 2, -1, -1, -1, -1, -4, -2 };
    std::copy(cells.begin(), cells.end(), map.FeatureMap.begin());
    const std::vector<uint8_t> graphics = map.TileData;
    map.CompressMap();

    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), map.FeatureMap.begin()));
    EXPECT_EQ(map.TileData, graphics) << "every tile is used";
    EXPECT_EQ(onlyMessage().text, "Compression complete.\r\n\r\nSpace saved in map: 0k");

    // With an empty list, even cell 0 is cleared to NoFeature.
    map.MapFeatures.clear();
    map.FeatureMap[0] = 0;
    map.CompressMap();
    EXPECT_EQ(map.FeatureMap[0], classTAMap::NoFeature) << "no list: no cell names a feature";
}

// The grid uses tiles 0, 2 and 4. A selection of 4 or 2 follows its renumbered tile, and 0 stays.
// Removed tiles (1, 3) and numbers outside the map (99, −5) become 0.
TEST_F(MapCompression, TheSelectedTileFollowsItsTileOrBecomesTileZero)
{
    const struct
    {
        int32_t selected;
        int32_t after;
    } cases[] = { { 4, 2 }, { 2, 1 }, { 0, 0 }, { 3, 0 }, { 1, 0 }, { 99, 0 }, { -5, 0 } };
    for (const auto& c : cases) {
        setTiles(5, { 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        map.SelectedTile = c.selected;
        map.CompressMap();
        EXPECT_EQ(map.SelectedTile, c.after) << c.selected;
    }
}

// Grid entry 11 is reported as column 3, row 2, so rows here are four tiles wide. Both 5 (one past
// the last tile) and −1 are refused.
TEST_F(MapCompression, ATileNumberTheMapLacksFailsBeforeAnyTileMoves)
{
    auto feature = std::make_shared<classFeature>();
    map.MapFeatures = { nullptr, feature };
    for (int32_t bad : { 5, -1 }) {
        setTiles(5, { 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, bad });
        // Cell value 7 lies past a two-entry list; it is cleared even though the tile check then
        // fails.
        map.FeatureMap[3] = 7;
        // Left wrong by an earlier fault: the failure makes count and checksums agree again.
        map.TNTHeader[tnt::TileCount] = 9;
        // Two zero checksums disagree with five tiles, so the later equality shows the failure
        // path rebuilt them.
        map.TileChecksums.assign(2, 0);
        const std::vector<int32_t> grid = map.TileMap;
        const std::vector<uint8_t> graphics = map.TileData;
        // Clears the previous iteration's message so that onlyMessage sees this one alone.
        user.clear();
        map.CompressMap();

        EXPECT_EQ(map.TileMap, grid);
        EXPECT_EQ(map.TileData, graphics);
        EXPECT_EQ(map.TNTHeader[tnt::TileCount], 5);
        classTAMap fresh;
        fresh.TileData = graphics;
        rebuildChecksums(fresh);
        EXPECT_EQ(map.TileChecksums, fresh.TileChecksums);
        EXPECT_EQ(map.FeatureMap[3], classTAMap::NoFeature) << "cleared before the tiles";
        const auto& message = onlyMessage();
        EXPECT_EQ(message.text,
            QString("There was an error compressing this map: the tile at column 3, row 2 is "
                    "number %1, but the map has 5 tiles.")
                .arg(bad));
        EXPECT_EQ(message.style, ui::vbExclamation);
        EXPECT_EQ(message.title, ui::ProgramName) << "no title of its own";
        EXPECT_FALSE(progress.loaded) << "the progress window is unloaded";
    }
}

// liftTiles moves a 2×2 block into the floating selection. Compression must leave the selection's
// own graphics untouched while dropping the lifted tiles from the map.
TEST_F(MapCompression, AFloatingSelectionKeepsItsOwnTiles)
{
    const auto before = pictures();
    liftTiles(1, 0, 2, 2);
    ASSERT_TRUE(map.OverlayArea.Usable);
    const std::vector<uint8_t> floating = map.OverlaySection->tileData();
    map.CompressMap();

    EXPECT_EQ(map.OverlaySection->tileData(), floating);
    EXPECT_EQ(map.TileData.size(), 8u * 1024u)
        << "the four lifted tiles go from the map; tile 0 under the block stays";
    expectConsistent();
    // After the paste, the header count is not checked; only compression is expected to set it.
    map.OverlayPaste(false);
    EXPECT_EQ(pictures(), before) << "put down, the block shows what it showed";
    expectConsistent(false);
}

// A 40×25 map gives updates with max 999, which the fixture's progressPercent maps to each of
// 0..100 exactly once.
TEST_F(MapCompression, TheBarMovesThroughEveryPercentOnceAndASingleTileShowsZero)
{
    makeMap(40, 25);
    rebuildChecksums(map);
    map.CompressMap();
    std::vector<int> percents;
    for (const auto& [value, max] : progress.updates) {
        EXPECT_EQ(max, 999);
        percents.push_back(progressPercent(value, max));
    }
    std::vector<int> each(101);
    std::iota(each.begin(), each.end(), 0);
    EXPECT_EQ(percents, each) << "the bar shows each value once, 100 at the end";

    progress.updates.clear();
    makeMap(1, 1);
    rebuildChecksums(map);
    map.CompressMap();
    // One tile yields a single (0, 0) update.
    EXPECT_EQ(progress.updates, (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 } }));
}

// The click runs CompressMap again while the outer one holds the operation guard. The inner call
// must show nothing and change nothing, leaving the outer result of three tiles.
TEST_F(MapCompression, ACompressionStartedFromItsOwnEventPumpIsRefused)
{
    ProgressWithClick clicking;
    setTiles(5, { 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    bool running = false;
    clicking.click = [&] {
        running = ui::OperationRunning();
        map.CompressMap();
    };
    map.CompressMap();
    EXPECT_TRUE(running) << "commands started meanwhile refuse";
    EXPECT_EQ(map.TileData.size(), 3u * 1024u);
    expectConsistent();
    EXPECT_EQ(user.messages().size(), 1) << "the inner call did nothing";
}

// Both cases change the map in mid-compression. Adding a tile leaves six tiles and the grid
// unchanged; pointing position 5 at tile 3, which was about to go, leaves five tiles and keeps 3
// in the grid.
TEST_F(MapCompression, GraphicsThatChangeUnderTheBarAreLeftWhole)
{
    // A click during compression adds a tile graphic, or points a tile position at a tile
    // that was going: either way no tile moves and what must agree does.
    const std::vector<int32_t> grid = { 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    const struct
    {
        std::function<void(classTAMap&)> change;
        size_t tilesAfter;
        std::vector<int32_t> gridAfter;
    } cases[] = {
        { [](classTAMap& m) { m.TileData.resize(m.TileData.size() + classTAMap::TileBytes, 99); },
            6, grid },
        { [](classTAMap& m) { m.TileMap[5] = 3; }, 5, { 0, 2, 4, 0, 0, 3, 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        // A fresh ProgressWithClick for each case re-arms the one-shot click.
        ProgressWithClick clicking;
        setTiles(5, grid);
        user.clear();
        clicking.click = [&] { c.change(map); };
        map.CompressMap();

        ASSERT_EQ(map.TileData.size() / classTAMap::TileBytes, c.tilesAfter);
        // Each original tile still starts with 10 + n, so no tile moved.
        for (int32_t n = 0; n < 5; ++n)
            EXPECT_EQ(map.TileData[size_t(n) * classTAMap::TileBytes], 10 + n) << c.tilesAfter;
        EXPECT_EQ(map.TileMap, c.gridAfter);
        expectConsistent();
        EXPECT_EQ(onlyMessage().text,
            "There was an error compressing this map: the map changed while it was being "
            "compressed.");
    }
}
