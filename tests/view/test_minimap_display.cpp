// Showing the minimap: its shown size, the stretched picture, the view rectangle, the start dots,
// a click turned into a scroll of the main view, and its bitmap files.
#include "canvas/canvas_state.h"
#include "canvas/classMinimap.h"
#include "canvas/fast_wins.h"
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "support/bmp_fixture.h"
#include "support/limited_disk.h"
#include "support/palette_colours.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A 128 x 128-cell map (playable 2016 x 1920) open as the current map, seen through a 640 x 480
// canvas, with a 128-pixel minimap picture.
class MinimapDisplay : public ProgramTest
{
protected:
    ScriptedUi user;
    ScriptedWindow windows;
    QImage picture { 128, 128, QImage::Format_RGB32 };
    QObject window;
    classTAMap* map = nullptr;

    void SetUp() override
    {
        for (size_t n = 0; n < 256; ++n) {
            Palette[n * 4] = uint8_t(n); // blue
            Palette[n * 4 + 1] = uint8_t(255 - n); // green
            Palette[n * 4 + 2] = uint8_t(n / 2); // red
        }
        ASSERT_TRUE(FastWins[0].Initialize(640, 480, &window));
        ASSERT_TRUE(FastWins[1].Initialize(252, 252, &window));
        StartColors = DefaultStartColors;
        ShowMinimap = true;
        MapCanvas.ScaleWidth = 640;
        MapCanvas.ScaleHeight = 480;
        windows.pictures[size_t(ui::Surface::Minimap)] = &picture;

        Maps.push_back(std::make_unique<classTAMap>());
        CurrentMap = 0;
        map = Maps[0].get();
        map->TNTHeader[1] = map->TNTHeader[2] = 128;
        map->TileMap.assign(64 * 64, 0);
        map->TileData.assign(1024, 3);
        map->Heights.assign(128 * 128, 0);
        map->FeatureMap.assign(128 * 128, classTAMap::NoFeature);
        map->MapLoaded = true;
        map->Minimap.HeaderWidth = map->Minimap.HeaderHeight = 128;
        map->ResizeMapScrollBars();
    }

    QRgb shown(int x, int y) const { return picture.pixel(x, y); }
    // The minimap window's picture of side by side pixels, or none.
    void pictureSide(int side)
    {
        picture = side > 0 ? QImage(side, side, QImage::Format_RGB32) : QImage();
    }
};

} // namespace

TEST_F(MinimapDisplay, ShownSizeFollowsThePictureHeightRoundedToNearest)
{
    struct Case
    {
        int32_t w, h, box, scaleW, scaleH;
    } cases[] = {
        { 128, 128, 128, 128, 122 }, // 121.9
        { 64, 64, 128, 128, 116 }, // 115.6
        { 64, 128, 256, 132, 256 }, // 132.3
        { 16, 22, 64, 64, 64 }, // square
        { 2, 2, 128, 0, 0 }, // no playable area
    };
    for (const Case& c : cases) {
        classMinimap m;
        m.HeaderWidth = c.w;
        m.HeaderHeight = c.h;
        pictureSide(c.box);
        m.MiniMapCalculateDimensions();
        EXPECT_EQ(m.MiniMapScaleWidth, c.scaleW) << c.w << "x" << c.h;
        EXPECT_EQ(m.MiniMapScaleHeight, c.scaleH) << c.w << "x" << c.h;
    }
    // While the window is hidden the shown size stays as it was.
    ShowMinimap = false;
    classMinimap m;
    m.HeaderWidth = m.HeaderHeight = 128;
    m.MiniMapCalculateDimensions();
    EXPECT_EQ(m.MiniMapScaleWidth, 0);
}

