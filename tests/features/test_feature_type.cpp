// One feature type: finding its picture through the index, loading and releasing it, and
// drawing its palette cell and map sprite.
#include "archive_index/index_globals.h"
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "features/classFeature.h"
#include "features/classFeatures.h"
#include "features/feature_globals.h"
#include "platform/pixels/game_palette.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/model3do_fixture.h"
#include "support/palette_colours.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns the fixtures' byte vectors into the string contents the archive writer takes for each
// entry.
std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A model with just two vertices at opposite corners of a flat x-z box. The tests expect a picture
// 2 × half + 1 pixels per side, so (3, 2) gives 7 × 5 and (2, 0) gives a width of 5.
fixture::Object3do flatModel(double halfX, double halfZ)
{
    fixture::Object3do o;
    o.vertices = { { -halfX, 0, -halfZ }, { halfX, 0, halfZ } };
    return o;
}

// The footprint is fixed at 2 × 3 so a test can see that AddFeature copies it.
classFeatureLoad definition(const std::string& name, const std::string& filename,
    const std::string& seqname, const std::string& object)
{
    classFeatureLoad r;
    r.Used = true;
    r.Feature = name;
    r.Filename = filename;
    r.Seqname = seqname;
    r.Objectname = object;
    r.FootprintX = 2;
    r.FootprintY = 3;
    return r;
}

// An index over one archive of pictures: a sprite file, two models, a damaged sprite file.
class FeatureType : public ProgramTest
{
protected:
    // Each test gets a new temporary directory holding one archive. The archive is registered in
    // the global HPIIndex, and AddFeature resolves sprite-file and model names to entry paths
    // through it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        archive = dir.path().toStdString() + "/Pictures.HPI";
        // One sequence, Rock1, with a single raw 3 × 2 frame whose hot spot is (1, 1). Later tests
        // check these exact pixels and this hot spot.
        const auto sprite = fixture::writeGaf(
            { { "Rock1", { fixture::gafRawFrame(3, 2, { 1, 9, 2, 3, 4, 5 }, 1, 1) } } });
        // Entry paths are stored with backslashes. As the first test expects, AddFeature turns a
        // bare name such as ROCKS into anims\\rocks.gaf and boulder into objects3d\\boulder.3do,
        // ignoring case. The broken.gaf entry holds only four bytes.
        ASSERT_TRUE(fixture::writeGameArchive(archive,
            {
                { "anims\\rocks.gaf", bytes(sprite) },
                { "anims\\broken.gaf", "GAF?" },
                { "objects3d\\boulder.3do", bytes(fixture::write3do(flatModel(3, 2)).bytes) },
                { "objects3d\\pebble.3do", bytes(fixture::write3do(flatModel(2, 0)).bytes) },
            }));
        // The index is loaded only after the archive is fully written, since every lookup goes
        // through it.
        HPIIndex.LoadHPI(archive);
    }

    // Builds a feature only through AddFeature, so HPIFile and Filename are the values that call
    // resolved.
    classFeature make(const std::string& name, const std::string& filename,
        const std::string& seqname, const std::string& object)
    {
        classFeature f;
        f.AddFeature(definition(name, filename, seqname, object));
        return f;
    }

    // Removed with its contents when the fixture ends, which deletes the archive with it.
    QTemporaryDir dir;
    std::string archive;
    ScriptedUi user;
};

} // namespace

// Lookup order: a named sprite file wins and the object is not used. The object is looked up only
// when the sprite-file name is empty.
TEST_F(FeatureType, AddFeatureLooksUpTheSpriteFileElseTheModelWithoutFallBack)
{
    classFeature sprite = make("Rock", "ROCKS", "Rock1", "boulder");
    EXPECT_EQ(sprite.Name, "Rock");
    EXPECT_EQ(sprite.FootprintX, 2);
    EXPECT_EQ(sprite.FootprintY, 3);
    EXPECT_EQ(sprite.HPIFile, archive);
    EXPECT_EQ(sprite.Filename, "anims\\rocks.gaf");

    classFeature model = make("Boulder", "", "", "boulder");
    EXPECT_EQ(model.Filename, "objects3d\\boulder.3do");

    // boulder is in the index, yet a sprite-file name that is not there gives no fallback to it.
    classFeature missing = make("Gone", "missing", "Rock1", "boulder");
    EXPECT_EQ(missing.HPIFile, "") << "a named sprite file that is not there: no model look-up";
    EXPECT_EQ(missing.Filename, "");
    // A feature with nothing to read still ends up Loaded, with a zero-size picture.
    missing.LoadImage();
    EXPECT_TRUE(missing.Loaded);
    EXPECT_EQ(missing.Width, 0);

    // A name made only of spaces trims to nothing, and the slot then takes none of the definition,
    // not even its footprint.
    classFeature blank = make("   ", "rocks", "Rock1", "");
    EXPECT_EQ(blank.Name, "") << "a name of spaces leaves a free slot";
    EXPECT_EQ(blank.FootprintX, 0);
}

