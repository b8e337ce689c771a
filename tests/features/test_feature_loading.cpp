// Building the feature catalogue from the definition files of the indexed archives.
#include "archive_index/index_globals.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/text.h"
#include "platform/ui/operation_guard.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The catalogue as text: "world/category: feature feature ...", one line per category, in slot
// order.
std::vector<std::string> catalogue()
{
    // Lines come world by world and category by category in the library's own order, which follows
    // the archive's member listing, so callers that need a fixed order sort them.
    std::vector<std::string> out;
    for (const auto& world : FeatureLibrary.worlds()) {
        for (const auto& category : world->categories()) {
            std::string line = world->Name + "/" + category->Name + ":";
            for (const auto& feature : category->features())
                line += " " + feature->Name;
            out.push_back(line);
        }
    }
    return out;
}

// Inserts a CR before every LF, turning the LF-only literals below into CR LF text.
std::string crlf(const std::string& lfText)
{
    std::string out;
    for (char c : lfText) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Gravel's "category=Rocks" lacks its semicolon, so it files under "Rock"; ROCK1 repeats Rock1's
// name in another case and stays out of the catalogue, though it is still stored as a record.
const std::string Rocks
    = crlf("[Rock1]\n{\n\tcategory=Rocks;\n\tfootprintx=1;\n\tfootprintz=1;\n"
           "\tobject=rock1;\n}\n"
           "[Rock2]\n{\n\tcategory=Rocks;\n\tfootprintx=2;\n\tfootprintz=2;\n}\n"
           "[Gravel]\n{\n\tcategory=Rocks\n\tfootprintx=1;\n\tfootprintz=1;\n}\n"
           "[ROCK1]\n{\n\tcategory=rocks;\n\tfootprintx=9;\n\tfootprintz=9;\n}\n");
// Pine's footprints 2.5 and 3.5 round to 2 and 4; NoFoot has no footprints, is not stored, and
// hands its category Bushes on to Bush.
const std::string Pines = crlf("[Pine]\n{\n\tsubcategory=Trees;\n\tfootprintx=2.5;\n"
                               "\tfootprintz=3.5;\n\tfilename=pines;\n\tseqname=Pine;\n}\n"
                               "[NoFoot]\n{\n\tcategory=Bushes;\n\tfilename=bush;\n}\n"
                               "[Bush]\n{\n\tfootprintx=1;\n\tfootprintz=1;\n}\n");
const std::string LineFeedsOnly
    = "[Cactus]\n{\n\tcategory=Plants;\n\tfootprintx=1;\n\tfootprintz=1;\n}\n";
// This file sits directly under features, so its world becomes "readme.tdf", the whole rest of the
// path.
const std::string Readme = crlf("[Note]\n{\ncategory=Misc;\nfootprintx=1;\nfootprintz=1;\n}\n");
// rock2 repeats Rock2, so the base archive's 2 by 2 footprint stays; Ice is new and joins
// arctic/Rocks.
const std::string Patch = crlf("[rock2]\n{\ncategory=ROCKS;\nfootprintx=5;\nfootprintz=5;\n}\n"
                               "[Ice]\n{\ncategory=Rocks;\nfootprintx=1;\nfootprintz=1;\n}\n");

class FeatureLoading : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path().toStdString() + "/base.hpi";
        patch = dir.path().toStdString() + "/patch.ccx";
        // Pines sits under "Arctic" and the patch under "ARCTIC", yet all three spellings give one
        // world.
        ASSERT_TRUE(fixture::writeGameArchive(base,
            {
                { "features\\arctic\\rocks.tdf", Rocks },
                { "features\\Arctic\\trees\\pines.tdf", Pines },
                { "features\\desert\\plants.tdf", LineFeedsOnly },
                { "features\\readme.tdf", Readme },
            }));
        ASSERT_TRUE(fixture::writeGameArchive(patch, { { "features\\ARCTIC\\patch.tdf", Patch } }));
    }

    QTemporaryDir dir;
    std::string base, patch;
};

} // namespace

