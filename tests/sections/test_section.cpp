// The section object: copies, naming, and the rules for holding and releasing its data.
#include "section_helpers.h"
#include "support/scripted_ui.h"

#include <memory>

using SectionObject = ProgramTest;

TEST_F(SectionObject, CopyIsMemoryOnlyWithItsOwnThumbnailAndNeverReleased)
{
    sctfixture::SctFile f = sctfixture::distinctTiles(2, 1);
    classSection original = sectionFrom(f, "rocks.sct");
    original.Holds = 3;
    original.Selected = -1;
    classSection copy;
    copy.HPIName = "keep.hpi";
    // The second argument is only a default name; the source is called rocks.sct, so that name is
    // kept.
    original.SetSection(copy, "Clip");

    EXPECT_EQ(copy.Name, "rocks.sct");
    EXPECT_EQ(copy.Hold, -1);
    EXPECT_EQ(copy.HPIName, "keep.hpi"); // archive fields and counters are not copied
    EXPECT_EQ(copy.Holds, 0);
    EXPECT_EQ(copy.Selected, 0);
    EXPECT_EQ(copy.tileData(), f.tiles);
    EXPECT_EQ(copy.mapData(), f.grid);
    EXPECT_EQ(copy.heightData(), f.heights);
    EXPECT_EQ(copy.tileList(), original.tileList());
    ASSERT_EQ(copy.minimapData().size(), 16384u);
    EXPECT_EQ(copy.minimapData()[0], f.tiles[0]); // drawn from the copied tiles

    // With Hold at -1 neither call frees anything, so the data and the thumbnail survive.
    copy.FreeSection();
    copy.FreeMini();
    EXPECT_EQ(copy.tileData(), f.tiles);
    EXPECT_EQ(copy.minimapData().size(), 16384u);
}

TEST_F(SectionObject, SetSectionTakesTheDefaultNameOnlyForClipOrNoName)
{
    struct Case
    {
        const char* name;
        const char* expected;
    } cases[] = { { "Clip", "rocks03.sct" }, { "", "rocks03.sct" }, { "clip", "clip" },
        { "CLIP", "CLIP" }, { "grass.sct", "grass.sct" } };
    // Only an exact "Clip" or an empty name takes the given default; the match is case-sensitive,
    // so "clip" and "CLIP" stay as they are.
    for (const Case& k : cases) {
        classSection from = sectionFrom(sctfixture::distinctTiles(1, 1), k.name);
        classSection to;
        from.SetSection(to, "rocks03.sct");
        EXPECT_EQ(to.Name, k.expected) << k.name;
    }
}

TEST_F(SectionObject, CopyOfItselfKeepsItsData)
{
    sctfixture::SctFile f = sctfixture::distinctTiles(2, 2);
    classSection s = sectionFrom(f, "self.sct");
    // Copying onto itself must not clear the data before it has been read.
    s.SetSection(s, "Clip");
    EXPECT_EQ(s.tileData(), f.tiles);
    EXPECT_EQ(s.mapData(), f.grid);
    EXPECT_EQ(s.heightData(), f.heights);
}

TEST_F(SectionObject, FreeSectionReleasesOnlyUnheldLibraryData)
{
    struct Case
    {
        int16_t holds, hold;
        bool released;
    } cases[] = { { 0, 0, true }, { -1, 0, true }, { 1, 0, false }, { 32000, 0, false },
        { 0, -1, false } };
    // Data is freed only when Holds is 0 or below and Hold is not -1; a count of 1 or 32000, or a
    // memory-only section, keeps it, and in every case Selected goes back to 0.
    for (const Case& k : cases) {
        sctfixture::SctFile f = sctfixture::distinctTiles(2, 1);
        classSection s = sectionFrom(f);
        s.Hold = k.hold;
        s.Holds = k.holds;
        s.Selected = -1;
        s.FreeSection();
        EXPECT_EQ(s.tileData().empty(), k.released) << k.holds << "/" << k.hold;
        EXPECT_EQ(s.mapData().empty(), k.released);
        EXPECT_EQ(s.heightData().empty(), k.released);
        EXPECT_FALSE(s.tileList().empty()); // checksums, thumbnail and size remain
        EXPECT_EQ(s.minimapData().size(), 16384u);
        EXPECT_EQ(s.Width, 2);
        EXPECT_EQ(s.Selected, 0);
    }
}

