// The section library tree: filing archive paths, slot reuse, remove and rename, copies of
// floating selections, and building the tree from the archive index.
#include "archive_index/index_globals.h"
#include "platform/ui/progress.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"

#include "scripted_section_view.h"
#include "section_helpers.h"

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

// "World[Category{section,section}; Category{...}] | World[...]", blank names left empty.
std::string dump(const classSections& library)
{
    // Worlds are separated by " | ", categories by "; " and sections by ",". Blank names print as
    // nothing, so a freshly initialised library dumps as [{}].
    std::string out;
    for (size_t w = 0; w < library.worlds().size(); ++w) {
        const classSectionWorld& world = *library.worlds()[w];
        out += (w ? " | " : "") + world.Name + "[";
        for (size_t c = 0; c < world.categories().size(); ++c) {
            const classSectionCategory& category = *world.categories()[c];
            out += (c ? "; " : "") + category.Name + "{";
            for (size_t s = 0; s < category.sections().size(); ++s)
                out += (s ? "," : "") + category.sections()[s]->Name;
            out += "}";
        }
        out += "]";
    }
    return out;
}

// Files a member under the fixed archive name x.hpi. These tests only care about where the member
// path puts it.
void file(classSections& library, const std::string& member)
{
    library.AddSection("x.hpi", member);
}

// One table row: a label for failure output, the steps that build a library, and the library's
// expected dump.
struct WalkCase
{
    const char* name;
    std::function<void(classSections&)> build;
    const char* expected;
};

class SectionLibraryTest : public ProgramTest
{
protected:
    classSections library;
};

} // namespace

