// The program's BMP files: the exact bytes written, safe replacement of old files, and loading
// them back.
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "support/bmp_fixture.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads four bytes little-endian, the order of the BMP header fields. Through at() a file shorter
// than the field fails the test with an exception rather than reading past the end.
uint32_t u32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16
        | uint32_t(b.at(at + 3)) << 24;
}

// Fills bytes as i * 5 + 3, wrapping at 256 (0 gives 3, 1 gives 8, 51 gives 2), so any reversed,
// shifted or padded row shows up as a mismatch.
std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 5 + 3);
    return bytes;
}

// Each test gets a fresh temporary folder, removed when the fixture is destroyed, so file names
// can repeat across tests.
class ModBmp : public ProgramTest
{
protected:
    QString path(const char* name) const { return mDir.filePath(name); }
    QTemporaryDir mDir;
    std::vector<uint8_t> mPalette = fixture::distinctPalette();
};

} // namespace

TEST_F(ModBmp, FlippedSixByTwoIsPaddedAndReversed)
{
    auto pixels = pattern(12);
    ASSERT_TRUE(SaveBitmapFile(path("a.bmp"), pixels, mPalette, 6, 2, true));
    auto file = fixture::readFile(path("a.bmp"));
    ASSERT_EQ(file.size(), 1094u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // 1094 is 14 + 40 header bytes, 1024 palette bytes and two rows of 6 pixels padded to 8.
    // Offset 26 reads the plane count 1 and the bit count 8 as one 32-bit value, and offsets 46
    // and 50 give 256 colours used and important.
    const std::pair<size_t, uint32_t> fields[] = { { 2, 1094 }, { 6, 0 }, { 10, 1078 }, { 14, 40 },
        { 18, 6 }, { 22, 2 }, { 26, 0x00080001 }, { 30, 0 }, { 34, 0 }, { 38, 0 }, { 42, 0 },
        { 46, 256 }, { 50, 256 } };
    for (auto [at, value] : fields)
        EXPECT_EQ(u32At(file, at), value) << "offset " << at;
    // The reserved byte of each entry is written as given.
    EXPECT_TRUE(std::equal(mPalette.begin(), mPalette.end(), file.begin() + 54));
    std::vector<uint8_t> rows(file.begin() + 1078, file.end());
    // The first file row holds the last source row; bytes 6 and 7 of each row are padding.
    for (size_t i = 0; i < 16; ++i) {
        // Byte i falls in file row i / 8 and column i % 8. File row 0 holds source row 1, so i = 9
        // expects pixels[1], which is 8.
        size_t row = i / 8, col = i % 8;
        uint8_t want = col < 6 ? pixels[(1 - row) * 6 + col] : 0;
        EXPECT_EQ(rows[i], want) << "file byte " << 1078 + i;
    }
}

TEST_F(ModBmp, RowLengthsAndUnflippedArrays)
{
    // 252 is a multiple of 4, so rows take no padding and the pixel data is exactly 252 * 252 =
    // 63504 bytes.
    ASSERT_TRUE(SaveBitmapFile(path("b.bmp"), pattern(252 * 252), mPalette, 252, 252, true));
    EXPECT_EQ(QFile(path("b.bmp")).size(), 1078 + 63504);

    auto bottomUp = pattern(2048);
    // Rows of 64 need no padding, and without the flip the array is written in its own order, so
    // the data matches byte for byte.
    ASSERT_TRUE(SaveBitmapFile(path("c.bmp"), bottomUp, mPalette, 64, 32, false));
    auto file = fixture::readFile(path("c.bmp"));
    ASSERT_EQ(file.size(), 1078u + 2048);
    EXPECT_EQ(u32At(file, 2), 1078u + 2048);
    EXPECT_TRUE(std::equal(bottomUp.begin(), bottomUp.end(), file.begin() + 1078));
}

TEST_F(ModBmp, WritingOverALongerFileLeavesExactlyTheNewOne)
{
    // The old file is longer than the new one (5000 against 1094), so the size check shows that no
    // tail of it remains.
    fixture::writeFile(path("d.bmp"), std::vector<uint8_t>(5000, 0x11));
    ASSERT_TRUE(SaveBitmapFile(path("d.bmp"), pattern(12), mPalette, 6, 2, true));
    EXPECT_EQ(QFile(path("d.bmp")).size(), 1094);
}

// A failed write is reported, and the file that was there survives.
TEST_F(ModBmp, FailuresAreReportedAndKeepTheOldFile)
{
    std::vector<uint8_t> old(300, 0x22);
    fixture::writeFile(path("e.bmp"), old);
    // Each call gives bad input: 11 pixels where 6 x 2 needs 12, a 1020-byte palette, or a zero
    // width. Every call is expected to fail and leave the old bytes intact.
    WriteResult result = SaveBitmapFile(path("e.bmp"), pattern(11), mPalette, 6, 2, true);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_FALSE(SaveBitmapFile(path("e.bmp"), pattern(12), pattern(1020), 6, 2, true));
    EXPECT_FALSE(SaveBitmapFile(path("e.bmp"), pattern(12), mPalette, 0, 2, true));
    EXPECT_EQ(fixture::readFile(path("e.bmp")), old);

    result = SaveBitmapFile(path("no/such/folder/f.bmp"), pattern(12), mPalette, 6, 2, true);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.isEmpty());
    // A folder takes the target's name. It must stay a folder, and the one regular file left in
    // the directory is e.bmp.
    ASSERT_TRUE(QDir(mDir.path()).mkdir("g.bmp"));
    EXPECT_FALSE(SaveBitmapFile(path("g.bmp"), pattern(12), mPalette, 6, 2, true));
    EXPECT_TRUE(QFileInfo(path("g.bmp")).isDir());
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}

