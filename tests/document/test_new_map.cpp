// New maps: blank maps, maps cut from a bitmap, and their random start positions.
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "document/classTAMap.h"
#include "document/tnt_format.h"
#include "platform/pixels/pixels.h"
#include "platform/random.h"

#include "support/bmp_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

// Builds maps with classTAMap::CreateNewMap and CreateNewMapFromBMP, then checks their sizes,
// header entries, tiles, heights, features and minimap, and the start positions that
// CreateStartingPositions draws under a fixed seed. CreateNewMap takes its size in 32-pixel tiles,
// and Width() and Height() count twice as many cells. Bitmaps are written to files by the fixture
// and read back with LoadBitmapFile before being cut into 32 x 32 tiles, so each test goes through
// the same path a user's file would.
bool allEqual(const auto& values, auto value)
{
    // Also true for an empty range, as std::all_of is.
    return std::all_of(values.begin(), values.end(), [&](auto v) { return v == value; });
}

class NewMap : public ProgramTest
{
protected:
    // Reads a bitmap of w x h pixels whose pixel (x, y) is (x + 3 * y) mod 256 into bitmap.
    void readBitmap(int32_t w, int32_t h)
    {
        // Width, height, pixels and palette are filled in here, and the fixture makes the file's
        // bytes from them.
        fixture::BmpFields bmp;
        bmp.width = w;
        bmp.height = h;
        // Values wrap at 256 through the uint8_t cast: pixel (99, 69) gives 99 + 207 = 306, stored
        // as 50.
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                bmp.pixels.push_back(uint8_t(x + 3 * y));
        }
        bmp.palette = fixture::distinctPalette();
        const QString path = QDir(dir.path()).filePath("picture.bmp");
        fixture::writeFile(path, fixture::bmpBytes(bmp));
        // The second argument is false in every call in this file; a failed read returns from this
        // helper through ASSERT and leaves bitmap as it was.
        std::optional<LoadedBitmap> read = LoadBitmapFile(path, false);
        ASSERT_TRUE(read);
        bitmap = std::move(*read);
    }

    LoadedBitmap bitmap;
    QTemporaryDir dir;
    ScriptedUi script;
};

} // namespace

using StartPositions = ProgramTest;

TEST_F(NewMap, BlankMapOfTheDialogsDefaultSize)
{
    classTAMap map;
    // Set before creation, to show that CreateNewMap clears any earlier start positions.
    map.StartX[3] = 500;
    map.CreateNewMap(64, 64);

    EXPECT_TRUE(map.MapLoaded);
    EXPECT_TRUE(map.MapFilename.empty());
    EXPECT_EQ(map.Width(), 128);
    EXPECT_EQ(map.Height(), 128);
    EXPECT_EQ(map.TNTHeader[tnt::Version], 8192);
    EXPECT_EQ(map.TNTHeader[tnt::TileCount], 1);
    EXPECT_EQ(map.TNTHeader[tnt::SeaLevel], 75);
    EXPECT_EQ(map.TNTHeader[tnt::TileMapOffset], 0) << "offsets are the writer's";
    // 64 x 64 tiles in TileMap, 128 x 128 cells in Heights and FeatureMap: each tile covers 2 x 2
    // cells.
    EXPECT_EQ(map.TileMap.size(), 4096u);
    EXPECT_TRUE(allEqual(map.TileMap, 0));
    EXPECT_EQ(map.Heights.size(), 16384u);
    EXPECT_TRUE(allEqual(map.Heights, 0));
    EXPECT_TRUE(allEqual(map.FeatureMap, classTAMap::NoFeature));
    EXPECT_EQ(map.FeatureMap.size(), 16384u);
    // A single 32 x 32 tile of 1024 bytes, every one 100, which every TileMap entry points at.
    EXPECT_EQ(map.TileData, std::vector<uint8_t>(1024, 100));
    EXPECT_EQ(map.TileChecksums.size(), 1u);
    // The size text is the cell count divided by 32 on each axis: 128 / 32 = 4.
    EXPECT_EQ(map.OTASettings[2], "4 x 4 Map");
    EXPECT_TRUE(allEqual(map.StartX, 0)) << "a blank map has no start positions";
    EXPECT_EQ(map.Minimap.MiniMapHeight, 240);
    // The blank tile is index 100, which marks where the minimap's picture ends: the picture
    // shows the palette's stand-in for it, the 12 rows below it 100.
    const std::vector<uint8_t>& minimap = map.Minimap.data();
    // The picture part of the minimap data is 240 rows of 252 bytes.
    const size_t picture = 240 * 252;
    EXPECT_TRUE(
        allEqual(std::span(minimap).first(picture), classMinimap::BackgroundStandIn(Palette)));
    EXPECT_TRUE(allEqual(std::span(minimap).subspan(picture), uint8_t(100)));
}