TEST_F(SectionLibraryTest, PathWalkTable)
{
    // Member paths split on backslashes. A first folder named exactly sections, in any letter
    // case, is dropped. The next part names the world, the one after it the category, and the last
    // part the section. With only two parts left, the file name serves as both category and
    // section.
    const WalkCase cases[] = {
        { "first member fills slot 0 of every list",
            [](classSections& l) { file(l, "sections\\Arctic\\Rocks\\a.sct"); },
            "Arctic[Rocks{a.sct}]" },
        { "worlds and categories join ignoring case, first spelling kept",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                file(l, "SECTIONS\\arctic\\ROCKS\\b.sct");
            },
            "Arctic[Rocks{a.sct,b.sct}]" },
        { "a member without a category folder",
            [](classSections& l) { file(l, "sections\\Arctic\\a.sct"); }, "Arctic[a.sct{a.sct}]" },
        { "another first folder is the world",
            [](classSections& l) {
                file(l, "tiles\\Arctic\\a.sct");
                file(l, "sections2\\Arctic\\b.sct");
            },
            "tiles[Arctic{a.sct}] | sections2[Arctic{b.sct}]" },
        { "an empty world folder files into the first empty slot and stays hidden",
            [](classSections& l) { file(l, "sections\\\\Rocks\\a.sct"); }, "[Rocks{a.sct}]" },
        { "an empty category folder beside named ones gets a new blank slot",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                file(l, "sections\\Arctic\\\\b.sct");
            },
            "Arctic[Rocks{a.sct}; {b.sct}]" },
        { "path walk reuses the last blank world, AddWorld the first",
            [](classSections& l) {
                // Worlds W0 to W4 fill slots 0 to 4, and removing 1 and 3 blanks those slots. The
                // path walk files New into slot 3, the last blank. AddWorld then puts Typed in
                // slot 1 and returns that index.
                for (int k = 0; k < 5; ++k)
                    file(l, "sections\\W" + std::to_string(k) + "\\C\\s.sct");
                l.RemoveWorld(1);
                l.RemoveWorld(3);
                file(l, "sections\\New\\C\\n.sct");
                EXPECT_EQ(l.AddWorld("Typed"), 1);
            },
            "W0[C{s.sct}] | Typed[{}] | W2[C{s.sct}] | New[C{n.sct}] | W4[C{s.sct}]" },
        { "spaces count as blank for the path walk, not for AddWorld",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                // A world named only with spaces is blank to the path walk but not to AddWorld,
                // which appends Typed at slot 1. Next then reuses slot 0 and replaces its old
                // Rocks category.
                l.RenameWorld(0, "  ");
                EXPECT_EQ(l.AddWorld("Typed"), 1);
                file(l, "sections\\Next\\C\\x.sct");
            },
            "Next[C{x.sct}] | Typed[{}]" },
        { "a removed section's slot takes the next member once",
            [](classSections& l) {
                for (const char* s : { "a", "b", "c", "d" })
                    file(l, std::string("sections\\Arctic\\Rocks\\") + s + ".sct");
                // Removing b blanks slot 1 in place without shifting c and d. e fills that slot,
                // and later members would append.
                l.RemoveSection(0, 0, 1);
                file(l, "sections\\Arctic\\Rocks\\e.sct");
            },
            "Arctic[Rocks{a.sct,e.sct,c.sct,d.sct}]" },
        { "blank sections are taken lowest first, wherever they appeared, then the list grows",
            [](classSections& l) {
                for (const char* s : { "a", "b", "c", "d", "e" })
                    file(l, std::string("sections\\Arctic\\Rocks\\") + s + ".sct");
                // Slot 3 is blanked by the removal and slot 1 by a one-space rename. f takes slot
                // 1, g takes slot 3, and h is appended because no blank slot is left.
                l.RemoveSection(0, 0, 3);
                l.RenameSection(0, 0, 1, " ");
                for (const char* s : { "f", "g", "h" })
                    file(l, std::string("sections\\Arctic\\Rocks\\") + s + ".sct");
            },
            "Arctic[Rocks{a.sct,f.sct,c.sct,g.sct,e.sct,h.sct}]" },
        { "a renamed-away world keeps its children until its slot is reused",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                // Renaming to empty keeps Rocks and a.sct under a blank world. Filing Ice reuses
                // that slot, and its old children are gone.
                l.RenameWorld(0, "");
                EXPECT_EQ(dump(l), "[Rocks{a.sct}]");
                file(l, "sections\\Ice\\Snow\\s.sct");
            },
            "Ice[Snow{s.sct}]" },
        { "AddCategory takes the first empty category slot",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                file(l, "sections\\Arctic\\Ice\\c.sct");
                // Removing Rocks blanks category slot 0, which AddCategory then fills and returns.
                // The section rename is stored exactly as given, letter case and trailing space
                // included.
                l.RemoveCategory(0, 0);
                EXPECT_EQ(l.AddCategory("Sand", 0), 0);
                l.RenameCategory(0, 1, "Snow");
                l.RenameSection(0, 1, 0, "Rename d.SCT ");
            },
            "Arctic[Sand{}; Snow{Rename d.SCT }]" },
        { "indexes that name no slot change nothing",
            [](classSections& l) {
                file(l, "sections\\Arctic\\Rocks\\a.sct");
                // -1, one past the last slot and a far index are each ignored by every remover and
                // renamer. AddCategory reports a bad index with -1.
                for (int bad : { -1, 1, 40000 }) {
                    l.RemoveWorld(bad);
                    l.RemoveCategory(0, bad);
                    l.RemoveSection(0, 0, bad);
                    l.RemoveSection(bad, 0, 0);
                    l.RenameWorld(bad, "x");
                    l.RenameCategory(0, bad, "x");
                    l.RenameSection(0, bad, 0, "x");
                    EXPECT_EQ(l.AddCategory("x", bad), -1);
                }
            },
            "Arctic[Rocks{a.sct}]" },
    };
    // Each case starts from its own empty library, not the fixture's.
    for (const WalkCase& c : cases) {
        classSections l;
        c.build(l);
        EXPECT_EQ(dump(l), c.expected) << c.name;
    }
}

