// The SCT file layout: exact bytes written, both height-entry strides read, damaged files refused.
#include "platform/format_error.h"
#include "sections/sct_format.h"
#include "support/program_test.h"
#include "support/sct_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using sctfixture::readI32;
using sctfixture::writeI32;

namespace {

// Owns every array that image() passes to sct::Image, so a test can change one field, such as
// dropping a height or narrowing the width, and then write again from the same object.
struct OwnedImage
{
    int32_t width, height;
    std::vector<uint8_t> tiles;
    std::vector<int16_t> grid;
    std::vector<uint8_t> heights, thumbnail;
    sct::Image image() const { return { width, height, tiles, grid, heights, thumbnail }; }
};

// Only the size and the four arrays are taken from the fixture; its version, pointers and fill
// byte have no field here.
OwnedImage fromFixture(const sctfixture::SctFile& f)
{
    return { f.width, f.height, f.tiles, f.grid, f.heights, f.thumbnail };
}

} // namespace

using SctWriter = ProgramTest;
using SctReader = ProgramTest;

TEST_F(SctWriter, OneTileSectionIsSeventeenThousandFourHundredFiftyFourBytes)
{
    OwnedImage s = fromFixture(sctfixture::distinctTiles(1, 1));
    s.heights = { 7, 8, 9, 250 };
    // The writer lays out a 28-byte header, the tiles, the grid, the height entries and then the
    // thumbnail, so for one tile the tiles start at 28, the grid at 28+1024=1052, the heights at
    // 1052+2=1054 and the thumbnail at 1054+16=1070, which are the pointers checked below.
    std::vector<uint8_t> bytes = sct::writeImage(s.image(), sct::LooseFileFiller);

    ASSERT_EQ(bytes.size(), 17454u); // 28 + 1024 + 2 + 16 + 16384
    EXPECT_EQ(readI32(bytes, sct::OffVersion), 3);
    EXPECT_EQ(readI32(bytes, sct::OffPtrMini), 1070);
    EXPECT_EQ(readI32(bytes, sct::OffNumTiles), 1);
    EXPECT_EQ(readI32(bytes, sct::OffPtrTiles), 28);
    EXPECT_EQ(readI32(bytes, sct::OffWidth), 1);
    EXPECT_EQ(readI32(bytes, sct::OffHeight), 1);
    EXPECT_EQ(readI32(bytes, sct::OffPtrData), 1052);
    EXPECT_TRUE(std::equal(s.tiles.begin(), s.tiles.end(), bytes.begin() + 28));
    // The single grid entry is tile 0, stored as two zero bytes.
    EXPECT_EQ(bytes[1052], 0);
    EXPECT_EQ(bytes[1053], 0);
    const std::vector<uint8_t> entries(bytes.begin() + 1054, bytes.begin() + 1070);
    // Each height becomes a four-byte entry: the height byte, two filler bytes that the loose-file
    // filler sets to 0xFF, and a zero.
    EXPECT_EQ(entries,
        (std::vector<uint8_t> {
            7, 0xFF, 0xFF, 0, 8, 0xFF, 0xFF, 0, 9, 0xFF, 0xFF, 0, 250, 0xFF, 0xFF, 0 }));
    EXPECT_TRUE(std::equal(s.thumbnail.begin(), s.thumbnail.end(), bytes.begin() + 1070));
}

TEST_F(SctWriter, ArchiveImageDiffersOnlyInTheFillerOfEachHeightEntry)
{
    OwnedImage s = fromFixture(sctfixture::distinctTiles(3, 2));
    std::vector<uint8_t> loose = sct::writeImage(s.image(), sct::LooseFileFiller);
    std::vector<uint8_t> archive = sct::writeImage(s.image(), sct::ArchiveFiller);
    ASSERT_EQ(loose.size(), archive.size());
    // For 3 by 2 tiles the heights start after the header, 6 tiles of 1024 bytes and 6 two-byte
    // grid entries, at 28+6144+12=6184, and run for 4x6=24 entries; only bytes 1 and 2 of each
    // entry may differ, 0xFF,0xFF when loose and 0x01,0x00 in an archive.
    const size_t heightsAt = 28 + 6 * 1024 + 2 * 6;
    for (size_t i = 0; i < loose.size(); ++i) {
        const bool entry = i >= heightsAt && i < heightsAt + 4 * 24;
        const size_t inEntry = (i - heightsAt) % 4;
        if (entry && (inEntry == 1 || inEntry == 2)) {
            EXPECT_EQ(loose[i], 0xFF) << i;
            EXPECT_EQ(archive[i], inEntry == 1 ? 0x01 : 0x00) << i;
        } else {
            ASSERT_EQ(loose[i], archive[i]) << i;
        }
    }
}