TEST_F(FeatureLoading, DefinitionsOfEveryArchiveFillTheCatalogueInSlotOrder)
{
    HPIIndex.LoadHPI(base);
    HPIIndex.LoadHPI(patch);
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(1, archives, members);
    // Five definition members: four in the base archive and one in the patch.
    ASSERT_EQ(members.size(), 5u);

    ScriptedUi user;
    LoadFeatureLibrary();

    // The order of worlds and categories follows the order the archive lists its members in;
    // compare within each world and category only.
    std::vector<std::string> got = catalogue();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got,
        (std::vector<std::string> {
            "arctic/Bushes: Bush",
            "arctic/Rock: Gravel", // a value without ";" loses its last letter
            "arctic/Rocks: Rock1 Rock2 Ice",
            "arctic/Trees: Pine",
            "desert/Plants: Cactus",
            "readme.tdf/Misc: Note",
        }))
        << "the first spelling of a world is kept whichever file comes first";

    std::shared_ptr<classFeature> f;
    // AttachFeature finds a feature by name, ignoring case, and hands it back through f.
    ASSERT_TRUE(FeatureLibrary.AttachFeature("rock2", f));
    EXPECT_EQ(f->FootprintX, 2) << "the first definition wins over the patch";
    ASSERT_TRUE(FeatureLibrary.AttachFeature("PINE", f));
    EXPECT_EQ(f->FootprintX, 2);
    EXPECT_EQ(f->FootprintY, 4);
    EXPECT_EQ(f->Seqname, "Pine");
    ASSERT_TRUE(FeatureLibrary.AttachFeature("bush", f));
    EXPECT_EQ(f->FootprintX, 1) << "inherits what the section before left pending";
    ASSERT_TRUE(FeatureLibrary.AttachFeature("Cactus", f)) << "a line feed alone ends a line";
    EXPECT_EQ(f->FootprintX, 1);
    EXPECT_FALSE(FeatureLibrary.AttachFeature("NoFoot", f));

    // Ten stored sections: Rock1, Rock2, Gravel and ROCK1, Pine and Bush, Cactus, Note, then rock2
    // and Ice from the patch; duplicates are recorded here even though the catalogue drops them.
    EXPECT_EQ(FeatureLoads.size(), 10u) << "every stored section, the first in slot 0";
    for (const auto& r : FeatureLoads)
        EXPECT_TRUE(r.Used);
    // After loading, no operation is left running and the interface is not busy.
    EXPECT_FALSE(ui::OperationRunning());
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(FeatureLoading, WorldsJoinIgnoringCaseAndAReloadStartsAfresh)
{
    HPIIndex.LoadHPI(base);
    LoadFeatureLibrary();
    size_t arctic = 0;
    for (const auto& world : FeatureLibrary.worlds())
        arctic += text::equalsIgnoreCase(world->Name, "arctic");
    // The lowercase, capitalised and uppercase folder names join into one world.
    EXPECT_EQ(arctic, 1u);

    LoadFeatureLibrary();
    // The base archive alone stores 4 + 2 + 1 + 1 = 8 sections; a second load gives 8 again, not
    // 16, with the three worlds arctic, desert and readme.tdf.
    EXPECT_EQ(FeatureLoads.size(), 8u);
    EXPECT_EQ(FeatureLibrary.worlds().size(), 3u);
}

TEST_F(FeatureLoading, ProgressIsReportedPerSlot)
{
    HPIIndex.LoadHPI(base);
    std::vector<std::array<int32_t, 3>> updates;
    auto record = [&](int16_t kind, int32_t value, int32_t max) {
        updates.push_back({ kind, value, max });
    };
    LoadFeatureLibrary(record);
    // The base archive has four definition members; the callback gets kind 2, values 0 to 3 and a
    // max of 3, so there is one call per slot, and max is the last slot's number.
    EXPECT_EQ(updates,
        (std::vector<std::array<int32_t, 3>> {
            { 2, 0, 3 }, { 2, 1, 3 }, { 2, 2, 3 }, { 2, 3, 3 } }));
}

TEST_F(FeatureLoading, ArchivesThatCannotBeReadContributeNothing)
{
    HPIIndex.LoadHPI(base);
    HPIIndex.LoadHPI(patch);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(base)));
    LoadFeatureLibrary();
    // With the base archive deleted, only the patch files anything, so the world and category are
    // spelt as the patch spells them.
    EXPECT_EQ(catalogue(), (std::vector<std::string> { "ARCTIC/ROCKS: rock2 Ice" }));

    // A truncated archive: opened or not, nothing crashes and nothing is filed from it.
    QFile in(QString::fromStdString(patch));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    in.close();
    // Truncated to 16 bytes, to half its length, and to all but the last 4 bytes.
    for (qsizetype cut : { qsizetype(16), whole.size() / 2, whole.size() - 4 }) {
        ASSERT_TRUE(fixture::writePlainFile(patch, whole.left(cut).toStdString()));
        LoadFeatureLibrary();
        // Only names that the intact patch held, or an empty name, may appear.
        for (const auto& world : FeatureLibrary.worlds())
            for (const auto& category : world->categories())
                for (const auto& feature : category->features())
                    EXPECT_TRUE(feature->Name.empty() || feature->Name == "rock2"
                        || feature->Name == "Ice");
    }
}

