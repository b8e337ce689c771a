// The map settings file: the tolerant reader, the exact writer, defaults and the dialog copies.
#include "document/classTAMap.h"
#include "document/ota_file.h"
#include "support/ota_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

// Tests the .ota settings reader and writer, both as ota::readText and ota::writeText and through
// the classTAMap methods that load, save and render a map's settings. Reading fills OTASettings by
// index, StartX and StartZ by player and a FoundFeatures list, and, when given an OtherKeys
// record, keeps every line, block and comment the editor does not own. Writing puts out the
// editor's fixed layout with tabs and CRLF and puts the kept lines back where they stood. Most
// tests therefore read, write, read again and require the second writing to equal the first.
// Loading a file that lists features asks the user, and the tests queue vbNo answers ahead of such
// loads.
std::string readAll(const QString& path)
{
    // QFile closes when it goes out of scope; if the open fails, the failure is recorded and an
    // empty string comes back.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

void writeAll(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // A fatal assertion in a void helper only leaves the helper; the test that called it goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

} // namespace

using OtaReader = ProgramTest;
using OtaFile = ProgramTest;
using OtaWriter = ProgramTest;
using OtaSettings = ProgramTest;

TEST_F(OtaReader, SettingLines)
{
    // Every entry holds "old" before reading; only index (and the killmul line's entry 13, where
    // a case has a second line) may change.
    struct Case
    {
        const char* name;
        std::string text;
        // The entry the line should change; when expected is "old", the line is one that must
        // change nothing.
        int index;
        // Worked from the cases: the value is everything after "=" except its last character, so
        // "Foo" gives "Fo" and "Foo; " gives "Foo;"; an empty value leaves the entry as it was.
        std::string expected;
    } cases[] = {
        { "last character always goes", "missionname=Foo", 1, "Fo" },
        { "a trailing blank keeps the semicolon", "missionname=Foo; ", 1, "Foo;" },
        { "key reduced to its letters", "  Mission_Name2 = Bar;", 1, " Bar" },
        { "empty value keeps the entry", "missionhint=;", 4, "old" },
        { "nothing after the equals sign", "missionhint=", 4, "old" },
        { "timemul is read like the others", "timemul=5;", 14, "5" },
        { "size is never read", "size=8 x 8;", 21, "old" },
        { "CR LF line end", "planet=Lush;\r\nkillmul=1;\r\n", 3, "Lush" },
        { "LF line end", "planet=Lush;\nkillmul=1;\n", 3, "Lush" },
        { "CR line end", "planet=Lush;\rkillmul=1;\r", 3, "Lush" },
        { "mixed-case keys of the schema", "\t\tSURFACEMETAL=7;", 28, "7" },
        { "unknown keys are ignored", "glamoursound=x;\nmaxunits=200;", 7, "old" },
        { "lines without an equals sign", "[GlobalHeader]\n\t{\n\t}", 1, "old" },
        { "the last non-empty occurrence wins", "Type=Easy;\nType=Hard;\nType=;", 26, "Hard" },
        { "value bytes are kept as they are", "planet=\xE9t\xE9;", 3, "\xE9t\xE9" },
    };
    for (const auto& c : cases) {
        ota::Settings settings;
        // Every entry starts as "old", so any write the reader makes shows up.
        settings.fill("old");
        ota::StartPositions x {}, z {};
        ota::readText(c.text, settings, x, z);
        EXPECT_EQ(settings[size_t(c.index)], c.expected) << c.name;
        // The line-end cases also hold killmul=1, which sets entry 13, the only other entry
        // allowed to change.
        const bool secondLine = c.text.find("killmul") != std::string::npos;
        // Runs through index SettingCount itself and checks entry 0 as well.
        for (int i = 0; i <= ota::SettingCount; ++i) {
            if (i == c.index)
                continue;
            EXPECT_EQ(settings[size_t(i)], secondLine && i == 13 ? "1" : "old")
                << c.name << ", entry " << i;
        }
    }
}

TEST_F(OtaReader, StartPositionsAndFeatureEntries)
{
    struct Case
    {
        const char* name;
        std::string text;
        // 0 means that no player's position is expected to change.
        int player;
        // A coordinate with no number gives 0, and a later XPos or ZPos in the same start mode
        // overwrites the earlier one, as the StartPos3 case shows with 5 and 6.
        int32_t x, z;
        // How many feature entries readText reports; a non-empty featurename line ends start mode,
        // so the XPos and ZPos after it move no player.
        size_t features;
    } cases[] = {
        { "player 10", "specialwhat=StartPos10;\nXPos=100;\nZPos=200;", 10, 100, 200, 0 },
        { "player 11 stores nothing", "specialwhat=StartPos11;\nXPos=100;\nZPos=200;", 0, 0, 0, 0 },
        { "coordinates before any mode", "XPos=100;\nZPos=200;", 0, 0, 0, 0 },
        { "halves round to even", "specialwhat=StartPos1;\nXPos=100.5;\nZPos=101.5;", 1, 100, 102,
            0 },
        { "leading blanks, then no number", "specialwhat=StartPos2;\nXPos= 7;\nZPos=abc;", 2, 7, 0,
            0 },
        { "the number stays in force", "specialwhat=StartPos3;\nXPos=1;\nZPos=2;\nXPos=5;\nZPos=6;",
            3, 5, 6, 0 },
        { "an empty feature name keeps start mode",
            "specialwhat=StartPos4;\nfeaturename=;\nXPos=8;\nZPos=9;", 4, 8, 9, 0 },
        { "a feature ends start mode",
            "specialwhat=StartPos5;\nfeaturename=tree;\nXPos=8;\nZPos=9;", 0, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        ota::Settings settings;
        ota::StartPositions x {}, z {};
        ota::FoundFeatures found = ota::readText(c.text, settings, x, z);
        ota::StartPositions expectX {}, expectZ {};
        // Only players 1 to 10 are stored; the StartPos11 case expects every entry of both arrays
        // to stay 0.
        if (c.player) {
            expectX[size_t(c.player)] = c.x;
            expectZ[size_t(c.player)] = c.z;
        }
        EXPECT_EQ(x, expectX) << c.name;
        EXPECT_EQ(z, expectZ) << c.name;
        EXPECT_EQ(found.count(), c.features) << c.name;
    }
}

TEST_F(OtaReader, FeatureEntryWithoutItsZLineAddsNothingAndKeepsThePendingX)
{
    ota::Settings settings;
    ota::StartPositions x {}, z {};
    // Each featurename starts an entry, but an entry is added only when its zpos arrives, using
    // the last xpos seen: rock never gets a zpos, so its xpos=3 passes to tree, added at (3, 4),
    // and bush gets (1, 2).
    ota::FoundFeatures found = ota::readText(
        "featurename=rock;\nxpos=3;\nfeaturename=tree;\nzpos=4;\nfeaturename=bush;\nxpos=1;\n"
        "zpos=2;\n",
        settings, x, z);
    // Names starts with an empty entry at index 0, so feature numbers count from 1, as do the
    // flags later passed to dropPlacedFeatures.
    EXPECT_EQ(found.Names, std::vector<std::string>({ "", "tree", "bush" }));
    EXPECT_EQ(found.XPos, std::vector<int32_t>({ 0, 3, 1 }));
    EXPECT_EQ(found.ZPos, std::vector<int32_t>({ 0, 4, 2 }));
}

TEST_F(OtaFile, MissingFileGivesTheNoticeAndTheDefaults)
{
    QTemporaryDir dir;
    ScriptedUi script;
    classTAMap map;
    // Header entries 1 and 2 are the width and height in cells; the default size text divides each
    // by 32 and rounds up, here 128 x 64 giving "4 x 2".
    map.TNTHeader[1] = 128;
    map.TNTHeader[2] = 64;
    map.OTASettings[4] = "kept";
    // No file of any case lies beside this path: OTALoad shows one information notice, fills in
    // the defaults and does not create the file.
    map.OTALoad(QDir(dir.path()).filePath("none.ota").toStdString());

    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], "There was no OTA file with map, one will be generated...");
    EXPECT_EQ(script.lastMessage()->style, ui::vbInformation);
    EXPECT_EQ(script.lastMessage()->title, ui::ProgramName);
    EXPECT_EQ(map.OTASettings[1], "Untitled Map");
    EXPECT_EQ(map.OTASettings[2], "4 x 2 Map");
    EXPECT_EQ(map.OTASettings[14], "0");
    EXPECT_EQ(map.OTASettings[27], "DEFAULT");
    EXPECT_EQ(map.OTASettings[4], "kept"); // no default of its own
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("none.ota")));
}

