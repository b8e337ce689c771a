// The feature catalogue: filing by world, category and name, the slot rules and the look-up.
#include "features/classFeatures.h"
#include "support/program_test.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Builds a record that the catalogue will accept, with Used set and a square footprint; the
// default footprint of 1 lets tests that ignore size leave it out.
classFeatureLoad record(const std::string& world, const std::string& category,
    const std::string& feature, int32_t footprint = 1)
{
    classFeatureLoad r;
    r.Used = true;
    r.World = world;
    r.Category = category;
    r.Feature = feature;
    r.FootprintX = footprint;
    r.FootprintY = footprint;
    return r;
}

// Collects names in slot order, so comparisons against these vectors also check the order in which
// features were filed.
std::vector<std::string> featureNames(const classFeatureCategory& category)
{
    std::vector<std::string> names;
    for (const auto& f : category.features())
        names.push_back(f->Name);
    return names;
}

// Each test starts from its own freshly constructed catalogue, so no filing carries over between
// tests.
class Catalogue : public ProgramTest
{
protected:
    classFeatures lib;
};

} // namespace

// A new catalogue holds one blank world containing one blank category containing one blank
// feature; the first record renames those slots in place instead of appending, which is why the
// world pointer stays the same.
TEST_F(Catalogue, FreshCatalogueIsOneUnnamedEntryAtEveryLevelAndTheFirstRecordTakesIt)
{
    ASSERT_EQ(lib.worlds().size(), 1u);
    ASSERT_EQ(lib.worlds()[0]->categories().size(), 1u);
    ASSERT_EQ(lib.worlds()[0]->categories()[0]->features().size(), 1u);
    const classFeatureWorld* world = lib.worlds()[0].get();

    lib.AddFeature(record("Arctic", "Rocks", "rock1", 2));

    ASSERT_EQ(lib.worlds().size(), 1u);
    EXPECT_EQ(lib.worlds()[0].get(), world) << "the blank slot is reused, not replaced";
    EXPECT_EQ(lib.worlds()[0]->Name, "Arctic");
    ASSERT_EQ(lib.worlds()[0]->categories().size(), 1u);
    EXPECT_EQ(lib.worlds()[0]->categories()[0]->Name, "Rocks");
    const auto& features = lib.worlds()[0]->categories()[0]->features();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->Name, "rock1");
    EXPECT_EQ(features[0]->FootprintX, 2);
}

TEST_F(Catalogue, NamesJoinIgnoringCaseAndKeepTheirFirstSpellingAndData)
{
    // Trace: "ARCTIC"/"rocks" match the first spellings, and "ROCK1" matches "Rock1", so its
    // footprint of 5 is dropped; "rock2" is new and appended; "Arctic " differs by a space, so it
    // opens a second world.
    lib.AddFeature(record("Arctic", "Rocks", "Rock1", 2));
    lib.AddFeature(record("ARCTIC", "rocks", "ROCK1", 5));
    lib.AddFeature(record("arctic", "ROCKS", "rock2", 3));
    lib.AddFeature(record("Arctic ", "Rocks", "rock3")); // trailing space: another world

    ASSERT_EQ(lib.worlds().size(), 2u);
    EXPECT_EQ(lib.worlds()[0]->Name, "Arctic");
    EXPECT_EQ(lib.worlds()[1]->Name, "Arctic ");
    const auto& cats = lib.worlds()[0]->categories();
    ASSERT_EQ(cats.size(), 1u);
    EXPECT_EQ(cats[0]->Name, "Rocks");
    EXPECT_EQ(featureNames(*cats[0]), (std::vector<std::string> { "Rock1", "rock2" }));
    EXPECT_EQ(cats[0]->features()[0]->FootprintX, 2) << "the first definition wins";
}

TEST_F(Catalogue, RecordNotUsedChangesNothing)
{
    // A record with Used false is ignored, so the blank placeholders keep their empty names.
    classFeatureLoad r = record("Arctic", "Rocks", "rock1");
    r.Used = false;
    lib.AddFeature(r);
    EXPECT_EQ(lib.worlds()[0]->Name, "");
    EXPECT_EQ(lib.worlds()[0]->categories()[0]->features()[0]->Name, "");
}

// Look-up walks worlds in slot order, then their categories, then features, and returns the first
// case-insensitive match; the other two "shared" features are separate objects that are never
// reached.
TEST_F(Catalogue, AttachFeatureFindsTheFirstInWorldThenCategorySlotOrder)
{
    lib.AddFeature(record("Arctic", "Rocks", "shared"));
    lib.AddFeature(record("Arctic", "Trees", "Shared"));
    lib.AddFeature(record("Desert", "Rocks", "SHARED"));
    lib.AddFeature(record("Desert", "Rocks", "only"));

    std::shared_ptr<classFeature> found;
    ASSERT_TRUE(lib.AttachFeature("sHaReD", found));
    EXPECT_EQ(found, lib.worlds()[0]->categories()[0]->features()[0]);
    EXPECT_NE(found, lib.worlds()[0]->categories()[1]->features()[0]) << "two separate objects";
    ASSERT_TRUE(lib.AttachFeature("ONLY", found));
    // "only" sits at index 1 of Desert/Rocks because "SHARED" took the blank slot at index 0.
    EXPECT_EQ(found, lib.worlds()[1]->categories()[0]->features()[1]);

    auto before = found;
    EXPECT_FALSE(lib.AttachFeature("missing", found));
    EXPECT_EQ(found, before) << "a miss leaves the reference as it was";
}

