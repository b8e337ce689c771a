// The clipboard shared by the open maps, Copy to Palette, and the three fills: the palette section
// over the map, inside the floating block, and the floating block over the map.
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "floating_fixture.h"
#include "sections/classSections.h"

namespace {

// The block of the fixture map's tiles (1, 0) and (2, 0): tile numbers and heights.
const std::vector<int16_t> TopBlockGrid = { 0, 1 };

} // namespace

// Works on the 4 x 3-tile map of FloatingTest. A tile covers 2 x 2 cells, so the map is 8 cells
// wide and cell i has height i + 1.
class ClipboardTest : public FloatingTest
{
protected:
    // The heights of the fixture map's cells col0..col0+3, row0..row0+1, row by row.
    std::vector<uint8_t> originalHeights(int32_t col0, int32_t row0) const
    {
        std::vector<uint8_t> out;
        for (int32_t r = row0; r < row0 + 2; ++r)
            for (int32_t c = col0; c < col0 + 4; ++c)
                out.push_back(original.heights[size_t(cell(c, r))]);
        return out;
    }
    // Lifts tiles (1, 0) and (2, 0), copies them, then puts them back where they were. The map is
    // as the fixture made it, and only the clipboard holds the block.
    void copyTopBlock()
    {
        liftTiles(1, 0, 2, 1);
        ASSERT_TRUE(map.ClipCopy());
        map.OverlayPaste();
    }
};

TEST_F(ClipboardTest, CopyPastePutDownAndPasteAgainGiveTheSameBlock)
{
    map.ClipPaste();
    EXPECT_FALSE(map.OverlayArea.Usable) << "an empty clipboard pastes nothing";

    liftTiles(1, 0, 2, 1);
    ASSERT_TRUE(map.ClipCopy());
    EXPECT_EQ(ClipboardSection->Name, "Clip");
    // A fresh copy starts at 32000. The 31998 checked at the end counts the two put-downs.
    EXPECT_EQ(ClipboardSection->Holds, 32000);
    EXPECT_NE(ClipboardSection, map.OverlaySection);
    EXPECT_EQ(ClipboardSection->mapData(), TopBlockGrid);
    EXPECT_EQ(ClipboardSection->heightData(), originalHeights(2, 0));
    // Putting the block down where it was lifted restores every layer, checksums included.
    map.OverlayPaste();
    EXPECT_EQ(snapshot(), original);

    // A chosen palette section and a shown cursor, so the test can see that a paste drops the
    // first and hides the second.
    SelectedSection = librarySection("chosen.sct", 1, 1);
    MapCanvas.CanvasCursor.Show();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The paste lands at the view origin: ViewX 2 and ViewY 1 give Left 2 and Top 1.
        map.ViewX = 2;
        map.ViewY = 1;
        map.ClipPaste();
        ASSERT_TRUE(map.OverlayArea.Usable);
        EXPECT_EQ(map.OverlaySection, ClipboardSection);
        EXPECT_EQ(map.OverlayArea.Left, 2);
        EXPECT_EQ(map.OverlayArea.Top, 1);
        EXPECT_EQ(map.OverlayArea.Width, 2);
        EXPECT_EQ(map.OverlayArea.Height, 1);
        EXPECT_TRUE(SelectedSection->Name.empty());
        EXPECT_FALSE(MapCanvas.CanvasCursor.Visible());
        map.OverlayPaste();
        // The block's tile numbers are those of map tiles (1, 0) and (2, 0). Tile (2, 1) covers
        // cells (4..5, 2..3), so cell (4, 2) takes cell (2, 0)'s height and cell (7, 3) takes cell
        // (5, 1)'s.
        EXPECT_EQ(tileAt(2, 1), 1);
        EXPECT_EQ(tileAt(3, 1), 2);
        EXPECT_EQ(heightAt(4, 2), original.heights[size_t(cell(2, 0))]);
        EXPECT_EQ(heightAt(7, 3), original.heights[size_t(cell(5, 1))]);
        // No new tile data: the block uses tiles already in the map's set.
        EXPECT_EQ(map.TileData, original.tileData);
    }
    EXPECT_EQ(ClipboardSection->Holds, 31998) << "each put-down takes one hold off";
    EXPECT_EQ(ClipboardSection->mapData(), TopBlockGrid) << "its data is kept";
}

TEST_F(ClipboardTest, ACopiedPaletteSectionIsNamedClip)
{
    auto library = librarySection("cliff.sct", 2, 1);
    SelectedSection = library;
    map.OverlayPut();
    ASSERT_TRUE(map.ClipCopy());
    EXPECT_EQ(ClipboardSection->Name, "Clip");
    EXPECT_EQ(ClipboardSection->tileData(), library->tileData());
    map.OverlayPaste();
    map.ClipPaste();
    EXPECT_EQ(map.OverlaySection->tileData(), library->tileData());
}

