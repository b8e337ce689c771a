// A section's pictures: thumbnails, palette entries, the preview over the map, bitmaps.
#include "canvas/fast_wins.h"
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "section_helpers.h"
#include "support/bmp_fixture.h"
#include "support/limited_disk.h"
#include "support/palette_colours.h"
#include "support/scripted_ui.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The picture a section shows, 32 x Width by 32 x Height pixels, row-major.
std::vector<uint8_t> sectionPicture(const classSection& s)
{
    // Each map entry is one tile of 32 x 32 pixels, so the picture has 32 pixels per map cell each
    // way. Tiles are stored as 1024 bytes each, row by row.
    const size_t w = size_t(32 * s.Width);
    std::vector<uint8_t> out(w * size_t(32 * s.Height));
    for (size_t y = 0; y < size_t(32 * s.Height); ++y)
        for (size_t x = 0; x < w; ++x) {
            // Pixel (37, 35) of a map 3 tiles wide reads map entry 37 / 32 + (35 / 32) x 3 = 4. It
            // then reads byte (35 % 32) x 32 + 37 % 32 = 101 of that tile.
            size_t tile = size_t(s.mapData()[x / 32 + (y / 32) * size_t(s.Width)]);
            out[y * w + x] = s.tileData()[tile * 1024 + (y % 32) * 32 + x % 32];
        }
    return out;
}

// Palette indexes whose colour no lower index has, so they survive a trip through a file.
std::vector<uint8_t> uniqueColourIndexes()
{
    std::vector<uint8_t> out;
    // Index i is kept only when no lower index has the same red, green and blue. The first index
    // of each repeated colour stays, and the list comes out in ascending order.
    for (int i = 0; i < 256; ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = pixels::GamePalette[size_t(j)].red == pixels::GamePalette[size_t(i)].red
                && pixels::GamePalette[size_t(j)].green == pixels::GamePalette[size_t(i)].green
                && pixels::GamePalette[size_t(j)].blue == pixels::GamePalette[size_t(i)].blue;
        if (!seen)
            out.push_back(uint8_t(i));
    }
    return out;
}

} // namespace

// Fixture that adds a QObject, which the drawing tests pass to FastWins Initialize.
class SectionImages : public SectionFilesTest
{
protected:
    QObject window;
};

TEST_F(SectionImages, ThumbnailKeepsTheAspectInTheTopLeftCorner)
{
    // Each case gives the map size in tiles and the expected drawn size inside the 128 x 128
    // thumbnail. The longer side fills 128 and the other is scaled and rounded down. For example,
    // 3 x 2 tiles is 96 x 64 pixels, and 64 x 128 / 96 = 85.3 gives 85 rows.
    struct Case
    {
        int32_t width, height;
        int cols, rows;
    } cases[] = { { 4, 2, 128, 64 }, { 2, 4, 64, 128 }, { 3, 2, 128, 85 }, { 1, 1, 128, 128 } };
    for (const Case& k : cases) {
        classSection s = sectionFrom(sctfixture::distinctTiles(k.width, k.height));
        const std::vector<uint8_t> picture = sectionPicture(s);
        // pw and ph are the picture size in pixels. In every case the thumbnail is 128 x 128
        // bytes, one palette index each, whatever the map shape.
        const int pw = 32 * k.width, ph = 32 * k.height;
        const std::vector<uint8_t>& mini = s.minimapData();
        ASSERT_EQ(mini.size(), 16384u);
        for (int row = 0; row < 128; ++row)
            for (int col = 0; col < 128; ++col) {
                // Outside the scaled picture each thumbnail byte is expected to be 100, the same
                // value the broken-data test finds across the whole thumbnail.
                uint8_t expected = 100;
                if (row < k.rows && col < k.cols) {
                    // Nearest pixel: position col x pw / cols, rounded down.
                    int sx = int(std::floor(double(col) * pw / k.cols));
                    // For 3 x 2 tiles (96 x 64 pixels, drawn as 128 x 85), col 127 maps to
                    // floor(127 x 96 / 128) = 95 and row 84 to floor(84 x 64 / 85) = 63, the last
                    // source pixels.
                    int sy = int(std::floor(double(row) * ph / k.rows));
                    expected = picture[size_t(sy * pw + sx)];
                }
                ASSERT_EQ(mini[size_t(row * 128 + col)], expected)
                    << k.width << "x" << k.height << " at " << col << "," << row;
            }
    }
    // One tile fills the square, each of its pixels a 4 x 4 block.
    classSection one = sectionFrom(sctfixture::distinctTiles(1, 1));
    // Thumbnail (col 7, row 5) lies in block (7 / 4, 5 / 4) = (1, 1), which is byte 1 x 32 + 1 of
    // the only tile.
    EXPECT_EQ(one.minimapData()[5 * 128 + 7], one.tileData()[1 * 32 + 1]);
}

