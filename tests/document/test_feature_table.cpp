// The map's feature table: the map file's feature block, binding to the feature library,
// holds, adding features and placing those a settings file lists.
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "support/ota_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// A feature block as a map file holds it: 132 bytes an entry, the name from byte 4 on.
std::vector<uint8_t> featureBlock(const std::vector<std::string>& names)
{
    std::vector<uint8_t> block(names.size() * 132, 0);
    for (size_t k = 0; k < names.size(); ++k)
        std::copy(names[k].begin(), names[k].end(), block.begin() + std::ptrdiff_t(k * 132 + 4));
    return block;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class FeatureTable : public ProgramTest
{
protected:
    void SetUp() override
    {
        for (const char* name : { "Tree01", "Rock02", "Wreck03" }) {
            classFeatureLoad load;
            load.Used = true;
            load.World = "green";
            load.Category = "trees";
            load.Feature = name;
            FeatureLibrary.AddFeature(load);
        }
        map.TNTHeader[1] = 4;
        map.TNTHeader[2] = 2;
        map.FeatureMap.assign(8, classTAMap::NoFeature);
    }

    std::shared_ptr<classFeature> library(const std::string& name)
    {
        std::shared_ptr<classFeature> feature;
        EXPECT_TRUE(FeatureLibrary.AttachFeature(name, feature)) << name;
        return feature;
    }
    std::vector<std::string> tableNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 1; i < map.MapFeatures.size(); ++i)
            names.push_back(map.MapFeatures[i]->Name);
        return names;
    }

    ScriptedUi script;
    classTAMap map;
};

} // namespace

TEST_F(FeatureTable, NamesAreTrimmedCutAndBoundToTheLibrary)
{
    const std::string longName(125, 'x');
    map.SelectedFeatureCells = { 0, 5, 6 };
    map.AnimationsCreateList(featureBlock({ "  tree01 ", longName, "ROCK02" }));

    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(map.FeatureNameList,
        std::vector<std::string>({ "", "tree01", std::string(121, 'x'), "ROCK02" }));
    EXPECT_EQ(
        tableNames(), std::vector<std::string>({ "Tree01", longName.substr(0, 121), "Rock02" }));
    EXPECT_EQ(map.MapFeatures[1], library("Tree01"));
    EXPECT_EQ(map.MapFeatures[3], library("Rock02"));
    EXPECT_EQ(map.MapFeatures[0], nullptr);
    EXPECT_EQ(map.SelectedFeatureCells, std::vector<int32_t>({ 0 }));
    EXPECT_EQ(library("Tree01")->Holds, 1);
    EXPECT_TRUE(library("Tree01")->Loaded);
}

TEST_F(FeatureTable, UnknownNameBecomesAPlaceholderThatKeepsItsName)
{
    map.AnimationsCreateList(featureBlock({ "NoSuchThing" }));
    ASSERT_EQ(map.MapFeatures.size(), 2u);
    const auto& placeholder = map.MapFeatures[1];
    EXPECT_EQ(placeholder->Name, "NoSuchThing");
    EXPECT_TRUE(placeholder->Loaded);
    EXPECT_EQ(placeholder->Width, 0); // drawn as nothing
    EXPECT_EQ(placeholder->Holds, 1);
    std::shared_ptr<classFeature> none;
    EXPECT_FALSE(FeatureLibrary.AttachFeature("NoSuchThing", none));
}

TEST_F(FeatureTable, SameNameTwiceHoldsTheLibraryObjectTwiceAndClosingLetsGo)
{
    map.AnimationsCreateList(featureBlock({ "Tree01", "tree01" }));
    EXPECT_EQ(map.MapFeatures[1], map.MapFeatures[2]);
    EXPECT_EQ(library("Tree01")->Holds, 2);

    map.MapClose();
    EXPECT_EQ(library("Tree01")->Holds, 0);
    EXPECT_EQ(map.MapFeatures.size(), 1u);
}