TEST_F(MinimapDisplay, RefreshStretchesThePictureAndDrawsTheRectangleAndDots)
{
    classMinimap& m = map->Minimap;
    std::fill(m.data().begin(), m.data().end(), 9);
    m.data()[0] = 1;
    m.data()[239 * 252 + 251] = 2; // the picture's last pixel (252 x 240)
    m.data()[240 * 252] = 3; // below the picture: not shown
    map->StartX[1] = 1008; // the middle of the playable area
    map->StartZ[1] = 960;
    map->StartX[2] = 500; // not set: z is 0
    ShowStartingPositions = true;
    MapCanvas.HScroll.Value = 10;
    map->MiniMapRefresh();

    ASSERT_FALSE(windows.changedPictures[size_t(ui::Surface::Minimap)].empty());
    EXPECT_EQ(shown(0, 0), currentColour(1));
    EXPECT_EQ(shown(127, 121), currentColour(2));
    EXPECT_EQ(shown(0, 122), qRgb(0, 0, 0)) << "below the shown picture";
    // Player 1's dots around (64, 61); the centre keeps the picture.
    const QRgb red = currentColour(StartColors[1]);
    for (const auto& p :
        { std::pair { 63, 61 }, { 65, 61 }, { 64, 60 }, { 64, 62 }, { 63, 60 }, { 65, 62 } })
        EXPECT_EQ(shown(p.first, p.second), red) << p.first << "," << p.second;
    EXPECT_EQ(shown(64, 61), currentColour(9));
    EXPECT_EQ(shown(32, 1), currentColour(9)) << "player 2 has no dots around (31, 0)";
    EXPECT_EQ(m.data()[size_t(30 * 252 + 126)], 9) << "dots are never part of the picture bytes";

    // The rectangle: the canvas's 20 x 15 tiles at the minimap's scale, placed from the bars.
    // Left 128 x 10 x 32 / 2016 = 20.3; width 640 x 128 / 2016 = 40.6 and height
    // 480 x 122 / 1920 = 30.5 (to even), each one more.
    ASSERT_FALSE(windows.minimapFrames.empty());
    EXPECT_EQ(windows.minimapFrames.back().first, QRect(20, 0, 42, 31));

    // A start position at the very left gives dots at -1, outside the picture.
    map->StartX[1] = 2;
    map->MiniMapRefresh();
    EXPECT_EQ(shown(1, 61), red);
}

TEST_F(MinimapDisplay, APositionWithXOrZAtZeroIsUnsetAndHasNoDots)
{
    std::fill(map->Minimap.data().begin(), map->Minimap.data().end(), 9);
    ShowStartingPositions = true;
    map->MiniMapRefresh();
    const QImage withoutDots = picture.copy();
    const struct
    {
        const char* name;
        int32_t x, z;
        bool dots;
    } cases[] = {
        { "x at 0", 0, 960, false },
        { "z at 0", 1008, 0, false },
        { "both at 0", 0, 0, false },
        { "the first pixel of the map", 1, 1, true },
    };
    for (const auto& c : cases) {
        map->StartX.fill(0);
        map->StartZ.fill(0);
        map->StartX[3] = c.x;
        map->StartZ[3] = c.z;
        map->MiniMapRefresh();
        EXPECT_EQ(picture != withoutDots, c.dots) << c.name;
    }
    // Around (0, 0) only the dots that fall on the picture are set.
    EXPECT_EQ(shown(1, 1), currentColour(StartColors[3]));
    EXPECT_EQ(shown(0, 0), currentColour(9));
}

TEST_F(MinimapDisplay, ClickCentresTheRectangleAndScrollsTheMainView)
{
    map->Minimap.MiniMapCalculateDimensions();
    struct Case
    {
        float x, y;
        int32_t viewX, viewY;
    } cases[] = {
        { 64, 61, 21, 22 }, // left 44, top 46
        { 127, 121, 42, 45 }, // flush with the right and bottom edges: left 87, top 92
        { 3, 2, 0, 0 }, // at the top-left
        { 64.4f, 61.6f, 21, 23 }, // top 46.6 rounds to 47
    };
    for (const Case& c : cases) {
        map->MiniMapUpdateView(c.x, c.y, false);
        EXPECT_EQ(map->ViewX, c.viewX) << c.x << "," << c.y;
        EXPECT_EQ(map->ViewY, c.viewY) << c.x << "," << c.y;
        ASSERT_FALSE(windows.minimapFrames.empty());
        EXPECT_TRUE(windows.minimapFrames.back().second) << "shown again after the scroll";
    }
    // Tile coordinates are taken as they are, held at the bars' ends.
    map->MiniMapUpdateView(30.4f, 70, true);
    EXPECT_EQ(map->ViewX, 30);
    EXPECT_EQ(map->ViewY, 50);

    // A minimap never shown at any size, or a map with no playable area: clicks do nothing.
    pictureSide(0);
    map->MiniMapUpdateView(64, 61, false);
    EXPECT_EQ(map->ViewX, 30);
    pictureSide(128);
    map->Minimap.HeaderWidth = 2;
    map->MiniMapUpdateView(64, 61, false);
    EXPECT_EQ(map->ViewX, 30);
}

