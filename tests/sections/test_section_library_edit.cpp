// The library side of the Import BMP and Edit Sections dialogs: the tree of keyed nodes, a
// bitmap filed as a new section, removal that leaves holders whole, and the names accepted.
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "scripted_section_view.h"
#include "section_helpers.h"
#include "sections/classSections.h"
#include "sections/section_names.h"
#include "support/bmp_fixture.h"
#include "support/scripted_ui.h"

#include <QTemporaryDir>

namespace {

// Renders a node as "Parent>Key Text Image/SelectedImage", so a whole tree can be compared as a
// list of strings. A top-level node has an empty Parent, so its line starts with ">".
std::string lineOf(const SectionTreeNode& n)
{
    return n.Parent + ">" + n.Key + " " + n.Text + " " + std::to_string(n.Image) + "/"
        + std::to_string(n.SelectedImage);
}

// Builds libraries and bitmap files for the import, tree and naming tests. Files are written under
// the base fixture's path(), and view stands in for the dialog that says where an import goes.
class SectionLibraryEdit : public SectionFilesTest
{
protected:
    // A bitmap of width x height whose pixel (x, y) is (x + y) % 7, in the game's palette.
    QString bitmap(const QString& name, int32_t width, int32_t height)
    {
        fixture::BmpFields bmp;
        bmp.width = width;
        bmp.height = height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                bmp.pixels.push_back(uint8_t((x + y) % 7));
        // The colours come from the global Palette, so each pixel value is a game palette index
        // that the import keeps as it is.
        bmp.palette.assign(Palette.begin(), Palette.end());
        fixture::writeFile(path(name), fixture::bmpBytes(bmp));
        return path(name);
    }
    // A grey height map whose pixel (x, y) is 10 y + x.
    QString heightMap(const QString& name, int32_t width, int32_t height)
    {
        fixture::BmpFields bmp;
        bmp.width = width;
        bmp.height = height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                bmp.pixels.push_back(uint8_t(10 * y + x));
        // Every value 10 y + x must fit in a byte. For the 6 x 4 map used below, the largest is 10
        // * 3 + 5 = 35.
        bmp.palette = fixture::distinctPalette();
        fixture::writeFile(path(name), fixture::bmpBytes(bmp));
        return path(name);
    }

    // The tests set world and category on it to choose the target tab (std::nullopt means no tab).
    // They read redraws and scrolls back to see how the palette was refreshed.
    ScriptedSectionView view;
};

} // namespace

TEST_F(SectionLibraryEdit, TreeListsNamedItemsInSlotOrderWithTheirKeys)
{
    // "ARCTIC" and "arctic" are merged into one world, which the tree shows as "Arctic". Tree keys
    // follow the slot numbers: w<world>c<category>s<section>.
    SectionLibrary.AddSection("a.hpi", "sections\\ARCTIC\\rocks\\big rock.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\ice\\floe.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\pebble.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\desert\\dunes\\dune.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\grass\\lawn.sct");
    // Because the slot is kept, green stays world 2 in the keys and w1 is simply skipped.
    SectionLibrary.RemoveWorld(1); // desert: its slot stays, blank
    SectionLibrary.RenameSection(0, 1, 0, "   "); // only an exactly empty name hides an item

    // The tree starts with a stale node to show that CreateTree replaces its contents rather than
    // appending to them.
    SectionTree tree { { "x", "stale", "left over", 1, 2 } };
    SectionLibrary.CreateTree(tree);
    std::vector<std::string> lines;
    for (const SectionTreeNode& n : tree)
        lines.push_back(lineOf(n));
    // Worlds and categories get images 1/2 and sections 3/0. Rocks is c0 and Ice is c1 because
    // categories take slots in the order they were first added.
    EXPECT_EQ(lines,
        (std::vector<std::string> { ">w0 Arctic 1/2", "w0>w0c0 Rocks 1/2",
            "w0c0>w0c0s0 Big rock.sct 3/0", "w0c0>w0c0s1 Pebble.sct 3/0", "w0>w0c1 Ice 1/2",
            "w0c1>w0c1s0     3/0", ">w2 Green 1/2", "w2>w2c0 Grass 1/2",
            "w2c0>w2c0s0 Lawn.sct 3/0" }));

    resetSectionLibrary();
    SectionLibrary.CreateTree(tree);
    EXPECT_TRUE(tree.empty()) << "an empty library gives an empty tree";
}

