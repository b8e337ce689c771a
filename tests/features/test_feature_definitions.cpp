// Reading feature sections from TDF text, and the two string routines of the module.
#include "features/tdf_format.h"
#include "platform/modMisc.h"
#include "support/program_test.h"
#include "support/tdf_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::string_literals;

namespace {

// Collects each record that readFeatureSections hands to the callback, in the order given; the
// world, "arctic" unless one is passed, comes back in each record's World, and an empty world
// yields no records.
std::vector<classFeatureLoad> parse(const std::string& text, const std::string& world = "arctic")
{
    std::vector<classFeatureLoad> out;
    tdf::readFeatureSections(text, world, [&out](const classFeatureLoad& r) { out.push_back(r); });
    return out;
}

// A complete section with CR LF line ends; extra lines go before the closing brace.
std::string section(const std::string& name, const std::string& extra = "")
{
    // A header, a brace, a category and both footprints make the section complete, so any extra
    // lines only add to it.
    return "[" + name + "]\r\n\t{\r\n\tcategory=rocks;\r\n\tfootprintx=2;\r\n\tfootprintz=3;\r\n"
        + extra + "\t}\r\n";
}

} // namespace

using FeatureDefinitions = ProgramTest;

TEST_F(FeatureDefinitions, CompleteSectionFillsEveryField)
{
    // The indents vary: a blank before category, a tab before footprintx, none elsewhere;
    // footprintz fills FootprintY.
    auto r = parse("[Rock1]\r\n{\r\n category=Rocks;\r\n\tfootprintx=2;\r\nfootprintz=3;\r\n"
                   "filename=rocks;\r\nseqname=Rock1;\r\nobject=boulder;\r\n}\r\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].Used);
    EXPECT_EQ(r[0].World, "arctic");
    EXPECT_EQ(r[0].Feature, "Rock1");
    EXPECT_EQ(r[0].Category, "Rocks");
    EXPECT_EQ(r[0].FootprintX, 2);
    EXPECT_EQ(r[0].FootprintY, 3);
    EXPECT_EQ(r[0].Filename, "rocks");
    EXPECT_EQ(r[0].Seqname, "Rock1");
    EXPECT_EQ(r[0].Objectname, "boulder");
}

TEST_F(FeatureDefinitions, KeyValuesAreTheRestOfTheLineLessItsLastCharacter)
{
    struct Case
    {
        const char* line;
        const char* category;
    };
    // Each line is parsed between "category=kept;" and the two footprints, so a case whose line
    // changes nothing leaves "kept". Worked example: "category=rocks" has no semicolon, the text
    // after "=" is "rocks", and dropping its last character gives "rock".
    const Case cases[] = {
        { "category=rocks;", "rocks" },
        { "category=rocks", "rock" }, // no ";": the last letter goes
        { "category=rocks; // note", "rocks; // not" }, // comments are not recognised
        { "subcategory=trees;", "trees" }, // found anywhere in the line
        { "CATEGORY=Trees;", "Trees" }, // key ignoring case, value as written
        { "category=;", "" },
        { "category=", "kept" }, // nothing after the key: unchanged
        { "category = rocks;", "rocks" }, // blanks around "=" do not count
        { "\tCategory\t=\trocks ;\t", "rocks" }, // nor tabs, nor blanks before the ";"
        { "category =", "kept" },
        { "a=category=x;", "x" }, // after another key's "="
        { "category=category=z;", "category=z" }, // the first place of the key counts
        { "x = y=SubCategory=t ;", "t" },
        { "x=subcategory = t;", "kept" }, // blanks are tidied around the first "=" only
        { "category=a=b;", "a=b" },
    };
    for (const Case& c : cases) {
        auto r = parse(std::string("[f]\r\ncategory=kept;\r\n") + c.line
            + "\r\nfootprintx=1;\r\nfootprintz=1;\r\n}\r\n");
        // An empty expected category means the section is not stored; only "category=;" empties
        // the category, and then the section yields no record.
        ASSERT_EQ(r.size(), std::string(c.category).empty() ? 0u : 1u) << c.line;
        if (!r.empty()) {
            EXPECT_EQ(r[0].Category, c.category) << c.line;
        }
    }
}

TEST_F(FeatureDefinitions, BlanksAndTabsAroundTheEqualsSignGiveTheSameFeatures)
{
    // The fixture writes the same three features twice, packed and with blanks around "="; Rock7
    // has no filename or sequence, and Pine1 has no object.
    const std::vector<fixture::TdfFeature> features = {
        { "Pine1", "trees", 2, 3, "pines", "pine1", "" },
        { "Rock7", "rocks", 1, 1, "", "", "boulder" },
        { "Bush", "Plants", 4, 2, "bushes", "bush", "shrub" },
    };
    const auto packed = parse(fixture::tdfText(features, fixture::TdfLayout::Packed));
    const auto spaced = parse(fixture::tdfText(features, fixture::TdfLayout::Spaced));
    ASSERT_EQ(packed.size(), features.size());
    ASSERT_EQ(spaced.size(), features.size());
    for (size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(features[i].name);
        EXPECT_EQ(spaced[i].Feature, features[i].name);
        EXPECT_EQ(spaced[i].Category, packed[i].Category);
        EXPECT_EQ(spaced[i].Category, features[i].category);
        EXPECT_EQ(spaced[i].FootprintX, packed[i].FootprintX);
        EXPECT_EQ(spaced[i].FootprintY, packed[i].FootprintY);
        EXPECT_EQ(spaced[i].Filename, packed[i].Filename);
        EXPECT_EQ(spaced[i].Seqname, packed[i].Seqname);
        EXPECT_EQ(spaced[i].Objectname, packed[i].Objectname);
    }
    // Bush's own values are checked directly, so that the two layouts cannot agree on a wrong
    // value.
    EXPECT_EQ(spaced[2].FootprintX, 4);
    EXPECT_EQ(spaced[2].Objectname, "shrub");
}

TEST_F(FeatureDefinitions, FootprintsAreTheLeadingNumberRoundedHalfToEven)
{
    struct Case
    {
        const char* value;
        int32_t footprint; // 0: the section is not stored
    };
    // Worked cases: "2.5" and "-1.5" go to the even neighbours 2 and -2; "\t1 2" reads as 12, so
    // blanks inside are skipped; "7abc" keeps its leading 7; "abc" and "0.4" give 0; "40000" and
    // "1e999" exceed 32767 and leave the earlier 0. A footprint of 0 keeps the section from being
    // stored.
    const Case cases[] = {
        { "2.5;", 2 }, { "3.5;", 4 }, { "-1.5;", -2 }, { " 4 ;", 4 }, { "\t1 2;", 12 },
        { "7abc;", 7 }, { "abc;", 0 }, { "1e1;", 10 }, { "+3;", 3 }, { "0.4;", 0 },
        { "32767;", 32767 }, { "40000;", 0 }, { "1e999;", 0 }, // out of range: unchanged (0)
    };
    for (const Case& c : cases) {
        // Here footprintx is the last field set before the closing brace.
        auto r = parse(std::string("[f]\r\ncategory=c;\r\nfootprintz=1;\r\nfootprintx=") + c.value
            + "\r\n}\r\n");
        if (c.footprint == 0) {
            EXPECT_TRUE(r.empty()) << c.value;
            continue;
        }
        ASSERT_EQ(r.size(), 1u) << c.value;
        EXPECT_EQ(r[0].FootprintX, c.footprint) << c.value;
    }
}

TEST_F(FeatureDefinitions, OutOfRangeFootprintKeepsTheValueBefore)
{
    auto r = parse(
        "[f]\r\ncategory=c;\r\nfootprintz=1;\r\nfootprintx=3;\r\nfootprintx=99999;\r\n}\r\n");
    ASSERT_EQ(r.size(), 1u);
    // 99999 is out of range, so the earlier 3 stays.
    EXPECT_EQ(r[0].FootprintX, 3);
}

TEST_F(FeatureDefinitions, SectionNotStoredCarriesItsValuesIntoTheNext)
{
    // Bare has no footprintx, so it is not stored; Next inherits its category, filename, object
    // and footprintz, and replaces only seqname with its own.
    auto r = parse("[Bare]\r\n{\r\ncategory=rocks;\r\nfilename=gaf1;\r\nseqname=s1;\r\n"
                   "object=o1;\r\nfootprintz=1;\r\n}\r\n"
                   "[Next]\r\n{\r\nfootprintx=2;\r\nseqname=s2;\r\n}\r\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Feature, "Next");
    EXPECT_EQ(r[0].Category, "rocks");
    EXPECT_EQ(r[0].Filename, "gaf1");
    EXPECT_EQ(r[0].Seqname, "s2");
    EXPECT_EQ(r[0].Objectname, "o1");
    EXPECT_EQ(r[0].FootprintX, 2);
}

TEST_F(FeatureDefinitions, StoredSectionClearsAllButTheWorld)
{
    // After A is stored, a lone "}" with nothing pending yields no record; B's empty filename,
    // seqname and object show that storing A cleared them.
    auto r = parse(section("A", "\tfilename=g;\r\n\tseqname=s;\r\n\tobject=o;\r\n")
        + "}\r\n" // a second brace stores nothing
        + "[B]\r\n{\r\ncategory=trees;\r\nfootprintx=1;\r\nfootprintz=1;\r\n}\r\n");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].Feature, "B");
    EXPECT_EQ(r[1].World, "arctic");
    EXPECT_EQ(r[1].Filename, "");
    EXPECT_EQ(r[1].Seqname, "");
    EXPECT_EQ(r[1].Objectname, "");
}