TEST_F(MinimapDisplay, ExportAndImportRoundTripAs252By252Bitmaps)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mini.bmp");
    classMinimap& m = map->Minimap;
    for (size_t i = 0; i < m.data().size(); ++i)
        m.data()[i] = uint8_t(i * 7 + i / 252);
    const std::vector<uint8_t> picture = m.data();
    ASSERT_TRUE(m.Export(path));
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path, false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Header.biWidth, 252);
    EXPECT_EQ(bitmap->Header.biHeight, 252);

    std::fill(m.data().begin(), m.data().end(), 0);
    ASSERT_TRUE(m.Import(path));
    // Index 100 marks where the picture ends, so the map's 252 x 240 picture shows its
    // stand-in there instead (101 in this palette); the rows below it come as they are.
    std::vector<uint8_t> expected = picture;
    std::replace(expected.begin(), expected.begin() + 240 * 252, uint8_t(100), uint8_t(101));
    EXPECT_EQ(m.data(), expected);
    EXPECT_TRUE(user.messages().isEmpty());

    // A top-down file of 252 rows is taken too, its indexes unchanged whatever its palette.
    fixture::BmpFields topDown;
    topDown.width = topDown.height = 252;
    topDown.topDown = true;
    topDown.pixels.assign(classMinimap::DataSize, 0);
    topDown.pixels[0] = 77;
    topDown.palette = fixture::distinctPalette();
    fixture::writeFile(dir.filePath("top.bmp"), fixture::bmpBytes(topDown));
    ASSERT_TRUE(m.Import(dir.filePath("top.bmp")));
    EXPECT_EQ(m.data()[0], 77);
    EXPECT_EQ(m.data()[1], 0);
}

TEST_F(MinimapDisplay, TheBackgroundIndexNeverShowsInsideThePicture)
{
    // Entry 200 shows the colour of 100 in this palette of no grey, so it stands in for 100;
    // a tile's average of that colour is nearest to both, and 100 is the lower.
    std::copy_n(Palette.begin() + 400, 4, Palette.begin() + 800);
    // Tile 0 is all index 100, as a new map's blank tile; tile 1 all 5, at tile (10, 10).
    map->TileData.assign(2048, 100);
    std::fill(map->TileData.begin() + 1024, map->TileData.end(), 5);
    map->TileMap[10 * 64 + 10] = 1;
    classMinimap& m = map->Minimap;
    ASSERT_EQ(m.BackgroundStandIn(Palette), 200);

    // The picture is 252 x 240: inside it the stand-in or the tile's colour, below it 100.
    auto expectPicture = [&](const char* source, uint8_t tileColour) {
        ASSERT_EQ(m.MiniMapWidth, 252) << source;
        ASSERT_EQ(m.MiniMapHeight, 240) << source;
        size_t standIns = 0, coloured = 0;
        for (size_t row = 0; row < 252; ++row)
            for (size_t col = 0; col < 252; ++col) {
                const uint8_t shown = m.data()[row * 252 + col];
                if (row >= 240) {
                    ASSERT_EQ(shown, 100) << source << ": padding row " << row;
                    continue;
                }
                ASSERT_NE(shown, 100) << source << ": " << col << ", " << row;
                standIns += shown == 200;
                coloured += shown == tileColour;
            }
        EXPECT_EQ(standIns + coloured, size_t(252 * 240)) << source;
        EXPECT_GT(coloured, 0u) << source;
    };
    map->MiniMapCreateDraft();
    expectPicture("draft", 5);
    map->MiniMapCreateFinal();
    expectPicture("final", 5);

    // An imported picture of 100 everywhere but one pixel: inside the map's picture the
    // stand-in, below it the file's 100 as it is.
    QTemporaryDir dir;
    fixture::BmpFields bmp;
    bmp.width = bmp.height = 252;
    bmp.topDown = true;
    bmp.pixels.assign(classMinimap::DataSize, 100);
    bmp.pixels[252 * 5 + 9] = 5;
    bmp.palette = fixture::distinctPalette();
    fixture::writeFile(dir.filePath("blank.bmp"), fixture::bmpBytes(bmp));
    ASSERT_TRUE(m.Import(dir.filePath("blank.bmp")));
    expectPicture("import", 5);
    EXPECT_EQ(m.data()[252 * 5 + 9], 5);
}

