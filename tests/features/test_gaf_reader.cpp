// The sprite reader: frame decoding, sequence names, composed frames and damaged files.
#include "features/feature_image_loader.h"
#include "features/gaf_reader.h"
#include "support/gaf_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

using fixture::GafFrame;
using fixture::GafSequence;

namespace {

// Short name for TransparentIndex, so the expected rows stay readable.
constexpr uint8_t T = TransparentIndex;

// Wraps one frame in a file with a single sequence, named tree by default, which is the name most
// tests ask readGafImage for.
std::vector<uint8_t> oneFrameFile(const GafFrame& frame, const std::string& name = "tree")
{
    return fixture::writeGaf({ GafSequence { name, { frame } } });
}

// A single-row run-length frame of the given width made of the given codes.
GafFrame rowFrame(int16_t width, const std::vector<uint8_t>& codes)
{
    // Positional GafFrame fields: width, height 1, hot spot (0, 0), compression 1 for run-length
    // rows, the encoded row and no subframes. The other literals below use the same order.
    return GafFrame { width, 1, 0, 0, 1, fixture::gafRunLengthRows({ codes }), {} };
}

std::vector<uint8_t> repeated(uint8_t value, size_t n) { return std::vector<uint8_t>(n, value); }

} // namespace

using GafReader = ProgramTest;

// Hot spots are signed 16-bit values copied as stored, even when negative or far outside the
// frame.
TEST_F(GafReader, RawFrameTakesItsBytesRowByRowWithTheHotSpotAsStored)
{
    const std::pair<int16_t, int16_t> hotSpots[] = { { 1, 1 }, { -7, 40 }, { 300, -2 } };
    for (auto [hx, hy] : hotSpots) {
        const auto file = oneFrameFile(fixture::gafRawFrame(3, 2, { 1, 2, 3, 4, 5, 6 }, hx, hy));
        const auto image = gaf::readGafImage(file, "tree");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, 3);
        EXPECT_EQ(image->Height, 2);
        EXPECT_EQ(image->PositionX, hx);
        EXPECT_EQ(image->PositionY, hy);
        EXPECT_EQ(image->Pixels, (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6 }));
    }
}

// The low bits pick the action. Bit 0 set skips code >> 1 transparent pixels (5 → 2). Bits 10
// repeat the next byte (code >> 2) + 1 times (6 → 2). Bits 00 copy the next (code >> 2) + 1 bytes
// (8 → 3). Most cases end with a copy of 7 to show where the run stopped.
TEST_F(GafReader, EveryRunLengthCodeDoesWhatItsBitsSay)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> codes;
        std::vector<uint8_t> expectedStart; // the rest of the 200-pixel row stays transparent
    } cases[] = {
        { "5 skips 2", { 5, 0, 7 }, { T, T, 7 } },
        { "3 skips 1", { 3, 0, 7 }, { T, 7 } },
        { "255 skips 127", { 255, 0, 7 },
            [] {
                auto v = repeated(T, 127);
                v.push_back(7);
                return v;
            }() },
        { "2 repeats once", { 2, 4, 0, 7 }, { 4, 7 } },
        { "6 repeats twice", { 6, 4, 0, 7 }, { 4, 4, 7 } },
        { "254 repeats 64 times", { 254, 4, 0, 7 },
            [] {
                auto v = repeated(4, 64);
                v.push_back(7);
                return v;
            }() },
        { "0 copies 1", { 0, 11, 3, 0, 7 }, { 11, T, 7 } },
        { "8 copies 3", { 8, 11, 12, 13 }, { 11, 12, 13 } },
        { "252 copies 64",
            [] {
                std::vector<uint8_t> v { 252 };
                for (int i = 0; i < 64; ++i)
                    v.push_back(uint8_t(20 + i));
                return v;
            }(),
            [] {
                std::vector<uint8_t> v;
                for (int i = 0; i < 64; ++i)
                    v.push_back(uint8_t(20 + i));
                return v;
            }() },
    };
    // The 200-pixel row leaves room for the longest run: 127 skipped pixels plus the marker.
    for (const auto& c : cases) {
        const auto image = gaf::readGafImage(oneFrameFile(rowFrame(200, c.codes)), "tree");
        ASSERT_TRUE(image) << c.what;
        auto expected = repeated(T, 200);
        std::copy(c.expectedStart.begin(), c.expectedStart.end(), expected.begin());
        EXPECT_EQ(image->Pixels, expected) << c.what;
    }
}