TEST_F(SectionImages, ThumbnailOfBrokenDataIsReported)
{
    sctfixture::SctFile f = sctfixture::distinctTiles(2, 1);
    f.grid[1] = 5; // no such tile
    classSection s = sectionFrom(f);
    // Building the section reports the bad map with one OK-only message. Every thumbnail byte is
    // left at 100 rather than holding part of a picture.
    ASSERT_EQ(user.messages(), QStringList { "There was an error creating the minimap." });
    EXPECT_EQ(user.lastMessage()->style, ui::vbOKOnly);
    EXPECT_EQ(s.minimapData(), std::vector<uint8_t>(16384, 100));
}

TEST_F(SectionImages, PaletteEntryShowsThumbnailFrameCaptionAndSeparator)
{
    ASSERT_TRUE(FastWins[2].Initialize(320, 320, &window));
    // The same entry is drawn with and without a border, and only the frame colour is expected to
    // differ.
    for (bool border : { true, false }) {
        classSection s = sectionFrom(sctfixture::distinctTiles(4, 2), "grass.sct");
        QImage pic(320, 400, QImage::Format_RGB32);
        pic.fill(Qt::white);
        int16_t x = 10, y = 4;
        // x and y are passed in and out. x stays put, and y comes back moved to where the next
        // entry would start.
        s.CreatePalette(x, y, border, pic);
        EXPECT_EQ(x, 10);
        // Each entry takes 158 rows: the 128-row thumbnail at y, its frame, a caption band from y
        // + 133, and a black two-row separator at y + 151 and y + 152.
        EXPECT_EQ(y, 4 + 158);

        // The thumbnail is copied unscaled. Its first byte lands at (x, y) and its last at (x +
        // 127, y + 127), each shown as its game colour.
        EXPECT_EQ(pic.pixel(10, 4), gameColour(s.minimapData()[0]));
        EXPECT_EQ(pic.pixel(137, 131), gameColour(s.minimapData()[127 * 128 + 127]));
        const QRgb frame = border ? qRgb(128, 128, 255) : qRgb(255, 255, 255);
        // The frame runs two pixels outside the thumbnail, at x - 2 and x + 130 across and y - 2
        // and y + 130 down. Corners and edge midpoints are checked. Without a border these pixels
        // stay white, like the background.
        for (QPoint corner : { QPoint(8, 2), QPoint(140, 2), QPoint(8, 134), QPoint(140, 134),
                 QPoint(70, 2), QPoint(8, 70), QPoint(140, 70), QPoint(70, 134) })
            EXPECT_EQ(pic.pixel(corner), frame) << corner.x() << "," << corner.y();
        EXPECT_EQ(pic.pixel(141, 2), qRgb(255, 255, 255)); // the frame stops at the square
        EXPECT_EQ(pic.pixel(141, 134), qRgb(255, 255, 255));

        bool captionDrawn = false;
        // Any non-white pixel in rows 137 to 157 from x 10 counts as a drawn caption. The glyphs
        // themselves are not compared.
        for (int yy = 137; yy < 158 && !captionDrawn; ++yy)
            for (int xx = 10; xx < 323 && xx < 320; ++xx)
                captionDrawn = captionDrawn || pic.pixel(xx, yy) != qRgb(255, 255, 255);
        EXPECT_TRUE(captionDrawn);
        // The separator spans the whole image width, including x 0 to the left of the entry, not
        // just the entry's columns.
        for (int xx : { 0, 5, 319 }) {
            EXPECT_EQ(pic.pixel(xx, 155), qRgb(0, 0, 0));
            EXPECT_EQ(pic.pixel(xx, 156), qRgb(0, 0, 0));
        }
        // The entry's last row, y + 153, is left white.
        EXPECT_EQ(pic.pixel(0, 157), qRgb(255, 255, 255));
    }
}

