// Sections on maps: pasting with clipping, tile sharing and height offset; lifting; repeating;
// the floating selection's heights.
#include "document/classTAMap.h"
#include "platform/format_error.h"
#include "section_helpers.h"
#include "sections/sct_format.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <cstring>

namespace {

// Two tiles the map does not have, a 2 x 1 section.
sctfixture::SctFile twoNewTiles()
{
    // Seeds 50 and 60 give two 1024-byte tiles that the maps in these tests do not hold, so
    // pasting appends them.
    sctfixture::SctFile f;
    f.width = 2;
    f.height = 1;
    for (int seed : { 50, 60 }) {
        auto t = sctfixture::tilePattern(seed);
        f.tiles.insert(f.tiles.end(), t.begin(), t.end());
    }
    f.grid = { 0, 1 };
    // Two heights per tile side make a 4 x 2 height grid: row 0 is 10 11 12 13 and row 1 is 14 15
    // 16 17.
    f.heights = { 10, 11, 12, 13, 14, 15, 16, 17 };
    return f;
}

bool sameTile(const uint8_t* a, const std::vector<uint8_t>& b)
{
    // Both sides must hold at least one 1024-byte tile; only those bytes are compared.
    return std::memcmp(a, b.data(), 1024) == 0;
}

} // namespace

// The scripted window counts status bar refreshes and the scripted user records message boxes, so
// each test can check both.
class Placement : public ProgramTest
{
protected:
    ScriptedWindow window;
    const int& statusRefreshes = window.statusBarUpdates;
    ScriptedUi user;
};

TEST_F(Placement, PasteClipsToTheMapAndAppendsUnmatchedTilesEvenWhenOutside)
{
    // Each case pastes the 2 x 1 section at (x, y) into a fresh 3 x 2 map that has one tile, tile
    // 0, and every height 77.
    struct Case
    {
        int32_t x, y;
        std::vector<int32_t> tileMap; // 3 x 2 map after the paste
    } cases[] = {
        { 0, 0, { 1, 2, 0, 0, 0, 0 } }, { -1, 0, { 2, 0, 0, 0, 0, 0 } }, // left half outside
        { 2, 1, { 0, 0, 0, 0, 0, 1 } }, // right half outside
        { 0, -1, { 0, 0, 0, 0, 0, 0 } }, // wholly above
        { 3, 0, { 0, 0, 0, 0, 0, 0 } }, // wholly to the right
    };
    // The map starts with one tile every time, so the new tiles land at indexes 1 and 2, and the
    // size checks hold even when no cell of the section reaches the map.
    for (const Case& k : cases) {
        sctfixture::SctFile f = twoNewTiles();
        classSection s = sectionFrom(f);
        MapArrays map(3, 2, { 1 }, 77);
        s.PasteSection(k.x, k.y, 3, 2, map.tileMap, map.heights, map.tiles, map.checksums);
        EXPECT_EQ(map.tileMap, k.tileMap) << k.x << "," << k.y;
        ASSERT_EQ(map.checksums.size(), 3u);
        ASSERT_EQ(map.tiles.size(), 3u * 1024);
        EXPECT_TRUE(sameTile(map.tile(1), sctfixture::tilePattern(50)));
        EXPECT_TRUE(sameTile(map.tile(2), sctfixture::tilePattern(60)));
        EXPECT_EQ(map.checksums, checksumsOf(map.tiles));
        // Heights follow the tiles: a written cell carries the section's 2 x 2 heights.
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t col = 0; col < 3; ++col) {
                // (c, r) is the section cell over map cell (col, row); for x = -1, map column 0
                // sees section column 1.
                const int32_t c = col - k.x, r = row - k.y;
                const bool inside = c >= 0 && c < 2 && r >= 0 && r < 1;
                // The lower-right height of each cell is checked; with 4 heights per section row,
                // 2 * c + 1 + 4 is column 2c + 1 of height row 1, so c = 1 gives f.heights[7] =
                // 17.
                EXPECT_EQ(map.heightAt(2 * col + 1, 2 * row + 1),
                    inside ? f.heights[size_t(2 * c + 1 + 4)] : 77);
            }
    }
    EXPECT_EQ(statusRefreshes, 5);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(Placement, PasteSharesTheFirstMatchingMapTileByItsBytes)
{
    // Map tiles: 0 = pattern 1, 1 = pattern 2, 2 = pattern 1 again.
    MapArrays map(2, 1, { 1, 2, 1 });
    sctfixture::SctFile f;
    f.width = 2;
    f.height = 1;
    for (int seed : { 2, 1 }) {
        auto t = sctfixture::tilePattern(seed);
        f.tiles.insert(f.tiles.end(), t.begin(), t.end());
    }
    // Cell 0 takes pattern 1, which map tiles 0 and 2 both hold, and must take 0; cell 1 takes
    // pattern 2, map tile 1; nothing is appended.
    f.grid = { 1, 0 };
    f.heights.assign(8, 0);
    classSection s = sectionFrom(f);
    s.PasteSection(0, 0, 2, 1, map.tileMap, map.heights, map.tiles, map.checksums);
    EXPECT_EQ(map.tileMap, (std::vector<int32_t> { 0, 1 }));
    EXPECT_EQ(map.checksums.size(), 3u);
    EXPECT_EQ(map.tiles.size(), 3u * 1024);
}

