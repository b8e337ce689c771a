// The section palette as the library draws it and picks from it: entry places, the scroll bar,
// the tabs it lists, and which section a row chooses.
#include "canvas/fast_wins.h"
#include "canvas/palette_file.h"
#include "platform/pixels/game_palette.h"
#include "section_helpers.h"
#include "sections/classSections.h"
#include "support/palette_colours.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"

#include <QImage>
#include <QObject>

namespace {

// This is the one surface whose tabs, pictures, scroll bars and tab strips every test reads
// through the scripted window.
constexpr ui::Surface Shown = ui::Surface::SectionPalette;

// The thumbnail colour of the k-th section made by fill(): far apart in the game palette.
uint8_t colourIndex(int k) { return uint8_t(40 + 24 * k); }

// A one-tile memory section whose thumbnail is all palette index colour.
std::shared_ptr<classSection> plainSection(const std::string& name, uint8_t colour)
{
    auto s = std::make_shared<classSection>();
    // A tile is 32 x 32 = 1024 bytes, all in the one colour, so any thumbnail pixel identifies the
    // section.
    const std::vector<uint8_t> tile(1024, colour);
    // The grid has one cell, which points at tile 0, and there are four heights for that tile (two
    // per axis).
    const std::vector<int16_t> grid { 0 };
    const std::vector<uint8_t> heights(4, 0);
    s->Copy(name, 1, 1, tile, {}, grid, heights);
    return s;
}

} // namespace

class SectionPalette : public ProgramTest
{
protected:
    // The game palette and a 320 x 320 FastWins[2] are set up again here. The table test calls
    // SetUp and TearDown by hand for each row, so every row starts from a fresh library.
    void SetUp() override
    {
        Palette = pixels::gamePaletteBgr0();
        FastWins.resize(FastWinSizes.size());
        ASSERT_TRUE(FastWins[2].Initialize(320, 320, &owner));
    }

    // World "Greenworld", category "Rocks", with sections named s1.. in their own colours; a
    // blank slot after the first when asked.
    void fill(int count, bool blankSecond = false)
    {
        const int32_t world = SectionLibrary.AddWorld("greenworld");
        const int32_t category = SectionLibrary.AddCategory("rocks", world);
        window.tabs[size_t(Shown)].world = world;
        window.tabs[size_t(Shown)].category = category;
        CurrentSectionWorld = "Greenworld";
        CurrentSectionCategory = "Rocks";
        for (int k = 0; k < count; ++k) {
            // NewSection is given only the section, so the tab's category has to point at the new
            // category before each call.
            window.tabs[size_t(Shown)].category = category;
            std::string name = "s";
            name += std::to_string(k + 1);
            SectionLibrary.NewSection(*plainSection(name, colourIndex(k)));
            // The extra section takes slot 1 and is renamed "" below. The slot then exists but is
            // blank, and s2 and s3 move to slots 2 and 3.
            if (k == 0 && blankSecond)
                SectionLibrary.NewSection(*plainSection("blank", 0));
        }
        if (blankSecond)
            SectionLibrary.RenameSection(world, category, 1, "");
    }

    // The section whose thumbnail starts at (4, top), by its colour; 0 when none is drawn there.
    int sectionAt(int top) const
    {
        // A thumbnail that would start beyond the picture's bottom counts as not drawn.
        if (top + 1 >= picture.height())
            return 0;
        // The sample is taken one pixel inside the thumbnail's corner. Only the first eight
        // colours are searched, which covers every count fill() is given here.
        const QRgb at = picture.pixel(5, top + 1);
        for (int k = 0; k < 8; ++k)
            if (at == gameColour(colourIndex(k)))
                return k + 1;
        return 0;
    }

    QObject owner;
    ScriptedUi user;
    ScriptedWindow window;
    QImage picture;
};