namespace {

// A user who clicks while the definitions load: each pump tries to rebuild or change the
// catalogue.
class ImpatientUser : public ScriptedUi
{
public:
    // Each pump tries to empty the catalogue, add a stray feature, start a nested load and clear
    // the archive index, and it notes whether an operation was running every time.
    void doEvents() override
    {
        ScriptedUi::doEvents();
        ++pumps;
        guarded = guarded && ui::OperationRunning();
        FeatureLibrary.Initialize();
        classFeatureLoad stray;
        stray.Used = true;
        stray.World = stray.Category = stray.Feature = "stray";
        FeatureLibrary.AddFeature(stray);
        LoadFeatureLibrary();
        HPIIndex.Initialize();
    }
    int pumps = 0;
    bool guarded = true;
};

} // namespace

TEST_F(FeatureLoading, ClicksWhileLoadingCannotChangeTheCatalogue)
{
    HPIIndex.LoadHPI(base);
    HPIIndex.LoadHPI(patch);
    ImpatientUser user;
    LoadFeatureLibrary();
    EXPECT_GT(user.pumps, 0);
    EXPECT_TRUE(user.guarded);
    std::shared_ptr<classFeature> f;
    // None of those calls took effect: the stray feature is absent, and the features of both
    // archives are present.
    EXPECT_FALSE(FeatureLibrary.AttachFeature("stray", f));
    EXPECT_TRUE(FeatureLibrary.AttachFeature("Ice", f)) << "the walk went on to the last archive";
    EXPECT_TRUE(FeatureLibrary.AttachFeature("Pine", f));
}

namespace {

// The definition file of one member of a large game: sections whose names repeat across
// files (the first of a name wins), blank names that leave a slot free, image files that the
// index holds or not, and a section left incomplete.
std::string generatedDefinitions(int file)
{
    std::string out;
    for (int s = 0; s < 6; ++s) {
        // Names cycle through 23 values, so each recurs across files. Worked example: file 1,
        // section 2 gives (5 + 2) % 23 = 7, so "Tree7", in category Trees because 7 % 3 is 1.
        const int name = (file * 5 + s) % 23;
        // The fourth section of every fourth file gets a blank name.
        const std::string feature = s == 3 && file % 4 == 0 ? "  " : "Tree" + std::to_string(name);
        out += "[" + feature + "]\n{\n\tcategory=" + (name % 3 ? "Trees" : "TREES") + ";\n";
        out += "\tfootprintx=" + std::to_string(file % 5 + 1) + ";\n";
        // The sixth section of every third file lacks footprintz and is left incomplete.
        if (s != 5 || file % 3)
            out += "\tfootprintz=" + std::to_string(s + 1) + ";\n";
        // Odd sections name an image file and a sequence; even ones name a model object.
        if (s % 2)
            out += "\tfilename=tree" + std::to_string(name % 4) + ";\n\tseqname=t;\n";
        else
            out += "\tobject=rock" + std::to_string(name % 3) + ";\n";
        out += "}\n";
    }
    return crlf(out);
}

// The members of one generated archive: definition files of a few worlds, and image files.
std::vector<fixture::ArchiveMember> generatedArchive(int firstFile, int files)
{
    std::vector<fixture::ArchiveMember> out;
    for (int f = firstFile; f < firstFile + files; ++f)
        out.push_back(
            { "features\\world" + std::to_string(f % 3) + "\\defs" + std::to_string(f) + ".tdf",
                generatedDefinitions(f) });
    // Image members with placeholder bytes, numbered from the archive's first file.
    out.push_back({ "anims\\tree" + std::to_string(firstFile % 4) + ".gaf", "gaf" });
    out.push_back({ "objects3d\\rock" + std::to_string(firstFile % 3) + ".3do", "3do" });
    return out;
}

// Everything a load leaves: every record of FeatureLoads and every slot of the catalogue.
std::vector<std::string> loadResult()
{
    std::vector<std::string> out;
    for (const classFeatureLoad& r : FeatureLoads)
        out.push_back(std::to_string(r.Used) + "|" + r.World + "|" + r.Category + "|" + r.Feature
            + "|" + r.Filename + "|" + r.Seqname + "|" + r.Objectname + "|"
            + std::to_string(r.FootprintX) + "x" + std::to_string(r.FootprintY));
    for (const auto& world : FeatureLibrary.worlds()) {
        for (const auto& category : world->categories()) {
            for (const auto& f : category->features())
                out.push_back(world->Name + "/" + category->Name + "/" + f->Name + "|" + f->HPIFile
                    + "|" + f->Filename + "|" + f->Seqname + "|" + f->Objectname + "|"
                    + std::to_string(f->FootprintX) + "x" + std::to_string(f->FootprintY));
        }
    }
    return out;
}

// The load as one member after the other: each archive opened for its run of members.
void loadOneByOne()
{
    // Starts from an empty record list and an empty catalogue, then reads each definition member
    // through its own freshly opened archive, closing it whether or not the open succeeded.
    resetFeatureLoads();
    FeatureLibrary.Initialize();
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(classHPI::Features, archives, members);
    for (size_t i = 0; i < members.size(); ++i) {
        const int32_t archive = hpi::HPIOpen(archives[i]);
        // Only a positive handle is read from, so a member of the deleted b.hpi contributes
        // nothing.
        if (archive > 0)
            ReadFeatureTDF(archive, members[i]);
        hpi::HPIClose(archive);
    }
}

} // namespace

