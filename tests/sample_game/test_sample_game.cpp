// The sample game folder, written into a temporary folder and read back through the editor's
// own readers: its sections fill the section library, its features the feature library with
// pictures, and its two maps open with their features.
#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "features/classFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "features/feature_image.h"
#include "platform/hpi/hpiutil.h"
#include "sample_game/sample_game.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// The palette ranges each ground is drawn from.
bool isGrass(uint8_t p) { return (p >= 160 && p <= 175) || p == 192; }
bool isSand(uint8_t p) { return p >= 176 && p <= 191; }
bool isRock(uint8_t p) { return (p >= 80 && p <= 95) || p == 56; }
bool isWater(uint8_t p) { return p >= 128 && p <= 143; }

// The fraction of pixels for which the test holds; an empty vector gives 0/0, which no EXPECT_GT
// accepts.
double share(const std::vector<uint8_t>& pixels, bool (*of)(uint8_t))
{
    return double(std::count_if(pixels.begin(), pixels.end(), of)) / double(pixels.size());
}

std::string nameOf(const std::shared_ptr<classSection>& s) { return s->Name; }

// The sample is written once for every test of the program: it is what the editor opens.
class SampleGame : public ProgramTest
{
protected:
    static void SetUpTestSuite()
    {
        // Kept on the heap, so deleting it in TearDownTestSuite removes the folder when the suite
        // ends.
        folder = new QTemporaryDir;
        // An error is stored instead of thrown, so each test's SetUp reports it with the message.
        try {
            sample::writeSampleGame(folder->path().toStdString());
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(failure.empty()) << failure;
        // The sample folder, with a trailing slash, is the first game directory; archives are
        // indexed again before every test.
        TADirectories = { path() + "/", "" };
        IndexGameArchives();
    }
    // The path without a trailing slash; callers add "/" themselves.
    static std::string path() { return folder->path().toStdString(); }

    // The named sections of the library: world, category, section names.
    static std::map<std::string, std::map<std::string, std::vector<std::string>>> tree()
    {
        // std::map sorts worlds and categories by name, while sections stay in library order.
        std::map<std::string, std::map<std::string, std::vector<std::string>>> out;
        for (const auto& world : SectionLibrary.worlds()) {
            for (const auto& category : world->categories()) {
                for (const auto& section : category->sections())
                    out[world->Name][category->Name].push_back(nameOf(section));
            }
        }
        return out;
    }
    // Returns the first section with that name across all worlds, or nullptr when there is none;
    // callers check for nullptr before use.
    static std::shared_ptr<classSection> section(const std::string& name)
    {
        for (const auto& world : SectionLibrary.worlds()) {
            for (const auto& category : world->categories()) {
                for (const auto& s : category->sections()) {
                    if (s->Name == name)
                        return s;
                }
            }
        }
        return nullptr;
    }

    static QTemporaryDir* folder;
    static std::string failure;
    // Records every message shown during a test, so a test can check that none appeared.
    ScriptedUi user;
};

QTemporaryDir* SampleGame::folder = nullptr;
std::string SampleGame::failure;

} // namespace

using SampleGameWriting = ProgramTest;

TEST_F(SampleGame, IsMarkedAsTheSampleAndHoldsItsArchivesAndMaps)
{
    EXPECT_TRUE(isSampleGameFolder(path()));
    // The marker is found with or without a trailing slash; a subfolder or an empty path is not a
    // sample folder.
    EXPECT_TRUE(isSampleGameFolder(path() + "/"));
    EXPECT_FALSE(isSampleGameFolder(path() + "/maps")) << "a folder without the marker";
    EXPECT_FALSE(isSampleGameFolder(""));
    // The archives the editor indexes from a game folder, the map archive among them.
    const std::vector<std::string> archives = listGameArchives(path() + "/");
    // The exact list, in the order listGameArchives returns it.
    EXPECT_EQ(archives,
        (std::vector<std::string> {
            sample::IsleMap, sample::FeatureArchive, sample::SectionArchive }));
    EXPECT_TRUE(QFile::exists(folder->filePath("maps/Sample Dunes.ota")));
}