TEST_F(OtaFile, FileOfOtherCaseBesideIsRead)
{
    QTemporaryDir dir;
    // Only the upper-case name exists, yet the lower-case path given below is found and read
    // without a notice.
    writeAll(QDir(dir.path()).filePath("ISLAND.OTA"),
        "[GlobalHeader]\r\n\t{\r\n\tplanet=Moon;\r\n\t}\r\n");
    ScriptedUi script;
    classTAMap map;
    map.OTALoad(QDir(dir.path()).filePath("island.ota").toStdString());
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(map.OTASettings[3], "Moon");
    EXPECT_EQ(map.OTASettings[1], ""); // only braces and names elsewhere: no defaults
}

TEST_F(OtaFile, UnreadableFileReachesTheCaller)
{
    QTemporaryDir dir;
    // A folder carries the .ota name, so opening it as a file fails, and OTALoad throws rather
    // than returning normally.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ota"));
    classTAMap map;
    EXPECT_ANY_THROW(map.OTALoad(QDir(dir.path()).filePath("folder.ota").toStdString()));
}

TEST_F(OtaWriter, ExactTextWithTabsAndCrLf)
{
    classTAMap map;
    // 64 x 66 cells: 64 / 32 = 2, and 66 / 32 rounded up is 3, so size=2 x 3 is written whatever
    // entry 21 held.
    map.TNTHeader[1] = 64;
    map.TNTHeader[2] = 66;
    // Each entry holds "v" and its index, so the expected text shows which entry lands under which
    // key.
    for (int i = 1; i <= ota::SettingCount; ++i)
        map.OTASettings[size_t(i)] = std::string("v").append(std::to_string(i));
    // An empty entry is still written with its key and an empty value.
    map.OTASettings[4] = "";
    map.StartX[1] = 512;
    map.StartZ[1] = 6992;
    map.StartX[2] = 300; // z not set: left out
    // A start position is named after its player index minus one: player 1 is written as
    // [special0] and player 3 as [special2].
    map.StartX[3] = 944;
    map.StartZ[3] = 976;

    const std::string expected = "[GlobalHeader]\r\n"
                                 "\t{\r\n"
                                 "\tmissionname=v1;\r\n"
                                 "\tmissiondescription=v2;\r\n"
                                 "\tplanet=v3;\r\n"
                                 "\tmissionhint=;\r\n"
                                 "\tbrief=v5;\r\n"
                                 "\tnarration=v6;\r\n"
                                 "\tglamour=v7;\r\n"
                                 "\tlineofsight=v8;\r\n"
                                 "\tmapping=v9;\r\n"
                                 "\ttidalstrength=v10;\r\n"
                                 "\tsolarstrength=v11;\r\n"
                                 "\tlavaworld=v12;\r\n"
                                 "\tkillmul=v13;\r\n"
                                 "\ttimemul=v14;\r\n"
                                 "\tminwindspeed=v15;\r\n"
                                 "\tmaxwindspeed=v16;\r\n"
                                 "\tgravity=v17;\r\n"
                                 "\twaterdoesdamage=v18;\r\n"
                                 "\twaterdamage=v19;\r\n"
                                 "\tnumplayers=v20;\r\n"
                                 "\tsize=2 x 3;\r\n"
                                 "\tmemory=v22;\r\n"
                                 "\tuseonlyunits=v23;\r\n"
                                 "\tDestroyAllUnits=v24;\r\n"
                                 "\tAllUnitsKilled=v25;\r\n"
                                 "\tSCHEMACOUNT=1;\r\n"
                                 "\t[Schema 0]\r\n"
                                 "\t\t{\r\n"
                                 "\t\tType=v26;\r\n"
                                 "\t\taiprofile=v27;\r\n"
                                 "\t\tSurfaceMetal=v28;\r\n"
                                 "\t\tMohoMetal=v29;\r\n"
                                 "\t\tHumanMetal=v30;\r\n"
                                 "\t\tComputerMetal=v31;\r\n"
                                 "\t\tHumanEnergy=v32;\r\n"
                                 "\t\tComputerEnergy=v33;\r\n"
                                 "\t\tMeteorWeapon=v34;\r\n"
                                 "\t\tMeteorRadius=v35;\r\n"
                                 "\t\tMeteorDensity=v36;\r\n"
                                 "\t\tMeteorDuration=v37;\r\n"
                                 "\t\tMeteorInterval=v38;\r\n"
                                 "\t\t[specials]\r\n"
                                 "\t\t\t{\r\n"
                                 "\t\t\t[special0]\r\n"
                                 "\t\t\t\t{\r\n"
                                 "\t\t\t\tspecialwhat=StartPos1;\r\n"
                                 "\t\t\t\tXPos=512;\r\n"
                                 "\t\t\t\tZPos=6992;\r\n"
                                 "\t\t\t\t}\r\n"
                                 "\t\t\t[special2]\r\n"
                                 "\t\t\t\t{\r\n"
                                 "\t\t\t\tspecialwhat=StartPos3;\r\n"
                                 "\t\t\t\tXPos=944;\r\n"
                                 "\t\t\t\tZPos=976;\r\n"
                                 "\t\t\t\t}\r\n"
                                 "\t\t\t}\r\n"
                                 "\t\t}\r\n"
                                 "\t}\r\n";
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("golden.ota");
    map.OTASave(path.toStdString());
    EXPECT_EQ(readAll(path), expected);
    // Writing also stores the size text it computed in entry 21.
    EXPECT_EQ(map.OTASettings[21], "2 x 3"); // the size entry follows the map
}

TEST_F(OtaWriter, NoStartPositionsGiveAnEmptySpecialsBlock)
{
    classTAMap map;
    // With no start positions, [specials] holds only its own braces, followed by the schema's and
    // the header's closing lines.
    std::string text = map.OTAText();
    EXPECT_NE(
        text.find("\t\t[specials]\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n"), std::string::npos);
}

TEST_F(OtaWriter, ValuesCannotAddKeysOfTheirOwn)
{
    classTAMap map;
    map.OTADefaults();
    // Each CR, LF and semicolon in a value is written as one blank, so this value becomes "two
    // numplayers=10  lines " and cannot begin a line of its own.
    map.OTASettings[2] = "two\r\nnumplayers=10;\nlines\r";
    std::string text = map.OTAText();
    EXPECT_NE(text.find("\tmissiondescription=two  numplayers=10  lines ;\r\n"), std::string::npos);

    classTAMap fresh;
    fresh.OTALoadText(text);
    // Read back, entry 20 comes from the file's own numplayers line, "2", and not from the 10
    // inside the description.
    EXPECT_EQ(fresh.OTASettings[20], "2");
}

TEST_F(OtaWriter, SaveFailureReachesTheCaller)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist, so the file cannot be opened for writing; OTASave throws,
    // and no file appears.
    const QString path = QDir(dir.path()).filePath("sub/missing.ota");
    classTAMap map;
    EXPECT_ANY_THROW(map.OTASave(path.toStdString()));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(OtaFile, KeysTheEditorDoesNotKnowAreKeptInOrderAfterItsOwn)
{
    // UNIT_LIMIT reduces to the same letters as UnitLimit, so the two spellings are one key with
    // the values 250, "" and 300; the expected text keeps the last non-empty value under the first
    // spelling.
    fixture::OtaFields fields;
    fields.global = { { "missionname", "Coast" }, { "UnitLimit", "250" }, { "numplayers", "4" },
        { "glamoursound", "waves" }, { "UNIT_LIMIT", "" }, { "size", "8 x 8" }, { "timemul", "5" },
        { "UnitLimit", "300" } };
    // A schema with StartEnergy given twice, once empty, and a specials list holding player 1.
    fields.schemas = { { { { "Type", "Network 1" }, { "StartEnergy", "500" },
                             { "aiprofile", "DEFAULT" }, { "STARTENERGY", "" } },
        { { { "specialwhat", "StartPos1" }, { "XPos", "100" }, { "ZPos", "200" } } } } };
    QTemporaryDir dir;
    const std::string in = QDir(dir.path()).filePath("in.ota").toStdString();
    const std::string out = QDir(dir.path()).filePath("out.ota").toStdString();
    writeAll(QString::fromStdString(in), fixture::otaText(fields));

    classTAMap map;
    map.OTALoad(in);
    map.OTASave(out);
    const std::string text = readAll(QString::fromStdString(out));
    // The global header's own keys, then the others as first written, the last non-empty value
    // of each; the schema's others after the schema's own keys.
    EXPECT_NE(text.find("\tAllUnitsKilled=;\r\n\tUnitLimit=300;\r\n\tglamoursound=waves;\r\n"
                        "\tSCHEMACOUNT=1;\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\t\tMeteorInterval=;\r\n\t\tStartEnergy=500;\r\n\t\t[specials]\r\n"),
        std::string::npos)
        << text;
    // The editor's own keys stand once, in their place.
    for (const char* own : { "timemul=", "size=", "SCHEMACOUNT=", "specialwhat=" })
        EXPECT_EQ(text.find(own), text.rfind(own)) << own;
    // numplayers is one of the editor's own keys, so it is written once, in the editor's place,
    // with the file's value.
    EXPECT_NE(text.find("\tnumplayers=4;\r\n"), std::string::npos);

    // Read again, the file gives the same keys and writes the same text.
    classTAMap again;
    again.OTALoad(out);
    // global and schema hold the kept (key, value) pairs; a second read of the written file must
    // give the same pairs.
    EXPECT_EQ(again.OTAOtherKeys.global, map.OTAOtherKeys.global);
    EXPECT_EQ(again.OTAOtherKeys.schema, map.OTAOtherKeys.schema);
    EXPECT_EQ(again.OTAText(), map.OTAText());
    // A reset document keeps nothing of them.
    again.Initialize();
    EXPECT_TRUE(again.OTAOtherKeys.empty());
}

