// Reading 8-bit BMP files: both row orders, row padding and short palettes; bad files refused
// without touching the caller's buffers; matching colours to the game palette.
#include "platform/pixels/game_palette.h"
#include "platform/pixels/pixels.h"
#include "support/bmp_fixture.h"
#include "support/program_test.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bytes i * 7 + 1, so neighbouring pixels differ and a row or column read from the wrong place
// shows up.
std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

// Results of both reader calls. The defaults are sentinels: size -1 and a palette of 0xCC show
// whether a call wrote anything.
struct Loaded
{
    int16_t info = 0, load = 0;
    int32_t size = -1;
    pixels::BitmapInfoHeader header;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette = std::vector<uint8_t>(1024, 0xCC);
};

// Runs BMPInfo and then LoadBMP on one file. When BMPInfo fails, the pixel buffer is 16 bytes of
// 0xCC, so LoadBMP still runs and the test can check that it left them alone.
Loaded load(const QString& path)
{
    Loaded got;
    std::string p = QDir::toNativeSeparators(path).toStdString();
    got.info = pixels::BMPInfo(p, got.size, got.header);
    got.pixels.assign(got.info ? size_t(got.size) : 16, 0xCC);
    got.load = pixels::LoadBMP(p, got.pixels, got.palette);
    return got;
}

class BmpReader : public ProgramTest
{
protected:
    // Every call with the default name overwrites the same file, so each case in
    // BadFilesAreRefused replaces the previous one.
    QString file(const std::vector<uint8_t>& bytes, const char* name = "test.bmp")
    {
        QString path = mDir.filePath(name);
        fixture::writeFile(path, bytes);
        return path;
    }
    // The folder and every file written into it are removed when the fixture ends.
    QTemporaryDir mDir;
};

} // namespace

using ConvertPalette = ProgramTest;

// Both row orders and a width that needs row padding give the same top-down pixels.
TEST_F(BmpReader, ReadsBottomUpAndTopDownFilesTopRowFirst)
{
    // Width 5 rows are stored padded to 8 bytes in the file, while width 100 needs no padding. The
    // reported size is width * 3 in both cases, so the padding is dropped.
    for (bool topDown : { false, true }) {
        for (int32_t width : { 5, 100 }) {
            SCOPED_TRACE(testing::Message() << "width " << width << (topDown ? " top-down" : ""));
            fixture::BmpFields fields;
            fields.width = width;
            fields.height = 3;
            fields.topDown = topDown;
            fields.pixels = pattern(size_t(width) * 3);
            fields.palette = fixture::distinctPalette();
            Loaded got = load(file(fixture::bmpBytes(fields)));
            ASSERT_EQ(got.info, 1);
            EXPECT_EQ(got.size, width * 3);
            EXPECT_EQ(got.header.biWidth, width);
            // The header comes back as stored: a top-down file keeps its negative height.
            EXPECT_EQ(got.header.biHeight, topDown ? -3 : 3);
            EXPECT_EQ(got.header.biBitCount, 8);
            ASSERT_EQ(got.load, 1);
            EXPECT_EQ(got.pixels, fields.pixels);
            EXPECT_EQ(got.palette, fields.palette);
        }
    }
}