TEST_F(Placement, EqualChecksumsWithDifferentBytesAreKeptApart)
{
    sctfixture::SctFile f = twoNewTiles();
    // Only pattern 50 is kept; copying it makes two section tiles with equal bytes.
    f.tiles.resize(1024); // one tile, used twice...
    auto again = f.tiles;
    f.tiles.insert(f.tiles.end(), again.begin(), again.end()); // ...stored twice
    classSection s = sectionFrom(f);
    MapArrays map(2, 1, { 1 });
    // tileList() holds the section's tile checksums, so map tile 0 now shares a checksum with
    // section tile 0 while its bytes are still pattern 1.
    map.checksums[0] = s.tileList()[0]; // the map's tile claims the section tile's checksum
    const std::vector<uint8_t> mapTile0(map.tiles.begin(), map.tiles.end());

    // The checksum alone must not make map tile 0 a match, so both cells get appended tiles.
    s.PasteSection(0, 0, 2, 1, map.tileMap, map.heights, map.tiles, map.checksums);
    EXPECT_EQ(
        map.tileMap, (std::vector<int32_t> { 1, 2 })); // new tiles are not matched to each other
    ASSERT_EQ(map.tiles.size(), 3u * 1024);
    EXPECT_TRUE(sameTile(map.tile(0), mapTile0));
    EXPECT_TRUE(sameTile(map.tile(1), sctfixture::tilePattern(50)));
    EXPECT_TRUE(sameTile(map.tile(2), sctfixture::tilePattern(50)));
}

TEST_F(Placement, HeightOffsetIsAddedAndClamped)
{
    // Each case sets every section height and expects height + offset clamped to 0..255: 250 + 20
    // = 270 gives 255, and 10 - 30 = -20 gives 0.
    struct Case
    {
        int16_t offset;
        uint8_t height, expected;
    } cases[] = { { 20, 250, 255 }, { -30, 10, 0 }, { 5, 100, 105 }, { 255, 1, 255 },
        { -255, 255, 0 }, { 0, 0, 0 } };
    for (const Case& k : cases) {
        // PasteSection takes the offset from this global, so it is set before each paste.
        SectionHeightOffset = k.offset;
        sctfixture::SctFile f = twoNewTiles();
        f.heights.assign(8, k.height);
        classSection s = sectionFrom(f);
        MapArrays map(2, 1, { 1 }, 9);
        s.PasteSection(0, 0, 2, 1, map.tileMap, map.heights, map.tiles, map.checksums);
        EXPECT_EQ(map.heights, std::vector<uint8_t>(8, k.expected))
            << k.offset << " " << int(k.height);
    }
}