TEST_F(SectionImages, PreviewDrawsOnlyCellsInsideTheMapAndTheView)
{
    ASSERT_TRUE(FastWins[0].Initialize(2000, 2000, &window));
    classSection s = sectionFrom(sctfixture::distinctTiles(3, 2));
    // Reads the palette index at one pixel of the 2000-pixel-wide surface. The test expects 0
    // wherever nothing was drawn.
    auto at = [](int x, int y) { return FastWins[0].bits()[size_t(y * 2000 + x)]; };
    // A map of 3 x 2 tiles (6 x 4 cells), a view of 2 tiles from its top-left.
    s.DrawTiles(1, 0, 0, 0, 6, 4, 64, 64);
    EXPECT_EQ(at(32, 0), 1); // cell (0, 0), tile 0, first byte = its seed
    EXPECT_EQ(at(64, 32), 5); // cell (1, 1), tile 4
    EXPECT_EQ(at(96, 0), 0); // column 3 lies outside the map
    EXPECT_EQ(at(0, 0), 0); // the section starts at column 1

    // Zeroes the pixel the second call is expected to fill, so any value found there can only come
    // from that call.
    FastWins[0].bits()[0] = 0;
    // Only the third argument changes, from 0 to 2. The surface is not cleared between the two
    // calls.
    s.DrawTiles(1, 0, 2, 0, 6, 4, 64, 64);
    EXPECT_EQ(at(0, 0), 2); // column 2 at the view's left edge; column 1 left of the view
    EXPECT_EQ(at(32, 0), 1); // from the first drawing: nothing was drawn there this time
}

TEST_F(SectionImages, BitmapExportImportsBackAsTheSameTiles)
{
    const std::vector<uint8_t> indexes = uniqueColourIndexes();
    sctfixture::SctFile f = sctfixture::distinctTiles(3, 2);
    // The i x 7 term varies the colour within a tile, and i / 1024, the tile number, shifts the
    // pattern for each tile.
    for (size_t i = 0; i < f.tiles.size(); ++i)
        f.tiles[i] = indexes[(i * 7 + i / 1024) % indexes.size()];
    classSection s = sectionFrom(f, "rocks.sct");
    // A successful export also pumps UI events at least once.
    ASSERT_TRUE(s.ExportBMP(path("rocks.bmp")));
    EXPECT_GT(user.eventPumps(), 0);

    classSection back;
    back.Initialize();
    ASSERT_TRUE(back.ImportBMP(path("rocks.bmp")));
    // The name comes from the bitmap file: rocks.bmp gives rocks.sct.
    EXPECT_EQ(back.Name, "rocks.sct");
    EXPECT_EQ(back.Width, 3);
    EXPECT_EQ(back.Height, 2);
    EXPECT_EQ(back.tileData(), s.tileData());
    // Each cell gets its own tile in row-major order, so the map reads 0 to 5.
    EXPECT_EQ(back.mapData(), (std::vector<int16_t> { 0, 1, 2, 3, 4, 5 }));
    // There are two heights per tile each way, so 3 x 2 tiles give 6 x 4 = 24 heights, all zero
    // after an import.
    EXPECT_EQ(back.heightData(), std::vector<uint8_t>(24, 0));
    EXPECT_EQ(back.tileList(), s.tileList());
    EXPECT_EQ(back.minimapData(), s.minimapData());
    // A successful import sets Hold to -1, whereas a failed one leaves it at 0.
    EXPECT_EQ(back.Hold, -1);
}