TEST_F(SectionLibraryTest, FiledSectionKnowsItsArchiveAndMemberAndReadsNothing)
{
    // Archive and member path are stored as given, letter case included.
    library.AddSection("/games/one.hpi", "Sections\\Arctic\\Rocks\\a.sct");
    // A second archive holding the same section, the letter case aside: it is listed once,
    // from the archive filed first.
    library.AddSection("/games/two.hpi", "sections\\ARCTIC\\rocks\\A.SCT");
    // two.hpi still supplies the sections the first archive lacks.
    library.AddSection("/games/two.hpi", "sections\\ARCTIC\\rocks\\b.sct");
    const auto& sections = library.worlds()[0]->categories()[0]->sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->HPIName, "/games/one.hpi");
    EXPECT_EQ(sections[0]->Filename, "Sections\\Arctic\\Rocks\\a.sct");
    EXPECT_EQ(sections[1]->Name, "b.sct");
    EXPECT_EQ(sections[1]->HPIName, "/games/two.hpi");
    EXPECT_EQ(sections[1]->Filename, "sections\\ARCTIC\\rocks\\b.sct");
    // Filing only records where the section lives: no size is read and the thumbnail stays empty.
    EXPECT_EQ(sections[0]->Width, 0);
    EXPECT_TRUE(sections[0]->minimapData().empty());
}

TEST_F(SectionLibraryTest, RemovingTheSelectedSectionEmptiesTheSelectionToo)
{
    file(library, "sections\\Arctic\\Rocks\\a.sct");
    // SelectedSection shares the library's own object, so the clearing done by the removal shows
    // through it.
    SelectedSection = library.worlds()[0]->categories()[0]->sections()[0];
    library.RemoveSection(0, 0, 0);
    EXPECT_TRUE(SelectedSection->Name.empty());
    EXPECT_TRUE(SelectedSection->HPIName.empty());
}

TEST_F(SectionLibraryTest, InitializeDropsEverything)
{
    file(library, "sections\\Arctic\\Rocks\\a.sct");
    file(library, "sections\\Ice\\Snow\\b.sct");
    // Initialize leaves one blank world holding one blank category.
    library.Initialize();
    EXPECT_EQ(dump(library), "[{}]");
}

// --- Copies of floating selections ---

namespace {

class NewSectionTest : public SectionLibraryTest
{
protected:
    // NewSection files into the world and category tabs that the scripted view reports. Both
    // default to 0 here.
    void SetUp() override
    {
        SectionLibraryTest::SetUp();
        view.world = 0;
        view.category = 0;
    }
    // World W, category "rocks" with named sections in slots 0..count-1.
    void fillRocks(int count)
    {
        for (int k = 0; k < count; ++k)
            file(SectionLibrary, "sections\\W\\rocks\\s" + std::to_string(k) + ".sct");
    }
    const classSectionCategory& rocks() const
    {
        return *SectionLibrary.worlds()[0]->categories()[0];
    }

    ScriptedSectionView view;
    // A 2 x 1 tile section whose tiles, map and heights the copies are compared against.
    sctfixture::SctFile data = sctfixture::distinctTiles(2, 1);
};

} // namespace

TEST_F(NewSectionTest, AppendsWhenFullAndNamesAClipAfterTheCategory)
{
    // All three slots are named, so the copy is appended at slot 3. It is named after the category
    // with slot + 1 in two digits, and the name Clip is not kept.
    fillRocks(3);
    classSection clip = sectionFrom(data, "Clip");
    // A separate selection named like a filed section. After the copy is made, its name is empty.
    SelectedSection = std::make_shared<classSection>();
    SelectedSection->Name = "s1.sct";
    SectionLibrary.NewSection(clip);
    ASSERT_EQ(rocks().sections().size(), 4u);
    const classSection& copy = *rocks().sections()[3];
    EXPECT_EQ(copy.Name, "rocks04.sct");
    EXPECT_EQ(copy.Hold, -1);
    EXPECT_TRUE(copy.HPIName.empty());
    EXPECT_TRUE(copy.Filename.empty());
    EXPECT_EQ(copy.tileData(), data.tiles);
    EXPECT_EQ(copy.mapData(), data.grid);
    EXPECT_EQ(copy.heightData(), data.heights);
    EXPECT_EQ(copy.minimapData().size(), 16384u);
    // The view is redrawn once and scrolled to the new slot, 3.
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(view.scrolls, std::vector<int32_t> { 3 });
    EXPECT_TRUE(SelectedSection->Name.empty());
}

