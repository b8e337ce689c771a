// The Load Features dialog: the worlds of a picked archive listed once each, the archives that
// cannot be used, and OK adding the ticked worlds' features while the game's archives stay
// indexed behind the picked one.
#include "archive_index/index_globals.h"
#include "dialogs/FrmLoadFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/text.h"
#include "platform/ui/progress.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One feature definition section, lines ending in CR LF.
std::string feature(
    const std::string& name, const std::string& category, const std::string& sprite = std::string())
{
    // Every section gets a 1 by 1 footprint; only a non-empty sprite adds the filename and seqname
    // lines, so "Berg" and "Note" carry no picture while "Oak" and "Floe" both point at the sprite
    // "trees".
    std::string text = "[" + name + "]\r\n{\r\n\tcategory=" + category
        + ";\r\n\tfootprintx=1;\r\n\tfootprintz=1;\r\n";
    if (!sprite.empty())
        text += "\tfilename=" + sprite + ";\r\n\tseqname=Pine;\r\n";
    return text + "}\r\n";
}

// Reads the rows top to bottom, so comparing against a list also checks their order.
QStringList listed(const FrmLoadFeatures& dialog)
{
    QStringList out;
    for (int i = 0; i < dialog.LstHPI->count(); ++i)
        out << dialog.LstHPI->item(i)->text();
    return out;
}

// The first folders below "features\" in the archive's own order, each once ignoring case.
QStringList worldsOf(const std::string& path)
{
    QStringList out;
    // The cursor starts at 0 and the loop ends once HPIGetFiles hands back 0; each call puts the
    // next member's path in member.
    const int32_t archive = hpi::HPIOpen(path);
    std::string member;
    for (int32_t cursor = hpi::HPIGetFiles(archive, 0, member); cursor != 0;
         cursor = hpi::HPIGetFiles(archive, cursor, member)) {
        const QString m = QString::fromStdString(member.c_str());
        // Emptied after each read so that every call to HPIGetFiles starts from an empty string.
        member.clear();
        if (!m.startsWith("features\\", Qt::CaseInsensitive))
            continue;
        // mid(9) drops the nine characters of "features\" and the section keeps the text up to the
        // next backslash, so "features\Arctic\ice.tdf" gives "Arctic" and "features\loose.tdf",
        // having no further folder, gives "loose.tdf" itself.
        const QString world = m.mid(9).section('\\', 0, 0);
        // The first spelling met is kept, so for extra.ufo "Arctic" stands for both "Arctic" and
        // "arctic" and the list is Arctic, GREEN, loose.tdf.
        if (!out.contains(world, Qt::CaseInsensitive))
            out << world;
    }
    hpi::HPIClose(archive);
    return out;
}

// The game archive holds the only copy of the "trees" sprite and an Oak in "green"; the picked
// archive holds two spellings of "Arctic", a "GREEN" that differs from the game's folder only in
// case, a loose definition and a picture of its own.
class LoadFeaturesDialog : public ProgramTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        game = path("game.hpi");
        extra = path("extra.ufo");
        ASSERT_TRUE(fixture::writeGameArchive(game,
            { { "anims\\trees.gaf", "gaf" },
                { "features\\green\\trees.tdf", feature("Oak", "Trees", "trees") } }));
        ASSERT_TRUE(fixture::writeGameArchive(extra,
            { { "features\\Arctic\\ice.tdf", feature("Floe", "Ice", "trees") },
                { "features\\arctic\\more.tdf", feature("Berg", "Ice") },
                { "features\\GREEN\\bush.tdf", feature("Shrub", "Bushes") },
                { "features\\loose.tdf", feature("Note", "Misc") },
                { "anims\\other.gaf", "gaf" } }));
        // The game archive is indexed before the library loads, so the library starts with the
        // game's Oak and nothing from extra.ufo.
        HPIIndex.LoadHPI(game);
        LoadFeatureLibrary();
    }
    // instance() gives the same dialog to every test, so each test ends by cancelling it and the
    // next starts closed.
    void TearDown() override { FrmLoadFeatures::instance().CmdCancel_Click(); }
    std::string path(const std::string& name) const
    {
        return dir.path().toStdString() + "/" + name;
    }
    // HPIFilename has to be set before Show, because the tests expect the list to be filled by the
    // time Show returns.
    static FrmLoadFeatures& open(const std::string& archive)
    {
        FrmLoadFeatures& dialog = FrmLoadFeatures::instance();
        dialog.HPIFilename = archive;
        dialog.Show(nullptr);
        return dialog;
    }
    // An empty pointer means the library has no feature of that name; the tests use it as a yes or
    // no.
    static std::shared_ptr<classFeature> find(const std::string& name)
    {
        std::shared_ptr<classFeature> found;
        FeatureLibrary.AttachFeature(name, found);
        return found;
    }
    // Matches the row text exactly and asserts a single match, so a world listed twice stops the
    // test here.
    static void tick(FrmLoadFeatures& dialog, const QString& world)
    {
        const QList<QListWidgetItem*> items = dialog.LstHPI->findItems(world, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << world.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }

    QTemporaryDir dir;
    // Collects the messages the dialog shows; tests that expect silence check it at their end.
    ScriptedUi user;
    std::string game, extra;
};

} // namespace

