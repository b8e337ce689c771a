// Height maps in and out, and the whole map exported as a bitmap under the progress window.
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "document/classTAMap.h"
#include "platform/ui/ui.h"
#include "support/program_test.h"

#include "canvas/tool_state.h"
#include "support/bmp_fixture.h"
#include "support/limited_disk.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MapImports : public ProgramTest
{
protected:
    std::string path(const QString& name) const
    {
        return QDir(dir.path()).filePath(name).toStdString();
    }
    QString qpath(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A bitmap of w x h pixels, pixel (x, y) = (x * 7 + y) mod 256, with a palette unlike grey.
    void writeBitmap(const QString& name, int32_t w, int32_t h)
    {
        fixture::BmpFields bmp;
        bmp.width = w;
        bmp.height = h;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x)
                bmp.pixels.push_back(uint8_t(x * 7 + y));
        }
        bmp.palette = fixture::distinctPalette();
        fixture::writeFile(qpath(name), fixture::bmpBytes(bmp));
    }

    QTemporaryDir dir;
    ScriptedUi script;
};

// A map of tileCols x tileRows tiles, tile (c, r) numbered r * tileCols + c, where tile t has
// pixel (x, y) = t * 16 + (x + y) % 16.
void tiledMap(classTAMap& map, int32_t tileCols, int32_t tileRows)
{
    map.CreateNewMap(tileCols, tileRows);
    const int32_t tiles = tileCols * tileRows;
    map.TileData.resize(size_t(tiles) * 1024);
    for (int32_t t = 0; t < tiles; ++t) {
        map.TileMap[size_t(t)] = t;
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x)
                map.TileData[size_t(t) * 1024 + size_t(y) * 32 + size_t(x)]
                    = uint8_t(t * 16 + (x + y) % 16);
        }
    }
}

} // namespace