// The schemas after the first, as they stand in a file: from the line naming the second to the
// global header's closing brace.
std::string laterSchemas(const std::string& text)
{
    const size_t begin = text.find("\t[Schema 1]\r\n");
    const size_t end = text.rfind("\t}\r\n");
    // Empty when either marker is not found, or when the last closing line comes before [Schema
    // 1].
    return begin < end && end != std::string::npos ? text.substr(begin, end - begin) : "";
}

TEST_F(OtaFile, SchemasAfterTheFirstAndItsOtherSpecialsAreKeptAsRead)
{
    // The header's 34 x 16 cells round up to "2 x 1", the size text given to the fixture, so an
    // unedited write can reproduce the bytes.
    const std::string original = fixture::otaText(fixture::fourSchemas("2 x 1"));
    ScriptedUi user;
    // The file lists two features; declining the question keeps their entries among the kept
    // specials.
    user.answerMsgBox(ui::vbNo);
    classTAMap map;
    map.TNTHeader[1] = 34;
    map.TNTHeader[2] = 16;
    map.OTALoadText(original);
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("There were 2 features found"));

    // The editor's schema settings and start positions are the first schema's alone.
    EXPECT_EQ(map.OTASettings[26], "Network 1");
    // Settings 28 and 32 both come from the first schema, as do player 1's coordinates below.
    EXPECT_EQ(map.OTASettings[28], "3");
    EXPECT_EQ(map.OTASettings[32], "1000");
    EXPECT_EQ(map.StartX[1], 512);
    EXPECT_EQ(map.StartZ[1], 608);
    EXPECT_EQ(map.StartX[3], 0) << "the Hard schema's player 3 is its own";
    // The three later schemas are kept whole, each as a global item placed after the editor's
    // schema.
    EXPECT_EQ(map.OTAOtherKeys.laterSchemas(), 3u);
    ASSERT_EQ(map.OTAOtherKeys.globalItems.size(), 3u);
    for (const ota::KeptItem& item : map.OTAOtherKeys.globalItems)
        EXPECT_EQ(item.after, ota::AfterEditorSchema);
    // The first kept item is a block entry named "Schema 1".
    const ota::KeptBlock& easy = *map.OTAOtherKeys.globalItems[0].entry.block;
    EXPECT_EQ(easy.name, "Schema 1");
    // The third kept item is the Hard schema, whose first kept line is its Type, two tabs
    // included.
    EXPECT_EQ(map.OTAOtherKeys.globalItems[2].entry.block->entries.front().line, "\t\tType=Hard;");
    // Three specials are kept besides the start positions.
    ASSERT_EQ(map.OTAOtherKeys.specials.size(), 3u);

    // Nothing edited: the same bytes. Edited: only the editor's entries change.
    EXPECT_EQ(map.OTAText(), original);
    // Two edits, setting 28 and player 1's x, must change exactly those two lines and leave the
    // later schemas as they were.
    map.OTASettings[28] = "9";
    map.StartX[1] = 700;
    const std::string edited = map.OTAText();
    EXPECT_NE(edited.find("\t\tSurfaceMetal=9;\r\n"), std::string::npos);
    EXPECT_NE(edited.find("\t\t\t\tXPos=700;\r\n"), std::string::npos);
    EXPECT_FALSE(laterSchemas(original).empty());
    EXPECT_EQ(laterSchemas(edited), laterSchemas(original));
    // The feature entries and the metal spot, before the start positions.
    const size_t keptFrom = original.find("\t\t\t[special2]");
    // The kept specials run from [special2] up to [special0]; in the edited text they must follow
    // the opening brace of [specials] directly.
    const std::string keptSpecials
        = original.substr(keptFrom, original.find("\t\t\t[special0]") - keptFrom);
    EXPECT_NE(edited.find("\t\t\t{\r\n" + keptSpecials + "\t\t\t[special0]"), std::string::npos)
        << edited;
}