TEST_F(NewMap, SmallestBlankMapAndSizesOutOfRange)
{
    classTAMap map;
    // One tile gives 2 x 2 cells and four heights.
    map.CreateNewMap(1, 1);
    EXPECT_EQ(map.Width(), 2);
    EXPECT_EQ(map.TileMap.size(), 1u);
    EXPECT_EQ(map.Heights.size(), 4u);

    // A width of 0, a height of -1 and a width of 2049 tiles each make CreateNewMap throw.
    const int32_t bad[][2] = { { 0, 4 }, { 4, -1 }, { 2049, 1 } };
    for (const auto& size : bad)
        EXPECT_ANY_THROW(map.CreateNewMap(size[0], size[1])) << size[0] << "x" << size[1];
}

TEST_F(NewMap, BlankMapCanBeExportedAndReadBack)
{
    classTAMap map;
    map.CreateNewMap(3, 2);
    const std::string path = QDir(dir.path()).filePath("new.tnt").toStdString();
    // The fresh map is written with its header offsets still at 0, and LoadMap must still read the
    // file back without a message.
    map.SaveTNT(path);
    classTAMap loaded;
    loaded.LoadMap(path);
    ASSERT_TRUE(loaded.MapLoaded);
    EXPECT_EQ(loaded.Width(), 6);
    EXPECT_EQ(loaded.TNTHeader[tnt::SeaLevel], 75);
    EXPECT_EQ(loaded.FeatureMap, map.FeatureMap);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
}