TEST_F(FeatureTable, BlankNameTakesNoNumberAndCellsKeepTheirFeature)
{
    // Cells: the three entries, no feature, a void cell, a large feature's -2, and numbers
    // past the table, which are kept.
    map.FeatureMap = { 0, 1, 2, -1, -4, -2, 3, 40 };
    map.AnimationsCreateList(featureBlock({ "Tree01", "     ", "Rock02" }));

    EXPECT_EQ(tableNames(), std::vector<std::string>({ "Tree01", "Rock02" }));
    EXPECT_EQ(map.FeatureMap, std::vector<int16_t>({ 0, -1, 1, -1, -4, -2, 3, 40 }));
    EXPECT_EQ(map.featureAtCell(0), library("Tree01"));
    EXPECT_EQ(map.featureAtCell(2), library("Rock02"));
    for (size_t cell : { 1, 3, 4, 5, 6, 7, 8 })
        EXPECT_EQ(map.featureAtCell(cell), nullptr) << cell;
}

TEST_F(FeatureTable, BlocksWithoutNamesAndBadBlocks)
{
    map.AnimationsCreateList({ 0 }); // the form for a map without features
    EXPECT_EQ(map.MapFeatures.size(), 1u);
    EXPECT_TRUE(script.messages().isEmpty());

    std::vector<uint8_t> cut = featureBlock({ "Tree01", "Rock02" });
    cut.resize(200);
    map.AnimationsCreateList(cut);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], "There was an error loading this map's features.");
    EXPECT_EQ(script.lastMessage()->title, "Load Map");
    EXPECT_EQ(script.lastMessage()->style, ui::vbInformation);
    EXPECT_EQ(map.MapFeatures.size(), 1u);
    EXPECT_EQ(library("Tree01")->Holds, 0);
}

TEST_F(FeatureTable, FeatureAddFindsNamesIgnoringCaseOrAppendsTheFeatureItself)
{
    auto tree = library("Tree01");
    EXPECT_EQ(map.FeatureAdd(tree), 0);
    EXPECT_EQ(map.MapFeatures.size(), 2u);
    EXPECT_EQ(map.MapFeatures[1], tree);
    EXPECT_EQ(tree->Holds, 1);
    EXPECT_TRUE(tree->Loaded);
    EXPECT_EQ(map.TNTHeader[7], 1);

    auto rock = library("Rock02");
    EXPECT_EQ(map.FeatureAdd(rock), 1);
    EXPECT_EQ(map.TNTHeader[7], 2);

    // A table entry of the same name in other letters answers; nothing changes.
    auto other = std::make_shared<classFeature>();
    other->Name = "TREE01";
    EXPECT_EQ(map.FeatureAdd(other), 0);
    EXPECT_EQ(map.MapFeatures.size(), 3u);
    EXPECT_EQ(other->Holds, 0);
    EXPECT_EQ(tree->Holds, 1);
}

TEST_F(FeatureTable, SettingsFileFeaturesArePlacedByCellIndex)
{
    map.FeatureAdd(library("Rock02"));
    // W = 4, H = 2: x = W + 2 on row 0 lands on cell (2, 1); z = H lies outside.
    const std::vector<bool> placed
        = map.OTAConvertFeatures({ "", "rock02", "Tree01", "NoSuchThing", "wreck03", "Tree01" },
            { 0, 1, 6, 0, 0, -1 }, { 0, 0, 0, 1, 2, 0 });

    EXPECT_EQ(tableNames(), std::vector<std::string>({ "Rock02", "Tree01", "Wreck03" }));
    EXPECT_EQ(map.FeatureMap, std::vector<int16_t>({ -1, 0, -1, -1, -1, -1, 1, -1 }));
    EXPECT_EQ(library("Tree01")->Holds, 1);
    EXPECT_EQ(library("Wreck03")->Holds, 1); // added although its cell lies outside
    EXPECT_EQ(placed, std::vector<bool>({ false, true, true, false, false, false }));
}