TEST_F(NewSectionTest, FillsTheFirstBlankSlotAndReturnsTheHighest)
{
    fillRocks(8);
    // Blanks slot 2 of eight. The unnamed copy fills it as rocks03.sct and the list keeps its
    // size. The call returns 7, the highest slot, not 2.
    SectionLibrary.RemoveSection(0, 0, 2);
    classSection unnamed = sectionFrom(data, "");
    EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[0]->NewSection(unnamed), 7);
    EXPECT_EQ(rocks().sections()[2]->Name, "rocks03.sct");
    EXPECT_EQ(rocks().sections().size(), 8u);
}

TEST_F(NewSectionTest, DefaultNameNumbersTheSlotWithTwoDigitsAtLeast)
{
    // Slot 0 gives rocks01, slot 11 gives rocks12 and slot 99 gives rocks100. The number is slot +
    // 1, padded to two digits and not cut.
    const struct
    {
        int slot;
        const char* name;
    } cases[] = { { 0, "rocks01.sct" }, { 11, "rocks12.sct" }, { 99, "rocks100.sct" } };
    for (const auto& c : cases) {
        SectionLibrary.Initialize();
        SectionLibrary.AddWorld("W");
        SectionLibrary.AddCategory("rocks", 0);
        // Filling the slots below the target makes the copy land exactly at c.slot.
        fillRocks(c.slot);
        classSection clip = sectionFrom(data, "Clip");
        SectionLibrary.NewSection(clip);
        EXPECT_EQ(rocks().sections()[size_t(c.slot)]->Name, c.name) << c.slot;
    }
}

TEST_F(NewSectionTest, ASlotsNumberHeldAlreadyGivesTheLowestNumberNoSectionHolds)
{
    // The numbers the category's sections after its first hold, in any letter case; the copy
    // goes to the slot after them, whose own number is among them.
    const struct
    {
        std::vector<int> held;
        const char* name;
    } cases[] = { { { 4, 1 }, "rocks02.sct" }, { { 5, 1, 2 }, "rocks03.sct" },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 12 }, "rocks10.sct" } };
    // Case one: s0 is at slot 0, with ROCKS04 and ROCKS01 at slots 1 and 2. The copy goes to slot
    // 3, whose 04 is held, so it takes 02. Case two ends at slot 4 with 05 held, giving 03. Case
    // three ends at slot 11 with 12 held, giving 10.
    for (const auto& c : cases) {
        SectionLibrary.Initialize();
        SectionLibrary.AddWorld("W");
        SectionLibrary.AddCategory("rocks", 0);
        fillRocks(1);
        for (int n : c.held)
            file(SectionLibrary,
                "sections\\W\\rocks\\ROCKS" + std::string(n < 10 ? "0" : "") + std::to_string(n)
                    + ".sct");
        classSection clip = sectionFrom(data, "Clip");
        SectionLibrary.NewSection(clip);
        EXPECT_EQ(rocks().sections().back()->Name, c.name) << c.name;
    }
}

