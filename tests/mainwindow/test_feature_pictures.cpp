// A map opened through File > Open whose features draw from sprite files that give them no
// picture: each file, or each sequence a file lacks, is named once.
#include "file_commands_fixture.h"

#include "archive_index/index_globals.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "features/feature_definitions.h"
#include "support/gaf_fixture.h"
#include "support/tdf_fixture.h"

namespace {

std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

} // namespace

TEST_F(WindowWithMaps, FeaturesOfASpriteFileCutShortOrLackingTheirSequenceNameItOnce)
{
    const std::string sprite = bytes(
        fixture::writeGaf({ { "pine", { fixture::gafRawFrame(4, 6, std::vector<uint8_t>(24, 5)) } },
            { "fir", { fixture::gafRawFrame(2, 3, std::vector<uint8_t>(6, 7)) } } }));
    // A sprite file's first 40 bytes: its header and entry table, and part of its first entry.
    const std::string cut = sprite.substr(0, 40);
    const std::string game = path("game.hpi").toStdString();
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "anims\\trees.gaf", sprite }, { "anims\\Stumps.gaf", cut },
            { "features\\green\\all.tdf",
                fixture::tdfText({ { "Pine", "Trees", 1, 1, "trees", "pine", "" },
                                     { "Oak1", "Trees", 1, 1, "trees", "oak", "" },
                                     { "Oak2", "Trees", 1, 1, "trees", "OAK", "" },
                                     { "Elm", "Trees", 1, 1, "trees", "elm", "" },
                                     { "Stump1", "Trees", 1, 1, "stumps", "pine", "" },
                                     { "Stump2", "Trees", 1, 1, "stumps", "fir", "" } },
                    fixture::TdfLayout::Packed) } }));
    HPIIndex.LoadHPI(game);
    LoadFeatureLibrary();

    // The map places every feature but the elm, two of each file that gives no picture.
    TntFixture file = TntFixture::make(6, 4, 3);
    file.featureNames = { "Pine", "Oak1", "Oak2", "Stump1", "Stump2" };
    for (size_t i = 0; i < file.featureNames.size(); ++i)
        file.featureMap[i] = int16_t(i);
    ASSERT_TRUE(file.writeFile(path("forest.tnt")));
    ASSERT_TRUE(fixture::writePlainFile(path("forest.ota").toStdString(), BeachOta));
    openThroughMenu(path("forest.tnt"));
    ASSERT_EQ(CurrentMap, 0);

    const QStringList expected = {
        "The sprite file anims\\trees.gaf in game.hpi holds no sequence named \"oak\": the "
        "features drawn from that sequence show no picture.",
        "The sprite file anims\\Stumps.gaf in game.hpi is cut short: the features drawn from it "
        "show no picture.",
    };
    EXPECT_EQ(user.messages(), expected) << user.messages().join("\n").toStdString();
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
    const auto& placed = map(0).MapFeatures;
    const auto height = [&placed](const char* name) {
        for (const auto& feature : placed) {
            if (feature && feature->Name == name)
                return int(feature->Height);
        }
        return -1;
    };
    EXPECT_EQ(height("Pine"), 6) << "the sound file still draws";
    EXPECT_EQ(height("Oak1"), 0);
    EXPECT_EQ(height("Stump2"), 0);

    // The same map opened again says nothing more.
    user.clear();
    openThroughMenu(path("forest.tnt"));
    EXPECT_EQ(CurrentMap, 1);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("\n").toStdString();
}