TEST_F(SampleGame, TheSectionsFillThreeWorldsOfTheSectionLibrary)
{
    LoadSectionLibrary();
    const auto worlds = tree();
    // Exactly three worlds, each with two categories holding at least two sections.
    ASSERT_EQ(worlds.size(), 3u);
    for (const char* world : { "Meadow", "Desert", "Coast" }) {
        ASSERT_TRUE(worlds.count(world)) << world;
        EXPECT_EQ(worlds.at(world).size(), 2u) << world;
        for (const auto& [category, sections] : worlds.at(world))
            EXPECT_GE(sections.size(), 2u) << world << ", " << category;
    }
    // Shore's sections, in library order.
    EXPECT_EQ(
        worlds.at("Coast").at("shore"), (std::vector<std::string> { "beach.sct", "islet.sct" }));

    // Every section reads back whole: its thumbnail, its tiles and grid, its heights.
    for (const auto& [world, categories] : worlds) {
        for (const auto& [category, names] : categories) {
            for (const std::string& name : names) {
                const auto s = section(name);
                // LoadMini must succeed before the thumbnail is read; it is 128 × 128 = 16384
                // bytes.
                ASSERT_TRUE(s && s->LoadMini()) << name;
                EXPECT_EQ(s->minimapData().size(), 128u * 128u) << name;
                // LoadSection reads the tiles, the grid and the heights that the next checks use.
                ASSERT_TRUE(s->LoadSection()) << name;
                EXPECT_TRUE(s->tilesUsable()) << name;
                EXPECT_TRUE(s->heightsUsable()) << name;
                EXPECT_GT(s->Width, 1) << name;
                EXPECT_GT(s->Height, 1) << name;
            }
        }
    }
    // Loading all of it brought no message for the user.
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("\n").toStdString();
}

TEST_F(SampleGame, EachGroundIsDrawnInItsOwnColoursOfTheGamesPalette)
{
    LoadSectionLibrary();
    struct Case
    {
        const char* section;
        bool (*ground)(uint8_t);
        // Every height may differ from this by at most 4.
        int height; // of its cells, give or take a little
    };
    const Case plains[] = {
        { "plain.sct", isGrass, 80 },
        { "dunes.sct", isSand, 70 },
        { "plate.sct", isRock, 130 },
        { "sea.sct", isWater, 34 },
    };
    // Each section's first tile as text: GCC's optimiser misreads a set of byte vectors.
    std::set<std::string> tiles;
    for (const Case& c : plains) {
        const auto s = section(c.section);
        ASSERT_TRUE(s && s->LoadSection()) << c.section;
        // More than 97% of the tile pixels fall in the ground's palette range.
        EXPECT_GT(share(s->tileData(), c.ground), 0.97) << c.section;
        for (uint8_t h : s->heightData())
            EXPECT_NEAR(h, c.height, 4) << c.section;
        // A pattern, not one flat colour: no colour covers most of a tile.
        std::map<uint8_t, int> counts;
        // The first 1024 bytes of the tile data.
        for (size_t i = 0; i < 1024; ++i)
            ++counts[s->tileData()[i]];
        EXPECT_GE(counts.size(), 3u) << c.section;
        for (const auto& [colour, n] : counts)
            EXPECT_LT(n, 800) << c.section << " colour " << int(colour);
        tiles.insert(std::string(s->tileData().begin(), s->tileData().begin() + 1024));
    }
    // Four different strings prove that no two grounds share their first 1024 bytes.
    EXPECT_EQ(tiles.size(), 4u) << "four grounds, four different first tiles";

    // A pond holds water in the middle, a sandy rim and grass around it, and its water lies
    // below the sea's surface and its grass above.
    const auto pond = section("pond.sct");
    ASSERT_TRUE(pond && pond->LoadSection());
    for (auto ground : { isWater, isSand, isGrass })
        EXPECT_GT(share(pond->tileData(), ground), 0.05);
    const std::vector<uint8_t>& heights = pond->heightData();
    // Heights are read as rows of 2 × Width values; with Width 8, side is 16 and the middle is 16
    // × 8 + 8 = 136.
    const size_t side = 2 * size_t(pond->Width);
    // 64 is the sea level the maps below report.
    EXPECT_LT(heights[side * (side / 2) + side / 2], 64) << "the middle is under water";
    EXPECT_GT(heights[0], 64) << "the corner is dry land";
}

