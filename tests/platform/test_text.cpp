// Rounding, Windows-1252 text and case-blind comparison.
#include "platform/byte_reader.h"
#include "platform/modMisc.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/program_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using Rounding = ProgramTest;
using Cp1252 = ProgramTest;
using CaseBlind = ProgramTest;
using Trimming = ProgramTest;
using ByteReading = ProgramTest;
using NativePaths = ProgramTest;

TEST_F(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case
    {
        double in;
        // even is what roundHalfEven must return; floor is what vbInt must return.
        int64_t even, floor;
    } cases[] = {
        { 0.5, 0, 0 },
        { 1.5, 2, 1 },
        { 2.5, 2, 2 },
        { -0.5, 0, -1 },
        { -1.5, -2, -2 },
        { 2.4999, 2, 2 },
        { 2.5001, 3, 2 },
        { -2.7, -3, -3 },
        { 7.0, 7, 7 },
    };
    for (const auto& c : cases) {
        // The input is streamed after a failure so the failing case can be told apart from the
        // others.
        EXPECT_EQ(text::roundHalfEven(c.in), c.even) << c.in;
        EXPECT_EQ(text::vbInt(c.in), c.floor) << c.in;
    }
}

TEST_F(Rounding, Int16TakesWhatRoundsIntoItsRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double in;
        // An empty optional marks an input that toInt16 must refuse.
        std::optional<int16_t> out;
    } cases[] = { { 0.5, 0 }, { 1.5, 2 }, { -2.5, -2 }, { 100.4, 100 }, { 32767, 32767 },
        { 32767.4999, 32767 }, { 32767.5, std::nullopt }, { 40000, std::nullopt },
        { -32768, -32768 }, { -32768.5, -32768 }, { -32768.5001, std::nullopt },
        { -32769, std::nullopt }, { std::nan(""), std::nullopt }, { inf, std::nullopt },
        { -inf, std::nullopt }, { 1e300, std::nullopt }, { -1e300, std::nullopt } };
    for (const auto& c : cases)
        EXPECT_EQ(text::toInt16(c.in), c.out) << c.in;
}