TEST_F(FeatureDefinitions, HeadersLineEndsAndOddText)
{
    // A header indented with a tab is no header; spaces are trimmed first, so one indented
    // with spaces is.
    auto tabbed = parse("[A]\r\n\t[B]\r\ncategory=c;\r\nfootprintx=1;\r\nfootprintz=1;\r\n}\r\n");
    ASSERT_EQ(tabbed.size(), 1u);
    EXPECT_EQ(tabbed[0].Feature, "A");
    // "  [B] x" counts as a header, and the text after its closing bracket is ignored; the closing
    // brace ends the text with no line end.
    auto spaced = parse("[A]\r\n  [B] x\r\ncategory=c;\r\nfootprintx=1;\r\nfootprintz=1;\r\n}");
    ASSERT_EQ(spaced.size(), 1u) << "the last line needs no line end";
    EXPECT_EQ(spaced[0].Feature, "B");

    // A line is cut at its first NUL.
    auto nul = parse("[A]\r\ncategory=cat;\0junk\r\nfootprintx=1;\r\nfootprintz=1;\r\n}\r\n"s);
    ASSERT_EQ(nul.size(), 1u);
    EXPECT_EQ(nul[0].Category, "cat");
    // No world: nothing is stored.
    EXPECT_TRUE(parse(section("A"), "").empty());
    // Binary junk neither crashes nor yields a record.
    std::string junk;
    // Because 37 is odd, i * 37 modulo 256 visits every byte value once per 256 steps, so the 4096
    // bytes hold each value 16 times, NUL, CR and LF among them.
    for (int i = 0; i < 4096; ++i)
        junk.push_back(char((i * 37) & 0xFF));
    EXPECT_TRUE(parse(junk).empty());
}