// A 16-colour palette fills the first 64 bytes (16 entries of 4 bytes), and the remaining bytes of
// the 0xCC-filled buffer must become zero.
TEST_F(BmpReader, ShortPaletteIsFilledWithZeros)
{
    fixture::BmpFields fields;
    fields.width = 4;
    fields.height = 2;
    fields.clrUsed = 16;
    fields.paletteEntries = 16;
    fields.palette = fixture::distinctPalette();
    fields.pixels = pattern(8);
    Loaded got = load(file(fixture::bmpBytes(fields)));
    ASSERT_EQ(got.load, 1);
    EXPECT_TRUE(std::equal(got.palette.begin(), got.palette.begin() + 64, fields.palette.begin()));
    EXPECT_TRUE(
        std::all_of(got.palette.begin() + 64, got.palette.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(got.pixels, fields.pixels);
}

// BMPInfo describes files of other depths, so callers can tell the user what is wrong; only
// LoadBMP refuses them.
TEST_F(BmpReader, OtherDepthsAreDescribedButNotLoaded)
{
    // For the 24-bit file the reported size is 6, one byte per pixel for 3 x 2, and not the file's
    // pixel bytes; LoadBMP refuses it and the 0xCC buffer stays as it was.
    fixture::BmpFields fields;
    fields.width = 3;
    fields.height = 2;
    fields.bitCount = 24;
    Loaded got = load(file(fixture::bmpBytes(fields)));
    EXPECT_EQ(got.info, 1);
    EXPECT_EQ(got.header.biBitCount, 24);
    EXPECT_EQ(got.size, 6);
    EXPECT_EQ(got.load, 0);
    EXPECT_TRUE(
        std::all_of(got.pixels.begin(), got.pixels.end(), [](uint8_t b) { return b == 0xCC; }));
}

// An 8 x 8 picture needs 64 bytes, so a 63-byte buffer is refused before either the pixels or the
// palette is written.
TEST_F(BmpReader, PixelBufferTooSmallIsRefused)
{
    fixture::BmpFields fields;
    fields.width = 8;
    fields.height = 8;
    fields.pixels = pattern(64);
    QString path = file(fixture::bmpBytes(fields));
    std::vector<uint8_t> pixels(63, 0xCC), palette(1024, 0xCC);
    EXPECT_EQ(pixels::LoadBMP(path.toStdString(), pixels, palette), 0);
    EXPECT_EQ(pixels[0], 0xCC);
    EXPECT_EQ(palette[0], 0xCC);
}

// Every lying or truncated file fails cleanly in both calls and leaves the outputs alone.
TEST_F(BmpReader, BadFilesAreRefused)
{
    fixture::BmpFields good;
    good.width = 6;
    good.height = 4;
    good.pixels = pattern(24);
    // 14 bytes of file header, 40 of info header and 1024 of palette make 1078; rows of 6 pixels
    // padded to 8 bytes, times 4 rows, make 32.
    const std::vector<uint8_t> base = fixture::bmpBytes(good); // 1078 + 8 * 4 bytes
    using Bytes = std::vector<uint8_t>;
    auto patched32 = [&](size_t at, uint32_t v) {
        Bytes b = base;
        fixture::patchU32(b, at, v);
        return b;
    };
    auto patched16 = [&](size_t at, uint16_t v) {
        Bytes b = base;
        fixture::patchU16(b, at, v);
        return b;
    };
    // cut(14) ends right after the file header, cut(40) inside the info header, and cut(600)
    // inside the palette.
    auto cut = [&](size_t n) { return Bytes(base.begin(), base.begin() + n); };
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // Some of the cases: 0x80000000 is the lowest int32, whose negation overflows; a height of 5
    // asks for one more row than the file holds; a width of 0x40000000 times 4 rows is 2^32 and
    // overflows a 32-bit size; an offset of 1079 moves the data one byte past the end; and
    // 0xFFFFFFFF wraps when the size is added to it.
    const Case cases[] = {
        { "empty file", {} },
        { "only the magic", { 'B', 'M' } },
        { "file header only", cut(14) },
        { "info header cut", cut(40) },
        { "palette cut", cut(600) },
        { "pixel data one byte short", cut(base.size() - 1) },
        { "wrong magic", patched16(0, 0x5A4D) },
        { "old 12-byte header", patched32(fixture::BiSize, 12) },
        { "header longer than the file", patched32(fixture::BiSize, 5000) },
        { "zero width", patched32(fixture::BiWidth, 0) },
        { "negative width", patched32(fixture::BiWidth, uint32_t(-6)) },
        { "zero height", patched32(fixture::BiHeight, 0) },
        { "lowest height", patched32(fixture::BiHeight, 0x80000000u) },
        { "height beyond the data", patched32(fixture::BiHeight, 5) },
        { "huge size", patched32(fixture::BiWidth, 0x40000000u) },
        { "bit count 7", patched16(fixture::BiBitCount, 7) },
        { "run-length compressed", patched32(fixture::BiCompression, 1) },
        { "palette of 300 colours", patched32(fixture::BiClrUsed, 300) },
        { "pixel data past the end", patched32(fixture::BfOffBits, 1079) },
        { "pixel data inside the header", patched32(fixture::BfOffBits, 20) },
        { "offset at the top of the range", patched32(fixture::BfOffBits, 0xFFFFFFFFu) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = file(c.bytes);
        int32_t size = -1;
        pixels::BitmapInfoHeader header;
        // A sentinel width: a failed BMPInfo must not fill in part of the header either.
        header.biWidth = 77;
        EXPECT_EQ(pixels::BMPInfo(path.toStdString(), size, header), 0);
        EXPECT_EQ(size, -1);
        EXPECT_EQ(header.biWidth, 77);
        // The 4096-byte buffer is large enough for the good file, so any refusal has to come from
        // the file itself.
        std::vector<uint8_t> pixels(4096, 0xCC), palette(1024, 0xCC);
        EXPECT_EQ(pixels::LoadBMP(path.toStdString(), pixels, palette), 0);
        EXPECT_EQ(pixels[0], 0xCC);
        EXPECT_EQ(palette[0], 0xCC);
    }
    int32_t size = -1;
    pixels::BitmapInfoHeader header;
    // Both a missing file and a folder fail, and size stays at -1.
    EXPECT_EQ(pixels::BMPInfo(mDir.filePath("missing.bmp").toStdString(), size, header), 0);
    EXPECT_EQ(pixels::BMPInfo(mDir.path().toStdString(), size, header), 0) << "a folder";
    EXPECT_EQ(size, -1);
}

TEST_F(ConvertPalette, MatchesEqualColoursFirstThenTheNearest)
{
    // Each palette entry takes 4 bytes, with the colour in the first 3, so game colour 200 begins
    // at byte 800 and colour 9 at byte 36.
    auto game = pixels::gamePaletteBgr0();
    std::vector<uint8_t> file(game.begin(), game.end());
    // Entry 1 of the file: the game's colour 200 with blue off by one; entry 2: game colour 9.
    file[4] = uint8_t(game[800] ^ 1);
    file[5] = game[801];
    file[6] = game[802];
    file[8] = game[36];
    file[9] = game[37];
    file[10] = game[38];
    std::vector<uint8_t> pixels = { 1, 2, 200, 0, 1 };
    // The last index is 3: pixels 0 to 3 are converted and pixel 4 must keep its value of 1.
    pixels::ConvertPalette(pixels, 3, file, game);
    auto colourOf = [&](uint8_t index) {
        return std::vector<uint8_t>(game.begin() + index * 4, game.begin() + index * 4 + 3);
    };
    // File entry 1 equals no game colour exactly; the test expects its nearest game colour to be
    // colour 200.
    EXPECT_EQ(colourOf(pixels[0]), colourOf(200));
    EXPECT_EQ(colourOf(pixels[1]), colourOf(9));
    EXPECT_EQ(colourOf(pixels[2]), colourOf(200));
    EXPECT_EQ(pixels[4], 1) << "past the last index";
    // An equal colour always maps to the lowest game entry of that colour.
    for (int i = 0; i < 256; ++i) {
        std::vector<uint8_t> one = { uint8_t(i) };
        pixels::ConvertPalette(one, 0, std::span(game), game);
        EXPECT_EQ(colourOf(one[0]), colourOf(uint8_t(i)));
        EXPECT_LE(one[0], i);
    }
}