TEST_F(FeatureTable, SettingsFileFeaturesArePlacedOnlyWhenTheUserAgrees)
{
    const std::string text = "featurename=Tree01;\nxpos=1;\nzpos=1;\nfeaturename=Rock02;\n"
                             "xpos=2;\nzpos=0;\n";
    script.answerMsgBox(ui::vbNo);
    map.OTALoadText(text);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        "There were 2 features found in your map's OTA settings file.  This occurs if your "
        "map was saved in Cavedog's map editor.  Do you want to add these features into "
        "your map?");
    EXPECT_EQ(script.lastMessage()->title, "Load Map");
    EXPECT_EQ(script.lastMessage()->style, ui::vbQuestion | ui::vbYesNo);
    EXPECT_EQ(map.MapFeatures.size(), 1u);

    script.answerMsgBox(ui::vbYes);
    map.OTALoadText(text);
    EXPECT_EQ(tableNames(), std::vector<std::string>({ "Tree01", "Rock02" }));
    EXPECT_EQ(map.FeatureMap[5], 0);
    EXPECT_EQ(map.FeatureMap[2], 1);
}

TEST_F(FeatureTable, SettingsFileFeaturesPlacedAreNotWrittenAgainAndTheOthersStayAsRead)
{
    fixture::OtaFields fields;
    fields.schemas = { { { { "Type", "Network 1" } },
        { { { "featurename", "Tree01" }, { "ident", "a" }, { "xpos", "1" }, { "zpos", "1" } },
            { { "featurename", "NoSuchThing" }, { "xpos", "0" }, { "zpos", "0" } },
            { { "featurename", "Rock02" }, { "xpos", "9" }, { "zpos", "9" } },
            { { "featurename", "Rock02" }, { "xpos", "2" }, { "zpos", "0" },
                { "featurename", "Wreck03" }, { "xpos", "0" }, { "zpos", "5" } } } } };
    const std::string text = fixture::otaText(fields);
    auto block = [&text](const char* name) {
        const size_t from = text.find(std::string("\t\t\t[") + name + "]");
        return text.substr(from, text.find("\t\t\t\t}\r\n", from) + 7 - from);
    };

    // Declined, every entry stays in the file as it was read.
    script.answerMsgBox(ui::vbNo);
    map.OTALoadText(text);
    std::string written = map.OTAText();
    for (const char* name : { "special0", "special1", "special2", "special3" })
        EXPECT_NE(written.find(block(name)), std::string::npos) << name;

    // Placed, an entry is in the map and is not written again; one the library does not know
    // and one off the map stay, also in a block whose other entry was placed, with their lines.
    script.answerMsgBox(ui::vbYes);
    map.OTALoadText(text);
    EXPECT_EQ(map.FeatureMap[5], 0);
    EXPECT_EQ(map.FeatureMap[2], 1);
    written = map.OTAText();
    EXPECT_EQ(written.find("Tree01"), std::string::npos) << written;
    EXPECT_EQ(written.find("\t\t\t\tident=a;"), std::string::npos) << "a placed entry's own line";
    for (const char* name : { "special1", "special2" })
        EXPECT_NE(written.find(block(name)), std::string::npos) << name;
    EXPECT_NE(written.find("\t\t\t[special3]\r\n\t\t\t\t{\r\n\t\t\t\tfeaturename=Wreck03;\r\n"
                           "\t\t\t\txpos=0;\r\n\t\t\t\tzpos=5;\r\n\t\t\t\t}\r\n"),
        std::string::npos)
        << written;
    EXPECT_EQ(count(written, "Rock02"), 1u) << "the placed one of two goes, the other stays";
}