TEST_F(MapImports, HeightsExportedAndImportedAgainAreTheSame)
{
    classTAMap map;
    // Two cells per tile each way makes a 6 x 4 height grid, so the 24 heights run from 0 to 23 *
    // 11 = 253 without wrapping.
    map.CreateNewMap(3, 2); // 6 x 4 cells: rows of 6 are padded to 8 in the file
    for (size_t i = 0; i < map.Heights.size(); ++i)
        map.Heights[i] = uint8_t(i * 11);
    // This copy is the reference for the round trip, because the heights are zeroed before the
    // import.
    const auto heights = map.Heights;

    map.HeightMapExport(path("heights.bmp"));
    ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(qpath("heights.bmp"), false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Header.biWidth, 6);
    EXPECT_EQ(bitmap->Header.biHeight, 4) << "stored bottom-up";
    // The loaded pixel data begins with the map's first height, so a top-down map row order
    // survives the bottom-up file.
    EXPECT_EQ(bitmap->Data[0], heights[0]) << "the map's top row is the picture's top row";
    // Palette entries take 4 bytes each, so entry 200 starts at byte 800; blue and red both equal
    // to the index show a grey palette.
    EXPECT_EQ(bitmap->Palette[200 * 4], 200);
    EXPECT_EQ(bitmap->Palette[200 * 4 + 2], 200);

    // Zeroing first means only the import can bring the values back.
    std::fill(map.Heights.begin(), map.Heights.end(), 0);
    map.HeightMapImport(path("heights.bmp"));
    EXPECT_EQ(map.Heights, heights);
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(MapImports, LargerHeightMapsGiveTheirTopLeftAndSmallerOnesAreRefused)
{
    classTAMap map;
    // The bitmap is 200 x 150 and the map needs 128 x 128 cells, so it is larger both ways.
    map.CreateNewMap(64, 64); // 128 x 128 cells
    writeBitmap("wide.bmp", 200, 150);
    map.HeightMapImport(path("wide.bmp"));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(map.Heights[0], 0);
    // Cell 127 of row 0 takes picture pixel (127, 0), which is 127 * 7 = 889, wrapping to 121 as a
    // byte.
    EXPECT_EQ(map.Heights[127], uint8_t(127 * 7));
    // Index 127 * 128 + 5 is cell (5, 127), so picture row 127 feeds map row 127: 5 * 7 + 127 =
    // 162.
    EXPECT_EQ(map.Heights[127 * 128 + 5], uint8_t(5 * 7 + 127));

    const auto before = map.Heights;
    // At 100 wide it is narrower than the 128 cells needed, so it is refused although its 200 rows
    // would be enough.
    writeBitmap("narrow.bmp", 100, 200);
    map.HeightMapImport(path("narrow.bmp"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(
        script.messages()[0], "The height map specified was too small, and could not be loaded.");
    EXPECT_EQ(script.lastMessage()->style, ui::vbOKOnly);
    EXPECT_EQ(script.lastMessage()->title, ui::ProgramName);
    // After the refusal no height has changed.
    EXPECT_EQ(map.Heights, before);
}

TEST_F(MapImports, MissingOrEmptyHeightMapNames)
{
    classTAMap map;
    map.CreateNewMap(2, 2);
    map.Heights[3] = 9;
    // An empty name returns at once with no message, and the height set above stays as it was.
    map.HeightMapImport("");
    EXPECT_TRUE(script.shown().empty());

    map.HeightMapImport(path("none.bmp"));
    ASSERT_EQ(script.messages().size(), 1);
    // The message names the full path that was tried.
    EXPECT_EQ(script.messages()[0],
        QStringLiteral("There was an error loading the height map bitmap %1.")
            .arg(qpath("none.bmp")));
    EXPECT_EQ(script.lastMessage()->title, "Error");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
    EXPECT_EQ(map.Heights[3], 9);

    // The folder does not exist, so writing fails and the message carries the reason after its
    // fixed start.
    map.HeightMapExport(path("no folder/h.bmp"));
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[1].startsWith(
        "There was an error exporting the heightmap for this map. "))
        << script.messages()[1].toStdString();
    EXPECT_EQ(script.lastMessage()->title, "Export Heightmap");
}

TEST_F(MapImports, MapPicturesOnAFullDiskNameTheFileAndTheReasonAndKeepTheOldFiles)
{
    LIMITED_DISK_OR_SKIP(disk);
    classTAMap map;
    map.CreateNewMap(4, 4); // a bitmap of about 1 KB
    const std::vector<uint8_t> old = { 'o', 'l', 'd' };
    fixture::writeFile(disk.path("h.bmp"), old);
    fixture::writeFile(disk.path("m.bmp"), old);
    // The expected reason text depends on whether the disk's room is shared or limited per file.
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    // With no room left even the small height bitmap cannot be written.
    disk.leaveRoom(0);
    map.HeightMapExport(disk.path("h.bmp").toStdString());
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        QStringLiteral("There was an error exporting the heightmap for this map. %1: %2.")
            .arg(disk.path("h.bmp"), reason));
    // The old contents surviving shows the file is not truncated before a write has succeeded.
    EXPECT_EQ(fixture::readFile(disk.path("h.bmp")), old);

    // A picture of 64 KB, also where only part of it fits.
    tiledMap(map, 8, 8);
    // An 8 x 8 tile map is 256 x 256 pixels, 64 KB. With 8192 bytes free part of it could be
    // written, yet the old file must still remain whole.
    for (qint64 room : { 0, 8192 }) {
        SCOPED_TRACE(room);
        disk.leaveRoom(room);
        script.clear();
        map.ExportMapAsBMP(disk.path("m.bmp").toStdString());
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages()[0].toStdString(),
            QStringLiteral("There was an error exporting this map: %1: %2")
                .arg(disk.path("m.bmp"), reason)
                .toStdString());
        EXPECT_EQ(fixture::readFile(disk.path("m.bmp")), old);
    }
}