TEST_F(NewSectionTest, ASectionKeepsANameOfItsOwnThatTheCategoryDoesNotHold)
{
    fillRocks(1);
    classSection floated = sectionFrom(data, "kept.sct");
    SectionLibrary.NewSection(floated);
    // A name the category lacks is kept, and Hold is -1 as for other copies.
    EXPECT_EQ(dump(SectionLibrary), "W[rocks{s0.sct,kept.sct}]");
    EXPECT_EQ(rocks().sections()[1]->Hold, -1);

    // A name held already, in any letter case, would make two members of one archive path: the
    // copy is named as a block without a name is: after its slot, or where a section holds that
    // number, with the lowest number no section holds.
    file(SectionLibrary, "sections\\W\\rocks\\Rocks04.sct");
    // Rocks04 sits in slot 2. s0.sct is held, so its copy at slot 3 would be rocks04, which is
    // also held, and takes rocks01 instead. S0.SCT matches s0.sct ignoring case and goes to slot 4
    // as rocks05. kept.sct is now held and becomes rocks06 at slot 5.
    for (const char* held : { "s0.sct", "S0.SCT", "kept.sct" }) {
        classSection again = sectionFrom(data, held);
        SectionLibrary.NewSection(again);
    }
    EXPECT_EQ(dump(SectionLibrary),
        "W[rocks{s0.sct,kept.sct,Rocks04.sct,rocks01.sct,rocks05.sct,rocks06.sct}]");
    EXPECT_EQ(rocks().sections()[3]->Name, "rocks01.sct") << "slot 3 would be rocks04.sct";
}

TEST_F(NewSectionTest, NoUsableTabChangesNothing)
{
    fillRocks(1);
    // World slot 1 exists but is blank, so it is not a usable tab.
    SectionLibrary.AddWorld("");
    const struct
    {
        std::optional<int32_t> world, category;
    } cases[] = { { std::nullopt, 0 }, { 0, std::nullopt }, { 1, 0 }, { -1, 0 }, { 5, 0 }, { 0, 3 },
        { 0, -1 } };
    classSection clip = sectionFrom(data, "Clip");
    const std::string before = dump(SectionLibrary);
    // Each case leaves one tab missing, blank, negative or past the end. NewSection must change
    // nothing and must neither redraw nor scroll.
    for (const auto& c : cases) {
        view.world = c.world;
        view.category = c.category;
        SectionLibrary.NewSection(clip);
        EXPECT_EQ(dump(SectionLibrary), before);
    }
    EXPECT_EQ(view.redraws, 0);
    EXPECT_TRUE(view.scrolls.empty());
}

// --- Building from the archive index ---