TEST_F(GafReader, RunLengthRowsFollowTheirCountsNotTheRowWidth)
{
    // Row 0: a run of 3 passes the 2-pixel row into row 1. Row 1: L = 0 keeps it as it was.
    // Row 2: L = 1, but its literal of two bytes is read whole before the row ends.
    // Row 3: read right after row 2's last byte.
    const auto rows = fixture::gafRunLengthRows({ { 10, 5 }, {}, { 4, 6, 7 }, { 3, 0, 8 } });
    const auto image
        = gaf::readGafImage(oneFrameFile(GafFrame { 2, 4, 0, 0, 1, rows, {} }), "tree");
    ASSERT_TRUE(image);
    // Row 0's code 10 repeats the 5 three times, so the third lands at the start of row 1. Row 2's
    // 4 copies the 6 and the 7, and row 3's 3 skips one pixel before its 0 copies the 8.
    EXPECT_EQ(image->Pixels, (std::vector<uint8_t> { 5, 5, 5, T, 6, 7, T, 8 }));
}

// Compression 2 is not one the reader knows. It still returns a 4 × 3 image, with every pixel
// transparent and the stored bytes ignored.
TEST_F(GafReader, UnknownCompressionGivesATransparentImage)
{
    GafFrame frame { 4, 3, 2, 1, 2, { 1, 2, 3 }, {} };
    const auto image = gaf::readGafImage(oneFrameFile(frame), "tree");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels, repeated(T, 12));
}

// Pixels alternate three transparent ones with nine literal values between 1 and 250. The
// fixture's encoder and the reader must round-trip them across all five rows of 70.
TEST_F(GafReader, EncodedPixelsComeBackUnchanged)
{
    std::vector<uint8_t> pixels(70 * 5);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i / 3) % 4 == 0 ? T : uint8_t(i % 250 + 1);
    const auto image
        = gaf::readGafImage(oneFrameFile(fixture::gafRunLengthFrame(70, 5, pixels, 35, 4)), "tree");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Pixels, pixels);
}

TEST_F(GafReader, ComposedFrameDrawsItsSubframesAtTheirHotSpots)
{
    // A 4 x 3 frame with its hot spot at (2, 1). The first subframe fills it with 1; the second,
    // 2 x 2 with its hot spot at (0, 0), lands at (2, 1) and lets the first show where it is 9;
    // the third hangs over the top-left corner and is cut there.
    GafFrame frame { 4, 3, 2, 1, 0, {}, {} };
    frame.subframes.push_back(fixture::gafRawFrame(4, 3, repeated(1, 12), 2, 1));
    frame.subframes.push_back(fixture::gafRunLengthFrame(2, 2, { 5, T, 6, 7 }, 0, 0));
    frame.subframes.push_back(fixture::gafRawFrame(2, 2, { 3, 3, 3, 4 }, 3, 2));
    const auto image = gaf::readGafImage(oneFrameFile(frame), "tree");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 4);
    EXPECT_EQ(image->PositionX, 2);
    // Each subframe's top-left is the frame's hot spot minus its own. (2, 1) − (0, 0) puts the
    // second at (2, 1), and (2, 1) − (3, 2) puts the third at (−1, −1), leaving only its 4 at (0,
    // 0).
    EXPECT_EQ(image->Pixels, (std::vector<uint8_t> { 4, 1, 1, 1, 1, 1, 5, 1, 1, 1, 6, 7 }));
}