TEST_F(MapImports, MapPictureHoldsEveryTileAtFullSizeBottomRowFirst)
{
    // The green byte of each game palette entry is set to its index, so the check below can tell
    // this palette apart in the file.
    for (int i = 0; i < 256; ++i)
        Palette[size_t(i) * 4 + 1] = uint8_t(i);
    classTAMap map;
    tiledMap(map, 2, 2);
    ScriptedProgress progress;

    map.ExportMapAsBMP(path("map.bmp"));

    ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    const auto file = fixture::readFile(qpath("map.bmp"));
    // The bitmap and info headers take 54 bytes and 256 four-byte palette entries take 1024, so
    // pixels start at 1078. A 64 x 64 picture has rows of 64 that need no padding.
    ASSERT_EQ(file.size(), 1078u + 64 * 64);
    // The first row in the file is pixel row 31 of the lower tiles 2 and 3.
    EXPECT_EQ(file[1078], uint8_t(2 * 16 + 31 % 16));
    // Column 32 of the first file row is tile 3 at x = 0, y = 31: 3 * 16 + 15 = 63.
    EXPECT_EQ(file[1078 + 32], uint8_t(3 * 16 + 31 % 16));
    EXPECT_EQ(file[1078 + 63 * 64 + 33], uint8_t(1 * 16 + 1)) << "last row: top of tile 1";
    // Palette entry 200 begins at 54 + 800, and its green byte is at +1.
    EXPECT_EQ(file[54 + 200 * 4 + 1], 200) << "written with the game palette";

    EXPECT_TRUE(progress.askedForCancel);
    EXPECT_EQ(progress.unloads, 1);
    EXPECT_EQ(progress.captions.value(0), "Exporting map");
    EXPECT_EQ(progress.statuses.value(0), "Creating BMP file...");
    // There is one update per tile row, given as (row, tile rows - 1). Two tile rows therefore
    // give (0, 1) then (1, 1).
    EXPECT_EQ(progress.updates, (std::vector<std::pair<int32_t, int32_t>> { { 0, 1 }, { 1, 1 } }));
    EXPECT_FALSE(progress.loaded);
    // Neither the progress window nor the busy state outlives the export.
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(MapImports, CancelledOrFailedPictureExportKeepsTheOldFile)
{
    classTAMap map;
    tiledMap(map, 2, 3);
    const std::vector<uint8_t> old = { 'o', 'l', 'd' };
    fixture::writeFile(qpath("map.bmp"), old);
    {
        ScriptedProgress progress;
        // Cancelling after the first update stops the export with no message, and the progress
        // window is still unloaded once.
        progress.cancelAfterUpdates = 1;
        map.ExportMapAsBMP(path("map.bmp"));
        EXPECT_EQ(progress.updates.size(), 1u);
        EXPECT_EQ(progress.unloads, 1);
    }
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(fixture::readFile(qpath("map.bmp")), old);
    EXPECT_FALSE(ui::IsBusy());

    // A path in a missing folder is reported, and the old file elsewhere is not touched.
    map.ExportMapAsBMP(path("no folder/map.bmp"));
    ASSERT_EQ(script.messages().size(), 1) << "a file that cannot be written is reported";
    EXPECT_TRUE(script.messages()[0].startsWith("There was an error exporting this map: "));
    EXPECT_EQ(script.lastMessage()->title, "Export Map as BMP");
    EXPECT_EQ(fixture::readFile(qpath("map.bmp")), old);
}

TEST_F(MapImports, MapPictureShowsATileNumberPastTheTilesAsTheBlankTile)
{
    classTAMap map;
    tiledMap(map, 2, 1);
    // A tile number past the 2 tiles is drawn with BlankTile, which is filled with 201 so it can
    // be recognised.
    BlankTile.fill(201);
    map.TileMap[1] = 99; // a tile the map does not have
    ScriptedProgress progress;
    map.ExportMapAsBMP(path("map.bmp"));
    ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    const auto file = fixture::readFile(qpath("map.bmp"));
    ASSERT_EQ(file.size(), 1078u + 64 * 32);
    // The first file row is pixel row 31, and tile 0 there at x = 0 holds (0 + 31) % 16 = 15.
    EXPECT_EQ(file[1078], uint8_t(31 % 16)) << "tile 0 as it is";
    EXPECT_EQ(file[1078 + 32], 201);
    // The last pixel of the last row is also blank, so the whole of tile 1 was replaced.
    EXPECT_EQ(file[1078 + 31 * 64 + 63], 201);
}

TEST_F(MapImports, OneTileRowHighMapReportsAMaximumOfZero)
{
    classTAMap map;
    tiledMap(map, 3, 1);
    ScriptedProgress progress;
    map.ExportMapAsBMP(path("row.bmp"));
    // A single tile row makes the maximum 1 - 1 = 0, so there is exactly one update, (0, 0), and
    // the file is still written.
    EXPECT_EQ(progress.updates, (std::vector<std::pair<int32_t, int32_t>> { { 0, 0 } }));
    EXPECT_TRUE(QFile::exists(qpath("row.bmp")));
}