TEST_F(SectionPalette, EntriesFromTheScrollPositionDownAndTheBarByThePageSize)
{
    // Entries are 158 pixels apart, starting 4 below the 23-pixel tab strip, at 27. The bar's max
    // is sections - 1 while the bar is shown. largeChange counts the entries that fit whole: at
    // 300 pixels the second entry is cut off, so it is 1, and at 474 all three fit.
    const struct
    {
        const char* name;
        int height, sections, value;
        std::vector<int> drawn; // the section at 27, 185, 343 (0: none)
        int max, largeChange;
        bool shown;
    } rows[] = {
        { "five in 300 pixels", 300, 5, 0, { 1, 2, 0 }, 4, 1, true },
        { "two in 100 pixels", 100, 2, 0, { 1, 0, 0 }, 1, 1, true },
        { "three in 474 pixels fit", 474, 3, 0, { 1, 2, 3 }, 0, 3, false },
        { "one section", 474, 1, 0, { 1, 0, 0 }, 0, 3, false },
        { "scrolled by two", 474, 5, 2, { 3, 4, 5 }, 4, 3, true },
    };
    for (const auto& row : rows) {
        SetUp();
        picture = QImage(156, row.height, QImage::Format_RGB32);
        window.pictures[size_t(Shown)] = &picture;
        window.tabHeights[size_t(Shown)] = 23;
        fill(row.sections);
        window.scrollValues[size_t(Shown)] = row.value;
        SectionLibrary.CreatePalette();
        EXPECT_EQ(sectionAt(27), row.drawn[0]) << row.name;
        EXPECT_EQ(sectionAt(185), row.drawn[1]) << row.name;
        EXPECT_EQ(sectionAt(343), row.drawn[2]) << row.name;
        const auto& bar = window.scrollBars[size_t(Shown)];
        EXPECT_EQ(bar.max, row.max) << row.name;
        EXPECT_EQ(bar.largeChange, row.largeChange) << row.name;
        EXPECT_EQ(bar.shown, row.shown) << row.name;
        // Every draw has to report the palette picture as changed.
        EXPECT_FALSE(window.changedPictures[size_t(Shown)].empty()) << row.name;
        TearDown();
    }
}

TEST_F(SectionPalette, RowsCountNamedSectionsOnlyAndNamesFrameIgnoringCase)
{
    picture = QImage(156, 474, QImage::Format_RGB32);
    window.pictures[size_t(Shown)] = &picture;
    window.tabHeights[size_t(Shown)] = 23;
    fill(3, true);
    SectionLibrary.CreatePalette();
    // Rows count only named sections, so the second row shows s2 from slot 2.
    EXPECT_EQ(sectionAt(185), 2) << "the blank slot takes no row";

    // SelectSection takes a row number, not a slot. Row 1 is s2, and choosing it also sets the
    // section's RegionTiles to the current texture filter.
    SectionLibrary.SelectSection(1);
    EXPECT_EQ(SelectedSection->Name, "s2");
    EXPECT_EQ(SelectedSection->RegionTiles, RegionTexturesFilter);
    // Row 3 and row -1 do not exist, so the choice stays as it was.
    SectionLibrary.SelectSection(3);
    EXPECT_EQ(SelectedSection->Name, "s2") << "no fourth section: nothing changes";
    SectionLibrary.SelectSection(-1);
    EXPECT_EQ(SelectedSection->Name, "s2");

    // A section named like the choice but for its letter case is framed as well.
    SectionLibrary.RenameSection(0, 0, 0, "S2");
    SectionLibrary.CreatePalette();
    const QRgb frame = qRgb(128, 128, 255);
    // Matching ignores letter case, so both s2 and the renamed "S2" are framed 2 pixels above and
    // left of their thumbnails. s3 is not framed.
    EXPECT_EQ(picture.pixel(2, 25), frame);
    EXPECT_EQ(picture.pixel(2, 183), frame);
    EXPECT_NE(picture.pixel(2, 341), frame);
}

TEST_F(SectionPalette, ASectionThatCannotBeReadIsReportedAndNotChosen)
{
    const int32_t world = SectionLibrary.AddWorld("greenworld");
    const int32_t category = SectionLibrary.AddCategory("rocks", world);
    window.tabs[size_t(Shown)] = { world, category };
    // The archive path does not exist, so reading the section fails. The user is told, and the
    // choice is left with an empty name.
    SectionLibrary.AddSection("/nowhere/tiles.hpi", "sections\\greenworld\\rocks\\gone.sct");
    SectionLibrary.SelectSection(0);
    EXPECT_EQ(SelectedSection->Name, "");
    EXPECT_EQ(user.messages(), QStringList { "There was an error loading the section gone.sct." });
}