TEST_F(SectionImages, HeightMapExportImportsBack)
{
    classSection s = sectionFrom(sctfixture::distinctTiles(3, 1));
    ASSERT_TRUE(s.ExportHeight(path("h.bmp")));
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path("h.bmp"), false);
    ASSERT_TRUE(bitmap);
    // With two heights per tile each way, 3 x 1 tiles give a 6 x 2 bitmap holding the height bytes
    // unchanged.
    EXPECT_EQ(bitmap->Header.biWidth, 6);
    EXPECT_EQ(bitmap->Header.biHeight, 2);
    EXPECT_EQ(bitmap->Data, s.heightData());
    // Palette entries are 4 bytes each, so entry 200 starts at byte 800.
    EXPECT_EQ(bitmap->Palette[4 * 200], 200); // grey: blue, green, red all i
    EXPECT_EQ(bitmap->Palette[4 * 200 + 2], 200);

    classSection t = sectionFrom(sctfixture::distinctTiles(3, 1));
    // Zeroing t's heights first means equal heights afterwards can only have come from the file.
    t.HeightSet(0);
    ASSERT_TRUE(t.ImportHeight(path("h.bmp")));
    EXPECT_EQ(t.heightData(), s.heightData());
    // A successful round trip shows no message.
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SectionImages, HeightMapImportTakesTheTopLeftAndReportsEachFailure)
{
    fixture::BmpFields big;
    big.width = 5;
    big.height = 3;
    big.topDown = false;
    // Pixels 1 to 15, in the order the fixture takes them, five per row.
    for (int i = 0; i < 15; ++i)
        big.pixels.push_back(uint8_t(i + 1));
    big.palette = fixture::distinctPalette();
    fixture::writeFile(path("big.bmp"), fixture::bmpBytes(big));

    classSection s = sectionFrom(sctfixture::distinctTiles(2, 1)); // 4 x 2 heights
    ASSERT_TRUE(s.ImportHeight(path("big.bmp")));
    // Only the section's 4 x 2 corner is read: 1 to 4 from the first listed row and 6 to 9 from
    // the second. The fifth column and the third row are ignored.
    EXPECT_EQ(s.heightData(), (std::vector<uint8_t> { 1, 2, 3, 4, 6, 7, 8, 9 }));

    struct Case
    {
        QString file, message, title;
        int style;
    } cases[] = {
        { path("missing.bmp"),
            "There was an error loading the height map bitmap " + path("missing.bmp") + ".",
            "Error", ui::vbExclamation },
        { path("big.bmp"), "The height map specified was too small, and could not be loaded.",
            ui::ProgramName, ui::vbOKOnly },
    };
    // 3 x 1 tiles need 6 heights across, more than the 5-wide bitmap holds.
    classSection wide = sectionFrom(sctfixture::distinctTiles(3, 1)); // needs 6 x 2
    for (const Case& k : cases) {
        // Each failure is checked on its own: the messages are cleared and the heights saved
        // first. After the false return, the text, title and style must match, and the heights
        // must be unchanged.
        user.clear();
        const std::vector<uint8_t> before = wide.heightData();
        EXPECT_FALSE(wide.ImportHeight(k.file));
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->text, k.message);
        EXPECT_EQ(user.lastMessage()->title, k.title);
        EXPECT_EQ(user.lastMessage()->style, k.style);
        EXPECT_EQ(wide.heightData(), before);
    }
    user.clear();
    // An empty file name fails with no message at all.
    EXPECT_FALSE(wide.ImportHeight(QString()));
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(SectionImages, BitmapImportCutsWholeTilesAndNamesTheSectionAfterTheFile)
{
    fixture::BmpFields bmp;
    bmp.width = 100;
    bmp.height = 70;
    // Pixel i gets i % 7, so any pixel's expected byte follows from its position.
    for (int i = 0; i < 7000; ++i)
        bmp.pixels.push_back(uint8_t(i % 7));
    bmp.palette.assign(Palette.begin(), Palette.end());
    // A folder name containing a dot checks that only the file's own name and extension shape the
    // section's name.
    QDir(dir.path()).mkpath("sub.dir");
    const QString file = path("sub.dir/Cliffs.BMP");
    fixture::writeFile(file, fixture::bmpBytes(bmp));

    classSection s;
    s.Initialize();
    // 100 x 70 pixels hold 3 whole tiles across (96 pixels) and 2 down (64). The leftover 4
    // columns and 6 rows are dropped.
    ASSERT_TRUE(s.ImportBMP(file));
    // The extension is replaced whatever its letter case: Cliffs.BMP gives Cliffs.sct.
    EXPECT_EQ(s.Name, "Cliffs.sct");
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Height, 2);
    EXPECT_EQ(s.tileCount(), 6);
    // Tile 4 is cell (1, 1): its pixel (5, 3) is picture pixel (37, 35).
    EXPECT_EQ(s.tileData()[4 * 1024 + 32 * 3 + 5], (35 * 100 + 37) % 7);
    // An imported section belongs to no archive.
    EXPECT_TRUE(s.HPIName.empty());

    // A missing file and a bitmap 31 pixels wide, narrower than one tile, both fail. The section's
    // name stays empty and Hold stays 0.
    for (const QString& bad : { path("none.bmp"), path("tiny.bmp") }) {
        if (bad.endsWith("tiny.bmp")) {
            fixture::BmpFields tiny;
            tiny.width = 31;
            tiny.height = 40;
            fixture::writeFile(bad, fixture::bmpBytes(tiny));
        }
        classSection t;
        t.Initialize();
        EXPECT_FALSE(t.ImportBMP(bad));
        EXPECT_TRUE(t.Name.empty());
        EXPECT_EQ(t.Hold, 0);
    }
}