TEST_F(Placement, PasteWritesOnlyTheLayersSwitchedOn)
{
    for (bool tiles : { false, true })
        for (bool heights : { false, true }) {
            classSection s = sectionFrom(twoNewTiles());
            // -1 switches a layer on and 0 off; with tiles off nothing is appended and the map
            // keeps its one tile.
            s.RegionTiles = tiles ? -1 : 0;
            s.RegionHeight = heights ? -1 : 0;
            MapArrays map(2, 1, { 1 }, 99);
            s.PasteSection(0, 0, 2, 1, map.tileMap, map.heights, map.tiles, map.checksums);
            const std::vector<int32_t> expected
                = tiles ? std::vector<int32_t> { 1, 2 } : std::vector<int32_t> { 0, 0 };
            EXPECT_EQ(map.tileMap, expected);
            EXPECT_EQ(map.tiles.size(), tiles ? 3u * 1024 : 1024u);
            EXPECT_EQ(map.heights[0], heights ? 10 : 99);
        }
}

TEST_F(Placement, PasteOfAnUnloadedSectionIsReportedAndChangesNothing)
{
    classSection s;
    s.Name = "a.sct";
    s.Width = 2; // size from the thumbnail read, but no data
    s.Height = 1;
    s.RegionTiles = -1;
    s.RegionHeight = -1;
    MapArrays map(2, 1, { 1 }, 5);
    const MapArrays before = map;
    s.PasteSection(0, 0, 2, 1, map.tileMap, map.heights, map.tiles, map.checksums);
    // The error appears as an exclamation box under the program's name, with its text after a
    // fixed prefix.
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_TRUE(user.lastMessage()->text.startsWith("There was an error pasting this section: "));
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
    EXPECT_EQ(user.lastMessage()->title, QString(ui::ProgramName));
    EXPECT_EQ(map.tileMap, before.tileMap);
    EXPECT_EQ(map.heights, before.heights);
    EXPECT_EQ(map.tiles, before.tiles);
    EXPECT_EQ(statusRefreshes, 1);
}