TEST_F(GafReader, SequenceNamesMatchWholeAndIgnoringCase)
{
    // Each sequence's one raw pixel is its position in the file plus 1, 0 where it has no frames.
    auto seq = [](const std::string& name, uint8_t pixel) {
        GafSequence s { name, {} };
        if (pixel)
            s.frames.push_back(fixture::gafRawFrame(1, 1, { pixel }));
        return s;
    };
    const std::string name31(31, 'a');
    const auto file = fixture::writeGaf({
        seq("TreeBig", 1),
        seq("Tre", 2),
        seq("rock", 0),
        seq("ROCK", 4),
        seq("rock", 5),
        seq(name31, 6),
        seq(name31 + "b", 7),
        seq("", 8),
    });
    // Matching is whole-name and ignores case: Tree and Tr do not match TreeBig, and neither does
    // treebigger.
    struct Case
    {
        std::string asked;
        int expected; // pixel of the sequence chosen, 0 for none
    } cases[] = {
        { "treebig", 1 },
        { "TREEBIG", 1 },
        { "Tree", 0 },
        { "Tr", 0 },
        { "tre", 2 },
        { "rock", 4 }, // the empty "rock" is passed over, the first of the others wins
        { name31, 6 }, // 31 characters and the NUL fill the field
        { name31 + "b", 0 }, // 32 characters leave no room for the NUL
        { "treebigger", 0 },
        { "", 8 },
    };
    // An expected 0 means that no image comes back at all.
    for (const auto& c : cases) {
        const auto image = gaf::readGafImage(file, c.asked);
        if (c.expected == 0) {
            EXPECT_FALSE(image) << c.asked;
            continue;
        }
        ASSERT_TRUE(image) << c.asked;
        EXPECT_EQ(image->Pixels.at(0), c.expected) << c.asked;
    }
}

// Only the fixture's default version word is accepted; each listed value gives no image.
TEST_F(GafReader, AFileOfAnotherVersionIsRefused)
{
    const auto frame = fixture::gafRawFrame(1, 1, { 3 });
    EXPECT_TRUE(gaf::readGafImage(fixture::writeGaf({ { "tree", { frame } } }), "tree"));
    for (uint32_t version : { 0u, 0x00010102u, 1u, 0x00000101u })
        EXPECT_FALSE(
            gaf::readGafImage(fixture::writeGaf({ { "tree", { frame } } }, version), "tree"))
            << version;
}