TEST_F(SctWriter, ShortThumbnailIsPaddedAndMismatchedArraysAreRefused)
{
    OwnedImage s = fromFixture(sctfixture::distinctTiles(1, 1));
    // With no thumbnail the file keeps its full size, and the 16384 bytes from offset 1070 onwards
    // are zeros.
    s.thumbnail.clear();
    std::vector<uint8_t> bytes = sct::writeImage(s.image(), sct::LooseFileFiller);
    ASSERT_EQ(bytes.size(), 17454u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 1070, bytes.end(), [](uint8_t b) { return b == 0; }));

    // Three heights for one tile, or two tiles' arrays given width 1, no longer fit the stated
    // size, so writeImage throws instead of writing.
    s.heights.pop_back();
    EXPECT_THROW(sct::writeImage(s.image(), sct::LooseFileFiller), FormatError);
    s = fromFixture(sctfixture::distinctTiles(2, 1));
    s.width = 1;
    EXPECT_THROW(sct::writeImage(s.image(), sct::LooseFileFiller), FormatError);
}

TEST_F(SctReader, ReadsBackWhatWasWritten)
{
    OwnedImage s = fromFixture(sctfixture::distinctTiles(3, 2));
    // The archive filler is used so the round trip also shows that the reader skips those filler
    // bytes.
    std::vector<uint8_t> bytes = sct::writeImage(s.image(), sct::ArchiveFiller);
    sct::Contents c = sct::readContents(bytes);
    EXPECT_EQ(c.header.Width, 3);
    EXPECT_EQ(c.header.Height, 2);
    EXPECT_EQ(c.tiles, s.tiles);
    EXPECT_EQ(c.grid, s.grid);
    EXPECT_EQ(c.heights, s.heights);
    EXPECT_EQ(sct::readThumbnail(c.header, bytes), s.thumbnail);
}

TEST_F(SctReader, HeightEntryStrideFollowsTheVersion)
{
    // Version 3 stores 4-byte entries and version 2 stores 8-byte entries, and both are read;
    // version 1 entries are not read and version 7 stores none, so both give 16 zero heights, 4
    // for each tile of the 2 by 2 section.
    struct Case
    {
        int32_t version;
        int entryBytes;
        bool heightsRead;
    } cases[] = { { 3, 4, true }, { 2, 8, true }, { 1, 4, false }, { 7, 0, false } };
    for (const Case& k : cases) {
        sctfixture::SctFile f = sctfixture::distinctTiles(2, 2);
        f.version = k.version;
        // The fixture needs a positive stride even when no heights are stored, so version 7 gets
        // 1.
        f.entryBytes = k.entryBytes > 0 ? k.entryBytes : 1;
        if (k.entryBytes == 0) // a version with no heights the reader knows: none are stored
            f.heights.clear();
        // A 0x55 filler matches neither writer filler, so the reads pass only if the reader
        // ignores the filler bytes.
        f.fillByte = 0x55;
        sct::Contents c = sct::readContents(sctfixture::sctBytes(f));
        EXPECT_EQ(c.tiles, f.tiles) << k.version;
        EXPECT_EQ(c.grid, f.grid) << k.version;
        std::vector<uint8_t> expected = k.heightsRead ? f.heights : std::vector<uint8_t>(16, 0);
        EXPECT_EQ(c.heights, expected) << k.version;
    }
}

TEST_F(SctReader, ThumbnailPointerZeroOrNegativeGivesZeros)
{
    // A zero or negative thumbnail pointer means there is no thumbnail, so 16384 zeros come back
    // instead of an error.
    for (int32_t ptr : { 0, -5 }) {
        sctfixture::SctFile f = sctfixture::distinctTiles(1, 1);
        f.ptrMini = ptr;
        std::vector<uint8_t> bytes = sctfixture::sctBytes(f);
        sct::Header h = sct::readHeader(bytes);
        EXPECT_EQ(sct::readThumbnail(h, bytes), std::vector<uint8_t>(16384, 0)) << ptr;
    }
    sctfixture::SctFile f = sctfixture::distinctTiles(1, 1);
    // A one-tile file is 17454 bytes with its thumbnail at 1070, so pointer 1071 leaves 16383
    // bytes, one short.
    f.ptrMini = 1071; // one byte too far: the thumbnail would run past the end
    std::vector<uint8_t> bytes = sctfixture::sctBytes(f);
    EXPECT_THROW(sct::readThumbnail(sct::readHeader(bytes), bytes), FormatError);
}