TEST_F(OtaWriter, KeptSpecialsNeverShareANameWithAStartPosition)
{
    // The file lists a feature first; the editor writes player 1 as [special0], so the kept
    // entry takes the lowest name left free.
    fixture::OtaFields fields;
    // The features come first, then player 1, then a Geyser block with nothing but its kind.
    fields.schemas = { { { { "Type", "Network 1" } },
        { { { "featurename", "Tree01" }, { "xpos", "1" }, { "zpos", "1" } },
            { { "specialwhat", "StartPos1" }, { "XPos", "100" }, { "ZPos", "200" } },
            { { "specialwhat", "Geyser" } } } } };
    ScriptedUi user;
    user.answerMsgBox(ui::vbNo);
    classTAMap map;
    map.OTALoadText(fixture::otaText(fields));
    // Player 2 is added in the editor; with players 1 and 2 written as [special0] and [special1],
    // the test expects Tree01 under [special3] and the Geyser under [special2], no name used
    // twice.
    map.StartX[2] = 300;
    map.StartZ[2] = 400;
    const std::string text = map.OTAText();
    EXPECT_NE(text.find("\t\t\t[special0]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos1;"),
        std::string::npos);
    EXPECT_NE(text.find("\t\t\t[special1]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos2;"),
        std::string::npos);
    EXPECT_NE(text.find("\t\t\t[special3]\r\n\t\t\t\t{\r\n\t\t\t\tfeaturename=Tree01;"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\t\t\t[special2]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=Geyser;"),
        std::string::npos)
        << text;
}

TEST_F(OtaFile, AStartPositionBlockThatAlsoListsAFeatureIsKeptForIt)
{
    // An older editor wrote a feature entry into player 3's block. The start position goes to
    // the editor's table; the block stays for its feature, which the user did not place.
    fixture::OtaFields fields;
    fields.schemas = { { { { "Type", "Network 1" } },
        { { { "specialwhat", "StartPos3" }, { "XPos", "100" }, { "ZPos", "200" },
            { "featurename", "Tree01" }, { "xpos", "16" }, { "zpos", "32" } } } } };
    ScriptedUi user;
    user.answerMsgBox(ui::vbNo);
    classTAMap map;
    map.OTALoadText(fixture::otaText(fields));
    EXPECT_EQ(map.StartX[3], 100);
    EXPECT_EQ(map.StartZ[3], 200);
    // Only that one block is kept as a special, for the feature it lists.
    ASSERT_EQ(map.OTAOtherKeys.specials.size(), 1u);
    const std::string text = map.OTAText();
    // The feature's three lines are written together, each with the four tabs of a special's
    // lines.
    EXPECT_NE(text.find("\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=16;\r\n\t\t\t\tzpos=32;\r\n"),
        std::string::npos)
        << text;
    // Read again, the kept block moves no player, and the file writes as it was written.
    classTAMap twice;
    user.answerMsgBox(ui::vbNo);
    // The second read gives player 3 the same 100, and its text writes out unchanged.
    twice.OTALoadText(text);
    EXPECT_EQ(twice.StartX[3], 100);
    EXPECT_EQ(twice.OTAText(), text);
}

TEST_F(OtaFile, WriteThenReadGivesTheSameSettings)
{
    classTAMap map;
    map.TNTHeader[1] = 256;
    map.TNTHeader[2] = 256;
    for (int i = 1; i <= ota::SettingCount; ++i)
        map.OTASettings[size_t(i)] = "value " + std::to_string(i) + " \xE4";
    for (int p = 1; p <= 10; ++p) {
        map.StartX[size_t(p)] = p * 100;
        // Every player 1 to 10 gets both coordinates, so all ten are written and read back.
        map.StartZ[size_t(p)] = p * 100 + 7;
    }
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("round.ota").toStdString();
    map.OTASave(path);

    classTAMap fresh;
    fresh.OTALoad(path);
    for (int i = 1; i <= ota::SettingCount; ++i) {
        // The size entry is never read, so it is left out of the comparison.
        if (i != ota::SizeIndex) {
            EXPECT_EQ(fresh.OTASettings[size_t(i)], map.OTASettings[size_t(i)]) << i;
        }
    }
    EXPECT_EQ(fresh.StartX, map.StartX);
    EXPECT_EQ(fresh.StartZ, map.StartZ);
}

TEST_F(OtaFile, RealMapSettingsReadWriteAndReadAgain)
{
    // The game's own settings file, taken from the shared data folder; the test is skipped when
    // that file is absent.
    const QString source = QStringLiteral(QUORVANE_SHARED_DATA "/Luschie.ota");
    if (!QFile::exists(source))
        GTEST_SKIP() << "no game map settings at " << source.toStdString();
    ScriptedUi script;
    classTAMap map;
    // 512 x 512 cells, the header the written size text is computed from.
    map.TNTHeader[1] = 512;
    map.TNTHeader[2] = 512;
    map.OTALoad(source.toStdString());
    // No messages at all: no notice about a missing file and no question about features.
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(map.OTASettings[1], "Luschie");
    EXPECT_EQ(map.OTASettings[4], ""); // "missionhint=;" leaves it alone
    EXPECT_EQ(map.OTASettings[10], "45");
    EXPECT_EQ(map.OTASettings[14], "0");
    // A value with commas and blanks stays one value.
    EXPECT_EQ(map.OTASettings[20], "2, 4, 6");
    EXPECT_EQ(map.OTASettings[21], ""); // never read
    EXPECT_EQ(map.OTASettings[23], "LUSCHIE.tdf");
    EXPECT_EQ(map.OTASettings[26], "Network 1"); // the first schema's, not the last one's
    // Values keep their text exactly, trailing zeros included.
    EXPECT_EQ(map.OTASettings[36], "0.000000");
    EXPECT_EQ(map.StartX[1], 512);
    EXPECT_EQ(map.StartZ[1], 6992);
    EXPECT_EQ(map.StartX[10], 5776);
    EXPECT_EQ(map.StartZ[10], 5072);

    EXPECT_EQ(map.OTASettings[29], "40");

    QTemporaryDir dir;
    const std::string copy = QDir(dir.path()).filePath("Luschie.ota").toStdString();
    map.OTASave(copy);
    // The "Easy", "Medium" and "Hard" schemas follow the editor's as they were read.
    const std::string original = readAll(source);
    const std::string written = readAll(QString::fromStdString(copy));
    // All four schemas are counted and the editor's own schema comes first, named [Schema 0].
    EXPECT_NE(written.find("\tSCHEMACOUNT=4;\r\n"), std::string::npos);
    EXPECT_NE(written.find("\t[Schema 0]\r\n\t\t{\r\n\t\tType=Network 1;\r\n"), std::string::npos);
    EXPECT_FALSE(laterSchemas(original).empty());
    EXPECT_EQ(laterSchemas(written), laterSchemas(original));

    classTAMap again;
    // The same header, so the size text written again matches.
    again.TNTHeader = map.TNTHeader;
    again.OTALoad(copy);
    // Entry 21 is never read, so it is cleared in the original before all the settings are
    // compared at once.
    map.OTASettings[21].clear();
    EXPECT_EQ(again.OTASettings, map.OTASettings);
    EXPECT_EQ(again.StartX, map.StartX);
    EXPECT_EQ(again.StartZ, map.StartZ);
    EXPECT_EQ(again.OTAText(), written) << "written again, nothing changes";
}

TEST_F(OtaSettings, DialogCopiesBringTheSizeUpToDateAndIgnoreExtraEntries)
{
    classTAMap map;
    map.TNTHeader[1] = 34;
    map.TNTHeader[2] = 32;
    // OTAGetSettings copies entry 0 too, giving 39 entries.
    map.OTASettings[0] = "zero";
    std::vector<std::string> copy;
    map.OTAGetSettings(copy);
    ASSERT_EQ(copy.size(), 39u);
    EXPECT_EQ(copy[0], "zero");
    // 34 x 32 cells: 34 / 32 rounded up is 2 and 32 / 32 is 1, so the copy carries the size text
    // as it stands now.
    EXPECT_EQ(copy[21], "2 x 1");

    // 41 entries, two more than the map holds; the extra ones are dropped.
    std::vector<std::string> edited(41, "new");
    map.OTASetSettings(edited);
    EXPECT_EQ(map.OTASettings[38], "new");
    // A shorter vector sets only the entries it has: 0 becomes "a" and 1 becomes "b", while entry
    // 2 keeps "new".
    map.OTASetSettings({ "a", "b" });
    EXPECT_EQ(map.OTASettings[1], "b");
    EXPECT_EQ(map.OTASettings[2], "new");
}

namespace {

// A settings text read and written as a map's file is, then the written text read and written
// again: the two writings.
std::pair<std::string, std::string> writtenTwice(const std::string& text)
{
    // Each pass starts from empty settings, positions and kept lines, and reads with the OtherKeys
    // record so that the write puts the kept lines back.
    auto readAndWrite = [](const std::string& in) {
        ota::Settings settings;
        ota::StartPositions x {}, z {};
        ota::OtherKeys kept;
        ota::readText(in, settings, x, z, &kept);
        return ota::writeText(settings, x, z, &kept);
    };
    const std::string first = readAndWrite(text);
    // Stability only: the second writing must equal the first, and neither need equal the input.
    return { first, readAndWrite(first) };
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // Each search starts one past the last match, so overlapping matches count: "{{" is found
    // twice in "{{{".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Cuts the lines of the last special block of the first schema after its name, its braces
// included: the block's name stands right before the closing brace of [specials].
std::string cutLastSpecial(const std::string& text)
{
    // The first place where [specials] closes and then its schema closes.
    const size_t specialsEnd = text.find("\t\t\t}\r\n\t\t}\r\n");
    // The last special's name line is the last "[special" before that point.
    const size_t name = text.rfind("\t\t\t[special", specialsEnd);
    // The name line itself stays; everything from the next line up to the closing brace of
    // [specials] is removed.
    const size_t cutFrom = text.find("\r\n", name) + 2;
    return text.substr(0, cutFrom) + text.substr(specialsEnd);
}

} // namespace

TEST_F(OtaFile, DamagedMultiSchemaFileWrittenTwiceGivesTheSameFile)
{
    // The four-schema fixture always; the game's own file as well, when it is found.
    std::vector<std::pair<std::string, std::string>> files
        = { { "four schemas", fixture::otaText(fixture::fourSchemas("1 x 1")) } };
    const QString game = QStringLiteral(QUORVANE_SHARED_DATA "/Luschie.ota");
    if (QFile::exists(game))
        files.emplace_back("the game's map", readAll(game));
    else
        std::cout << "no game map settings at " << game.toStdString() << "; four schemas only\n";
    for (const auto& [name, original] : files) {
        SCOPED_TRACE(name);
        // The last special loses its braces and lines and is left as a bare name.
        const std::string damaged = cutLastSpecial(original);
        ASSERT_NE(damaged, original);
        ScriptedUi user;
        // Two answers are queued, one for each load below, since both texts list features.
        user.answerMsgBox(ui::vbNo);
        user.answerMsgBox(ui::vbNo);
        classTAMap opened;
        opened.OTALoadText(damaged);
        const std::string first = opened.OTAText();
        classTAMap again;
        again.OTALoadText(first);
        EXPECT_EQ(again.OTAText(), first);
        // Every schema is kept, the editor's first, with its own type, and every brace closes.
        EXPECT_NE(first.find("\tSCHEMACOUNT=4;\r\n"), std::string::npos);
        // Four "[Schema " names in all, the editor's own schema included.
        EXPECT_EQ(count(first, "[Schema "), 4u);
        EXPECT_EQ(count(first, "{"), count(first, "}"));
        EXPECT_EQ(again.OTASettings[26], "Network 1");
        // The damage lies in the first schema, so the later schemas are still written exactly as
        // read.
        EXPECT_EQ(laterSchemas(first), laterSchemas(original));
    }
}

TEST_F(OtaFile, KeysInsideAKeptSpecialAreNeitherSettingsNorStartPositions)
{
    // After player 2's start position, a block of another kind with coordinates and no kind
    // named, and one with a setting's key.
    fixture::OtaFields fields;
    fields.schemas = { { { { "Type", "Network 1" }, { "SurfaceMetal", "3" } },
        { { { "specialwhat", "StartPos1" }, { "XPos", "100" }, { "ZPos", "200" } },
            { { "specialwhat", "StartPos2" }, { "XPos", "300" }, { "ZPos", "400" } },
            { { "specialwhat", "" }, { "XPos", "9" }, { "ZPos", "9" } },
            { { "XPos", "8" }, { "ZPos", "8" } },
            { { "specialwhat", "Geyser" }, { "SurfaceMetal", "7" },
                { "missionname", "Geyser" } } } } };
    classTAMap map;
    map.OTALoadText(fixture::otaText(fields));
    EXPECT_EQ(map.StartX[2], 300);
    EXPECT_EQ(map.StartZ[2], 400);
    // Keys inside the Geyser block touch neither setting 28, which stays the schema's 3, nor entry
    // 1.
    EXPECT_EQ(map.OTASettings[28], "3");
    EXPECT_EQ(map.OTASettings[1], "");
    // The three blocks that are not start positions are kept as specials.
    ASSERT_EQ(map.OTAOtherKeys.specials.size(), 3u);

    // Edited, saved and opened again: the edits stand, and the blocks keep their keys.
    map.OTASettings[28] = "5";
    map.StartX[2] = 320;
    // Setting 28 and player 2's x are edited; the saved text is read again to check both edits and
    // that the text stays stable.
    const std::string saved = map.OTAText();
    classTAMap reopened;
    reopened.OTALoadText(saved);
    EXPECT_EQ(reopened.OTASettings[28], "5");
    EXPECT_EQ(reopened.StartX, map.StartX);
    EXPECT_EQ(reopened.StartZ, map.StartZ);
    EXPECT_EQ(reopened.OTAText(), saved);
    for (const char* line : { "\t\t\t\tXPos=9;\r\n", "\t\t\t\tZPos=8;\r\n",
             "\t\t\t\tSurfaceMetal=7;\r\n", "\t\t\t\tmissionname=Geyser;\r\n" })
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    // The kept blocks stand before the start positions.
    EXPECT_LT(saved.find("SurfaceMetal=7;"), saved.find("specialwhat=StartPos1;"));
}

namespace {

// A file in an order of its own, as the game's and other editors' files come: comments and
// blocks the editor does not read among the keys of the global header, of the first schema and
// of its start positions.
std::string gameOrderText()
{
    // Holds a commented-out missionname line, a [triggers] block with a Type of its own, and a
    // [units] block with XPos and ZPos; the reader must take none of them as a setting or a
    // position.
    return "// Isle, by a map maker\r\n[GlobalHeader]\r\n{\r\nmissionname=Isle;\r\n"
           "// planets: see the game's list\r\n"
           "[other]\r\n\t{\r\n\tMusic=arm3;\r\n\t}\r\nplanet=Lush;\r\nglamoursound=birds;\r\n"
           "// missionname=Old name;\r\n[triggers]\r\n\t{\r\n\tType=Timer;\r\n\t}\r\n"
           "SCHEMACOUNT=1;\r\n[Schema 0]\r\n\t{\r\n\tSurfaceMetal=3;\r\n\tType=Network 1;\r\n"
           "\t// the base\r\n\t[units]\r\n\t\t{\r\n\t\t[unit0]\r\n\t\t\t{\r\n"
           "\t\t\tUnitname=ARMCOM;\r\n\t\t\tXPos=5;\r\n\t\t\tZPos=6;\r\n\t\t\t}\r\n\t\t}\r\n"
           "\t[specials]\r\n\t\t{\r\n\t\t// the players\r\n\t\t[special0]\r\n\t\t\t{\r\n"
           "\t\t\tspecialwhat=StartPos1;\r\n\t\t\t// first player\r\n\t\t\tXPos=100;\r\n"
           "\t\t\tZPos=200;\r\n\t\t\tident=north;\r\n\t\t\t}\r\n\t\t// a geyser\r\n"
           "\t\t[special1]\r\n\t\t\t{\r\n\t\t\tspecialwhat=Geyser;\r\n\t\t\t}\r\n"
           "\t\t// after it\r\n\t\t}\r\n\t// end of schema\r\n\t}\r\n}\r\n// the end\r\n";
}

// Player 2's block of an older editor: its start position, a feature entry, and a second
// "specialwhat" line left empty.
std::string damagedPlayerText()
{
    // The feature's lower-case xpos and zpos follow the start position's XPos and ZPos within one
    // block.
    return "[GlobalHeader]\r\n\t{\r\n\tmissionname=Damaged;\r\n\t[Schema 0]\r\n\t\t{\r\n"
           "\t\t[specials]\r\n\t\t\t{\r\n\t\t\t[special1]\r\n\t\t\t\t{\r\n"
           "\t\t\t\tspecialwhat=StartPos2;\r\n\t\t\t\tXPos=300;\r\n\t\t\t\tZPos=400;\r\n"
           "\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=3;\r\n\t\t\t\tzpos=1;\r\n"
           "\t\t\t\tspecialwhat=;\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n";
}

// A settings text read into a map as a map's file is, the user declining its feature entries.
std::string readAndWritten(classTAMap& map, const std::string& text)
{
    // The ScriptedUi lives only for this call, so its one queued answer serves this load alone.
    ScriptedUi user;
    user.answerMsgBox(ui::vbNo);
    map.OTALoadText(text);
    return map.OTAText();
}

} // namespace

TEST_F(OtaFile, TheGamesMissionLayoutIsWrittenBackByteForByte)
{
    const std::string original = fixture::campaignText();
    ScriptedUi user;
    user.answerMsgBox(ui::vbNo);
    classTAMap map;
    // 32 x 32 cells give the size text "1 x 1".
    map.TNTHeader[1] = 32;
    map.TNTHeader[2] = 32;
    map.OTALoadText(original);
    ASSERT_EQ(user.messages().size(), 1);
    // The layout's [feature0] block is reported as one feature.
    EXPECT_TRUE(user.messages()[0].startsWith("There were 1 features found")) << "[feature0]";
    // The units' positions after the start positions move no player; the settings are the
    // first schema's.
    EXPECT_EQ(map.StartX[1], 512);
    EXPECT_EQ(map.StartZ[1], 608);
    EXPECT_EQ(map.OTASettings[ota::Type], "Easy");
    EXPECT_EQ(map.OTASettings[ota::MeteorDensity], ".4");

    // Loaded and written unedited, it is the same bytes.
    EXPECT_EQ(map.OTAText(), original);
    map.OTASettings[ota::Gravity] = "90";
    std::string expected = original;
    // The 12 characters of "gravity=112;" become "gravity=90;", and nothing else in the text may
    // differ.
    expected.replace(expected.find("gravity=112;"), 12, "gravity=90;");
    const std::string edited = map.OTAText();
    EXPECT_EQ(edited, expected);
    classTAMap again;
    again.TNTHeader = map.TNTHeader;
    // Read and written again, the edited text stays as it is.
    EXPECT_EQ(readAndWritten(again, edited), edited);
}

TEST_F(OtaFile, BracesAfterAValueOpenAndCloseBlocksAsTheGameReadsThem)
{
    // The game's own files close a unit, its [units] block and whole schemas after a last value.
    classTAMap braced;
    braced.TNTHeader[1] = braced.TNTHeader[2] = 32;
    // Written out, the braces that stood after values come out on lines of their own, which gives
    // exactly the plain layout of campaignText.
    EXPECT_EQ(readAndWritten(braced, fixture::campaignTextWithBracesAfterValues()),
        fixture::campaignText());
    EXPECT_EQ(braced.OTASettings[ota::Type], "Easy") << "the first schema ended where it ends";
    // Only one schema is kept after the first, so the first ends at the brace after its last
    // value.
    EXPECT_EQ(braced.OTAOtherKeys.laterSchemas(), 1u);

    // An opening brace after a value opens a block without a name, kept with its key; what
    // follows a ";" but braces is still the value's, as the reader has always taken it.
    classTAMap opened;
    // "missionname=A; {" opens a nameless block holding planet=Moon, which the "}" line closes; in
    // "brief=b; x}" the text after the ";" stays in the value and the brace does not.
    const std::string written = readAndWritten(opened,
        "[GlobalHeader]\r\n{\r\nmissionname=A; {\r\nplanet=Moon;\r\n}\r\nbrief=b; x}\r\n}\r\n");
    EXPECT_EQ(opened.OTASettings[ota::MissionName], "A");
    EXPECT_EQ(opened.OTASettings[ota::Planet], "") << "a key of a kept block";
    EXPECT_EQ(opened.OTASettings[ota::Brief], "b; x");
    EXPECT_NE(
        written.find("\tmissionname=A;\r\n\t\t{\r\nplanet=Moon;\r\n\t\t}\r\n"), std::string::npos)
        << written;
}

TEST_F(OtaFile, KeptBlocksAndCommentsFollowTheLinesTheyStoodAfter)
{
    classTAMap map;
    // This text lists no features, so the answer the helper queues may go unused.
    const std::string written = readAndWritten(map, gameOrderText());
    EXPECT_EQ(map.OTASettings[ota::MissionName], "Isle") << "a commented-out line is no key";
    EXPECT_EQ(map.OTASettings[ota::Type], "Network 1") << "the triggers' keys stay theirs";
    EXPECT_EQ(map.StartX[1], 100);
    EXPECT_EQ(map.StartZ[1], 200);
    // Block names and braces are re-indented to their depth, so "[other]" gains a tab, while
    // comments and the lines inside kept blocks keep the indentation they had.
    for (const char* part : { // After a key of the editor's, and after a key it does not know.
             "\tmissionname=Isle;\r\n// planets: see the game's list\r\n\t[other]\r\n\t\t{\r\n"
             "\tMusic=arm3;\r\n\t\t}\r\n\tmissiondescription=",
             "\tglamoursound=birds;\r\n// missionname=Old name;\r\n\t[triggers]\r\n\t\t{\r\n"
             "\tType=Timer;\r\n\t\t}\r\n\tSCHEMACOUNT=1;\r\n",
             // After the schema's type, which the editor writes first.
             "\t\tType=Network 1;\r\n\t// the base\r\n\t\t[units]\r\n\t\t\t{\r\n\t\t\t[unit0]\r\n",
             // Within the start position, after the line it followed; after [specials].
             "\t\t\t\tspecialwhat=StartPos1;\r\n\t\t\t// first player\r\n\t\t\t\tXPos=100;\r\n"
             "\t\t\t\tZPos=200;\r\n\t\t\tident=north;\r\n\t\t\t\t}\r\n",
             "\t\t\t}\r\n\t// end of schema\r\n\t\t}\r\n\t}\r\n// the end\r\n",
             // Before the global header; in [specials], at its top and after the entries
             // they followed, which the editor writes in an order of its own.
             "// Isle, by a map maker\r\n[GlobalHeader]\r\n",
             "\t\t\t{\r\n\t\t// the players\r\n\t\t\t[special1]\r\n",
             "\t\t\tspecialwhat=Geyser;\r\n\t\t\t\t}\r\n\t\t// after it\r\n\t\t\t[special0]\r\n",
             "\t\t\tident=north;\r\n\t\t\t\t}\r\n\t\t// a geyser\r\n\t\t\t}\r\n" }) {
        EXPECT_NE(written.find(part), std::string::npos) << part << "\nin\n" << written;
    }
    classTAMap again;
    // Stable on a second pass as well.
    EXPECT_EQ(readAndWritten(again, written), written);
}

TEST_F(OtaFile, ADamagedPlayerBlockOpensWithWhatCouldBeRead)
{
    ScriptedUi user;
    user.answerMsgBox(ui::vbNo);
    classTAMap map;
    // A block with an empty second specialwhat must still load without throwing.
    EXPECT_NO_THROW(map.OTALoadText(damagedPlayerText()));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("There were 1 features found"));
    EXPECT_EQ(map.OTASettings[ota::MissionName], "Damaged");
    // The start position read before the feature lines still goes to player 2.
    EXPECT_EQ(map.StartX[2], 300);
    EXPECT_EQ(map.StartZ[2], 400);
    const std::string written = map.OTAText();
    EXPECT_NE(written.find("\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=3;\r\n\t\t\t\tzpos=1;\r\n"),
        std::string::npos)
        << written;
    classTAMap again;
    EXPECT_EQ(readAndWritten(again, written), written);
}

TEST_F(OtaFile, AFileCutShortKeepsTheBlocksStillOpen)
{
    const std::string whole = fixture::campaignText();
    const struct
    {
        const char* name;
        // The text is cut right after this line, and everything after it is lost.
        const char* cutAfter;
        // The SCHEMACOUNT the written file must give: the number of schemas the cut text still
        // reaches.
        const char* schemaCount;
        // Pieces the written text must hold; the second case shows every block still open at the
        // cut closed, down to the header's brace.
        std::vector<const char*> kept;
    } cases[] = {
        { "inside the first schema's last block", "\t\t\tMusic=arm3;\r\n", "1",
            { "\t\t[other]\r\n\t\t\t{\r\n\t\t\tMusic=arm3;\r\n\t\t\t}\r\n\t\t}\r\n" } },
        { "inside a unit of the second schema", "\t\t\t\tPlayer=2;\r\n", "2",
            { "\t[Schema 1]\r\n\t\t{\r\n\t\tType=Hard;\r\n",
                "\t\t\t\tUnitname=CORAK;\r\n\t\t\t\tXPos=900;\r\n\t\t\t\tZPos=100;\r\n"
                "\t\t\t\tPlayer=2;\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t at = whole.find(c.cutAfter);
        ASSERT_NE(at, std::string::npos);
        classTAMap map;
        const std::string written
            = readAndWritten(map, whole.substr(0, at + std::strlen(c.cutAfter)));
        for (const char* part : c.kept)
            EXPECT_NE(written.find(part), std::string::npos) << part << "\nin\n" << written;
        EXPECT_NE(written.find(std::string("\tSCHEMACOUNT=") + c.schemaCount + ";\r\n"),
            std::string::npos);
        // Type stays the first schema's "Easy", even when the cut falls in the second schema.
        EXPECT_EQ(map.OTASettings[ota::Type], "Easy");
    }
}

TEST_F(OtaFile, WhatTheEditorWritesItReadsBackAsWritten)
{
    const std::string head
        = "[GlobalHeader]\r\n\t{\r\n\tmissionname=M;\r\n\t[Schema 0]\r\n\t\t{\r\n"
          "\t\tType=Network 1;\r\n\t\t[specials]\r\n\t\t\t{\r\n";
    const std::string start = "\t\t\t[special0]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos1;\r\n"
                              "\t\t\t\tXPos=64;\r\n\t\t\t\tZPos=80;\r\n\t\t\t\t}\r\n";
    const std::string tail = "\t\t\t}\r\n\t\t}\r\n\t[Schema 1]\r\n\t\t{\r\n\t\tType=Easy;\r\n"
                             "\t\t}\r\n\t}\r\n";
    // Removes every CR, leaving LF line ends.
    auto lf = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    // Removes CRs first, then turns each LF into a lone CR.
    auto cr = [&lf](std::string text) {
        text = lf(text);
        std::replace(text.begin(), text.end(), '\n', '\r');
        return text;
    };
    const std::string whole = head + start + tail;
    const struct
    {
        const char* name;
        // Most inputs join head, start and tail with one part damaged, repeated or left out.
        std::string text;
    } cases[] = {
        { "as written", whole },
        { "a special's opening brace and lines cut", head + "\t\t\t[special3]\r\n" + tail },
        { "a special's opening brace lost",
            head
                + "\t\t\t[special3]\r\n\t\t\t\tspecialwhat=Geyser;\r\n"
                  "\t\t\t\t}\r\n"
                + start + tail },
        { "a special's closing brace lost",
            head
                + "\t\t\t[special3]\r\n\t\t\t\t{\r\n"
                  "\t\t\t\tspecialwhat=Geyser;\r\n"
                + start + tail },
        { "one closing brace too many", head + start + "\t\t\t\t}\r\n" + tail },
        { "the global header never closed", head + start + "\t\t\t}\r\n\t\t}\r\n" },
        { "a name without its closing bracket",
            head
                + "\t\t\t[special3\r\n\t\t\t\t{\r\n"
                  "\t\t\t\tspecialwhat=Geyser;\r\n\t\t\t\t}\r\n"
                + tail },
        { "names and braces on one line",
            head + "\t\t\t[special3] { specialwhat=Geyser; } junk\r\n" + "[a]{[b]{}}}{\r\n"
                + tail },
        { "position keys in a kept special",
            head + start
                + "\t\t\t[special4]\r\n\t\t\t\t{\r\n"
                  "\t\t\t\tspecialwhat=;\r\n\t\t\t\tXPos=1;\r\n\t\t\t\tZPos=1;\r\n\t\t\t\t}\r\n"
                + tail },
        { "setting keys in a kept special",
            head + start
                + "\t\t\t[special4]\r\n\t\t\t\t{\r\n"
                  "\t\t\t\tmissionname=Other;\r\n\t\t\t\tType=Hard;\r\n\t\t\t\t}\r\n"
                + tail },
        { "a start position with a feature",
            head
                + "\t\t\t[special0]\r\n\t\t\t\t{\r\n"
                  "\t\t\t\tspecialwhat=StartPos1;\r\n\t\t\t\tXPos=64;\r\n\t\t\t\tZPos=80;\r\n"
                  "\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=1;\r\n\t\t\t\tzpos=1;\r\n\t\t\t\t}"
                  "\r\n"
                + tail },
        { "a features block with an entry cut short",
            "[GlobalHeader]\r\n\t{\r\n\t[Schema 0]\r\n"
            "\t\t{\r\n\t\t[features]\r\n\t\t\t{\r\n\t\t\t[feature0]\r\n\t\t\t\t{\r\n"
            "\t\t\t\tFeaturename=Rock01;\r\n\t\t\t\tXPos=100;\r\n\t\t\t\t}\r\n"
            "\t\t\t[feature1]\r\n\t\t\t\t{\r\n\t\t\t\tZPos=40;\r\n\t\t\t\t}\r\n"
            "\t\t\t}\r\n\t\t}\r\n\t}\r\n" },
        { "blocks nested past any sense",
            head + std::string(40, '{') + "\r\nType=Deep;\r\n" + std::string(45, '}') + "\r\n"
                + tail },
        { "blank and other lines in a kept block",
            head
                + "\t\t\t[special3]\r\n\t\t\t\t{\r\n\r\n"
                  "   \r\n// note\r\n\t\t\t\t}\r\n"
                + tail },
        { "LF line ends", lf(whole) },
        { "CR line ends", cr(whole) },
        { "mixed line ends", lf(head) + cr(start) + tail },
        { "no braces at all",
            "missionname=Loose;\r\nspecialwhat=StartPos2;\r\nXPos=5;\r\nZPos=6;" },
        { "only braces", "}}}{{{" },
        { "the game's mission layout", fixture::campaignText() },
        { "braces after values", fixture::campaignTextWithBracesAfterValues() },
        { "comments and kept blocks among the editor's lines", gameOrderText() },
        { "a player's block with a feature and an empty second kind", damagedPlayerText() },
        { "comments with braces and keys in them",
            head + "// {[x]} missionname=No;\r\n" + start + "\t// }}}\r\n" + tail },
        { "a block beside the header cut short",
            whole + "[Notes]\r\n{\r\nmissionname=Old;\r\n[inner]\r\n{\r\nXPos=1;" },
        { "stray braces beside the header", "}}\r\n" + whole + "}\r\n{\r\n}{[x]{\r\n" },
        { "a start position and a setting beside the header, the setting again after",
            whole
                + "[Schema 0]\r\n{\r\nType=Hard;\r\n[special0]\r\n{\r\n"
                  "specialwhat=StartPos1;\r\nXPos=7;\r\nZPos=8;\r\n}\r\n}\r\nType=Easy;\r\n" },
        { "empty keys and values",
            "=;\r\n" + head + "=;\r\n=v;\r\n;\r\n=\r\n" + start + tail + "=v;\r\n" },
        { "very long lines",
            head + "Note=" + std::string(200000, 'x') + ";\r\n" + start + tail
                + std::string(100000, 'y') + "\r\n" },
    };
    // Whatever the input, the only demand is that writing the first output again gives the same
    // text.
    for (const auto& c : cases) {
        const auto [first, second] = writtenTwice(c.text);
        EXPECT_EQ(second, first) << c.name;
    }
}

TEST_F(OtaFile, BlocksBesideTheGlobalHeaderAreKeptAndStillGiveTheSettings)
{
    // A block before the header, a header closed before its schema, the schema after it, and
    // lines outside every block: one the editor does not read, and one setting.
    const std::string before = "[Notes]\r\n\t{\r\n// by hand\r\nmissionname=Old Isle;\r\n"
                               "Author=someone;\r\n\t[history]\r\n\t\t{\r\n"
                               "Saved=3 times;\r\n\t\t}\r\n\t}\r\n";
    const std::string schema = "[Schema 0]\r\n\t{\r\nType=Network 1;\r\nSurfaceMetal=7;\r\n"
                               "\t[specials]\r\n\t\t{\r\n\t\t[special0]\r\n\t\t\t{\r\n"
                               "specialwhat=StartPos1;\r\nXPos=100;\r\nZPos=200;\r\n\t\t\t}\r\n"
                               "\t\t[special1]\r\n\t\t\t{\r\nspecialwhat=StartPos2;\r\n"
                               "XPos=300;\r\nZPos=400;\r\n\t\t\t}\r\n\t\t}\r\n"
                               "\t[units]\r\n\t\t{\r\n\t\t[unit0]\r\n\t\t\t{\r\n"
                               "Unitname=ARMCOM;\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n";
    // The header closes before [Schema 0], which stands outside it, and gravity is given both in
    // the header (90) and once more after everything (80).
    const std::string original = before
        + "[GlobalHeader]\r\n\t{\r\n\tmissionname=Isle;\r\n\tgravity=90;\r\n\t}\r\n" + schema
        + "Music=arm3;\r\n\r\ngravity=80;\r\n";
    classTAMap map;
    const std::string written = readAndWritten(map, original);
    EXPECT_EQ(map.OTASettings[ota::MissionName], "Isle") << "the header follows the notes";
    EXPECT_EQ(map.OTASettings[ota::Type], "Network 1");
    EXPECT_EQ(map.OTASettings[ota::SurfaceMetal], "7");
    EXPECT_EQ(map.OTASettings[ota::Gravity], "80") << "the last line of a key gives its value";
    EXPECT_EQ(map.StartX[2], 300);
    EXPECT_EQ(map.StartZ[2], 400);
    // The blocks and the line the editor does not read stand where they stood; the schema's
    // lines hold the editor's values, and the settings it reads are in its header too.
    EXPECT_TRUE(written.starts_with(before + "[GlobalHeader]\r\n")) << written;
    EXPECT_NE(written.find("\t}\r\n" + schema + "Music=arm3;\r\n"), std::string::npos) << written;
    // The header also carries the editor's own gravity line, with 80, the value read last.
    EXPECT_NE(written.find("\tgravity=80;\r\n"), std::string::npos);
    EXPECT_NE(written.find("\t\tSurfaceMetal=7;\r\n"), std::string::npos);
    EXPECT_NE(written.find("\t\t\t\tXPos=300;\r\n"), std::string::npos) << "and in [specials]";
    classTAMap again;
    EXPECT_EQ(readAndWritten(again, written), written);

    // Changed in the editor, a value beside the header is written as the editor holds it, and
    // read back so: the last line after the header takes a changed setting or position, and
    // every line of a setting left empty is emptied, the one before the header too.
    map.OTASettings[ota::SurfaceMetal] = "9";
    map.OTASettings[ota::MissionName].clear();
    map.StartX[2] = 320;
    map.StartX[1] = 0;
    map.StartZ[1] = 0;
    const std::string edited = map.OTAText();
    for (const char* line : { "\r\nSurfaceMetal=9;\r\n", "\r\nmissionname=;\r\nAuthor=someone;",
             "specialwhat=StartPos2;\r\nXPos=320;\r\nZPos=400;\r\n",
             "specialwhat=StartPos1;\r\nXPos=0;\r\nZPos=0;\r\n" })
        EXPECT_NE(edited.find(line), std::string::npos) << line << "\nin\n" << edited;
    classTAMap reopened;
    const std::string reopenedText = readAndWritten(reopened, edited);
    // Reopened, the edited text gives the same settings and positions and writes out unchanged.
    EXPECT_EQ(reopened.OTASettings, map.OTASettings);
    EXPECT_EQ(reopened.StartX, map.StartX);
    EXPECT_EQ(reopened.StartZ, map.StartZ);
    EXPECT_EQ(reopenedText, edited);
}

namespace {

// A file of the editor's layout with lines added to its schema and to its [specials], and a
// tail after the global header.
std::string schemaWith(const std::string& schemaLines, const std::string& specialLines = "",
    const std::string& beside = "")
{
    // gravity=112 and Type=Easy are the editor's own lines; schemaLines follow Type, specialLines
    // go inside [specials], and beside follows the header's closing brace.
    return "[GlobalHeader]\r\n\t{\r\n\tmissionname=M;\r\n\tgravity=112;\r\n\t[Schema 0]\r\n"
           "\t\t{\r\n\t\tType=Easy;\r\n"
        + schemaLines + "\t\t[specials]\r\n\t\t\t{\r\n" + specialLines
        + "\t\t\t}\r\n\t\t}\r\n\t}\r\n" + beside;
}

} // namespace

TEST_F(OtaFile, KeptBlocksAndLinesStayAsTheyWereRead)
{
    const struct
    {
        const char* name;
        std::string text;
        // What the written file holds, in this order.
        std::vector<std::string> kept;
    } cases[] = {
        { "an empty block on one line", schemaWith("\t\t[units]{}\r\n"),
            { "\t\tType=Easy;\r\n", "\t\t[units]{}\r\n", "\t\t[specials]\r\n" } },
        { "an empty block", schemaWith("\t\t[units]\r\n\t\t\t{\r\n\t\t\t}\r\n"),
            { "\t\tType=Easy;\r\n\t\t[units]\r\n\t\t\t{\r\n\t\t\t}\r\n\t\taiprofile=;\r\n" } },
        { "an empty feature name in a kept block",
            schemaWith("",
                "\t\t\t[special4]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=Geyser;\r\n"
                "\t\t\t\tfeaturename=;\r\n\t\t\t\t}\r\n"),
            { "\t\t\t[special4]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=Geyser;\r\n"
              "\t\t\t\tfeaturename=;\r\n\t\t\t\t}\r\n" } },
        { "a schema whose opening brace was lost",
            "[GlobalHeader]\r\n\t{\r\n\tmissionname=M;\r\n\tUnitLimit=200;\r\n\t[Schema 0]\r\n"
            "\t\tType=Easy;\r\n\t\tStartEnergy=500;\r\n\t\t}\r\n\t}\r\n",
            { "\tAllUnitsKilled=;\r\n\tUnitLimit=200;\r\n\tSCHEMACOUNT=1;\r\n",
                "\t\tMeteorInterval=;\r\n\t\tStartEnergy=500;\r\n\t\t[specials]\r\n" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        classTAMap map;
        const std::string written = readAndWritten(map, c.text);
        // Each part is searched from the end of the previous match, so the order is checked along
        // with presence; a part not found leaves the search start where it was.
        size_t from = 0;
        for (const std::string& part : c.kept) {
            const size_t at = written.find(part, from);
            EXPECT_NE(at, std::string::npos) << part << "\nin\n" << written;
            from = at == std::string::npos ? from : at + part.size();
        }
        classTAMap again;
        EXPECT_EQ(readAndWritten(again, written), written);
    }
    // The lost-brace case, read once more: StartEnergy is kept as a schema key and UnitLimit as a
    // global key, even though [Schema 0] has no opening brace.
    classTAMap lost;
    readAndWritten(lost, cases[3].text);
    EXPECT_EQ(lost.OTAOtherKeys.schema,
        (std::vector<std::pair<std::string, std::string>> { { "StartEnergy", "500" } }));
    EXPECT_EQ(lost.OTAOtherKeys.global,
        (std::vector<std::pair<std::string, std::string>> { { "UnitLimit", "200" } }));
}

TEST_F(OtaFile, APlacedFeatureLeavesTheOtherLinesOfItsBlock)
{
    // Both specials list Tree01, which the user places; the first holds a key left empty and an
    // empty feature name besides, the second nothing else.
    const std::string text = schemaWith("",
        "\t\t\t[special4]\r\n\t\t\t\t{\r\n\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=1;\r\n"
        "\t\t\t\tzpos=1;\r\n\t\t\t\tident=;\r\n\t\t\t\tfeaturename=;\r\n\t\t\t\t}\r\n"
        "\t\t\t[special5] { featurename=Tree01; xpos=2; zpos=2; }\r\n");
    ota::Settings settings;
    ota::StartPositions x {}, z {};
    ota::OtherKeys kept;
    const ota::FoundFeatures found = ota::readText(text, settings, x, z, &kept);
    ASSERT_EQ(found.count(), 2u);
    // Flags by feature number, index 0 unused: both Tree01 entries are placed.
    ota::dropPlacedFeatures(kept, { false, true, true });
    const std::string written = ota::writeText(settings, x, z, &kept);
    // The first block keeps its lines that are not the placed feature's, ident= and the empty
    // featurename; the second block, which held nothing else, goes whole.
    EXPECT_NE(written.find("\t\t\t[special4]\r\n\t\t\t\t{\r\n\t\t\t\tident=;\r\n"
                           "\t\t\t\tfeaturename=;\r\n\t\t\t\t}\r\n"),
        std::string::npos)
        << written;
    EXPECT_EQ(written.find("Tree01"), std::string::npos) << written;
    EXPECT_EQ(written.find("special5"), std::string::npos) << written;
}

TEST_F(OtaFile, ASettingInTwoBlocksBesideTheHeaderIsChangedInTheLast)
{
    // Two blocks beside the header each hold gravity=112, one spread over lines and one on a
    // single line.
    const std::string text = schemaWith(
        "", "", "[ToolA]\r\n\t{\r\ngravity=112;\r\n\t}\r\n[ToolB] { gravity=112; }\r\n");
    classTAMap map;
    readAndWritten(map, text);
    EXPECT_EQ(map.OTASettings[ota::Gravity], "112");
    map.OTASettings[ota::Gravity] = "90";
    const std::string saved = map.OTAText();
    // Only the last block's line takes the new value; ToolA's line stays 112.
    EXPECT_NE(saved.find("[ToolA]\r\n\t{\r\ngravity=112;\r\n\t}\r\n[ToolB] { gravity=90; }\r\n"),
        std::string::npos)
        << saved;
    classTAMap reopened;
    EXPECT_EQ(readAndWritten(reopened, saved), saved);
    // Read again, the last gravity line, now 90, gives the setting.
    EXPECT_EQ(reopened.OTASettings[ota::Gravity], "90");
}

TEST_F(OtaFile, FeatureEntriesAmongTheEditorsLinesStayUntilPlaced)
{
    // Entries of the global header, of the schema (one cut by a comment, one whose end is in
    // [specials]) and beside every block.
    const std::string text = "featurename=Bush;\r\nxpos=7;\r\nzpos=8;\r\n"
        + schemaWith("\t\tfeaturename=TreeB;\r\n\t\txpos=3;\r\n\t\t// half way\r\n\t\tzpos=4;\r\n"
                     "\t\tfeaturename=Rock;\r\n\t\txpos=5;\r\n",
            "\t\t\tzpos=6;\r\n");
    // Puts a fourth entry, TreeA, into the global header just before its gravity line.
    const std::string withHeaderEntry = text.substr(0, text.find("\tgravity"))
        + "\tfeaturename=TreeA;\r\n\txpos=10;\r\n\tzpos=12;\r\n"
        + text.substr(text.find("\tgravity"));
    // Reads afresh on every call, so each list of flags applies to an untouched OtherKeys.
    auto written = [&](const std::vector<bool>& placed, size_t expected) {
        ota::Settings settings;
        ota::StartPositions x {}, z {};
        ota::OtherKeys kept;
        const ota::FoundFeatures found = ota::readText(withHeaderEntry, settings, x, z, &kept);
        // Entry 0 is empty, and the rest are numbered in file order: Bush beside the header, TreeA
        // in it, then TreeB and Rock in the schema.
        EXPECT_EQ(found.Names, (std::vector<std::string> { "", "Bush", "TreeA", "TreeB", "Rock" }));
        EXPECT_EQ(found.count(), expected);
        ota::dropPlacedFeatures(kept, placed);
        return ota::writeText(settings, x, z, &kept);
    };
    // Declined: every line stands where it stood.
    const std::string declined = written({}, 4);
    for (const char* part : { "featurename=Bush;\r\nxpos=7;\r\nzpos=8;\r\n[GlobalHeader]",
             "\tmissionname=M;\r\n\tfeaturename=TreeA;\r\n\txpos=10;\r\n\tzpos=12;\r\n"
             "\tmissiondescription=",
             "\t\tType=Easy;\r\n\t\tfeaturename=TreeB;\r\n\t\txpos=3;\r\n\t\t// half way\r\n"
             "\t\tzpos=4;\r\n\t\tfeaturename=Rock;\r\n\t\txpos=5;\r\n\t\taiprofile=;\r\n",
             "\t\t[specials]\r\n\t\t\t{\r\n\t\t\tzpos=6;\r\n\t\t\t}\r\n" })
        EXPECT_NE(declined.find(part), std::string::npos) << part << "\nin\n" << declined;
    // TreeA and Rock placed: their lines go, the others' and the comment stay.
    const std::string placed = written({ false, false, true, false, true }, 4);
    EXPECT_EQ(placed.find("TreeA"), std::string::npos);
    EXPECT_EQ(placed.find("Rock"), std::string::npos);
    // Rock's zpos=6 stood in [specials] and goes along with the rest of its entry.
    EXPECT_EQ(placed.find("zpos=6;"), std::string::npos);
    EXPECT_NE(placed.find("\t\tType=Easy;\r\n\t\tfeaturename=TreeB;\r\n\t\txpos=3;\r\n"
                          "\t\t// half way\r\n\t\tzpos=4;\r\n\t\taiprofile=;\r\n"),
        std::string::npos)
        << placed;
    // Bush's lines beside the header stay together, since it was not placed.
    EXPECT_NE(placed.find("featurename=Bush;\r\nxpos=7;\r\nzpos=8;\r\n"), std::string::npos);
}