namespace {

// A feature entry of a settings file: the block it stands in, its name and cell.
struct ListedFeature
{
    const char* block;
    const char* name;
    int x, z;
};

std::string featureLines(const ListedFeature& f, const std::string& indent)
{
    return indent + "[" + f.block + "]\r\n" + indent + "\t{\r\n" + indent
        + "\tFeaturename=" + f.name + ";\r\n" + indent + "\tXPos=" + std::to_string(f.x) + ";\r\n"
        + indent + "\tZPos=" + std::to_string(f.z) + ";\r\n" + indent + "\t}\r\n";
}

// The block of the first schema where an older editor lists the features it placed.
std::string featuresBlock(const std::vector<ListedFeature>& listed)
{
    std::string out = "\t\t[features]\r\n\t\t\t{\r\n";
    for (const ListedFeature& f : listed)
        out += featureLines(f, "\t\t\t");
    return out + "\t\t\t}\r\n";
}

// A settings file with one schema: the features block and the lines of its [specials], with
// player 1's start position after them.
std::string olderEditorFile(const std::string& features, const std::string& specials = "")
{
    return "[GlobalHeader]\r\n\t{\r\n\tmissionname=Old Wood;\r\n\tSCHEMACOUNT=1;\r\n"
           "\t[Schema 0]\r\n\t\t{\r\n\t\tType=Network 1;\r\n"
        + features + "\t\t[specials]\r\n\t\t\t{\r\n" + specials
        + "\t\t\t[special0]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=StartPos1;\r\n"
          "\t\t\t\tXPos=20;\r\n\t\t\t\tZPos=30;\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n";
}

// The blocks of a file's first schema, from the first one on: the editor writes its own keys
// before them.
std::string blocks(const std::string& text) { return text.substr(text.find("\t\t[")); }

// On the 4 x 2 cells of the fixture's map: two known features on the map, one the library does
// not know, one off the map.
const ListedFeature Tree { "feature0", "Tree01", 1, 1 };
const ListedFeature Unknown { "feature1", "NoSuchRock", 0, 0 };
const ListedFeature Rock { "feature2", "Rock02", 2, 0 };
const ListedFeature OffMap { "feature3", "Wreck03", 0, 5 };

} // namespace