TEST_F(FeatureType, LoadImageRunsOnceAndAgainOnlyAfterARelease)
{
    classFeature f = make("Rock", "rocks", "Rock1", "");
    f.LoadImage();
    ASSERT_TRUE(f.Loaded);
    EXPECT_EQ(f.Width, 3);
    EXPECT_EQ(f.Height, 2);
    EXPECT_EQ(f.PositionX, 1);
    EXPECT_EQ(f.pixels(), (std::vector<uint8_t> { 1, 9, 2, 3, 4, 5 }));

    // With the archive deleted, any real read would fail, so the unchanged width shows that the
    // second call returned early.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(archive)));
    f.LoadImage();
    EXPECT_EQ(f.Width, 3) << "a loaded picture is not read again";

    // ClearMemory keeps the picture while RetainFeatures is set or Holds is above zero. In the
    // second case Holds is left at 2.
    RetainFeatures = true;
    f.Holds = 0;
    f.ClearMemory();
    EXPECT_TRUE(f.Loaded) << "kept while the setting is on";
    RetainFeatures = false;
    f.Holds = 2;
    f.ClearMemory();
    EXPECT_TRUE(f.Loaded) << "kept while a map holds it";
    EXPECT_EQ(f.Holds, 2);

    // A negative hold count does not keep the picture: it is released and Holds is reset to 0. The
    // pixel buffer shrinks to one byte, while Width and Height stay until the next load.
    f.Holds = -1;
    f.ClearMemory();
    EXPECT_FALSE(f.Loaded);
    EXPECT_EQ(f.Holds, 0);
    EXPECT_EQ(f.pixels().size(), 1u);
    EXPECT_EQ(f.Width, 3) << "the size stays until the next load";

    // Releasing cleared Loaded, so this call reads again. With the archive gone it yields a 0 × 0
    // picture, still marked Loaded, while PositionX keeps 1.
    f.LoadImage();
    EXPECT_TRUE(f.Loaded);
    EXPECT_EQ(f.Width, 0) << "loaded again, now from an archive that is gone";
    EXPECT_EQ(f.Height, 0);
    EXPECT_EQ(f.PositionX, 1) << "a failed load keeps the hot spot";
}

// The hot spot is half the size, rounded half to even. 7 / 2 = 3.5 gives 4; 5 / 2 = 2.5 gives 2,
// both for the boulder's height and for the pebble's width.
TEST_F(FeatureType, ModelPicturesHaveTheirHotSpotAtTheCentreHalvesToEven)
{
    classFeature boulder = make("Boulder", "", "", "boulder");
    boulder.LoadImage();
    EXPECT_EQ(boulder.Width, 7);
    EXPECT_EQ(boulder.Height, 5);
    EXPECT_EQ(boulder.PositionX, 4);
    EXPECT_EQ(boulder.PositionY, 2);

    classFeature pebble = make("Pebble", "", "", "pebble");
    pebble.LoadImage();
    EXPECT_EQ(pebble.Width, 5);
    EXPECT_EQ(pebble.PositionX, 2);
}

// Each definition names something the index or the reader cannot turn into a picture. Every one
// must still leave the feature Loaded, with a 0 × 0 size and a one-byte pixel buffer.
TEST_F(FeatureType, PicturesThatCannotBeReadLeaveNoImage)
{
    struct Case
    {
        const char* what;
        classFeatureLoad def;
    };
    // Once a sprite file is named the object is ignored, so case c fails on its empty sequence
    // name instead of drawing the boulder model.
    const Case cases[] = {
        { "no such sequence", definition("a", "rocks", "Rock2", "") },
        { "damaged sprite file", definition("b", "broken", "Rock1", "") },
        { "sprite file and object, no sequence", definition("c", "rocks", "", "boulder") },
        { "object not in the index", definition("d", "", "", "missing") },
        { "nothing to draw", definition("e", "", "Rock1", "") },
    };
    for (const Case& c : cases) {
        classFeature f;
        f.AddFeature(c.def);
        f.LoadImage();
        EXPECT_TRUE(f.Loaded) << c.what;
        EXPECT_EQ(f.Width, 0) << c.what;
        EXPECT_EQ(f.Height, 0) << c.what;
        EXPECT_EQ(f.pixels().size(), 1u) << c.what;
    }
}