TEST_F(SectionPalette, WithoutAUsableCategoryTabThePaletteIsClearedAndItsBarHidden)
{
    picture = QImage(156, 300, QImage::Format_RGB32);
    picture.fill(Qt::black);
    window.pictures[size_t(Shown)] = &picture;
    fill(2);
    // There is no category 7, so the palette is filled white and its bar is hidden.
    window.tabs[size_t(Shown)].category = 7;
    SectionLibrary.SelectSection(0);
    EXPECT_EQ(picture.pixel(40, 40), qRgb(255, 255, 255));
    EXPECT_EQ(window.scrollBars[size_t(Shown)].shown, false);
    // With no world tab, selecting leaves the choice with an empty name.
    window.tabs[size_t(Shown)].world.reset();
    SectionLibrary.SelectSection(0);
    EXPECT_EQ(SelectedSection->Name, "");
}

TEST_F(SectionPalette, TabsListNamedWorldsAndCategoriesAndChooseTheFirst)
{
    SectionLibrary.AddSection("a.hpi", "sections\\GREENWORLD\\rocks\\r1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\greenworld\\Trees\\t1.sct");
    SectionLibrary.AddSection("a.hpi", "sections\\desert\\dunes\\d1.sct");
    // The desert world, renamed to spaces, gets no tab, whereas the tree lists a section named by
    // spaces.
    SectionLibrary.RenameWorld(1, "   ");
    std::vector<std::pair<int, QString>> clicks;
    // What the window's click handling does with a selected tab.
    window.onTabSelected = [&](ui::Surface, ui::PaletteTabs strip) {
        const auto& tabs = window.strips[size_t(Shown)][size_t(strip)];
        QString caption;
        for (const auto& [slot, text] : tabs.tabs)
            if (slot == *tabs.selected)
                caption = text;
        clicks.emplace_back(int(strip), caption);
        if (strip == ui::PaletteTabs::World) {
            CurrentSectionWorld = caption.toStdString();
            CurrentSectionCategory.clear();
            SectionLibrary.CreateCategoryTabs();
        } else
            CurrentSectionCategory = caption.toStdString();
    };
    // The caption "Greenworld" comes from "GREENWORLD", so tab captions are capitalised as in the
    // tree.
    SectionLibrary.CreateTabs();
    const auto& worlds = window.strips[size_t(Shown)][0].tabs;
    const auto& categories = window.strips[size_t(Shown)][1].tabs;
    ASSERT_EQ(worlds.size(), 1u) << "a world named by spaces only gets no tab";
    EXPECT_EQ(worlds[0], std::make_pair(0, QString("Greenworld")));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0], std::make_pair(0, QString("Rocks")));
    EXPECT_EQ(categories[1], std::make_pair(1, QString("Trees")));
    EXPECT_EQ(
        clicks, (std::vector<std::pair<int, QString>> { { 0, "Greenworld" }, { 1, "Rocks" } }));
    EXPECT_EQ(window.paletteShown[size_t(Shown)][0], true);
    EXPECT_EQ(window.paletteShown[size_t(Shown)][1], true);

    // The shown world and category are kept when the tabs are built again.
    CurrentSectionCategory = "Trees";
    clicks.clear();
    SectionLibrary.CreateTabs();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].second, "Rocks") << "a world click opens its first category";
}

TEST_F(SectionPalette, NoNamedWorldHidesThePalette)
{
    // With no worlds, no world tab is made, the palette is hidden and the current world is left
    // empty.
    SectionLibrary.CreateTabs();
    EXPECT_EQ(window.paletteShown[size_t(Shown)][0], false);
    EXPECT_TRUE(window.strips[size_t(Shown)][0].tabs.empty());
    EXPECT_EQ(CurrentSectionWorld, "");
}