TEST_F(FeatureLoading, ALargeGameLoadsAsItsFilesReadOneByOneWouldFillIt)
{
    const std::string first = dir.path().toStdString() + "/a.hpi";
    const std::string gone = dir.path().toStdString() + "/b.hpi";
    const std::string changed = dir.path().toStdString() + "/c.ufo";
    ASSERT_TRUE(fixture::writeGameArchive(first, generatedArchive(0, 30)));
    // b.hpi is indexed and then deleted.
    ASSERT_TRUE(fixture::writeGameArchive(gone, generatedArchive(30, 7)));
    std::vector<fixture::ArchiveMember> last = generatedArchive(37, 40);
    ASSERT_TRUE(fixture::writeGameArchive(changed, last));
    for (const std::string& path : { first, gone, changed })
        HPIIndex.LoadHPI(path);
    // An archive gone and a member gone after the index was made, both among the others.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));
    // Index 11 of last is defs48.tdf, removed from c.ufo after indexing, so the index still lists
    // it.
    last.erase(last.begin() + 11);
    last[3].second = "\x01\x02"; // a member that holds no definitions any more
    ASSERT_TRUE(fixture::writeGameArchive(changed, last));

    loadOneByOne();
    const std::vector<std::string> oneByOne = loadResult();
    // 77 files of up to six stored sections each should give well over 300 records.
    ASSERT_GT(FeatureLoads.size(), 300u);

    std::vector<int32_t> progress;
    LoadFeatureLibrary([&](int16_t kind, int32_t value, int32_t max) {
        EXPECT_EQ(kind, 2);
        // The index lists 30 + 7 + 40 = 77 definition members, numbered 0 to 76, so max is 76 and
        // 77 updates arrive.
        EXPECT_EQ(max, 76);
        progress.push_back(value);
    });
    EXPECT_EQ(loadResult(), oneByOne);
    ASSERT_EQ(progress.size(), 77u);
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], int32_t(i));

    // One archive alone files what its own members hold, in the same order.
    resetFeatureLoads();
    FeatureLibrary.Initialize();
    // Loading c.ufo alone must match reading, through one open handle, every member that the index
    // lists for c.ufo, in index order.
    LoadArchiveFeatures(changed);
    std::vector<std::string> alone = loadResult();
    std::vector<std::string> archives, members;
    HPIIndex.CopyArrays(classHPI::Features, archives, members);
    const int32_t archive = hpi::HPIOpen(changed);
    resetFeatureLoads();
    FeatureLibrary.Initialize();
    for (size_t i = 0; i < members.size(); ++i) {
        if (archives[i] == changed)
            ReadFeatureTDF(archive, members[i]);
    }
    hpi::HPIClose(archive);
    EXPECT_EQ(alone, loadResult());
}