namespace {

// Background fill: a pixel still this colour was not painted.
constexpr QRgb Grey = qRgb(50, 60, 70);

// The palette picture and the feature palette's surface, as the main window makes them.
class PaletteCell : public FeatureType
{
protected:
    // Cells are drawn with the global Palette through FastWins[3], and the results show in the
    // picture registered for the feature-palette surface, which the checks read back.
    void SetUp() override
    {
        FeatureType::SetUp();
        Palette = pixels::gamePaletteBgr0();
        ASSERT_TRUE(FastWins[3].Initialize(640, 640, &window));
        picture = QImage(120, 140, QImage::Format_RGB32);
        picture.fill(Grey);
        seam.pictures[size_t(ui::Surface::FeaturePalette)] = &picture;
    }

    ScriptedWindow seam;
    QObject window;
    QImage picture;
};

} // namespace

// The cell at (10, 40) holds several parts. The picture sits unscaled at its top-left, with a
// frame outline at rows 38 and 62 and columns 8 and 16. A caption strip covers rows 65–85, and a
// two-row black separator lies at 83–84. y advances by the height of 20 plus 30, to 90.
TEST_F(PaletteCell, CellPlacesPictureFrameCaptionAndSeparator)
{
    // A 4 x 20 picture: column 1 transparent, the others index 200 + column.
    std::vector<uint8_t> px;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 4; ++x)
            px.push_back(x == 1 ? 9 : uint8_t(200 + x));
    const auto sprite = fixture::writeGaf({ { "t", { fixture::gafRawFrame(4, 20, px) } } });
    classFeature f;
    f.Name = "Tall";
    f.HPIFile = dir.path().toStdString() + "/tall.hpi";
    f.Filename = "anims\\tall.gaf";
    f.Seqname = "t";
    ASSERT_TRUE(fixture::writeGameArchive(f.HPIFile, { { f.Filename, bytes(sprite) } }));
    f.LoadImage();
    ASSERT_EQ(f.Width, 4);
    ASSERT_EQ(f.Height, 20);

    // y is the cell's top on entry and, on return, the top of the next cell.
    int16_t y = 40;
    f.CreatePalette(10, y, true);
    EXPECT_EQ(y, 90);

    const QRgb frame = qRgb(128, 128, 255);
    for (int row = 0; row < picture.height(); ++row) {
        for (int col = 0; col < picture.width(); ++col) {
            const QRgb got = picture.pixel(col, row);
            QRgb want = Grey;
            bool caption = false;
            // Separator rows are tested first because they lie over the caption strip. Caption
            // pixels are skipped here because their text depends on the installed fonts.
            if (row == 83 || row == 84)
                want = qRgb(0, 0, 0); // separator across the whole width, over the caption
            else if (row >= 65 && row <= 85 && col >= 10)
                caption = true;
            else if (col >= 10 && col < 14 && row >= 40 && row < 60)
                want = col == 11 ? gameColour(255) : gameColour(uint8_t(200 + col - 10));
            else if ((row == 38 || row == 62) && col >= 8 && col <= 16)
                want = frame;
            else if ((col == 8 || col == 16) && row >= 38 && row <= 62)
                want = frame;
            if (caption)
                continue;
            ASSERT_EQ(got, want) << "at " << col << ", " << row;
        }
    }
    // The caption strip is white where no text is; its right part holds no text for this name.
    for (int row = 65; row <= 85; ++row) {
        if (row == 83 || row == 84)
            continue;
        for (int col = 80; col < picture.width(); ++col)
            ASSERT_EQ(picture.pixel(col, row), qRgb(255, 255, 255)) << col << ", " << row;
    }
    // Ink is required only when Qt finds a font family; without one the strip may stay blank.
    if (!QFontDatabase::families().isEmpty()) {
        bool inked = false;
        for (int row = 65; row < 83; ++row)
            for (int col = 10; col < 80; ++col)
                inked = inked || picture.pixel(col, row) != qRgb(255, 255, 255);
        EXPECT_TRUE(inked) << "the name is printed at the strip's top-left";
    }
}