TEST_F(FeatureDefinitions, EveryLineEndEndsALine)
{
    const std::vector<fixture::TdfFeature> features = {
        { "Pine1", "trees", 2, 3, "pines", "pine1", "" },
        { "Rock7", "rocks", 1, 1, "", "", "boulder" },
        { "Bush", "Plants", 4, 2, "bushes", "bush", "shrub" },
    };
    const std::string crlf = fixture::tdfText(features, fixture::TdfLayout::Packed);
    const auto expected = parse(crlf);
    ASSERT_EQ(expected.size(), features.size());

    struct Case
    {
        const char* name;
        std::vector<std::string> ends; // used in turn, line by line
    };
    const Case cases[] = {
        { "CR LF", { "\r\n" } }, { "LF", { "\n" } }, { "CR", { "\r" } },
        { "mixed", { "\n", "\r\n", "\r", "\n", "\n\r\n" } }, // the last adds an empty line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        size_t n = 0;
        // Splits the packed text at each CR LF and joins the pieces with the case's ends in turn;
        // for "mixed", the fifth line ends with LF CR LF and so adds an empty line.
        for (size_t pos = 0; pos < crlf.size();) {
            size_t end = crlf.find("\r\n", pos);
            text += crlf.substr(pos, end - pos) + c.ends[n++ % c.ends.size()];
            pos = end + 2;
        }
        const auto got = parse(text);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Feature, expected[i].Feature);
            EXPECT_EQ(got[i].Category, expected[i].Category);
            EXPECT_EQ(got[i].FootprintX, expected[i].FootprintX);
            EXPECT_EQ(got[i].FootprintY, expected[i].FootprintY);
            EXPECT_EQ(got[i].Filename, expected[i].Filename);
            EXPECT_EQ(got[i].Seqname, expected[i].Seqname);
            EXPECT_EQ(got[i].Objectname, expected[i].Objectname);
        }
    }
    // A line feed before a carriage return ends two lines, the second one empty.
    EXPECT_EQ(parse("[A]\n\r{\n\rcategory=c;\n\rfootprintx=1;\n\rfootprintz=1;\n\r}").size(), 1u);
}