TEST_F(FeatureTable, OlderEditorsFeaturesBlockKeepsTheEntriesNotPlaced)
{
    const struct
    {
        const char* name;
        std::vector<ListedFeature> listed;
        int answer;
        std::vector<ListedFeature> kept;
        std::vector<int16_t> cells;
    } cases[] = {
        { "declined", { Tree, Unknown, Rock, OffMap }, ui::vbNo, { Tree, Unknown, Rock, OffMap },
            { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "all placed: the block goes", { Tree, Rock }, ui::vbYes, {},
            { -1, -1, 1, -1, -1, 0, -1, -1 } },
        { "names the library does not know", { Unknown, { "feature5", "NoSuchTree", 1, 1 } },
            ui::vbYes, { Unknown, { "feature5", "NoSuchTree", 1, 1 } },
            { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "a mix", { Tree, Unknown, Rock, OffMap }, ui::vbYes, { Unknown, OffMap },
            { -1, -1, 1, -1, -1, 0, -1, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        classTAMap fresh;
        fresh.TNTHeader = map.TNTHeader;
        fresh.FeatureMap = map.FeatureMap;
        script.clear();
        script.answerMsgBox(c.answer);
        fresh.OTALoadText(olderEditorFile(featuresBlock(c.listed)));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(
            QStringLiteral("There were %1 features found").arg(c.listed.size())));
        EXPECT_EQ(fresh.FeatureMap, c.cells);
        EXPECT_EQ(fresh.StartX[1], 20) << "the features' positions are no player's";
        // The written file holds the block as read, less the entries placed.
        const std::string expected = c.kept.empty() ? "" : featuresBlock(c.kept);
        EXPECT_EQ(blocks(fresh.OTAText()), blocks(olderEditorFile(expected)));
    }
}

TEST_F(FeatureTable, FeatureEntriesInBothLayoutsAreOfferedAndKeptEachInItsOwn)
{
    // Special blocks of another editor and the older editor's features block in one file.
    const std::string specials = featureLines({ "special1", "Rock02", 3, 1 }, "\t\t\t")
        + featureLines({ "special2", "NoSuchBush", 2, 1 }, "\t\t\t");
    const std::string text = olderEditorFile(featuresBlock({ Tree, Unknown }), specials);

    script.answerMsgBox(ui::vbNo);
    map.OTALoadText(text);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith("There were 4 features found"));
    EXPECT_EQ(blocks(map.OTAText()), blocks(text)) << "declined, nothing goes";

    classTAMap placing;
    placing.TNTHeader = map.TNTHeader;
    placing.FeatureMap.assign(8, classTAMap::NoFeature);
    script.answerMsgBox(ui::vbYes);
    placing.OTALoadText(text);
    EXPECT_EQ(placing.FeatureMap, std::vector<int16_t>({ -1, -1, -1, -1, -1, 0, -1, 1 }));
    EXPECT_EQ(blocks(placing.OTAText()),
        blocks(olderEditorFile(featuresBlock({ Unknown }),
            featureLines({ "special2", "NoSuchBush", 2, 1 }, "\t\t\t"))));
}

TEST_F(FeatureTable, ABlockListingEntriesAsLinesKeepsOnlyThoseNotPlaced)
{
    // Each block lists a feature the map gets, one the library does not know and one off the
    // map, as lines of its own; a player's block gives its position to the editor's table.
    const std::string entries
        = "\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=1;\r\n\t\t\t\tzpos=1;\r\n"
          "\t\t\t\tfeaturename=NoSuchRock;\r\n\t\t\t\txpos=0;\r\n"
          "\t\t\t\tzpos=0;\r\n\t\t\t\tfeaturename=Wreck03;\r\n"
          "\t\t\t\tident=w;\r\n\t\t\t\txpos=0;\r\n\t\t\t\tzpos=5;\r\n";
    const std::string left = "\t\t\t\tfeaturename=NoSuchRock;\r\n\t\t\t\txpos=0;\r\n"
                             "\t\t\t\tzpos=0;\r\n\t\t\t\tfeaturename=Wreck03;\r\n"
                             "\t\t\t\tident=w;\r\n\t\t\t\txpos=0;\r\n\t\t\t\tzpos=5;\r\n";
    auto special = [](const std::string& name, const std::string& lines) {
        return "\t\t\t[" + name + "]\r\n\t\t\t\t{\r\n" + lines + "\t\t\t\t}\r\n";
    };
    auto features = [](const std::string& lines) {
        std::string out = lines;
        for (size_t at = out.find("\t\t\t\t"); at != std::string::npos;
             at = out.find("\t\t\t\t", at + 3))
            out.erase(at, 1);
        return "\t\t[features]\r\n\t\t\t{\r\n" + out + "\t\t\t}\r\n";
    };
    const struct
    {
        const char* name;
        std::string features;
        std::string specials;
        std::string kept;
    } cases[] = {
        { "an older editor's player block", "",
            special("special1",
                "\t\t\t\tspecialwhat=StartPos2;\r\n\t\t\t\tXPos=300;\r\n\t\t\t\tZPos=400;\r\n"
                    + entries),
            // Player 2's position is written as [special1]: the entries take a free name.
            special("special2", left) },
        { "a special of another kind", "",
            special("special3", "\t\t\t\tspecialwhat=Geyser;\r\n" + entries),
            special("special3", "\t\t\t\tspecialwhat=Geyser;\r\n" + left) },
        { "a features block without inner blocks", features(entries), "", features(left) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        classTAMap fresh;
        fresh.TNTHeader = map.TNTHeader;
        fresh.FeatureMap = map.FeatureMap;
        script.clear();
        script.answerMsgBox(ui::vbYes);
        fresh.OTALoadText(olderEditorFile(c.features, c.specials));
        EXPECT_EQ(fresh.FeatureMap[5], 0) << "Tree01 placed";
        const std::string written = fresh.OTAText();
        EXPECT_NE(written.find(c.kept), std::string::npos) << written;
        EXPECT_EQ(written.find("Tree01"), std::string::npos) << written;

        // Opened again, only the entries left are offered.
        classTAMap again;
        again.TNTHeader = map.TNTHeader;
        again.FeatureMap = map.FeatureMap;
        script.clear();
        script.answerMsgBox(ui::vbYes);
        again.OTALoadText(written);
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith("There were 2 features found"));
        EXPECT_EQ(again.FeatureMap, map.FeatureMap) << "nothing placed a second time";
        EXPECT_EQ(again.OTAText(), written);
    }
    // The player keeps the position its block gave.
    classTAMap player;
    player.TNTHeader = map.TNTHeader;
    player.FeatureMap = map.FeatureMap;
    script.answerMsgBox(ui::vbYes);
    player.OTALoadText(olderEditorFile("", cases[0].specials));
    EXPECT_EQ(player.StartX[2], 300);
    EXPECT_EQ(player.StartZ[2], 400);
}

TEST_F(FeatureTable, BlocksThatListNoFeatureStayWhenTheEntriesOfOthersArePlaced)
{
    const std::string metalSpot
        = "\t\t\t[special4]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=MetalSpot;\r\n"
          "\t\t\t\tXPos=64;\r\n\t\t\t\tZPos=80;\r\n\t\t\t\t}\r\n";
    const std::string units = "\t\t[units]\r\n\t\t\t{\r\n\t\t\t[unit0]\r\n\t\t\t\t{\r\n"
                              "\t\t\t\tUnitname=ARMCOM;\r\n\t\t\t\t}\r\n\t\t\t}\r\n";
    script.answerMsgBox(ui::vbYes);
    map.OTALoadText(olderEditorFile(units + featuresBlock({ Tree }), metalSpot));
    EXPECT_EQ(map.FeatureMap[5], 0);
    const std::string written = map.OTAText();
    EXPECT_EQ(written.find("[features]"), std::string::npos) << "its one entry was placed";
    EXPECT_NE(written.find(metalSpot), std::string::npos) << written;
    EXPECT_NE(written.find(units), std::string::npos) << written;
}

TEST_F(FeatureTable, ABlockWhoseEntriesWereAllPlacedKeepsItsOtherLines)
{
    // A block of the schema with a key of its own, a special of another kind with its place,
    // and a block beside the global header, each listing one feature the map gets.
    const std::string other = "\t\t[other]\r\n\t\t\t{\r\n\t\t\tMusic=arm3;\r\n";
    const std::string geyser = "\t\t\t[special3]\r\n\t\t\t\t{\r\n\t\t\t\tspecialwhat=Geyser;\r\n"
                               "\t\t\t\tXPos=64;\r\n\t\t\t\tZPos=80;\r\n";
    const std::string beside = "[Beside]\r\n\t{\r\nnote=kept;\r\n";
    const std::string text
        = olderEditorFile(other
                  + "\t\t\tfeaturename=Wreck03;\r\n\t\t\txpos=3;\r\n"
                    "\t\t\tzpos=1;\r\n\t\t\t}\r\n",
              geyser
                  + "\t\t\t\tfeaturename=Rock02;\r\n\t\t\t\txpos=2;\r\n\t\t\t\tzpos=0;\r\n"
                    "\t\t\t\t}\r\n")
        + beside + "featurename=Tree01;\r\nxpos=1;\r\nzpos=1;\r\n\t}\r\n";
    script.answerMsgBox(ui::vbYes);
    map.OTALoadText(text);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith("There were 3 features found"));
    EXPECT_NE(map.FeatureMap[7], classTAMap::NoFeature);
    EXPECT_NE(map.FeatureMap[2], classTAMap::NoFeature);
    EXPECT_NE(map.FeatureMap[5], classTAMap::NoFeature);
    const std::string written = map.OTAText();
    for (const std::string& kept :
        { other + "\t\t\t}\r\n", geyser + "\t\t\t\t}\r\n", beside + "\t}\r\n" })
        EXPECT_NE(written.find(kept), std::string::npos) << kept << "\nin\n" << written;
    for (const char* placed : { "Tree01", "Rock02", "Wreck03" })
        EXPECT_EQ(written.find(placed), std::string::npos) << placed;

    classTAMap again;
    again.TNTHeader = map.TNTHeader;
    script.clear();
    again.OTALoadText(written);
    EXPECT_TRUE(script.messages().isEmpty()) << "nothing is offered again";
    EXPECT_EQ(again.OTAText(), written);
}