TEST_F(Catalogue, FreshCatalogueAnswersTheEmptyNameWithItsPlaceholder)
{
    std::shared_ptr<classFeature> found;
    // The placeholder's name is empty, so an empty search matches it.
    ASSERT_TRUE(lib.AttachFeature("", found));
    EXPECT_EQ(found, lib.worlds()[0]->categories()[0]->features()[0]);
    std::shared_ptr<classFeature> none;
    EXPECT_FALSE(lib.AttachFeature("rock", none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(Catalogue, CategoryOfSpacesIsBlankAndTheNextNewCategoryTakesItsSlot)
{
    // A name made only of spaces counts as blank, so both records file under the blank category
    // slot.
    lib.AddFeature(record("Arctic", "   ", "lost"));
    lib.AddFeature(record("Arctic", "   ", "lost too"));
    ASSERT_EQ(featureNames(*lib.worlds()[0]->categories()[0]),
        (std::vector<std::string> { "lost", "lost too" }));

    // The first new category renames the blank slot; the features filed there do not survive,
    // leaving only rock1.
    lib.AddFeature(record("Arctic", "Rocks", "rock1"));

    const auto& cats = lib.worlds()[0]->categories();
    ASSERT_EQ(cats.size(), 1u) << "no list has two blank slots, and the blank one is reused";
    EXPECT_EQ(cats[0]->Name, "Rocks");
    EXPECT_EQ(featureNames(*cats[0]), (std::vector<std::string> { "rock1" }));
}

TEST_F(Catalogue, FeatureWhoseNameIsSpacesStaysAFreeSlot)
{
    // A feature named only with spaces leaves its slot free, so rock1 takes that slot with its own
    // footprint of 1 rather than adding a second entry.
    lib.AddFeature(record("Arctic", "Rocks", "  "));
    lib.AddFeature(record("Arctic", "Rocks", "rock1"));
    const auto& features = lib.worlds()[0]->categories()[0]->features();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->Name, "rock1");
    EXPECT_EQ(features[0]->FootprintX, 1);
}

TEST_F(Catalogue, InitializeDropsTheTreeButSharedFeaturesLiveOn)
{
    lib.AddFeature(record("Arctic", "Rocks", "rock1", 2));
    std::shared_ptr<classFeature> held;
    ASSERT_TRUE(lib.AttachFeature("rock1", held));

    // Initialize resets the catalogue to its fresh single-placeholder state; the held shared
    // pointer keeps the old feature alive with its data.
    lib.Initialize();

    EXPECT_EQ(lib.worlds().size(), 1u);
    EXPECT_EQ(lib.worlds()[0]->Name, "");
    EXPECT_FALSE(lib.AttachFeature("rock1", held));
    EXPECT_EQ(held->Name, "rock1");
    EXPECT_EQ(held->FootprintX, 2);
}

TEST_F(Catalogue, RecordsOfWorldsAndCategoriesInTurnFindTheirOwnSlotsEveryTime)
{
    auto tree = [this] {
        std::vector<std::string> out;
        for (const auto& world : lib.worlds())
            for (const auto& category : world->categories()) {
                std::string line = world->Name + "/" + category->Name + ":";
                for (const std::string& name : featureNames(*category))
                    line += " " + name;
                out.push_back(line);
            }
        return out;
    };
    // Trace: the "  " world takes a new slot holding X with "lost" and "lost too"; "Tundra" then
    // renames that slot and its contents are dropped; the later "  " record opens another blank
    // world that holds g; "tundra"/"ICE" and "Desert"/"Sand" join the worlds and categories that
    // already exist.
    for (const auto& [world, category, feature] : std::vector<std::array<const char*, 3>> {
             { "Arctic", "Rocks", "a" }, { "Desert", "Sand", "b" }, { "ARCTIC", "rocks", "c" },
             { "Arctic", "Ice", "d" }, { "arctic", "ROCKS", "e" }, { "  ", "X", "lost" },
             { "  ", "X", "lost too" }, { "Tundra", "Ice", "f" }, { "  ", "X", "g" },
             { "tundra", "ICE", "h" }, { "Desert", "Sand", "i" } })
        lib.AddFeature(record(world, category, feature));
    EXPECT_EQ(tree(),
        (std::vector<std::string> { "Arctic/Rocks: a c e", "Arctic/Ice: d", "Desert/Sand: b i",
            "Tundra/Ice: f h", "  /X: g" }))
        << "a blank world's slot goes to the next new world, and its features with it";

    // After Initialize, the next record fills the fresh placeholders, so the earlier worlds are
    // gone.
    lib.Initialize();
    lib.AddFeature(record("Tundra", "Ice", "j"));
    EXPECT_EQ(tree(), (std::vector<std::string> { "Tundra/Ice: j" }));
}