TEST_F(PaletteCell, ACellWhosePictureWasLetGoShowsNoOtherPicture)
{
    // Both draw from the same sprite; the second one's picture is released and keeps its size.
    classFeature shown = make("Rock", "rocks", "Rock1", "");
    classFeature released = make("Stone", "rocks", "Rock1", "");
    shown.LoadImage();
    released.LoadImage();
    released.ClearMemory();
    ASSERT_FALSE(released.Loaded);
    ASSERT_EQ(released.Height, 2);

    int16_t y = 10;
    shown.CreatePalette(10, y, false);
    // The picture's top-left pixel, index 1, sits exactly at the cell's x and y, so the hot spot
    // (1, 1) plays no part in the palette.
    ASSERT_EQ(picture.pixel(10, 10), gameColour(1)) << "the first cell shows its picture";
    y = 60;
    // With its pixels released this cell copies nothing, so its area keeps the background rather
    // than the previous cell's picture.
    released.CreatePalette(10, y, false);
    // 60 + 2 + 30 = 92: the Height kept after release still sets the cell size.
    EXPECT_EQ(y, 92) << "the cell keeps the size it had";
    for (int row = 60; row < 62; ++row)
        for (int col = 10; col < 13; ++col)
            EXPECT_EQ(picture.pixel(col, row), Grey)
                << "the surface's last picture at " << col << ", " << row;
}

// A feature with no file loads as 0 × 0. Selected, it still gets a 5 × 5 frame ring centred on
// (30, 20). Its cell is 30 high, so y goes to 50 and the separator lands on rows 43–44.
TEST_F(PaletteCell, SelectedCellWithoutPictureShowsItsFrame)
{
    classFeature f;
    f.Name = "";
    f.LoadImage();
    int16_t y = 20;
    f.CreatePalette(30, y, true);
    EXPECT_EQ(y, 50);
    const QRgb frame = qRgb(128, 128, 255);
    for (int row = 16; row <= 24; ++row) {
        for (int col = 26; col <= 34; ++col) {
            const bool ring = (row == 18 || row == 22 || col == 28 || col == 32) && row >= 18
                && row <= 22 && col >= 28 && col <= 32;
            EXPECT_EQ(picture.pixel(col, row), ring ? frame : Grey) << col << ", " << row;
        }
    }
    EXPECT_EQ(picture.pixel(0, 43), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(119, 44), qRgb(0, 0, 0));

    // 32760 + 30 does not fit in int16_t; the result is held at 32767.
    int16_t tall = 32760;
    f.CreatePalette(0, tall, false);
    EXPECT_EQ(tall, 32767) << "the next cell moves off the palette instead of wrapping";
}

TEST_F(FeatureType, MapSpriteKeepsTheMapUnderTransparentPixelsAndFramesASelection)
{
    // A 12 × 10 map surface filled with index 50, so drawn pixels stand out.
    ASSERT_TRUE(FastWins[0].Initialize(12, 10, nullptr));
    std::fill(FastWins[0].bits().begin(), FastWins[0].bits().end(), uint8_t(50));
    classFeature f = make("Rock", "rocks", "Rock1", "");
    f.LoadImage(); // 3 x 2: 1 9 2 / 3 4 5
    // Sprites go with their top-left at the given point: (2, 3) covers columns 2–4 and rows 3–4,
    // and the hot spot is not applied.
    f.DrawMapFeature(2, 3, true);
    f.DrawMapFeature(8, 6, false);
    // Only row 9, columns 10 and 11, fall inside. Column 11 is the transparent 9, so just the 1
    // shows.
    f.DrawMapFeature(10, 9, false); // partly off the surface

    // In the selected copy, the transparent pixel and the column and row just past the sprite
    // carry index 249. The unselected copy leaves the map's 50 under its transparent pixel.
    const std::vector<std::string> want = {
        "............",
        "............",
        "............",
        "..1#2#......",
        "..345#......",
        "..####......",
        "........1.2.",
        "........345.",
        "............",
        "..........1.",
    };
    const auto bits = FastWins[0].bits();
    for (int y = 0; y < 10; ++y) {
        std::string row;
        for (int x = 0; x < 12; ++x) {
            const uint8_t p = bits[size_t(y * 12 + x)];
            // '.' marks the untouched 50, '#' marks index 249, and a digit marks any other index.
            row += p == 50 ? '.' : p == 249 ? '#' : char('0' + p);
        }
        EXPECT_EQ(row, want[size_t(y)]) << "row " << y;
    }
}