TEST_F(ModBmp, SavedBitmapLoadsBackTopRowFirst)
{
    auto pixels = pattern(100 * 3);
    ASSERT_TRUE(SaveBitmapFile(path("h.bmp"), pixels, mPalette, 100, 3, true));
    // Passing false leaves the indexes unconverted, so the rows come back top row first, exactly
    // as given, even though the file stores them bottom-up.
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path("h.bmp"), false);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Header.biWidth, 100);
    EXPECT_EQ(bitmap->Header.biHeight, 3);
    EXPECT_EQ(bitmap->Data, pixels);
    EXPECT_TRUE(std::equal(mPalette.begin(), mPalette.end(), bitmap->Palette.begin()));
}

TEST_F(ModBmp, ConvertTurnsPixelsIntoGamePaletteIndexes)
{
    auto game = pixels::gamePaletteBgr0();
    std::copy(game.begin(), game.end(), Palette.begin());
    // The file's entry 3 holds the game's colour 180, its entry 4 the game's colour 9.
    std::vector<uint8_t> filePalette(1024, 0);
    // Entries 3 and 4 start at bytes 12 and 16 of the file palette.
    std::copy(game.begin() + 180 * 4, game.begin() + 181 * 4, filePalette.begin() + 12);
    std::copy(game.begin() + 9 * 4, game.begin() + 10 * 4, filePalette.begin() + 16);
    std::vector<uint8_t> pixels = { 3, 4, 4, 3 };
    ASSERT_TRUE(SaveBitmapFile(path("i.bmp"), pixels, filePalette, 2, 2, true));
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path("i.bmp"), true);
    ASSERT_TRUE(bitmap);
    // Colours are compared instead of indexes, and only blue, green and red, because the game
    // palette may hold the same colour under more than one index.
    auto colour = [&](uint8_t i) { return std::vector<uint8_t>(&game[i * 4], &game[i * 4 + 3]); };
    ASSERT_EQ(bitmap->Data.size(), 4u);
    EXPECT_EQ(colour(bitmap->Data[0]), colour(180));
    EXPECT_EQ(colour(bitmap->Data[1]), colour(9));
    EXPECT_TRUE(std::equal(filePalette.begin(), filePalette.end(), bitmap->Palette.begin()))
        << "the file's own palette is kept";
}

TEST_F(ModBmp, MissingTruncatedAndDeepBitmapsReadAsNothing)
{
    ASSERT_TRUE(SaveBitmapFile(path("j.bmp"), pattern(8), mPalette, 4, 2, true));
    ASSERT_TRUE(LoadBitmapFile(path("j.bmp"), false));

    auto truncated = fixture::readFile(path("j.bmp"));
    // With one byte fewer the pixel data is short by one.
    truncated.resize(truncated.size() - 1);
    fixture::writeFile(path("k.bmp"), truncated);
    fixture::BmpFields deep;
    deep.width = 2;
    deep.height = 2;
    // A 24-bit picture is read as nothing, like a missing or truncated file.
    deep.bitCount = 24;
    fixture::writeFile(path("l.bmp"), fixture::bmpBytes(deep));
    for (const char* name : { "missing.bmp", "k.bmp", "l.bmp" }) {
        EXPECT_FALSE(LoadBitmapFile(path(name), false)) << name;
    }
}