TEST_F(ClipboardTest, EditsOfAPastedBlockReachTheNextPaste)
{
    copyTopBlock();
    map.ClipPaste();
    // Kept so the test can check that copying the pasted block keeps the same section.
    const std::shared_ptr<classSection> clip = ClipboardSection;
    // Copy of the pasted block: the clipboard is its content already.
    ASSERT_TRUE(map.ClipCopy());
    EXPECT_EQ(ClipboardSection, clip);
    EXPECT_EQ(clip->heightData(), originalHeights(2, 0));

    // The height is set while the pasted block floats over cell (1, 1). The next paste still shows
    // 200 there, so the edit changed the clipboard section itself.
    map.SetHeight(cell(1, 1), 200);
    map.OverlayPaste();
    EXPECT_EQ(heightAt(1, 1), 200);
    map.ClipPaste();
    EXPECT_EQ(map.GetHeight(cell(1, 1)), 200);
}

TEST_F(ClipboardTest, PastedWithTheHeightFilterOffTheBlockCarriesTilesOnly)
{
    copyTopBlock();
    // The filter is read at each paste. With it at 0 the floating block takes RegionHeight 0 and
    // puts down tiles only. Set back to -1, the next paste carries heights again.
    RegionHeightFilter = 0;
    map.ViewX = 2;
    map.ClipPaste();
    EXPECT_EQ(map.OverlaySection->RegionHeight, 0);
    map.OverlayPaste();
    EXPECT_EQ(tileAt(2, 0), 1);
    EXPECT_EQ(map.Heights, original.heights);
    EXPECT_EQ(ClipboardSection->heightData(), originalHeights(2, 0)) << "kept for later";

    RegionHeightFilter = -1;
    map.ClipPaste();
    EXPECT_EQ(map.OverlaySection->RegionHeight, -1);
}

TEST_F(ClipboardTest, CutDiscardsTheBlockOnlyOnceItIsCopied)
{
    // With heights in the selection, the cut copies the block and leaves the hole. Without them,
    // the copy is refused and the block keeps floating.
    const struct
    {
        int16_t heightFilter;
        bool copied;
    } cases[] = { { -1, true }, { 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heightFilter);
        // The first round's cut leaves a hole in the map, so the globals, messages, tiles and
        // heights are set back before each round.
        resetSectionGlobals();
        user.clear();
        map.TileMap = original.tileMap;
        map.Heights = original.heights;
        RegionHeightFilter = c.heightFilter;
        liftTiles(1, 0, 2, 1);
        const Snapshot lifted = snapshot();

        map.ClipCut();
        EXPECT_EQ(snapshot(), lifted) << "the lift's hole is what the map keeps";
        EXPECT_EQ(map.OverlayArea.Usable, !c.copied);
        EXPECT_EQ(ClipboardSection->Name, c.copied ? "Clip" : "");
        if (c.copied) {
            // The hole: tile (1, 0) is now number 0, and cell (2, 0) has height 0 instead of 3.
            EXPECT_EQ(tileAt(1, 0), 0);
            EXPECT_EQ(heightAt(2, 0), 0);
            EXPECT_EQ(ClipboardSection->mapData(), TopBlockGrid);
            EXPECT_TRUE(user.messages().isEmpty());
            continue;
        }
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->text,
            "Sections must have both textures and height to be copied.  Change your selection "
            "filters.");
        EXPECT_EQ(user.lastMessage()->title, "Copy to Palette");
        EXPECT_EQ(user.lastMessage()->style, ui::vbInformation);
        // The refused block still floats, so putting it down gives the map back whole.
        map.OverlayPaste();
        EXPECT_EQ(snapshot(), original) << "nothing was lost";
    }
}