TEST_F(NewMap, BitmapIsCutIntoWholeTilesOnly)
{
    // 100 x 70 pixels hold 3 x 2 whole blocks, covering 96 x 64 pixels; the 4 columns and 6 rows
    // left over are dropped.
    readBitmap(100, 70);
    classTAMap map;
    // Seeded, so the start positions drawn for the new map are the same on each run.
    random_numbers::seedRandom(3);
    ASSERT_TRUE(map.CreateNewMapFromBMP(bitmap));

    EXPECT_TRUE(map.MapLoaded);
    // 3 x 2 tiles make 6 x 4 cells.
    EXPECT_EQ(map.Width(), 6);
    EXPECT_EQ(map.Height(), 4);
    EXPECT_EQ(map.TNTHeader[tnt::TileCount], 6);
    // Each block becomes a tile of its own, numbered row by row.
    EXPECT_EQ(map.TileMap, std::vector<int32_t>({ 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(map.TileData.size(), 6u * 1024);
    // Tile 4 is block column 1 of block row 1: its pixel (2, 5) is bitmap pixel (34, 37).
    EXPECT_EQ(map.TileData[4 * 1024 + 5 * 32 + 2], uint8_t(34 + 3 * 37));
    // A map cut from a bitmap has every height at 76, where a blank map has 0.
    EXPECT_TRUE(allEqual(map.Heights, uint8_t(76)));
    EXPECT_EQ(map.Heights.size(), 24u);
    EXPECT_TRUE(allEqual(map.FeatureMap, classTAMap::NoFeature));
    EXPECT_EQ(map.TileChecksums.size(), 6u);
    EXPECT_EQ(map.TNTHeader[tnt::SeaLevel], 75);
    // 96 x 64 pixels: narrower than the margins, so positions fall in (-4, 100].
    EXPECT_NE(map.StartX, decltype(map.StartX) {}) << "a map from a bitmap gets start positions";
    // Entries 1 to 10 are the players; being greater than -4 means at least -3, the same lower
    // bound the narrow-map test below uses.
    for (size_t i = 1; i <= 10; ++i) {
        EXPECT_GT(map.StartX[i], -4);
        EXPECT_LE(map.StartX[i], 100);
    }
}

TEST_F(NewMap, IdenticalBlocksStayTwoTiles)
{
    fixture::BmpFields bmp;
    bmp.width = 64;
    bmp.height = 32;
    // Two side-by-side 32 x 32 blocks, every pixel 7.
    bmp.pixels.assign(64 * 32, 7);
    bmp.palette = fixture::distinctPalette();
    const QString path = QDir(dir.path()).filePath("same.bmp");
    fixture::writeFile(path, fixture::bmpBytes(bmp));
    const std::optional<LoadedBitmap> same = LoadBitmapFile(path, false);
    ASSERT_TRUE(same);
    classTAMap map;
    ASSERT_TRUE(map.CreateNewMapFromBMP(*same));
    // The identical blocks are not merged: they keep two tile indices even though their checksums
    // match.
    EXPECT_EQ(map.TileMap, std::vector<int32_t>({ 0, 1 }));
    EXPECT_EQ(map.TileChecksums[0], map.TileChecksums[1]);
}

TEST_F(NewMap, BitmapsThatCannotMakeAMapAreRefusedWithAMessage)
{
    // 31 pixels is less than one block wide, so no tile fits and a single message is shown.
    readBitmap(31, 200);
    classTAMap map;
    EXPECT_FALSE(map.CreateNewMapFromBMP(bitmap));
    EXPECT_FALSE(map.MapLoaded);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains("too small")) << script.messages()[0].toStdString();
    EXPECT_TRUE(script.messages()[0].contains("32 x 32"));

    // 300 x 300 blocks would be 90000 tiles; refused before the pixels are looked at.
    bitmap.Header.biWidth = 300 * 32;
    // Only the header is edited and the pixel data emptied, so the refusal depends on the
    // dimensions alone.
    bitmap.Header.biHeight = 300 * 32;
    bitmap.Data.clear();
    EXPECT_FALSE(map.CreateNewMapFromBMP(bitmap));
    EXPECT_FALSE(map.MapLoaded);
    ASSERT_EQ(script.messages().size(), 2);
    // The second message names the limit of 65536 tiles.
    EXPECT_TRUE(script.messages()[1].contains("65536"));
}

TEST_F(StartPositions, LieInsideTheMapAndFollowTheSeed)
{
    classTAMap map;
    map.CreateNewMap(64, 32); // 128 x 64 cells, 2048 x 1024 pixels
    random_numbers::seedRandom(7);
    // The first of 51 draws; every draw is checked against a 100-pixel margin, x in [100, 2048 -
    // 100] and z in [100, 1024 - 100].
    map.CreateStartingPositions();
    const auto firstX = map.StartX;
    for (int round = 0; round < 50; ++round) {
        for (size_t i = 1; i <= 10; ++i) {
            EXPECT_GE(map.StartX[i], 100);
            EXPECT_LE(map.StartX[i], 1948);
            EXPECT_GE(map.StartZ[i], 100);
            EXPECT_LE(map.StartZ[i], 924);
        }
        map.CreateStartingPositions();
    }
    // Reseeding with 7 makes the next draw repeat the first one exactly.
    random_numbers::seedRandom(7);
    map.CreateStartingPositions();
    EXPECT_EQ(map.StartX, firstX);
    // Entry 0 stays 0 after every draw.
    EXPECT_EQ(map.StartX[0], 0) << "slot 0 is not a player";
}

TEST_F(StartPositions, NarrowMapsRunTheRangeBackwards)
{
    classTAMap map;
    // 96 pixels is less than two margins of 100, so over 50 draws the positions stay between 96 -
    // 99 = -3 and 100.
    map.CreateNewMap(3, 64); // 96 pixels wide
    random_numbers::seedRandom(11);
    for (int round = 0; round < 50; ++round) {
        map.CreateStartingPositions();
        for (size_t i = 1; i <= 10; ++i) {
            EXPECT_GE(map.StartX[i], 96 - 99);
            EXPECT_LE(map.StartX[i], 100);
        }
    }
}