TEST_F(Placement, LiftStoresEachMapTileNumberOnceAndClearsTheLayersTaken)
{
    // 4 x 3 map; tiles 0..3 where 3 has the same image as 1.
    for (bool tiles : { false, true })
        for (bool heights : { false, true }) {
            MapArrays map(4, 3, { 1, 2, 3, 2 });
            // The 3 x 2 rectangle at (1, 1) covers grid rows 2 2 3 and 1 2 3.
            map.tileMap = { 0, 0, 0, 0, 0, 2, 2, 3, 0, 1, 2, 3 };
            // Distinct non-zero heights, so copied and cleared entries can be told apart.
            for (size_t i = 0; i < map.heights.size(); ++i)
                map.heights[i] = uint8_t(i + 1);
            const MapArrays before = map;
            classSection s;
            s.RegionTiles = tiles ? -1 : 0;
            s.RegionHeight = heights ? -1 : 0;
            s.CopySection(1, 1, 3, 2, 4, 3, map.tileMap, map.heights, map.tiles);

            EXPECT_EQ(s.Width, 3);
            EXPECT_EQ(s.Height, 2);
            if (tiles) {
                // Map numbers 2, 3, 1 in order of first use; 3 and 1 look alike but stay apart.
                EXPECT_EQ(s.mapData(), (std::vector<int16_t> { 0, 0, 1, 2, 0, 1 }));
                // Section tile 0 is map tile 2 (pattern 3); section tiles 1 and 2 are map tiles 3
                // and 1, both pattern 2.
                ASSERT_EQ(s.tileData().size(), 3u * 1024);
                EXPECT_TRUE(sameTile(s.tileData().data(), sctfixture::tilePattern(3)));
                EXPECT_TRUE(sameTile(s.tileData().data() + 1024, sctfixture::tilePattern(2)));
                EXPECT_TRUE(sameTile(s.tileData().data() + 2048, sctfixture::tilePattern(2)));
                EXPECT_EQ(s.tileList(), checksumsOf(s.tileData()));
                // Lifted cells are cleared to tile 0; the cells outside were already 0.
                EXPECT_EQ(
                    map.tileMap, (std::vector<int32_t> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
            } else {
                // With tiles off the section gets an all-zero grid and no tile bytes, and the
                // map's grid stays as it was.
                EXPECT_TRUE(s.tileData().empty());
                EXPECT_EQ(s.mapData(), std::vector<int16_t>(6, 0));
                EXPECT_EQ(map.tileMap, before.tileMap);
            }
            // Section height (0, 0) is map height (2, 2); map row length 8.
            EXPECT_EQ(s.heightData()[0], heights ? before.heights[2 + 2 * 8] : 0);
            // Entry 23 is the last of the 6 x 4 section heights, (5, 3), which is map height (7,
            // 5).
            EXPECT_EQ(s.heightData()[23], heights ? before.heights[7 + 5 * 8] : 0);
            EXPECT_EQ(map.heightAt(2, 2), heights ? 0 : before.heightAt(2, 2));
            EXPECT_EQ(map.heightAt(1, 1), before.heightAt(1, 1)); // outside the rectangle
        }
    EXPECT_EQ(statusRefreshes, 4);
}

TEST_F(Placement, LiftThatCannotFinishTakesNothing)
{
    MapArrays map(2, 2, { 1 });
    map.tileMap = { 0, 0, 0, 7 }; // a tile number the map has no image for
    const MapArrays before = map;
    classSection s;
    s.RegionTiles = -1;
    s.RegionHeight = -1;
    // The lift fails as a whole: the map keeps its grid and the section stays empty.
    s.CopySection(0, 0, 2, 2, 2, 2, map.tileMap, map.heights, map.tiles);
    EXPECT_EQ(map.tileMap, before.tileMap);
    EXPECT_EQ(s.Width * s.Height, 0);
    EXPECT_TRUE(s.mapData().empty());

    // This rectangle runs past the right edge of the 2 x 2 map; again nothing is taken.
    s.CopySection(1, 0, 2, 2, 2, 2, map.tileMap, map.heights, map.tiles); // not clipped
    EXPECT_EQ(s.Width * s.Height, 0);
    EXPECT_EQ(map.tileMap, before.tileMap);
}

TEST_F(Placement, FillMapRepeatsThePatternAndReplacesTheTileSet)
{
    SectionHeightOffset = 50; // never applied by a fill
    classSection s = sectionFrom(twoNewTiles());
    MapArrays map(5, 2, { 1, 2, 3 }, 200);
    // The 2 x 1 grid 0 1 is repeated across and down the 5 x 2 map, and the section's two tiles
    // and checksums replace the map's three.
    s.FillMap(map.tileMap, map.heights, map.tiles, map.checksums, 5, 2);
    EXPECT_EQ(map.tileMap, (std::vector<int32_t> { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0 }));
    EXPECT_EQ(map.tiles, s.tileData());
    EXPECT_EQ(map.checksums, s.tileList());
    // Height row 0 of the section is 10 11 12 13, row 1 is 14 15 16 17, repeated across and down.
    const std::vector<uint8_t> row0 { 10, 11, 12, 13, 10, 11, 12, 13, 10, 11 };
    const std::vector<uint8_t> row1 { 14, 15, 16, 17, 14, 15, 16, 17, 14, 15 };
    // The map has 10 x 4 heights; even rows repeat section row 0 and odd rows repeat row 1, each
    // cut after ten entries.
    for (int32_t r = 0; r < 4; ++r)
        EXPECT_EQ(
            std::vector<uint8_t>(map.heights.begin() + r * 10, map.heights.begin() + r * 10 + 10),
            r % 2 ? row1 : row0);
}

TEST_F(Placement, FillMapWithoutSizeOrTilesLeavesWhatItCannotFill)
{
    classSection empty;
    MapArrays map(3, 2, { 1, 2 }, 33);
    map.tileMap = { 1, 0, 1, 0, 1, 0 };
    const MapArrays before = map;
    empty.FillMap(map.tileMap, map.heights, map.tiles, map.checksums, 3, 2); // 0 x 0
    classSection wide = sectionFrom(twoNewTiles());
    // Width 2 with height 0 still leaves nothing to repeat.
    wide.Height = 0;
    wide.FillMap(map.tileMap, map.heights, map.tiles, map.checksums, 3, 2); // 2 x 0
    EXPECT_EQ(map.tileMap, before.tileMap);
    EXPECT_EQ(map.tiles, before.tiles);
    EXPECT_EQ(map.heights, before.heights);

    // Lifted with tiles off: the map keeps its tiles and grid, the heights are repeated.
    MapArrays source(2, 1, { 9 }, 120);
    classSection heightsOnly;
    heightsOnly.RegionTiles = 0;
    heightsOnly.RegionHeight = -1;
    // Lifting with tiles off gives a section that holds heights, all 120, but no tiles.
    heightsOnly.CopySection(0, 0, 2, 1, 2, 1, source.tileMap, source.heights, source.tiles);
    heightsOnly.FillMap(map.tileMap, map.heights, map.tiles, map.checksums, 3, 2);
    EXPECT_EQ(map.tileMap, before.tileMap);
    EXPECT_EQ(map.tiles, before.tiles);
    EXPECT_EQ(map.checksums, before.checksums);
    EXPECT_EQ(map.heights, std::vector<uint8_t>(24, 120));
}

TEST_F(Placement, FillOverlayTakesThePaletteSectionsPattern)
{
    // FillOverlay reads its pattern from this global palette section.
    SelectedSection = std::make_shared<classSection>(sectionFrom(twoNewTiles(), "p.sct"));
    classSection floating = sectionFrom(sctfixture::distinctTiles(3, 1), "f");
    // The 3 x 1 overlay repeats the palette grid 0 1 across its width, giving 0 1 0, and takes the
    // palette's tiles and checksums.
    floating.FillOverlay();
    EXPECT_EQ(floating.Width, 3);
    EXPECT_EQ(floating.mapData(), (std::vector<int16_t> { 0, 1, 0 }));
    EXPECT_EQ(floating.tileData(), SelectedSection->tileData());
    EXPECT_EQ(floating.tileList(), SelectedSection->tileList());
    // Its 6 x 2 heights repeat the palette's 4 x 2 heights, each row cut after six entries.
    EXPECT_EQ(floating.heightData(),
        (std::vector<uint8_t> { 10, 11, 12, 13, 10, 11, 14, 15, 16, 17, 14, 15 }));

    // A palette section of no width fills nothing.
    classSection untouched = sectionFrom(sctfixture::distinctTiles(3, 1), "f");
    // A palette width of 0 leaves the overlay's grid and its three tiles as they were.
    SelectedSection->Width = 0;
    untouched.FillOverlay();
    EXPECT_EQ(untouched.mapData(), (std::vector<int16_t> { 0, 1, 2 }));
    EXPECT_EQ(untouched.tileData().size(), 3u * 1024);
}

TEST_F(Placement, FloatingSelectionHeightAccess)
{
    sctfixture::SctFile f = twoNewTiles();
    classSection s = sectionFrom(f);
    SectionHeightOffset = 10;
    // GetHeight adds the offset, 10 + 10 = 20; indexes -1 and 8 lie outside the eight heights and
    // read 0.
    EXPECT_EQ(s.GetHeight(0), 20);
    EXPECT_EQ(s.GetHeight(-1), 0);
    EXPECT_EQ(s.GetHeight(8), 0);
    s.SetHeight(1, 5); // 5 - 10 is below 0: unchanged
    EXPECT_EQ(s.heightData()[1], 11);
    // SetHeight stores the value minus the offset: 30 - 10 = 20.
    s.SetHeight(1, 30);
    EXPECT_EQ(s.heightData()[1], 20);
    s.SetHeight(8, 30); // outside the grid
    SectionHeightOffset = -10;
    s.SetHeight(2, 250); // 260 is above 255: unchanged
    EXPECT_EQ(s.heightData()[2], 12);
    // Stored 13 with offset -10 reads as 3; with the height layer switched off the same read gives
    // 0.
    EXPECT_EQ(s.GetHeight(3), 3);
    s.RegionHeight = 0;
    EXPECT_EQ(s.GetHeight(3), 0);
    // HeightSet stores the value in all eight heights without applying the offset.
    s.HeightSet(42);
    EXPECT_EQ(s.heightData(), std::vector<uint8_t>(8, 42));
}

TEST_F(Placement, LiftFromAMapDocumentAndPutBackRestoresIt)
{
    classTAMap map;
    map.Initialize();
    map.TNTHeader[1] = 6; // 3 x 2 tiles
    map.TNTHeader[2] = 4;
    MapArrays arrays(3, 2, { 1, 2, 3, 4 });
    arrays.tileMap = { 3, 1, 2, 0, 2, 1 };
    for (size_t i = 0; i < arrays.heights.size(); ++i)
        arrays.heights[i] = uint8_t(3 * i);
    map.TileMap = arrays.tileMap;
    map.Heights = arrays.heights;
    map.TileData = arrays.tiles;
    map.TileChecksums = arrays.checksums;

    classSection& floating = *map.OverlaySection;
    floating.RegionTiles = -1;
    floating.RegionHeight = -1;
    floating.CopySection(
        1, 0, 2, 2, map.Width() / 2, map.Height() / 2, map.TileMap, map.Heights, map.TileData);
    // The lifted 2 x 2 block at (1, 0) is cleared to tile 0; cell 0 keeps tile 3.
    EXPECT_EQ(map.TileMap, (std::vector<int32_t> { 3, 0, 0, 0, 0, 0 }));
    // Pasting back at the same place finds every lifted tile by its bytes, so all four arrays
    // return to their starting values.
    floating.PasteSection(1, 0, map.Width() / 2, map.Height() / 2, map.TileMap, map.Heights,
        map.TileData, map.TileChecksums);
    EXPECT_EQ(map.TileMap, arrays.tileMap);
    EXPECT_EQ(map.Heights, arrays.heights);
    EXPECT_EQ(map.TileData, arrays.tiles); // every tile found again, none added
    EXPECT_EQ(map.TileChecksums, arrays.checksums);
}

TEST_F(Placement, ABlockOfMoreTilesThanASectionFileHoldsLiftsWholeButIsNoFile)
{
    // 33000 distinct tiles: past what 16-bit signed tile numbers reach, within a map file's.
    const int32_t side = 182, tiles = 33000;
    std::vector<int32_t> tileMap(size_t(side) * side);
    for (size_t i = 0; i < tileMap.size(); ++i)
        tileMap[i] = int32_t(i % size_t(tiles));
    std::vector<uint8_t> graphics(size_t(tiles) * 1024);
    for (size_t i = 0; i < graphics.size(); ++i)
        graphics[i] = uint8_t((i / 1024) >> (8 * (i % 2)));
    std::vector<uint8_t> heights(tileMap.size() * 4, 9);
    std::vector<int32_t> checksums = checksumsOf(graphics);
    const std::vector<int32_t> before = tileMap;

    classSection block;
    block.RegionTiles = block.RegionHeight = -1;
    block.CopySection(0, 0, side, side, side, side, tileMap, heights, graphics);
    ASSERT_EQ(block.Width, side);
    // All 33000 tiles are kept, more than a 16-bit signed tile number can index.
    EXPECT_EQ(block.tileCount(), tiles);
    EXPECT_TRUE(block.tilesUsable());
    // Pasting back succeeds and, finding each tile by its bytes, leaves the grid as it was.
    EXPECT_TRUE(block.PasteSection(0, 0, side, side, tileMap, heights, graphics, checksums));
    EXPECT_EQ(tileMap, before);
    EXPECT_EQ(graphics.size(), size_t(tiles) * 1024) << "every tile found again";

    const sct::Image image { block.Width, block.Height, block.tileData(), block.mapData(),
        block.heightData(), block.minimapData() };
    EXPECT_THROW(sct::writeImage(image, sct::LooseFileFiller), FormatError);
}