TEST_F(MinimapDisplay, AnImportedPictureOfATallMapKeepsIndex100InItsPaddingColumns)
{
    // 64 x 128 cells: a playable 992 x 1920, so a picture 130 wide and 252 high; the columns
    // right of it are padding, which tools that list maps cut by its index 100.
    classMinimap& m = map->Minimap;
    m.HeaderWidth = 64;
    QTemporaryDir dir;
    fixture::BmpFields bmp;
    bmp.width = bmp.height = 252;
    bmp.topDown = true;
    bmp.pixels.assign(classMinimap::DataSize, 100);
    bmp.palette = fixture::distinctPalette();
    fixture::writeFile(dir.filePath("tall.bmp"), fixture::bmpBytes(bmp));
    ASSERT_TRUE(m.Import(dir.filePath("tall.bmp")));
    ASSERT_EQ(m.MiniMapWidth, 130);
    ASSERT_EQ(m.MiniMapHeight, 252);
    const uint8_t standIn = m.BackgroundStandIn(Palette);
    ASSERT_NE(standIn, 100);
    for (size_t row = 0; row < 252; ++row)
        for (size_t col = 0; col < 252; ++col)
            ASSERT_EQ(m.data()[row * 252 + col], col < 130 ? standIn : 100) << col << ", " << row;
}

TEST_F(MinimapDisplay, BadBitmapsAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    classMinimap& m = map->Minimap;
    std::fill(m.data().begin(), m.data().end(), 42);
    const std::vector<uint8_t> before = m.data();

    fixture::BmpFields fields;
    fields.width = fields.height = 252;
    const std::vector<uint8_t> good = fixture::bmpBytes(fields);
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + 2000);
    std::vector<uint8_t> corrupted = good;
    fixture::patchU16(corrupted, fixture::BiBitCount, 24);
    fields.height = 253;
    fixture::writeFile(dir.filePath("tall.bmp"), fixture::bmpBytes(fields));
    fixture::writeFile(dir.filePath("cut.bmp"), truncated);
    fixture::writeFile(dir.filePath("bad.bmp"), corrupted);
    struct Case
    {
        QString file, message, title;
    } cases[] = {
        { dir.filePath("tall.bmp"), "The Minimap bitmap must be exactly 252 x 252 pixels.",
            ui::ProgramName },
        { dir.filePath("cut.bmp"),
            "There was an error loading the bitmap " + dir.filePath("cut.bmp") + ".", "Error" },
        { dir.filePath("bad.bmp"),
            "There was an error loading the bitmap " + dir.filePath("bad.bmp") + ".", "Error" },
        { dir.filePath("none.bmp"),
            "There was an error loading the bitmap " + dir.filePath("none.bmp") + ".", "Error" },
    };
    for (const Case& c : cases) {
        user.clear();
        EXPECT_FALSE(m.Import(c.file));
        ASSERT_NE(user.lastMessage(), nullptr) << c.file.toStdString();
        EXPECT_EQ(user.lastMessage()->text, c.message);
        EXPECT_EQ(user.lastMessage()->title, c.title);
        EXPECT_EQ(m.data(), before) << c.file.toStdString();
    }

    user.clear();
    EXPECT_FALSE(m.Import(""));
    EXPECT_TRUE(user.messages().isEmpty()) << "an empty name does nothing";

    // An export that cannot be written says so and keeps the file that was there.
    const QString kept = dir.filePath("kept.bmp");
    fixture::writeFile(kept, good);
    EXPECT_FALSE(m.Export(dir.filePath("missing/mini.bmp")));
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_EQ(user.lastMessage()->title, ui::ProgramName);
    EXPECT_TRUE(user.lastMessage()->text.startsWith(
        "There was an error saving " + dir.filePath("missing/mini.bmp") + ": "));
    EXPECT_EQ(fixture::readFile(kept), good);
}

TEST_F(MinimapDisplay, AnExportOnAFullDiskNamesTheFileAndTheSystemsReason)
{
    LIMITED_DISK_OR_SKIP(disk);
    const std::vector<uint8_t> old = { 'o', 'l', 'd' };
    fixture::writeFile(disk.path("mini.bmp"), old);
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    // The picture is 62 KB: with a few KB free only part of it fits.
    for (qint64 room : { 0, 8192, 12288 }) {
        SCOPED_TRACE(room);
        disk.leaveRoom(room);
        user.clear();
        EXPECT_FALSE(map->Minimap.Export(disk.path("mini.bmp")));
        ASSERT_EQ(user.messages().size(), 1);
        EXPECT_EQ(user.messages()[0].toStdString(),
            ("There was an error saving " + disk.path("mini.bmp") + ": " + reason).toStdString());
        EXPECT_EQ(fixture::readFile(disk.path("mini.bmp")), old);
    }
}