TEST_F(SectionObject, FreeSectionDropsThePaletteChoiceOfTheSameName)
{
    auto chosen
        = std::make_shared<classSection>(sectionFrom(sctfixture::distinctTiles(1, 1), "a.sct"));
    // FreeSection compares its own name with SelectedSection's and, when they match, puts a blank
    // section in the global even if its own data stays held.
    SelectedSection = chosen;
    classSection held = sectionFrom(sctfixture::distinctTiles(1, 1), "A.sct");
    held.Holds = 1;
    held.FreeSection(); // names compare with case: the choice stays
    EXPECT_EQ(SelectedSection, chosen);

    held.Name = "a.sct";
    held.FreeSection(); // nothing released, but the choice still goes
    EXPECT_NE(SelectedSection, chosen);
    EXPECT_TRUE(SelectedSection->Name.empty());
    EXPECT_FALSE(held.tileData().empty());
}

TEST_F(SectionObject, PaletteChoiceCanReleaseItself)
{
    SelectedSection
        = std::make_shared<classSection>(sectionFrom(sctfixture::distinctTiles(1, 1), "a.sct"));
    SelectedSection->Selected = -1;
    std::weak_ptr<classSection> old = SelectedSection;
    SelectedSection->FreeSection(); // the object runs on after it stops being the choice
    // The global held the only reference, so replacing it destroyed the old object.
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(SelectedSection->Name.empty());
}

TEST_F(SectionObject, FreeMiniKeepsOnlyMemoryOnlyThumbnails)
{
    classSection library = sectionFrom(sctfixture::distinctTiles(1, 1));
    // Hold 0 marks a library section, and FreeMini drops its thumbnail, unlike the memory-only
    // copy above.
    library.Hold = 0;
    library.FreeMini();
    EXPECT_TRUE(library.minimapData().empty());
}

TEST_F(SectionObject, UpdateTileListMatchesTheMapsChecksumsAndSkipsEmptyTiles)
{
    sctfixture::SctFile f = sctfixture::distinctTiles(2, 2);
    classSection s = sectionFrom(f);
    EXPECT_EQ(s.tileList(), checksumsOf(f.tiles));

    ScriptedUi user;
    classSection noTiles;
    const std::vector<int32_t> stale { 11, 22 };
    // A section of size 0 with no tiles keeps its old checksum list through UpdateTileList and
    // shows no message.
    noTiles.Copy("x", 0, 0, {}, stale, {}, {});
    noTiles.UpdateTileList();
    EXPECT_EQ(noTiles.tileList(), stale);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SectionObject, InitializeEmptiesAllButTheFiltersAndExportImage)
{
    classSection s = sectionFrom(sctfixture::distinctTiles(1, 1));
    s.HPIName = "a.hpi";
    s.Filename = "sections\\w\\c\\s.sct";
    s.Holds = 2;
    s.Selected = -1;
    s.ExportHPI(0, "x\\"); // builds the image whatever the archive says
    const std::vector<uint8_t> image = s.exportBuffer();
    // Initialize clears the names, sizes, counters and arrays, sets both region layers to -1, and
    // leaves the export image built by ExportHPI; only ClearBuffer empties that.
    s.Initialize();
    EXPECT_TRUE(s.Name.empty() && s.HPIName.empty() && s.Filename.empty());
    EXPECT_EQ(s.Width + s.Height + s.Hold + s.Holds + s.Selected, 0);
    EXPECT_TRUE(s.tileData().empty() && s.tileList().empty() && s.mapData().empty());
    EXPECT_TRUE(s.heightData().empty() && s.minimapData().empty());
    EXPECT_EQ(s.RegionTiles, -1);
    EXPECT_EQ(s.RegionHeight, -1);
    EXPECT_EQ(s.exportBuffer(), image);
    // One tile gives 28+1024+2+16+16384 = 17454 bytes.
    EXPECT_EQ(image.size(), 17454u);
    s.ClearBuffer();
    EXPECT_TRUE(s.exportBuffer().empty());
}