TEST_F(SectionLibraryEdit, BitmapWithHeightMapBecomesTheLastSectionOfTheChosenCategory)
{
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\grass\\g1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\trees\\t1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\trees\\t2.sct");
    // Slot 0 of green/trees is now blank, while t2 stays in slot 1.
    SectionLibrary.RemoveSection(1, 1, 0); // a blank slot, which an import does not reuse
    // The import goes to world 1 (green) and category 1 (trees), as chosen on the view.
    view.world = 1;
    view.category = 1;

    // The picture is cut into whole 32-pixel tiles: 100 / 32 = 3 across and 70 / 32 = 2 down, and
    // the leftover pixels are dropped. The 6 x 4 height map holds two heights per tile on each
    // axis: 3 * 2 by 2 * 2.
    ASSERT_TRUE(SectionLibrary.ImportBMP(bitmap("Cliffs.bmp", 100, 70), heightMap("h.bmp", 6, 4)));
    EXPECT_TRUE(user.shown().empty());
    const auto& trees = SectionLibrary.worlds()[1]->categories()[1]->sections();
    ASSERT_EQ(trees.size(), 3u);
    const classSection& s = *trees[2];
    EXPECT_EQ(s.Name, "Cliffs.sct");
    EXPECT_TRUE(trees[0]->Name.empty()) << "the blank slot stays blank";
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Height, 2);
    EXPECT_EQ(s.Hold, -1) << "memory-only";
    EXPECT_EQ(s.RegionTiles, -1);
    EXPECT_EQ(s.RegionHeight, -1);
    // Tile 4 is cell (1, 1): its pixel (5, 3) is picture pixel (37, 35).
    EXPECT_EQ(s.tileData()[4 * 1024 + 32 * 3 + 5], (37 + 35) % 7);
    std::vector<uint8_t> heights;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            heights.push_back(uint8_t(10 * y + x));
    // The heights are the height map's pixel values row by row, unchanged.
    EXPECT_EQ(s.heightData(), heights);
    EXPECT_EQ(SelectedSection.get(), &s) << "the new section is the palette's choice";
    // The palette is redrawn once and scrolled to slot 2, where the new section was put.
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(view.scrolls, std::vector<int32_t> { 2 });

    // Without a height map the heights are flat.
    view.category = 0;
    // 64 x 32 pixels gives 2 x 1 tiles, so the flat height grid holds (2 * 2) * (1 * 2) = 8 zeros.
    // It lands in slot 1 of grass, after g1, which is why the scroll goes to 1.
    ASSERT_TRUE(SectionLibrary.ImportBMP(bitmap("Flat.bmp", 64, 32), QString()));
    const classSection& flat = *SectionLibrary.worlds()[1]->categories()[0]->sections()[1];
    EXPECT_EQ(flat.heightData(), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(view.scrolls, (std::vector<int32_t> { 2, 1 }));
}

TEST_F(SectionLibraryEdit, ImportThatCannotBeDoneLeavesTheLibraryAsItWas)
{
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    const QString good = bitmap("good.bmp", 64, 64);
    std::vector<uint8_t> cut = fixture::readFile(good);
    // Cutting the file to half its bytes makes a bitmap whose pixel data runs short.
    cut.resize(cut.size() / 2);
    fixture::writeFile(path("cut.bmp"), cut);
    // The 64 x 64 bitmap is 2 x 2 tiles and needs a 4 x 4 height map. This one is only 4 x 2.
    heightMap("short.bmp", 4, 2);
    struct Case
    {
        const char* name;
        // std::nullopt means the view has no tab selected at that level.
        std::optional<int32_t> world, category;
        QString bitmap, heights;
        QString message; // empty: nothing is said
    } cases[] = {
        { "truncated bitmap", 0, 0, path("cut.bmp"), QString(),
            "The bitmap file you selected was an invalid format.  Imported bitmaps must be 256 "
            "colors." },
        { "missing bitmap", 0, 0, path("none.bmp"), QString(),
            "The bitmap file you selected was an invalid format.  Imported bitmaps must be 256 "
            "colors." },
        { "height map too small", 0, 0, good, path("short.bmp"),
            "The height map specified was too small, and could not be loaded." },
        { "no world tab", std::nullopt, 0, good, QString(), QString() },
        { "blank world slot", 5, 0, good, QString(), QString() },
        { "no category tab", 0, std::nullopt, good, QString(), QString() },
        { "blank category slot", 0, 1, good, QString(), QString() },
    };
    // Saved so each case can check that a failed import leaves the palette's choice alone.
    const std::shared_ptr<classSection> chosen = SelectedSection;
    for (const Case& k : cases) {
        user.clear();
        view.world = k.world;
        view.category = k.category;
        EXPECT_FALSE(SectionLibrary.ImportBMP(k.bitmap, k.heights)) << k.name;
        // These checks show a failed import neither adds a section to the one existing category
        // nor creates a category.
        EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[0]->sections().size(), 1u) << k.name;
        EXPECT_EQ(SectionLibrary.worlds()[0]->categories().size(), 1u) << k.name;
        EXPECT_EQ(SelectedSection, chosen) << k.name;
        // A case that expects silence compares an empty string with the last message shown, if
        // there is one.
        EXPECT_EQ(user.messages().isEmpty() ? QString() : user.messages().back(), k.message)
            << k.name;
    }
    // After all the cases, no failed import has redrawn or scrolled the palette.
    EXPECT_EQ(view.redraws, 0);
    EXPECT_TRUE(view.scrolls.empty());
}