TEST_F(SampleGame, TheFeaturesLoadWithTheirPictures)
{
    LoadFeatureLibrary();
    std::set<std::string> worlds;
    for (const auto& world : FeatureLibrary.worlds())
        worlds.insert(world->Name);
    // Only Meadow and Desert have features; Coast has none.
    EXPECT_EQ(worlds, (std::set<std::string> { "Meadow", "Desert" }));
    for (const char* name : { "Pine", "Oak", "Bush", "Cactus", "Boulder", "Planewreck" }) {
        std::shared_ptr<classFeature> f;
        // AttachFeature finds the feature by name and fills f; failure stops the loop.
        ASSERT_TRUE(FeatureLibrary.AttachFeature(name, f)) << name;
        EXPECT_GT(f->FootprintX, 0) << name;
        // LoadImage fills Width, Height and the pixels checked below.
        f->LoadImage();
        ASSERT_GT(f->Width, 8) << name;
        ASSERT_GT(f->Height, 8) << name;
        const std::vector<uint8_t>& px = f->pixels();
        const auto clear = std::count(px.begin(), px.end(), TransparentIndex);
        EXPECT_GT(clear, 0) << name << ": drawn on a transparent ground";
        EXPECT_LT(clear, long(px.size())) << name << ": something is drawn";
        // The position must lie inside the picture.
        EXPECT_GE(f->PositionX, 0) << name;
        EXPECT_LT(f->PositionX, f->Width) << name;
        EXPECT_LT(f->PositionY, f->Height) << name;
    }
    // The model's picture is its outline, seen from above, in index 0.
    std::shared_ptr<classFeature> wreck;
    ASSERT_TRUE(FeatureLibrary.AttachFeature("Planewreck", wreck));
    // The model is named by a game path with a backslash.
    EXPECT_EQ(wreck->Filename, "objects3d\\planewreck.3do");
    const std::vector<uint8_t>& px = wreck->pixels();
    EXPECT_GT(std::count(px.begin(), px.end(), uint8_t(0)), 200);
    // Every pixel is either index 0 or transparent: an outline with nothing else drawn.
    EXPECT_EQ(std::count(px.begin(), px.end(), uint8_t(0))
            + std::count(px.begin(), px.end(), TransparentIndex),
        long(px.size()));
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("\n").toStdString();
}