TEST_F(ClipboardTest, ACopyInAnotherMapLeavesTheClipboardFloatingThereAsItWas)
{
    InitializeMaps();
    Maps.clear();
    // Two maps in Maps, both copies of the fixture map. ClipboardSection is shared between them.
    for (int k = 0; k < 2; ++k) {
        auto m = std::make_unique<classTAMap>();
        m->CreateNewMap(TilesWide, TilesHigh);
        m->TileMap = map.TileMap;
        m->Heights = map.Heights;
        m->TileData = map.TileData;
        m->TileChecksums = map.TileChecksums;
        Maps.push_back(std::move(m));
    }
    classTAMap& a = *Maps[0];
    classTAMap& b = *Maps[1];
    // Bands are in pixels with 32-pixel tiles. (32, 0, 64, 32) covers tiles (1, 0) and (2, 0); the
    // column band covers tile column 0 over three rows.
    classRubberband top = band(32, 0, 64, 32);
    a.OverlaySet(top);
    ASSERT_TRUE(a.ClipCopy());
    a.OverlayPaste();
    a.ClipPaste();
    const std::shared_ptr<classSection> floatingInA = a.OverlaySection;
    ASSERT_EQ(floatingInA, ClipboardSection);

    classRubberband column = band(0, 0, 32, 96);
    b.OverlaySet(column);
    ASSERT_TRUE(b.ClipCopy());
    EXPECT_NE(ClipboardSection, floatingInA) << "a new clipboard";
    EXPECT_EQ(ClipboardSection->Width, 1);
    EXPECT_EQ(ClipboardSection->Height, 3);
    EXPECT_EQ(floatingInA->Width, 2);
    EXPECT_EQ(floatingInA->mapData(), TopBlockGrid);

    // A's block was pasted before B's copy, and it still puts down tile numbers 1 and 2 at A's
    // tiles 0 and 1.
    a.OverlayPaste();
    EXPECT_EQ(a.TileMap[0], 1);
    EXPECT_EQ(a.TileMap[1], 2);
    a.ClipPaste();
    EXPECT_EQ(a.OverlayArea.Height, 3) << "the next paste brings map B's block";
    InitializeMaps();
}

TEST_F(ClipboardTest, CopyToPaletteAddsTheBlockToTheShownCategory)
{
    // One library section in world W, category rocks. Tab (0, 0) of the section palette shows that
    // category.
    SectionLibrary.AddSection("x.hpi", "sections\\W\\rocks\\s0.sct");
    seam.tabs[size_t(ui::Surface::SectionPalette)] = { 0, 0 };
    const auto& rocks = *SectionLibrary.worlds()[0]->categories()[0];
    ASSERT_EQ(rocks.Name, "rocks");

    map.CopySection();
    EXPECT_EQ(rocks.sections().size(), 1u) << "nothing floats: nothing added";

    liftTiles(1, 0, 2, 1);
    map.CopySection();
    ASSERT_EQ(rocks.sections().size(), 2u);
    EXPECT_EQ(rocks.sections()[1]->mapData(), TopBlockGrid);
    // Named after the category with the number 02, as it is its second section.
    EXPECT_EQ(rocks.sections()[1]->Name, "rocks02.sct");
    EXPECT_TRUE(map.OverlayArea.Usable) << "the block stays as it was";
    map.OverlayPaste();

    // With the textures filter off, the copy is refused, and this message names the section
    // palette.
    RegionTexturesFilter = 0;
    liftTiles(1, 0, 2, 1);
    map.CopySection();
    EXPECT_EQ(rocks.sections().size(), 2u);
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_EQ(user.lastMessage()->text,
        "Sections must have both textures and height to be copied to the section palette.  "
        "Change your selection filters.");
    EXPECT_EQ(user.lastMessage()->title, "Copy to Palette");
}

TEST_F(ClipboardTest, FillMapRepeatsThePaletteSectionOverTheWholeMap)
{
    map.FillMap();
    EXPECT_EQ(snapshot(), original) << "no section chosen: nothing happens";

    // A 5 x 5-tile map (10 x 10 cells) with a 1 x 1 block floating. SelectedTile 20 lies beyond
    // the section's 6 tiles.
    makeMap(5, 5);
    rebuildChecksums(map);
    liftTiles(0, 0, 1, 1);
    auto chosen = librarySection("fill.sct", 2, 3);
    SelectedSection = chosen;
    map.SelectedTile = 20;

    map.FillMap();
    // Tile (c, r) is the section's (c mod 2, r mod 3): tile (4, 4) shows the section's (0, 1).
    EXPECT_EQ(map.TileMap[4 + 5 * 4], 2);
    // For example, tile (3, 4) gets 3 % 2 + 2 * (4 % 3) = 3.
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 5; ++c)
            EXPECT_EQ(map.TileMap[size_t(c + 5 * r)], c % 2 + 2 * (r % 3)) << c << "," << r;
    EXPECT_EQ(map.TileData, chosen->tileData()) << "the map's tile set is the section's";
    EXPECT_EQ(map.TileChecksums, chosen->tileList());
    // Map cell (8, 8) is cell (0, 0) of section tile (0, 1), section cell (0, 2).
    EXPECT_EQ(map.Heights[size_t(8 + 10 * 8)], chosen->heightData()[0 + 4 * 2]);
    EXPECT_EQ(map.SelectedTile, 0) << "past the new tile set";
    EXPECT_TRUE(map.OverlayArea.Usable) << "the floating block floats on";
    EXPECT_TRUE(SelectedSection->Name.empty());
    // Filling clears the selected section's name, and the section palette is redrawn once.
    EXPECT_EQ(seam.paletteRedraws[size_t(ui::Surface::SectionPalette)], 1);
}

