// The minimap's picture size and its block of the map file.
#include "canvas/classMinimap.h"
#include "platform/format_error.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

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