namespace {

class LoadSectionLibraryTest : public SectionLibraryTest
{
protected:
    // Writes an archive in the temporary folder with one 1 x 1 section per member, and returns its
    // path.
    std::string archive(const std::string& name, const std::vector<std::string>& members)
    {
        const std::string path = dir.path().toStdString() + "/" + name;
        sctfixture::Members packed;
        for (const std::string& m : members)
            packed.emplace_back(m, sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
        EXPECT_TRUE(sctfixture::writeArchive(path, packed));
        return path;
    }

    QTemporaryDir dir;
    std::vector<std::tuple<int16_t, int32_t, int32_t>> reports;
    // Records each progress report as (t, v, m) for later checks.
    StartupUpdate record
        = [this](int16_t t, int32_t v, int32_t m) { reports.emplace_back(t, v, m); };
};

} // namespace

TEST_F(LoadSectionLibraryTest, FilesEveryIndexedSectionWithItsArchiveReportingEachItem)
{
    const std::string one = archive(
        "one.hpi", { "sections\\Arctic\\Rocks\\a.sct", "sections\\Arctic\\Rocks\\b.sct" });
    const std::string two = archive(
        "two.hpi", { "sections\\Arctic\\Rocks\\a.sct", "sections\\Arctic\\Rocks\\c.sct" });
    // Both archives go into the index, which the filing below works from.
    HPIIndex.LoadHPI(one);
    HPIIndex.LoadHPI(two);
    // A section filed beforehand. The load starts from an empty library, so this section
    // disappears.
    file(SectionLibrary, "sections\\Old\\C\\old.sct");
    // Both archives hold a.sct: it is listed once, where it first stands, from the archive
    // written last.
    const auto now = std::filesystem::file_time_type::clock::now();
    // Backdating two by an hour makes one the newer archive, so a.sct is taken from one. c.sct
    // exists only in two.
    std::filesystem::last_write_time(two, now - std::chrono::hours(1));
    LoadSectionLibrary(record);
    EXPECT_EQ(dump(SectionLibrary), "Arctic[Rocks{a.sct,b.sct,c.sct}]");
    const auto& sections = SectionLibrary.worlds()[0]->categories()[0]->sections();
    EXPECT_EQ(sections[0]->HPIName, one);
    EXPECT_EQ(sections[2]->HPIName, two);
    ASSERT_FALSE(reports.empty());
    // Reports carry type 1, a count from 0 to n and the total n, so there are n + 1 of them.
    const int32_t n = std::get<2>(reports.back());
    ASSERT_EQ(reports.size(), size_t(n) + 1);
    for (int32_t i = 0; i <= n; ++i)
        EXPECT_EQ(reports[size_t(i)], std::make_tuple(int16_t(1), i, n));
    // The filed sections read their thumbnails from the archive they came from.
    EXPECT_TRUE(sections[2]->LoadMini());
    // The member holds a 1 x 1 section, so reading it sets Width to 1.
    EXPECT_EQ(sections[2]->Width, 1);

    // Backdating one further makes two the newer archive. A reload keeps a.sct in its place but
    // now takes it from two.
    std::filesystem::last_write_time(one, now - std::chrono::hours(2));
    LoadSectionLibrary();
    EXPECT_EQ(dump(SectionLibrary), "Arctic[Rocks{a.sct,b.sct,c.sct}]");
    EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[0]->sections()[0]->HPIName, two);
}

TEST_F(LoadSectionLibraryTest, AnEmptySectionsGroupFilesNothingAndReportsAllDone)
{
    // With nothing indexed, the library is reset to one blank world, and a single report (1, 0, 0)
    // marks completion.
    LoadSectionLibrary(record);
    EXPECT_EQ(dump(SectionLibrary), "[{}]");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(int16_t(1), 0, 0));
}

TEST_F(LoadSectionLibraryTest, AnImportAddsToTheLibrary)
{
    file(SectionLibrary, "sections\\Arctic\\Rocks\\a.sct");
    const std::string more = archive("more.hpi", { "sections\\arctic\\Ice\\i.sct" });
    HPIIndex.LoadHPI(more);
    // Adding one archive keeps what is already filed. arctic joins Arctic ignoring letter case,
    // and Ice becomes a second category.
    AddSectionsFromArchive(more);
    EXPECT_EQ(dump(SectionLibrary), "Arctic[Rocks{a.sct}; Ice{i.sct}]");
}

TEST_F(LoadSectionLibraryTest, ClicksDuringAReportCannotChangeTheLibrary)
{
    HPIIndex.LoadHPI(
        archive("one.hpi", { "sections\\Arctic\\Rocks\\a.sct", "sections\\Arctic\\Rocks\\b.sct" }));
    int nested = 0;
    // The report callback tries every kind of change, including nested loads. All of them are
    // ignored while the load runs, and the library is unfrozen afterwards.
    LoadSectionLibrary([&](int16_t, int32_t, int32_t) {
        ++nested;
        SectionLibrary.Initialize();
        SectionLibrary.AddSection("x.hpi", "sections\\Click\\C\\c.sct");
        SectionLibrary.RemoveWorld(0);
        SectionLibrary.AddWorld("Typed");
        AddSectionsFromHPI();
        LoadSectionLibrary();
    });
    // More than one call shows the callback ran during the filing, not only at its end.
    EXPECT_GT(nested, 1);
    EXPECT_EQ(dump(SectionLibrary), "Arctic[Rocks{a.sct,b.sct}]");
    EXPECT_FALSE(SectionLibrary.frozen());
}