TEST_F(SctReader, DamagedFilesAreRefused)
{
    using Damage = std::function<void(sctfixture::SctFile&, std::vector<uint8_t>&)>;
    struct Case
    {
        const char* name;
        Damage damage;
    } cases[] = {
        { "header cut short", [](auto&, auto& b) { b.resize(27); } },
        { "huge tile count", [](auto&, auto& b) { writeI32(b, sct::OffNumTiles, 0x7FFFFFFF); } },
        { "more tiles than the file holds",
            [](auto&, auto& b) { writeI32(b, sct::OffNumTiles, 33); } },
        { "negative tile count", [](auto&, auto& b) { writeI32(b, sct::OffNumTiles, -1); } },
        { "negative width", [](auto&, auto& b) { writeI32(b, sct::OffWidth, -2); } },
        { "negative height", [](auto&, auto& b) { writeI32(b, sct::OffHeight, -1); } },
        { "size whose area overflows",
            [](auto&, auto& b) {
                // 65536 squared is 2^32, beyond int32, so the area has to be checked without
                // wrapping round to a small number.
                writeI32(b, sct::OffWidth, 0x10000);
                writeI32(b, sct::OffHeight, 0x10000);
            } },
        { "width larger than the file holds",
            [](auto&, auto& b) { writeI32(b, sct::OffWidth, 400); } },
        { "tiles pointer past the end",
            [](auto&, auto& b) { writeI32(b, sct::OffPtrTiles, 0x7FFFFF00); } },
        { "negative tiles pointer", [](auto&, auto& b) { writeI32(b, sct::OffPtrTiles, -1024); } },
        { "grid pointer past the end",
            [](auto&, auto& b) { writeI32(b, sct::OffPtrData, int32_t(b.size())); } },
        { "negative grid pointer", [](auto&, auto& b) { writeI32(b, sct::OffPtrData, -8); } },
        { "heights running past the end",
            [](auto&, auto& b) { writeI32(b, sct::OffPtrData, int32_t(b.size()) - 40); } },
        { "tile number equal to the tile count",
            [](auto& f, auto& b) { b[size_t(28 + f.tiles.size())] = 16; } },
        { "negative tile number",
            [](auto& f, auto& b) {
                // Setting both bytes of the second grid entry to 0xFF makes it -1 as a
                // little-endian int16.
                b[size_t(28 + f.tiles.size()) + 2] = 0xFF;
                b[size_t(28 + f.tiles.size()) + 3] = 0xFF;
            } },
        { "file ends inside the heights",
            [](auto& f, auto& b) { b.resize(28 + f.tiles.size() + 32 + 30); } },
    };
    for (const Case& k : cases) {
        // Each case damages a fresh 4 by 4 section of 16 tiles, whose grid starts right after the
        // tiles at 28+16384 and takes 32 bytes, and readContents must answer with FormatError.
        sctfixture::SctFile f = sctfixture::distinctTiles(4, 4);
        std::vector<uint8_t> bytes = sctfixture::sctBytes(f);
        k.damage(f, bytes);
        EXPECT_THROW(sct::readContents(bytes), FormatError) << k.name;
    }
}

TEST_F(SctReader, EveryCutBeforeTheLastHeightFailsAndEveryLaterCutReads)
{
    sctfixture::SctFile f = sctfixture::distinctTiles(2, 1);
    const std::vector<uint8_t> whole = sctfixture::sctBytes(f);
    // For 2 by 1 the reader needs the header, 2 tiles, 2 grid entries of 2 bytes and 8 height
    // entries of 4 bytes: 28+2048+4+32=2112; the thumbnail is not counted.
    const size_t needed = 28 + 2 * 1024 + 4 + 8 * 4;
    EXPECT_EQ(sct::neededBytes(sct::readHeader(whole)), needed);
    // Every length up to needed+8 is tried, then steps of 997 sample the rest of the file.
    for (size_t n = 0; n <= whole.size(); n += (n < needed + 8 ? 1 : 997)) {
        std::span<const uint8_t> cut(whole.data(), n);
        if (n < needed)
            EXPECT_THROW(sct::readContents(cut), FormatError) << n;
        else
            EXPECT_NO_THROW(sct::readContents(cut)) << n;
    }
}