TEST_F(SectionImages, FailedBitmapSavesAreReported)
{
    classSection s = sectionFrom(sctfixture::distinctTiles(1, 1));
    // The folder does not exist, so the write fails. The message starts with the path and a colon,
    // then the system's reason.
    EXPECT_FALSE(s.ExportBMP(path("no/folder/a.bmp")));
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_TRUE(user.lastMessage()->text.startsWith(
        "There was an error saving " + path("no/folder/a.bmp") + ": "));

    // Heightmap export failures use their own text, the title Export Heightmap and an exclamation
    // style.
    EXPECT_FALSE(s.ExportHeight(path("no/folder/h.bmp")));
    EXPECT_TRUE(user.lastMessage()->text.startsWith(
        "There was an error exporting the heightmap for this section. "));
    EXPECT_EQ(user.lastMessage()->title, "Export Heightmap");
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
}

// Small pictures and section files are the ones a full disk used to swallow whole.
TEST_F(SectionImages, SavesOnAFullDiskSayTheSystemsReasonAndKeepTheOldFiles)
{
    // Skips the test where no size-limited disk can be made.
    LIMITED_DISK_OR_SKIP(disk);
    classSection s = sectionFrom(sctfixture::distinctTiles(1, 1));
    const char* const names[] = { "a.bmp", "h.bmp", "a.sct" };
    const std::vector<uint8_t> old = { 'o', 'l', 'd' };
    // Each target already holds three bytes, so a failed save can be shown not to have truncated
    // or replaced it.
    for (const char* name : names)
        fixture::writeFile(disk.path(name), old);
    // No room is left, so each write below fails.
    disk.leaveRoom(0);
    // The expected system text depends on how the fixture limits room. A full shared disk gives
    // the no-space text; otherwise the file-size limit gives the too-large text.
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";

    EXPECT_FALSE(s.ExportBMP(disk.path("a.bmp")));
    EXPECT_TRUE(user.lastMessage()->text.endsWith(": " + reason))
        << user.lastMessage()->text.toStdString();
    EXPECT_FALSE(s.ExportHeight(disk.path("h.bmp")));
    // The heightmap message ends with a full stop after the reason; the bitmap and section
    // messages do not.
    EXPECT_EQ(user.lastMessage()->text,
        "There was an error exporting the heightmap for this section. " + disk.path("h.bmp") + ": "
            + reason + ".");
    EXPECT_FALSE(s.ExportSCT(disk.path("a.sct")));
    EXPECT_EQ(user.lastMessage()->text,
        "There was an error saving " + disk.path("a.sct") + ": " + reason);
    // One message per failed save, and none extra.
    EXPECT_EQ(user.messages().size(), 3);
    for (const char* name : names)
        EXPECT_EQ(fixture::readFile(disk.path(name)), old) << name;
}