TEST_F(SampleGame, BothMapsOpenWithTheirFeaturesAndSettings)
{
    LoadFeatureLibrary();
    struct Case
    {
        const char* title;
        int32_t width, height; // cells
        std::set<std::string> features; // some of those placed
        double water; // at least this share of the minimap
    };
    const Case cases[] = {
        { "Sample Isle", 48, 48, { "Pine", "Oak", "Boulder" }, 0.2 },
        { "Sample Dunes", 40, 32, { "Cactus", "Planewreck" }, 0.001 },
    };
    for (const Case& c : cases) {
        classTAMap map;
        std::string failure;
        // Isle is read from inside its archive and Dunes as a loose file, so both ways of loading
        // are covered.
        if (std::string(c.title) == "Sample Isle") {
            const std::string archive = path() + "/" + sample::IsleMap;
            const int32_t handle = hpi::HPIOpen(archive);
            // A handle of 0 means the archive did not open.
            ASSERT_NE(handle, 0);
            failure = map.LoadMapHPI(archive, handle, "maps\\Sample Isle.tnt");
            // Closed once the map is loaded.
            hpi::HPIClose(handle);
        } else {
            failure = map.LoadMap(path() + "/" + sample::DunesMap);
        }
        ASSERT_TRUE(map.MapLoaded) << c.title << ": " << failure;
        EXPECT_EQ(map.Width(), c.width) << c.title;
        EXPECT_EQ(map.Height(), c.height) << c.title;
        // Setting 1 holds the title and setting 20 the number of players.
        EXPECT_EQ(map.OTASettings[1], c.title);
        EXPECT_EQ(map.OTASettings[20], "2") << c.title << ": two players";
        EXPECT_NE(map.StartX[1], 0) << c.title;
        EXPECT_EQ(map.GetSealevel(), 64) << c.title;
        // More than 20 tiles of its own, as the message says.
        EXPECT_GT(map.TNTHeader[6], 20) << c.title << ": tiles of its own";
        // The minimap shows the sea and the land, in the game's colours.
        EXPECT_GT(share(map.Minimap.data(), isWater), c.water) << c.title;
        // A lambda that captures nothing converts to the function pointer share takes.
        EXPECT_GT(share(map.Minimap.data(), [](uint8_t p) { return isSand(p) || isGrass(p); }), 0.2)
            << c.title;
        // Land above the sea, water below it.
        const auto [low, high] = std::minmax_element(map.Heights.begin(), map.Heights.end());
        // The lowest height lies under the sea level of 64 and the highest is well above it.
        EXPECT_LT(*low, 64) << c.title;
        EXPECT_GT(*high, 100) << c.title;
        // The map's feature names are bound to the library's features, pictures and all.
        std::set<std::string> placed;
        // Starts at 1, so index 0 is not among the names checked.
        for (size_t i = 1; i < map.MapFeatures.size(); ++i) {
            placed.insert(map.MapFeatures[i]->Name);
            EXPECT_GT(map.MapFeatures[i]->Width, 0) << c.title << ": " << map.MapFeatures[i]->Name;
        }
        for (const std::string& name : c.features)
            EXPECT_TRUE(placed.count(name)) << c.title << " has no " << name;
        // Cells with a value of 0 or more hold a feature.
        const auto onCells = std::count_if(
            map.FeatureMap.begin(), map.FeatureMap.end(), [](int16_t v) { return v >= 0; });
        EXPECT_GT(onCells, 5) << c.title;
        // Closed before the next map is loaded into a new classTAMap.
        map.MapClose();
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("\n").toStdString();
}

TEST_F(SampleGameWriting, AFolderThatCannotBeWrittenIsToldAndLeftUnmarked)
{
    QTemporaryDir dir;
    const std::string blocked = dir.filePath("blocked").toStdString();
    // A file where the folder belongs, so the folder cannot be made.
    ASSERT_TRUE(fixture::writePlainFile(blocked, "a file where the folder should be"));
    const std::string taken = dir.filePath("taken").toStdString();
    const std::string archive = taken + "/" + sample::SectionArchive;
    // A folder at the section archive's path, so that one file cannot be written.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(archive)));
    struct Case
    {
        const char* what;
        std::string folder;
        // The path the error message must name.
        std::string named; // in the message
    };
    const Case cases[] = {
        { "a file in the folder's place", blocked, blocked },
        { "a folder in the section archive's place", taken, archive },
    };
    for (const Case& c : cases) {
        try {
            // Must throw; returning normally is reported as a failure.
            sample::writeSampleGame(c.folder);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& error) {
            // Only std::runtime_error is caught; any other exception stops the test.
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
        // Unmarked, the folder is written again the next time.
        EXPECT_FALSE(isSampleGameFolder(c.folder)) << c.what;
    }
}
