// The minimap's picture size, its block of the map file and the stand-in for its background.
#include "canvas/classMinimap.h"
#include "platform/format_error.h"
#include "platform/pixels/game_palette.h"
#include "support/program_test.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>

using Minimap = ProgramTest;

TEST_F(Minimap, PictureSizeFollowsThePlayableArea)
{
    struct Case
    {
        int32_t w, h, playW, playH, picW, picH;
    } cases[] = {
        { 64, 64, 992, 896, 252, 227 }, // 227.6 rounds down
        { 128, 128, 2016, 1920, 252, 240 }, { 64, 128, 992, 1920, 130, 252 }, // 130.2 rounds down
        { 16, 22, 224, 224, 252, 252 }, // square
        { 2, 2, 0, -96, 252, 0 }, // the smallest map: no fault on a zero side
    };
    for (const auto& c : cases) {
        classMinimap m;
        m.HeaderWidth = c.w;
        m.HeaderHeight = c.h;
        m.MiniMapCalculateDimensions();
        EXPECT_EQ(m.TNTMapWidth, c.playW) << c.w << "x" << c.h;
        EXPECT_EQ(m.TNTMapHeight, c.playH) << c.w << "x" << c.h;
        EXPECT_EQ(m.MiniMapWidth, c.picW) << c.w << "x" << c.h;
        EXPECT_EQ(m.MiniMapHeight, c.picH) << c.w << "x" << c.h;
    }
}

TEST_F(Minimap, BlockIsTheTwoSizesThenThePicture)
{
    classMinimap m;
    EXPECT_EQ(m.data(), std::vector<uint8_t>(classMinimap::DataSize, 0));
    std::vector<uint8_t> pixels(classMinimap::DataSize + 5);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7);
    m.MiniMapLoad(pixels);

    std::vector<uint8_t> block(2 + classMinimap::BlockSize, 0xEE);
    m.WriteMinimap(block, 2);
    EXPECT_EQ(block[0], 0xEE);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 2, block.begin() + 10),
        std::vector<uint8_t>({ 252, 0, 0, 0, 252, 0, 0, 0 }));
    EXPECT_TRUE(std::equal(block.begin() + 10, block.end(), pixels.begin()));
}

TEST_F(Minimap, ShortInputLeavesNothingOfTheOldPictureAndShortBuffersAreRefused)
{
    classMinimap m;
    std::fill(m.data().begin(), m.data().end(), 9);
    EXPECT_THROW(m.MiniMapLoad(std::vector<uint8_t>(classMinimap::DataSize - 500, 1)), FormatError);
    EXPECT_EQ(m.data()[classMinimap::DataSize - 501], 1);
    EXPECT_EQ(m.data()[classMinimap::DataSize - 500], 100);
    EXPECT_EQ(m.data().back(), 100);

    // Room for the sizes only, or a position past the end: nothing is written.
    std::vector<uint8_t> small(12, 0xEE);
    EXPECT_FALSE(m.WriteMinimap(small, 4));
    EXPECT_EQ(small, std::vector<uint8_t>(12, 0xEE));
    std::vector<uint8_t> oneShort(classMinimap::BlockSize + 3, 0xEE);
    EXPECT_FALSE(m.WriteMinimap(oneShort, 4));
    EXPECT_FALSE(m.WriteMinimap(oneShort, size_t(-1)));
    EXPECT_EQ(oneShort, std::vector<uint8_t>(classMinimap::BlockSize + 3, 0xEE));
}

TEST_F(Minimap, BackgroundStandInIsTheNearestOtherColourOfThePalette)
{
    // Blue, green, red of an entry of a palette that is black but for the entries set.
    struct Entry
    {
        size_t index;
        uint8_t red, green, blue;
    };
    const struct
    {
        const char* name;
        std::vector<Entry> entries;
        uint8_t standIn;
    } cases[] = {
        { "the same colour under another index", { { 200, 123, 151, 255 } }, 200 },
        // 40 is 25 away in red alone, 30 is 10 away in each: the sum of the differences counts.
        { "by the sum of differences", { { 30, 133, 161, 245 }, { 40, 148, 151, 255 } }, 40 },
        { "ties to the lower index", { { 150, 123, 151, 250 }, { 50, 128, 151, 255 } }, 50 },
        { "never 100 itself", { { 101, 0, 0, 1 } }, 101 },
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 1024> palette {};
        palette[100 * 4] = 255; // index 100: red 123, green 151, blue 255
        palette[100 * 4 + 1] = 151;
        palette[100 * 4 + 2] = 123;
        for (const Entry& e : c.entries) {
            palette[e.index * 4] = e.blue;
            palette[e.index * 4 + 1] = e.green;
            palette[e.index * 4 + 2] = e.red;
        }
        EXPECT_EQ(int(classMinimap::BackgroundStandIn(palette)), int(c.standIn)) << c.name;
    }

    // The game's palette as the editor carries it.
    EXPECT_EQ(int(classMinimap::BackgroundStandIn(pixels::gamePaletteBgr0())), 225);
}

TEST_F(Minimap, RealPaletteFileGivesTheBackgroundTheSameStandIn)
{
    // The game's palette as the game's own file holds it.
    QFile file(QStringLiteral(QUORVANE_SHARED_DATA "/palette.pal"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "shared data folder with palette.pal not found";
    const QByteArray rgb = file.readAll();
    ASSERT_EQ(rgb.size(), 1024);
    std::array<uint8_t, 1024> real {};
    for (size_t i = 0; i < 256; ++i)
        for (size_t k = 0; k < 3; ++k)
            real[i * 4 + k]
                = uint8_t(rgb[qsizetype(i * 4 + 2 - k)]); // red, green, blue in the file
    EXPECT_EQ(int(classMinimap::BackgroundStandIn(real)), 225);
}