// A string of all 256 byte values must decode to exactly 256 characters, one per byte. Encoding
// that text again must give the same bytes back. Byte 0x80 decodes to U+20AC, not U+0080, while
// 0xE9 keeps the same number as its character.
TEST_F(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    QString decoded = text::fromCp1252(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(decoded[0xE9], QChar(0xE9)); // e acute
    EXPECT_EQ(text::toCp1252(decoded), all);
}

// The three UTF-8 bytes between a and b are a single character with no byte in the code page. It
// is written as one question mark, not three.
TEST_F(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(text::toCp1252(QString::fromUtf8("a\xe2\x98\x83"
                                               "b")),
        "a?b");
}

// firstOutsideCp1252 returns the first character that has no byte in the code page, or an empty
// string when every character has one. U+0080 counts as outside because byte 80 already stands for
// the euro sign. A character beyond the basic plane comes back as both of its UTF-16 halves, never
// as a lone surrogate.
TEST_F(Cp1252, FirstCharacterOutsideTheCodePageIsFoundWhole)
{
    const struct
    {
        const char* utf8;
        const char* outside;
    } cases[] = {
        { "plain", "" }, // ASCII
        { "\xC3\xAEle Test", "" }, // i circumflex: byte EE
        { "\xE2\x82\xAC and \xC5\xB8", "" }, // euro sign and Y diaeresis: bytes 80 and 9F
        { "x\xC2\x80", "\xC2\x80" }, // U+0080: byte 80 is the euro sign
        { "\xE2\x98\x83 then \xCE\xA9", "\xE2\x98\x83" }, // a snowman before an omega
        { "sea \xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A" }, // outside the basic plane: both halves
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::firstOutsideCp1252(QString::fromUtf8(c.utf8)), QString::fromUtf8(c.outside))
            << c.utf8;
}

// TrimBlanks removes characters of the given set only at the two ends. A tab survives when the set
// holds just a blank, an empty set trims nothing, and a string made only of blanks trims to empty.
TEST_F(Trimming, BlanksOfTheSetGoFromBothEndsOnly)
{
    struct Case
    {
        const char* text;
        const char* blanks;
        const char* trimmed;
    } cases[] = {
        { "", " ", "" },
        { "    ", " ", "" },
        { "  a b  ", " ", "a b" },
        { "\t a = b ;\t", " \t", "a = b ;" },
        { "\ta\t", " ", "\ta\t" },
        { " \t ", " \t", "" },
        { "x", " ", "x" },
        { " x", "", " x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(c.text, c.blanks), c.trimmed) << '"' << c.text << '"';
}

// Only ASCII letters are folded. The bytes C9 and E9, an accented capital and its small letter,
// stay unequal. Strings that differ only in length are never equal.
TEST_F(CaseBlind, ComparesAsciiOnly)
{
    EXPECT_TRUE(text::equalsIgnoreCase("Features\\Trees", "FEATURES\\trees"));
    EXPECT_FALSE(text::equalsIgnoreCase("abc", "abcd"));
    EXPECT_FALSE(text::equalsIgnoreCase("\xC9", "\xE9")); // accented letters keep their case
    EXPECT_LT(text::compareIgnoreCase("Apple", "banana"), 0);
    EXPECT_EQ(text::compareIgnoreCase("MAPS", "maps"), 0);
    EXPECT_TRUE(text::endsWithIgnoreCase("island.TNT", ".tnt"));
    EXPECT_TRUE(text::startsWithIgnoreCase("Sections\\x", "sections\\"));
}

// Out of line, so that the optimiser does not warn of the read the overrun check refuses.
[[gnu::noinline]] uint32_t readWord(ByteReader& reader) { return reader.u32(); }

// The bytes 01 02 read as u16 give 0x0201, so reads are little-endian. After 0xFF is read as a u8,
// cString reads "ab" and also consumes its NUL, leaving nothing. From position 5 only three bytes
// remain, so a four-byte read throws. seek(9) lies past the eight-byte end and also throws.
TEST_F(ByteReading, ReadsLittleEndianAndRefusesOverruns)
{
    const uint8_t bytes[] = { 0x01, 0x02, 0x03, 0x04, 0xFF, 'a', 'b', 0 };
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_EQ(r.u16(), 0x0403);
    EXPECT_EQ(int8_t(r.u8()), -1);
    EXPECT_EQ(r.cString(), "ab");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_THROW(r.u8(), FormatError);
    r.seek(5);
    EXPECT_THROW(readWord(r), FormatError);
    // A refused read must leave the position where it was, so a caller can retry from the same
    // place.
    EXPECT_EQ(r.pos(), 5u); // a failed read moves nothing
    EXPECT_THROW(r.seek(9), FormatError);
    // The last two checks cover a huge size and a zero size at the end of the buffer.
    EXPECT_FALSE(r.fits(4, SIZE_MAX));
    EXPECT_TRUE(r.fits(8, 0));
}

// cString throws when the buffer ends before a NUL. fixedString(2) takes exactly two bytes and
// needs no terminator.
TEST_F(ByteReading, TextWithoutItsNulIsRefused)
{
    const uint8_t bytes[] = { 'a', 'b' };
    ByteReader r(bytes, sizeof bytes);
    EXPECT_THROW(r.cString(), FormatError);
    ByteReader f(bytes, sizeof bytes);
    EXPECT_EQ(f.fixedString(2), "ab");
}

// Only a forward slash separates folder from file name; a backslash stays part of the name.
// baseName and replaceExtension look only at the last part, so the dot in the folder a.b is left
// alone. replaceExtension appends the extension when the name has none.
TEST_F(NativePaths, SplitsOnSlashOnly)
{
    EXPECT_EQ(paths::nativeFilePath("/maps/island.tnt"), "/maps");
    EXPECT_EQ(paths::nativeFileName("/maps/island.tnt"), "island.tnt");
    EXPECT_EQ(paths::nativeFileName("maps\\island.tnt"), "maps\\island.tnt");
    EXPECT_EQ(paths::baseName("/a.b/island.tnt"), "island");
    EXPECT_EQ(paths::replaceExtension("/a.b/island.tnt", ".ota"), "/a.b/island.ota");
    EXPECT_EQ(paths::replaceExtension("/a.b/island", ".ota"), "/a.b/island.ota");
    EXPECT_EQ(paths::withTrailingSlash("/games/ta"), "/games/ta/");
    EXPECT_EQ(paths::withTrailingSlash(""), "");
}

// withExtension compares extensions ignoring case, so coast.UFO is left as typed. withoutExtension
// keeps ".ufo" whole because nothing comes before the extension. settingsPathOf swaps the
// extension for .ota and keeps the name's own case.
TEST_F(NativePaths, NamesForSavingGetTheirExtensionOnlyWhenTheyHaveNone)
{
    EXPECT_EQ(paths::withExtension("/maps/coast", ".ufo"), "/maps/coast.ufo");
    EXPECT_EQ(paths::withExtension("/maps/coast.UFO", ".ufo"), "/maps/coast.UFO");
    EXPECT_EQ(paths::withoutExtension("/maps/coast.UFO", ".ufo"), "/maps/coast");
    EXPECT_EQ(paths::withoutExtension(".ufo", ".ufo"), ".ufo");
    EXPECT_EQ(paths::withoutShortExtension("/maps/coast.tnt"), "/maps/coast");
    EXPECT_EQ(paths::settingsPathOf("/maps/COAST.TNT"), "/maps/COAST.ota");
    EXPECT_EQ(paths::folderOf("/maps/coast.tnt"), "/maps/");
}

// In these cases a map or bitmap type (ufo, tnt, ota, bmp) gives way to the export's type. Any
// other suffix is kept as part of the name, and a trailing dot takes the new type without
// doubling. A name that already has the export's type keeps it in the case it was typed.
TEST_F(NativePaths, ExportsAlwaysWriteTheirOwnFileType)
{
    const struct
    {
        const char* typed;
        const char* written;
    } cases[] = {
        { "/maps/x.ufo", "/maps/x.bmp" }, // a map archive the bitmap filter hides
        { "/maps/x.TNT", "/maps/x.bmp" }, { "/maps/x.ota", "/maps/x.bmp" },
        { "/maps/x.BMP", "/maps/x.BMP" }, { "/maps/x", "/maps/x.bmp" },
        { "/maps/v1.2", "/maps/v1.2.bmp" }, // any other dot is part of the name
        { "/maps/x.hpi", "/maps/x.hpi.bmp" }, { "/maps/dot.", "/maps/dot.bmp" },
        { "/maps/.ufo", "/maps/.ufo.bmp" }, // nothing before the type: it is the name
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::exportedPath(c.typed, ".bmp"), c.written) << c.typed;
    // For a .tnt export the .ufo gives way. S7.TNT already carries the type, so it is kept in
    // upper case.
    EXPECT_EQ(paths::exportedPath("/maps/s5.ufo", ".tnt"), "/maps/s5.tnt");
    EXPECT_EQ(paths::exportedPath("/maps/S7.TNT", ".tnt"), "/maps/S7.TNT");
    // The section exports: a map's or a bitmap's type gives way, an archive's or a section's
    // is part of the name.
    EXPECT_EQ(paths::exportedPath("/maps/QuickSave.ufo", ".hpi"), "/maps/QuickSave.hpi");
    EXPECT_EQ(paths::exportedPath("/maps/rocks.BMP", ".hpi"), "/maps/rocks.hpi");
    EXPECT_EQ(paths::exportedPath("/maps/QuickSave.ufo", ".sct"), "/maps/QuickSave.sct");
    EXPECT_EQ(paths::exportedPath("/maps/rocks.hpi", ".sct"), "/maps/rocks.hpi.sct");
}

// windowsNameProblem returns nothing for a name Windows can hold, and otherwise a reason; only the
// start of that reason is checked. Device names match in any case, with or without an extension.
// They count for the digits 0 to 9 and the superscripts one to three, but not for COM10, LPT10,
// con2, a superscript four or "clock". A name like .hidden is only an extension and is refused,
// while .v2.old is held.
TEST_F(NativePaths, NamesWindowsCannotHoldAreToldApart)
{
    const struct
    {
        QString name;
        // A null reason means windowsNameProblem must return no value for this name.
        const char* why; // nullptr: Windows holds it
    } cases[] = {
        { "Coast", nullptr },
        { "Coast.v2", nullptr },
        { ".v2.old", nullptr }, // a name after the dot, and an extension after it
        { "con2", nullptr },
        { "COM10", nullptr },
        { "LPT10", nullptr },
        { QString("COM\u2074"), nullptr }, // no superscript four among the device names
        { "", "is only an extension, with no name before it" },
        { ".ufo", "is only an extension, with no name before it" }, // written as ".ufo.tnt"
        { ".hidden", "is only an extension, with no name before it" },
        { "my con", nullptr },
        { "a<b", "holds the character \"<\"" },
        { "a>b", "holds the character \">\"" },
        { "a:b", "holds the character \":\"" },
        { "say \"hi\"", "holds the character \"\"\"" },
        { "a/b", "holds the character \"/\"" },
        { "a\\b", "holds the character \"\\\"" },
        { "a|b", "holds the character \"|\"" },
        { "why?", "holds the character \"?\"" },
        { "all*", "holds the character \"*\"" },
        { QString("tab\there"), "holds a control character (code 9)" },
        { QString(QChar(31)) + "x", "holds a control character (code 31)" },
        { "Coast.", "ends in a dot" },
        { "Coast ", "ends in a blank" },
        { ".", "is made of dots alone" },
        { "...", "is made of dots alone" },
        { "CON", "is CON, a name Windows keeps for a device" },
        { "prn", "is PRN, a name Windows keeps for a device" },
        { "Aux.tnt", "is AUX, a name Windows keeps for a device" },
        { "nul.a.b", "is NUL, a name Windows keeps for a device" },
        { "CLOCK$", "is CLOCK$, a name Windows keeps for a device" },
        { "clock$.ota", "is CLOCK$, a name Windows keeps for a device" },
        { "clock", nullptr },
        { "com1", "is COM1, a name Windows keeps for a device" },
        { "COM9.map", "is COM9, a name Windows keeps for a device" },
        { "lpt1", "is LPT1, a name Windows keeps for a device" },
        { "Lpt9", "is LPT9, a name Windows keeps for a device" },
        { "COM0", "is COM0, a name Windows keeps for a device" },
        { "lpt0.txt", "is LPT0, a name Windows keeps for a device" },
        { QString("com\u00B9"), "is COM\u00B9, a name Windows keeps for a device" },
        { QString("LPT\u00B2.map"), "is LPT\u00B2, a name Windows keeps for a device" },
        { QString("Com\u00B3"), "is COM\u00B3, a name Windows keeps for a device" },
    };
    for (const auto& c : cases) {
        const std::optional<QString> why = paths::windowsNameProblem(c.name);
        if (!c.why) {
            // The streamed message is only built when the check fails, that is when why holds a
            // value, so the dereference always has something to read.
            EXPECT_FALSE(why) << c.name.toStdString() << ": " << why->toStdString();
            continue;
        }
        ASSERT_TRUE(why) << c.name.toStdString();
        EXPECT_TRUE(why->startsWith(QString::fromUtf8(c.why))) << why->toStdString();
    }
}

// The file is created as ISLAND.OTA. findFileIgnoringCase returns the name as it is on disk.
// findSiblingIgnoringCase looks in the folder of the given path and returns the full path. A
// missing file or a missing folder gives no result.
TEST_F(NativePaths, FindsFilesFromWindowsIgnoringCase)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("ISLAND.OTA"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::string folder = dir.path().toStdString();
    EXPECT_EQ(paths::findFileIgnoringCase(folder, "island.ota"), "ISLAND.OTA");
    EXPECT_EQ(paths::findSiblingIgnoringCase(folder + "/island.tnt", "island.ota"),
        folder + "/ISLAND.OTA");
    EXPECT_FALSE(paths::findFileIgnoringCase(folder, "lake.ota"));
    EXPECT_FALSE(paths::findFileIgnoringCase(folder + "/missing", "island.ota"));
}