TEST_F(LoadSectionLibraryTest, AnIndexRebuiltDuringAReportEndsTheFilingWithWhatWasFiled)
{
    // The filing walks the index's own lists: when a report's events empty and refill the index,
    // those lists are gone, and the walk stops where it was instead of reading them.
    const std::string one = archive("one.hpi",
        { "sections\\Arctic\\Rocks\\a.sct", "sections\\Arctic\\Rocks\\b.sct",
            "sections\\Arctic\\Rocks\\c.sct" });
    const std::string other = archive("other.hpi", { "sections\\Moon\\Dust\\d.sct" });
    HPIIndex.LoadHPI(one);
    int reportsSeen = 0;
    LoadSectionLibrary([&](int16_t, int32_t i, int32_t) {
        ++reportsSeen;
        // At the third report, where i == 2, the index is emptied and refilled with other.hpi. The
        // filing then stops, leaving only a and b filed and no Moon world.
        if (i == 2) {
            HPIIndex.Initialize();
            for (int k = 0; k < 50; ++k)
                HPIIndex.LoadHPI(other);
        }
    });
    EXPECT_EQ(reportsSeen, 3);
    EXPECT_EQ(dump(SectionLibrary), "Arctic[Rocks{a.sct,b.sct}]");
}

TEST_F(LoadSectionLibraryTest, ACategoryReadsEachThumbnailFromItsOwnMember)
{
    // Forty sections of different sizes over two archives, one member cut short, one slot
    // emptied: each reads what reading it alone gives.
    sctfixture::Members first, second;
    for (int i = 0; i < 40; ++i) {
        // Widths run from 1 to 5 and heights from 1 to 4, so neighbouring sections differ in size.
        // s17 is cut to half its bytes, and odd-numbered members go to b.hpi.
        std::vector<uint8_t> bytes
            = sctfixture::sctBytes(sctfixture::distinctTiles(1 + i % 5, 1 + i / 10));
        if (i == 17)
            bytes.resize(bytes.size() / 2);
        (i % 2 ? second : first)
            .emplace_back("sections\\Arctic\\Rocks\\s" + std::to_string(i) + ".sct", bytes);
    }
    const std::string a = dir.path().toStdString() + "/a.hpi";
    const std::string b = dir.path().toStdString() + "/b.hpi";
    ASSERT_TRUE(sctfixture::writeArchive(a, first));
    ASSERT_TRUE(sctfixture::writeArchive(b, second));
    HPIIndex.LoadHPI(a);
    HPIIndex.LoadHPI(b);
    LoadSectionLibrary();
    classSectionCategory& rocks = *SectionLibrary.worlds()[0]->categories()[0];
    // Blanks slot 3, so one entry has no archive to read from.
    rocks.RemoveSection(3);
    // These name the category that LoadMemory is expected to load.
    CurrentSectionWorld = "Arctic";
    CurrentSectionCategory = "Rocks";
    SectionLibrary.LoadMemory();
    const auto& sections = rocks.sections();
    ASSERT_EQ(sections.size(), 40u);
    for (const auto& s : sections) {
        // A fresh section given only the same archive and member reads what that member gives on
        // its own. The filed section must match it field for field.
        classSection alone;
        alone.HPIName = s->HPIName;
        alone.Filename = s->Filename;
        const bool read = alone.LoadMini();
        EXPECT_EQ(s->Width, alone.Width) << s->Filename;
        EXPECT_EQ(s->Height, alone.Height) << s->Filename;
        EXPECT_EQ(s->minimapData(), alone.minimapData()) << s->Filename;
        // Reading succeeds for every slot except the truncated s17 and the blanked slot with no
        // archive.
        EXPECT_EQ(read, !s->Filename.ends_with("s17.sct") && !s->HPIName.empty()) << s->Filename;
    }
}