TEST_F(FeatureDefinitions, BytesStayWindows1252)
{
    // Bytes above 127, in the header and in a value, come back unchanged.
    auto r = parse("[Pin\xE9]\r\ncategory=\xC4rbol;\r\nfootprintx=1;\r\nfootprintz=1;\r\n}\r\n");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Feature, "Pin\xE9");
    EXPECT_EQ(r[0].Category, "\xC4rbol");
}

TEST_F(FeatureDefinitions, RealFoliageFileParsesIntoItsFeatures)
{
    // QUORVANE_SHARED_DATA is a path supplied by the build; the test is skipped when the file is
    // absent there.
    std::ifstream in(std::string(QUORVANE_SHARED_DATA) + "/foliage.tdf", std::ios::binary);
    if (!in)
        GTEST_SKIP() << "shared data folder with foliage.tdf not found";
    std::stringstream text;
    text << in.rdbuf();
    auto r = parse(text.str(), "archipelago");
    // The same file with its CR LF turned into line feeds alone, as version control or a Linux
    // editor keeps it, gives the same features.
    std::string lf = text.str();
    // Erasing the CR leaves at on the LF, so the next search starts past the pair just handled.
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    // Without CR LF in the file, the comparison below would only compare a text with itself.
    ASSERT_NE(lf.size(), text.str().size()) << "the file has CR LF line ends";
    auto fromLf = parse(lf, "archipelago");
    ASSERT_EQ(fromLf.size(), r.size());
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(fromLf[i].Feature, r[i].Feature);
        EXPECT_EQ(fromLf[i].Category, r[i].Category);
        EXPECT_EQ(fromLf[i].Objectname, r[i].Objectname);
        EXPECT_EQ(fromLf[i].FootprintX, r[i].FootprintX);
        EXPECT_EQ(fromLf[i].FootprintY, r[i].FootprintY);
    }
    std::vector<std::string> names;
    for (const auto& f : r) {
        names.push_back(f.Feature);
        EXPECT_EQ(f.Category, "foliage");
        EXPECT_EQ(f.Objectname, "planta");
        EXPECT_EQ(f.Filename, "");
        EXPECT_EQ(f.FootprintX, 1);
        EXPECT_EQ(f.FootprintY, 1);
    }
    // Eight sections in file order, each with category foliage, object planta, no filename and a 1
    // by 1 footprint.
    EXPECT_EQ(names,
        (std::vector<std::string> { "ArchiFoliage01", "ArchiFoliage02", "ArchiFoliage03",
            "ArchiFoliage04", "ArchiFoliage05", "ArchiFoliage06", "ArchiFoliage04x",
            "ArchiFoliage05x" }));
}

TEST_F(FeatureDefinitions, SplitFirstFolderAndLettersOnly)
{
    std::string path = "arctic\\rocks\\x.tdf";
    // The text before the first backslash is returned, and it is removed from path together with
    // that backslash.
    EXPECT_EQ(SplitFirstFolder(path), "arctic");
    EXPECT_EQ(path, "rocks\\x.tdf");
    path = "arctic";
    // With no backslash, the whole path is returned and path is left as it was.
    EXPECT_EQ(SplitFirstFolder(path), "arctic");
    EXPECT_EQ(path, "arctic");
    path = "";
    EXPECT_EQ(SplitFirstFolder(path), "");
    path = "\\x";
    // A leading backslash gives an empty folder and is stripped from path.
    EXPECT_EQ(SplitFirstFolder(path), "");
    EXPECT_EQ(path, "x");

    std::string s = "missionName";
    LettersOnly(s);
    EXPECT_EQ(s, "missionName");
    s = "Max_Wind2";
    LettersOnly(s);
    // Only letters stay: the underscore and the digit go.
    EXPECT_EQ(s, "MaxWind");
    s = "\xE9t\xE9";
    LettersOnly(s);
    // Bytes above 127 are dropped like any other non-letter, leaving the single "t".
    EXPECT_EQ(s, "t");
}