TEST_F(LoadFeaturesDialog, ListsEachWorldOnceUntickedInTheArchivesOrder)
{
    FrmLoadFeatures& dialog = open(extra);
    ASSERT_TRUE(dialog.isLoaded());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Load Features");
    // Zero after Show means the archive handle was closed once the rows were built.
    EXPECT_EQ(dialog.HPIHandle, 0) << "the archive is closed once listed";
    const QStringList worlds = worldsOf(extra);
    EXPECT_EQ(worlds.size(), 3) << "Arctic, Green and the file lying in features\\";
    EXPECT_EQ(listed(dialog), worlds);
    EXPECT_EQ(dialog.LstHPI->currentRow(), 0);
    for (int i = 0; i < dialog.LstHPI->count(); ++i)
        EXPECT_EQ(dialog.LstHPI->item(i)->checkState(), Qt::Unchecked);
    // OK is enabled even with nothing ticked.
    EXPECT_TRUE(dialog.CmdOK->isEnabled());

    dialog.CmdSelectAll->click();
    for (int i = 0; i < dialog.LstHPI->count(); ++i)
        EXPECT_EQ(dialog.LstHPI->item(i)->checkState(), Qt::Checked);
    dialog.CmdCancel->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(find("Floe")) << "Cancel loads nothing";
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(LoadFeaturesDialog, AWorldSpelledInTwoCasesIsListedOnceAndLoadsAsOne)
{
    const std::string spelled = path("spelled.hpi");
    ASSERT_TRUE(fixture::writeGameArchiveKeepingCase(spelled,
        { { "features\\Arctic\\ice.tdf", feature("Floe", "Ice") },
            { "features\\arctic\\more.tdf", feature("Berg", "Ice") },
            { "features\\loose.tdf", feature("Note", "Misc") } }));
    // Makes sure the archive really holds two folder spellings, so listing "Arctic" once is the
    // dialog's doing.
    ASSERT_EQ(fixture::archiveMembers(spelled),
        (std::vector<std::string> {
            "features\\Arctic\\ice.tdf", "features\\arctic\\more.tdf", "features\\loose.tdf" }))
        << "two folders, each spelled as written";
    FrmLoadFeatures& dialog = open(spelled);
    ASSERT_TRUE(dialog.isLoaded());
    EXPECT_EQ(listed(dialog), (QStringList { "Arctic", "loose.tdf" })) << "in the form met first";

    // Left unticked, the world stays out in both spellings.
    dialog.CmdOK->click();
    EXPECT_FALSE(find("Floe"));
    EXPECT_FALSE(find("Berg"));
    EXPECT_TRUE(find("Note"));
    // Ticked, both folders load.
    FrmLoadFeatures& again = open(spelled);
    tick(again, "Arctic");
    again.CmdOK->click();
    EXPECT_TRUE(find("Floe"));
    EXPECT_TRUE(find("Berg"));
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(LoadFeaturesDialog, AnArchiveThatCannotServeIsToldAndClosesTheDialog)
{
    const std::string bare = path("bare.hpi");
    ASSERT_TRUE(fixture::writeGameArchive(bare, { { "anims\\x.gaf", "gaf" } }));
    const std::string broken = path("broken.hpi");
    ASSERT_TRUE(fixture::writePlainFile(broken, "HAPI and nothing more"));
    struct Case
    {
        std::string archive;
        // A case with an empty message expects no message at all.
        QString message; // empty: nothing is said
    } cases[] = {
        { path("missing.hpi"),
            "There was an error opening the HPI file " + QString::fromStdString(path("missing.hpi"))
                + "." },
        { broken,
            "There was an error opening the HPI file " + QString::fromStdString(broken) + "." },
        { bare, "No features were found in " + QString::fromStdString(bare) + "." },
        { std::string(), QString() },
    };
    for (const Case& k : cases) {
        // Cleared per case so each archive's messages are counted on their own.
        user.clear();
        FrmLoadFeatures& dialog = open(k.archive);
        EXPECT_FALSE(dialog.isLoaded()) << k.archive;
        EXPECT_FALSE(dialog.isVisible()) << k.archive;
        // The handle is zero even when opening failed or nothing was found.
        EXPECT_EQ(dialog.HPIHandle, 0);
        EXPECT_EQ(user.messages(), k.message.isEmpty() ? QStringList() : QStringList { k.message });
        if (!k.message.isEmpty()) {
            EXPECT_EQ(user.lastMessage()->title, "Load Features");
            EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);
        }
    }
}

TEST_F(LoadFeaturesDialog, OkAddsTheTickedWorldsAndTheGamesArchivesStayBehindThePickedOne)
{
    FrmLoadFeatures& dialog = open(extra);
    ASSERT_TRUE(dialog.isLoaded());
    // Picks whichever spelling the archive lists, matching without regard to case, so here
    // "Arctic".
    tick(dialog, worldsOf(extra).filter("arctic", Qt::CaseInsensitive).first());
    const size_t loadsBefore = FeatureLoads.size();
    dialog.CmdOK->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(FeatureExcludes, std::vector<std::string> { "" });

    ASSERT_TRUE(find("Floe"));
    EXPECT_TRUE(find("Berg"));
    EXPECT_FALSE(find("Shrub")) << "an unticked world is left out";
    EXPECT_TRUE(find("Note")) << "a definition lying in features\\ has no world to leave out";
    // The picked archive's feature finds its picture in the game's archive, and the game's
    // features keep theirs.
    EXPECT_EQ(find("Floe")->HPIFile, game);
    EXPECT_EQ(find("Oak")->HPIFile, game);
    std::string archive, member;
    // "other.gaf" is only in the picked archive, so finding it shows extra.ufo was indexed.
    HPIIndex.FindFile(classHPI::Anims, "other.gaf", archive, member);
    EXPECT_EQ(archive, extra);
    // Cleared so that a second lookup which finds nothing cannot pass on the first result.
    archive.clear();
    // The game's own definition file is still found in game.hpi after the picked archive was
    // added.
    HPIIndex.FindFile(classHPI::Features, "trees.tdf", archive, member);
    EXPECT_EQ(archive, game);

    // The same archive again: nothing twice in a category, its records filed once more.
    const size_t loadsAfterFirst = FeatureLoads.size();
    EXPECT_GT(loadsAfterFirst, loadsBefore);
    FrmLoadFeatures& again = open(extra);
    again.CmdSelectAll->click();
    again.CmdOK->click();
    EXPECT_TRUE(find("Shrub"));
    // Counts Floe across every world and category, ignoring case; 1 means the second load added no
    // copy.
    int floes = 0;
    for (const auto& world : FeatureLibrary.worlds())
        for (const auto& category : world->categories())
            for (const auto& f : category->features())
                floes += text::equalsIgnoreCase(f->Name, "Floe") ? 1 : 0;
    EXPECT_EQ(floes, 1);
    EXPECT_GT(FeatureLoads.size(), loadsAfterFirst);
    EXPECT_TRUE(user.shown().empty());
}