TEST_F(SectionLibraryEdit, RemovingASectionLeavesAFloatingCopyOfItWhole)
{
    view.world = 0;
    view.category = 0;
    SectionLibrary.Initialize();
    SectionLibrary.RenameWorld(0, "arctic");
    SectionLibrary.RenameCategory(0, 0, "rocks");
    // Import puts the 64 x 32 picture (2 x 1 tiles) into slot 1 of arctic/rocks.
    ASSERT_TRUE(SectionLibrary.ImportBMP(bitmap("r.bmp", 64, 32), QString()));
    // A map floating the section holds the library's own object.
    std::shared_ptr<classSection> floating
        = SectionLibrary.worlds()[0]->categories()[0]->sections()[1];
    // Raising Holds marks the object as held, the way a map floating it would.
    ++floating->Holds;
    // A copy of the tiles is kept so they can be compared after the removal.
    const std::vector<uint8_t> tiles = floating->tileData();

    // Removal blanks the library slot. The checks below show that the shared object keeps its
    // name, size, tiles and heights.
    SectionLibrary.RemoveSection(0, 0, 1);
    const auto& rocks = SectionLibrary.worlds()[0]->categories()[0]->sections();
    EXPECT_TRUE(rocks[1]->Name.empty()) << "the slot is blank";
    EXPECT_EQ(floating->Name, "r.sct");
    EXPECT_EQ(floating->Width, 2);
    EXPECT_TRUE(floating->tilesUsable());
    EXPECT_TRUE(floating->heightsUsable());
    EXPECT_EQ(floating->tileData(), tiles);

    // The blank slot is filled again without reaching the floating section.
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\new.sct");
    // The name is read again after the add to show that filling a slot did not write into the
    // removed object.
    EXPECT_EQ(rocks[0]->Name, "new.sct");
    EXPECT_EQ(floating->Name, "r.sct");
}

TEST_F(SectionLibraryEdit, NamesThatWouldBreakAMemberPathAreRefusedAndNamed)
{
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r2.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\ice\\i1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\green\\grass\\r1.sct");
    struct Case
    {
        // w, c and s pick what is being named. c = -1 names world w, s = -1 names category c of
        // world w, and otherwise the name is for section s.
        int32_t w, c, s;
        const char* name;
        // The cases show that duplicate names are checked ignoring case. A name is checked only
        // against its siblings: the same world, or the same category. The item being renamed does
        // not count, so world 0 may become "ARCTIC" and green may also have "rocks".
        const char* problem; // empty: accepted
    } cases[] = {
        { 0, -1, -1, "Green", "The world name \"Green\" is used by another world." },
        { 0, -1, -1, "ARCTIC", "" },
        { 0, -1, -1, "Polar", "" },
        { 1, -1, -1, "", "A world name cannot be empty." },
        { 1, -1, -1, "  ", "A world name cannot be empty." },
        { 1, -1, -1, "a\\b", "The world name \"a\\b\" holds \"\\\" or \"/\"." },
        { 0, 1, -1, "Rocks", "The category name \"Rocks\" is used by another category in arctic." },
        { 1, 0, -1, "rocks", "" },
        { 0, 0, -1, "x/y", "The category name \"x/y\" holds \"\\\" or \"/\"." },
        { 0, 0, -1, "..", "The category name \"..\" names the folder above." },
        // Windows extracts every part of a member path as a folder or a file.
        { 0, 0, -1, "...",
            "The category name \"...\" is made of dots alone, which Windows cannot hold as a "
            "file name." },
        { 0, -1, -1, "Polar.",
            "The world name \"Polar.\" ends in a dot, which Windows drops "
            "from file names." },
        { 0, 0, -1, "Con", "The category name \"Con\" is CON, a name Windows keeps for a device." },
        { 0, 0, 0, "why?.sct",
            "The section name \"why?.sct\" holds the character \"?\", which Windows file names "
            "cannot hold." },
        { 0, 0, 0, "\xE5\xB2\xA9.sct",
            "The section name \"\xE5\xB2\xA9.sct\" holds the character \"\xE5\xB2\xA9\", which the "
            "game's file names cannot hold." },
        { 0, 0, 0, "caf\xC3\xA9.sct", "" }, // Windows-1252 has it
        { 0, 0, 0, "R2.SCT",
            "The section name \"R2.SCT\" is used by another section in arctic, rocks." },
        { 0, 0, 1, "r3.sct", "" },
        { 0, 1, 0, "r1.sct", "" },
        { 0, 0, 0, "", "A section name cannot be empty." },
    };
    for (const Case& k : cases) {
        // A name with no problem gives std::nullopt, which compares as an empty string. The
        // expected text is read as UTF-8 so that non-ASCII names match.
        const std::optional<QString> problem
            = sectionNameProblem(SectionLibrary, k.w, k.c, k.s, k.name);
        EXPECT_EQ(problem.value_or(QString()), QString::fromUtf8(k.problem)) << k.name;
    }
}
