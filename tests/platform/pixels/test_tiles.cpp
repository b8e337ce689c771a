// Cutting pictures into tiles and the tile checksums.
#include "platform/pixels/pixels.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <vector>

using Tiles = ProgramTest;

TEST_F(Tiles, PictureIsCutRowByRowFromTheTopLeft)
{
    const int32_t w = 100, h = 70;
    std::vector<uint8_t> picture(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            picture[size_t(y) * w + x] = uint8_t(x * 3 + y * 7);
    std::vector<uint8_t> tiles(7 * 1024, 0xCC);
    pixels::CreateTilesFromBmp(picture, tiles, w, h);
    for (int k = 0; k < 6; ++k) {
        int left = (k % 3) * 32, top = (k / 3) * 32;
        for (int line = 0; line < 32; ++line)
            for (int col = 0; col < 32; ++col)
                ASSERT_EQ(tiles[size_t(k) * 1024 + line * 32 + col],
                    picture[size_t(top + line) * w + left + col])
                    << "tile " << k << " at " << col << "," << line;
    }
    // Pixels past the last whole tile are ignored: a seventh tile is never written.
    EXPECT_EQ(tiles[6 * 1024], 0xCC);
    EXPECT_EQ(tiles.back(), 0xCC);
}

TEST_F(Tiles, CuttingStaysInsideBothBuffers)
{
    std::vector<uint8_t> picture(64 * 64, 5);
    // Room for one tile of four: only that one is written.
    std::vector<uint8_t> backing(3 * 1024, 0xCC);
    pixels::CreateTilesFromBmp(picture, std::span(backing).first(1024 + 100), 64, 64);
    EXPECT_EQ(backing[1023], 5);
    EXPECT_EQ(backing[1024], 0xCC);
    // A picture smaller than it says: tiles whose rows it lacks are not read.
    std::vector<uint8_t> tiles(4 * 1024, 0xCC);
    pixels::CreateTilesFromBmp(std::span(picture).first(64 * 40), tiles, 64, 64);
    EXPECT_EQ(tiles[1024 + 1023], 5);
    EXPECT_EQ(tiles[2 * 1024 + 8 * 32], 0xCC);
    // Narrower or lower than one tile: nothing.
    std::vector<uint8_t> none(1024, 0xCC);
    pixels::CreateTilesFromBmp(picture, none, 31, 64);
    pixels::CreateTilesFromBmp(picture, none, 64, 0);
    EXPECT_EQ(none[0], 0xCC);
}

TEST_F(Tiles, EqualTilesGiveEqualChecksums)
{
    std::vector<uint8_t> tiles(5 * 1024);
    for (size_t i = 0; i < 1024; ++i) {
        tiles[i] = uint8_t(i * 13);
        tiles[2 * 1024 + i] = uint8_t(i * 13);
        tiles[3 * 1024 + i] = uint8_t(i * 13);
    }
    tiles[3 * 1024 + 1023] ^= 1;
    std::vector<int32_t> sums(6, 12345);
    pixels::CreateTileChecksumList(tiles, sums, 4);
    EXPECT_EQ(sums[0], sums[2]);
    EXPECT_NE(sums[0], sums[1]);
    EXPECT_NE(sums[0], sums[3]) << "a one-byte change should give another checksum";
    EXPECT_EQ(sums[1], sums[4]);
    EXPECT_EQ(sums[5], 12345);

    // A last index past either array writes only what both hold.
    std::vector<int32_t> few(2, 7);
    pixels::CreateTileChecksumList(tiles, few, 100);
    EXPECT_EQ(few[1], sums[1]);
    std::vector<int32_t> many(8, 7);
    pixels::CreateTileChecksumList(std::span(tiles).first(2 * 1024 + 5), many, 7);
    EXPECT_EQ(many[1], sums[1]);
    EXPECT_EQ(many[2], 7);
}

TEST_F(Tiles, AChangeAnywhereInATileChangesItsChecksum)
{
    std::vector<uint8_t> tile(1024);
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = uint8_t(i * 29 + 3);
    std::vector<int32_t> original(1);
    pixels::CreateTileChecksumList(tile, original, 0);
    // Each byte of a word and each of the words hashed side by side, first and last included.
    for (size_t at : { 0, 1, 7, 8, 15, 16, 24, 31, 32, 511, 1000, 1016, 1023 }) {
        std::vector<uint8_t> changed = tile;
        changed[at] ^= 0x10;
        std::vector<int32_t> sum(1);
        pixels::CreateTileChecksumList(changed, sum, 0);
        EXPECT_NE(sum[0], original[0]) << "byte " << at;
    }
    // Two bytes swapped between words: the order of the bytes counts, not only their values.
    std::vector<uint8_t> swapped = tile;
    std::swap(swapped[3], swapped[11]);
    std::vector<int32_t> sum(1);
    pixels::CreateTileChecksumList(swapped, sum, 0);
    EXPECT_NE(sum[0], original[0]);
}