namespace {

// A file whose one frame header is damaged by the given change; offsets of the header's fields.
std::vector<uint8_t> damagedFrame(
    const GafFrame& frame, void (*change)(std::vector<uint8_t>&, size_t))
{
    auto file = oneFrameFile(frame);
    // Layout used by the cases: the version sits at 0 and the entry count at 4. The entry pointer
    // table starts at 12, and the entry at 16 begins with its 16-bit frame count. The frame-list
    // slot at h − 8 points to the frame header at h.
    const size_t header = 12 + 4 + 40 + 8; // the frame header follows the one entry's frame list
    // Relative to h, the frame header holds the width at h, the height at h + 2 and the data
    // offset at h + 16. Composed frames hold their subframe offset at h + 24.
    change(file, header);
    return file;
}

// Little-endian 16-bit write, in the byte order used for the offsets above.
void put16(std::vector<uint8_t>& f, size_t at, int16_t v)
{
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(uint16_t(v) >> 8);
}
// Little-endian 32-bit write.
void put32(std::vector<uint8_t>& f, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

} // namespace

// Every frame-level fault makes readGafImage return nothing and fill the error string.
TEST_F(GafReader, DamagedFramesFailWithADescription)
{
    const auto raw = fixture::gafRawFrame(3, 2, { 1, 2, 3, 4, 5, 6 });
    const auto rle = rowFrame(4, { 8, 1, 2, 3 });
    GafFrame composed { 2, 2, 0, 0, 0, {}, { fixture::gafRawFrame(1, 1, { 1 }) } };
    // tooMuch puts two such subframes into a 2 × 2 frame, which the reader must refuse.
    const GafFrame empty4096 { 4096, 4096, 0, 0, 1, std::vector<uint8_t>(2 * 4096, 0), {} };
    const GafFrame tooMuch { 2, 2, 0, 0, 0, {}, { empty4096, empty4096 } };
    GafFrame nested = composed;
    nested.subframes[0].subframes.push_back(fixture::gafRawFrame(1, 1, { 1 }));
    // Worked cases: in a 4-wide row, 8 copies three pixels and 6 repeats a fourth and fifth. Three
    // skips of one followed by two repeats also reach five. Raw height 3 needs nine bytes where
    // six are stored. In literal cut short, 8 asks for three bytes and only one follows.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        { "width 0", damagedFrame(raw, [](auto& f, size_t h) { put16(f, h, 0); }) },
        { "negative height", damagedFrame(raw, [](auto& f, size_t h) { put16(f, h + 2, -2); }) },
        { "huge raw frame",
            damagedFrame(raw,
                [](auto& f, size_t h) {
                    put16(f, h, 32767);
                    put16(f, h + 2, 32767);
                }) },
        { "huge empty frame",
            damagedFrame(GafFrame { 1, 1, 0, 0, 2, {}, {} },
                [](auto& f, size_t h) {
                    put16(f, h, 30000);
                    put16(f, h + 2, 30000);
                }) },
        { "raw data short", damagedFrame(raw, [](auto& f, size_t h) { put16(f, h + 2, 3); }) },
        { "data offset past the end",
            damagedFrame(raw, [](auto& f, size_t h) { put32(f, h + 16, 1 << 30); }) },
        { "negative data offset",
            damagedFrame(raw, [](auto& f, size_t h) { put32(f, h + 16, -4); }) },
        { "run past the last pixel", oneFrameFile(rowFrame(4, { 8, 1, 2, 3, 6, 4 })) },
        { "repeat past the last pixel", oneFrameFile(rowFrame(4, { 3, 3, 3, 6, 1 })) },
        { "rows missing", damagedFrame(rle, [](auto& f, size_t h) { put16(f, h + 2, 2); }) },
        { "literal cut short", oneFrameFile(rowFrame(8, { 8, 1 })) },
        { "no frame header", damagedFrame(raw, [](auto& f, size_t h) { put32(f, h - 8, 0); }) },
        { "frame header past the end",
            damagedFrame(raw, [](auto& f, size_t h) { put32(f, h - 8, 100000); }) },
        { "subframe offset past the end",
            damagedFrame(composed, [](auto& f, size_t h) { put32(f, h + 24, 1 << 20); }) },
        { "subframes of subframes", oneFrameFile(nested) },
        { "subframes of too many pixels", oneFrameFile(tooMuch) },
        { "frame list cut short",
            [] {
                auto f = oneFrameFile(fixture::gafRawFrame(1, 1, { 1 }));
                put16(f, 16, 900);
                return f;
            }() },
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gaf::readGafImage(c.file, "tree", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Directory faults differ from frame faults: nothing is returned and the error stays empty. The
// search result tells CutShort, Missing and Damaged apart.
TEST_F(GafReader, ADamagedDirectoryFindsNothingSaysNothingAndTellsItsCallerWhy)
{
    using gaf::SequenceSearch;
    const auto good = oneFrameFile(fixture::gafRawFrame(1, 1, { 1 }));
    const auto two = fixture::writeGaf({ { "tree", { fixture::gafRawFrame(1, 1, { 1 }) } },
        { "rock", { fixture::gafRawFrame(1, 1, { 2 }) } } });
    // Returns a copy of the file with a 32-bit value written, or a 16-bit one when wide is false.
    const auto patched = [](std::vector<uint8_t> f, size_t at, int32_t v, bool wide = true) {
        if (wide)
            put32(f, at, v);
        else
            put16(f, at, int16_t(v));
        return f;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        const char* asked;
        SequenceSearch search;
    } cases[] = {
        { "empty", {}, "tree", SequenceSearch::CutShort },
        { "header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "tree",
            SequenceSearch::CutShort },
        { "the first 40 bytes", std::vector<uint8_t>(two.begin(), two.begin() + 40), "tree",
            SequenceSearch::CutShort },
        { "no entries", patched(good, 4, 0), "tree", SequenceSearch::Missing },
        { "another sequence", good, "rock", SequenceSearch::Missing },
        { "negative entry count", patched(good, 4, -1), "tree", SequenceSearch::Damaged },
        { "entry count past the table", patched(patched(good, 4, 0x7fffffff), 12, 3), "tree",
            SequenceSearch::CutShort },
        { "entry offset past the end", patched(good, 12, 1 << 24), "tree",
            SequenceSearch::CutShort },
        { "negative entry offset", patched(good, 12, -16), "tree", SequenceSearch::Damaged },
        { "negative frame count", patched(good, 16, -1, false), "tree", SequenceSearch::Damaged },
        { "another version", patched(good, 0, 0x00010102), "tree", SequenceSearch::Damaged },
    };
    for (const auto& c : cases) {
        std::string error;
        // Preset to Found, so a call that never sets the result fails the check.
        auto search = SequenceSearch::Found;
        EXPECT_FALSE(gaf::readGafImage(c.file, c.asked, &error, &search)) << c.what;
        EXPECT_TRUE(error.empty()) << c.what << ": " << error;
        EXPECT_EQ(search, c.search) << c.what;
    }

    // A sequence found before the damage is found all the same.
    const auto broken = patched(two, 16, 1 << 24);
    // Preset to Missing, so the successful call must set Found itself.
    auto search = SequenceSearch::Missing;
    EXPECT_TRUE(gaf::readGafImage(broken, "tree", nullptr, &search));
    EXPECT_EQ(search, SequenceSearch::Found);
    EXPECT_FALSE(gaf::readGafImage(broken, "rock", nullptr, &search));
    EXPECT_EQ(search, SequenceSearch::CutShort);
}

// Every prefix, from empty to one byte short, must be refused. The composed frame covers the
// header, run-length subframe data and raw subframe data.
TEST_F(GafReader, EveryTruncationOfAFileFailsCleanly)
{
    GafFrame composed { 6, 3, 3, 1, 0, {}, {} };
    composed.subframes.push_back(fixture::gafRunLengthFrame(
        6, 3, { 1, 2, T, T, 3, 4, T, 5, 6, 7, T, 8, 1, 1, 1, 1, 1, 1 }, 3, 1));
    composed.subframes.push_back(fixture::gafRawFrame(2, 1, { 4, 4 }));
    for (const GafFrame& frame : { composed, fixture::gafRunLengthFrame(5, 2, repeated(3, 10)) }) {
        const auto file = oneFrameFile(frame);
        ASSERT_TRUE(gaf::readGafImage(file, "tree"));
        for (size_t n = 0; n < file.size(); ++n) {
            // The cast to ptrdiff_t matches the iterator's difference type.
            const std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(n));
            EXPECT_FALSE(gaf::readGafImage(cut, "tree")) << n;
        }
    }
}

// gafImageFromBytes reports a damaged frame as one OK-only message under the program's own title.
TEST_F(GafReader, ADamagedFrameIsReportedOnceWithoutATitleOfItsOwn)
{
    ScriptedUi user;
    const auto file = oneFrameFile(rowFrame(4, { 8, 1, 2, 3, 6, 4 }));
    EXPECT_FALSE(gaf::gafImageFromBytes(file, "tree"));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.lastMessage()->text.startsWith("Error "))
        << user.lastMessage()->text.toStdString();
    EXPECT_EQ(user.lastMessage()->title, ui::ProgramName);
    EXPECT_EQ(user.lastMessage()->style, ui::vbOKOnly);

    // A missing sequence is not reported, and a good file adds nothing, so the count stays at one.
    EXPECT_FALSE(gaf::gafImageFromBytes(file, "other"));
    // Code 0 copies the one pixel 1, and the other three pixels of the row stay transparent.
    EXPECT_TRUE(gaf::gafImageFromBytes(oneFrameFile(rowFrame(4, { 0, 1 })), "tree"));
    EXPECT_EQ(user.messages().size(), 1);
}