TEST_F(ClipboardTest, FillSelectionRepeatsThePaletteSectionInsideTheBlock)
{
    SelectedSection = librarySection("fill.sct", 2, 1);
    map.FillOverlay();
    // Nothing floats yet, so the chosen section is still selected.
    EXPECT_FALSE(SelectedSection->Name.empty()) << "nothing floats: nothing happens";

    liftTiles(0, 0, 3, 2);
    map.FillOverlay();
    const classSection& block = *map.OverlaySection;
    EXPECT_EQ(block.Width, 3);
    EXPECT_EQ(block.Height, 2);
    // The 2 x 1 section repeats across the 3 x 2 block: 0, 1, 0 on each row, numbered within the
    // block's own two tiles.
    EXPECT_EQ(block.mapData(), (std::vector<int16_t> { 0, 1, 0, 0, 1, 0 }));
    EXPECT_EQ(block.tileCount(), 2);
    EXPECT_TRUE(SelectedSection->Name.empty());

    map.OverlayPaste();
    // The block's two tiles join the map's twelve as numbers 12 and 13. Tiles outside the block,
    // such as 3 and 7, keep their numbers.
    const std::vector<int32_t> expected = { 12, 13, 12, 3, 12, 13, 12, 7, 8, 9, 10, 11 };
    EXPECT_EQ(map.TileMap, expected);
}

TEST_F(ClipboardTest, FillMapFromTheBlockFillsOnlyTheLayersItCarries)
{
    // The cases are both layers, tiles only, and heights only. A nonzero filter means that layer
    // is carried.
    const struct
    {
        int16_t tiles, heights;
    } cases[] = { { -1, -1 }, { -1, 0 }, { 0, -1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tiles << " " << c.heights);
        // Each round rebuilds the map, because the round before filled it. SelectedTile 11 shows
        // whether a fill resets it.
        makeMap(TilesWide, TilesHigh);
        for (size_t i = 0; i < map.Heights.size(); ++i)
            map.Heights[i] = uint8_t(i + 1);
        rebuildChecksums(map);
        map.SelectedTile = 11;
        RegionTexturesFilter = c.tiles;
        RegionHeightFilter = c.heights;
        liftTiles(1, 0, 2, 1);
        const Snapshot lifted = snapshot();

        map.OverlayFill();
        EXPECT_TRUE(map.OverlayArea.Usable);
        // The map's tile set becomes the block's two tiles. The block is 2 tiles wide and 1 high,
        // so tile (col, r) gets col % 2.
        if (c.tiles) {
            EXPECT_EQ(map.TileData.size(), 2u * 1024) << "the block's two tiles";
            for (int32_t r = 0; r < TilesHigh; ++r)
                for (int32_t col = 0; col < TilesWide; ++col)
                    EXPECT_EQ(tileAt(col, r), col % 2);
            EXPECT_EQ(map.SelectedTile, 0);
        } else {
            EXPECT_EQ(map.TileMap, lifted.tileMap);
            EXPECT_EQ(map.TileData, lifted.tileData);
            EXPECT_EQ(map.SelectedTile, 11);
        }
        if (c.heights) {
            // Map cell (c, r) takes the block's cell (c mod 4, r mod 2), lifted from (c + 2, r).
            EXPECT_EQ(heightAt(0, 0), original.heights[size_t(cell(2, 0))]);
            // Cell (6, 4) takes block cell (2, 0), lifted from (4, 0). Cell (3, 5) takes block
            // cell (3, 1), lifted from (5, 1).
            EXPECT_EQ(heightAt(6, 4), original.heights[size_t(cell(4, 0))]);
            EXPECT_EQ(heightAt(3, 5), original.heights[size_t(cell(5, 1))]);
        } else {
            EXPECT_EQ(map.Heights, lifted.heights);
        }
        // Whichever layers were filled, no tile number points past the map's tile set.
        for (int32_t t : map.TileMap)
            EXPECT_LT(size_t(t), map.TileData.size() / 1024) << "every tile number names a tile";
        // The block is cleared before the next round lifts again.
        map.OverlayClear();
    }
}
