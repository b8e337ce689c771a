// The floating selection: lifting a rectangle as the filters say, moving it, putting it down,
// discarding it, heights seen through it, its outline, and a palette section dropped on the map.
#include "floating_fixture.h"

#include <QMetaObject>

#include <optional>
#include <stdexcept>

namespace {

// A rectangle in whole tiles, with a defaulted ==, so one EXPECT_EQ compares all four sides.
struct Tiles
{
    int32_t left, top, width, height;
    bool operator==(const Tiles&) const = default;
};

} // namespace

TEST_F(FloatingTest, ARectangleIsCutBackToTheMapAndTheOldSelectionIsPutDownFirst)
{
    // The map is 128 x 96 pixels; the rectangles are in canvas pixels.
    const struct Case
    {
        // Each case gives the view's scroll in tiles, a canvas rectangle, the tiles expected to
        // float (or none), and the rectangle's size after OverlaySet.
        const char* what;
        int32_t viewX, viewY;
        classRubberband area;
        std::optional<Tiles> lifted;
        int32_t widthAfter, heightAfter; // the rectangle as cut back
    } cases[] = {
        { "inside", 0, 0, band(32, 0, 64, 32), Tiles { 1, 0, 2, 1 }, 64, 32 },
        { "past right and bottom", 0, 0, band(64, 32, 128, 96), Tiles { 2, 1, 2, 2 }, 64, 64 },
        { "left of and above", 0, 0, band(-32, -32, 96, 64), Tiles { 0, 0, 2, 1 }, 96, 64 },
        { "right of the map", 0, 0, band(128, 0, 32, 32), std::nullopt, 32, 32 },
        { "below the map", 0, 0, band(0, 96, 32, 32), std::nullopt, 32, 32 },
        { "scrolled, inside", 1, 1, band(32, 0, 64, 64), Tiles { 2, 1, 2, 2 }, 64, 64 },
        { "scrolled, cut back", 2, 0, band(0, 0, 96, 32), Tiles { 2, 0, 2, 1 }, 64, 32 },
        // The blank column past the map that a view scrolled to its end shows.
        { "scrolled, past the map", 2, 0, band(64, 0, 64, 32), std::nullopt, 64, 32 },
        { "cut to nothing", 0, 0, band(-64, 0, 64, 32), std::nullopt, 64, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map.ViewX = map.ViewY = 0;
        // Each case starts with a selection floating over tile (0, 2), so the next check can see
        // whether OverlaySet puts it down before lifting.
        liftTiles(0, 2, 1, 1); // a tile none of the rectangles takes
        ASSERT_TRUE(map.OverlayArea.Usable);
        // The scroll counts tiles of 32 pixels. With ViewX 1, canvas x 32 is map tile 2, so the
        // scrolled inside rectangle lifts tiles 2 and 3.
        map.ViewX = c.viewX;
        map.ViewY = c.viewY;
        classRubberband area = c.area;
        map.OverlaySet(area);
        // Tile (0, 2) reads 8 again, its value before the lift, since each tile starts as col + 4
        // × row.
        EXPECT_EQ(tileAt(0, 2), 8) << "the old selection is put down";
        EXPECT_EQ(area.Width, c.widthAfter);
        EXPECT_EQ(area.Height, c.heightAfter);
        if (!c.lifted) {
            EXPECT_FALSE(map.OverlayArea.Usable);
            // Nothing was lifted: the old selection went back down, and the map matches the
            // fixture's original.
            EXPECT_EQ(snapshot(), original);
            continue;
        }
        ASSERT_TRUE(map.OverlayArea.Usable);
        const classRubberband& a = map.OverlayArea;
        EXPECT_EQ((Tiles { a.Left, a.Top, a.Width, a.Height }), *c.lifted);
        EXPECT_EQ(map.OverlaySection->Width, c.lifted->width);
        EXPECT_EQ(map.OverlaySection->Height, c.lifted->height);
        // Under the lifted rectangle every tile and height reads 0; elsewhere tiles read col + 4 ×
        // row and heights cell + 1. A tile spans 2 × 2 cells, so cell (2 × col + 1, 2 × r) lies
        // inside tile (col, r).
        for (int32_t r = 0; r < TilesHigh; ++r)
            for (int32_t col = 0; col < TilesWide; ++col) {
                const bool under
                    = col >= a.Left && col < a.Left + a.Width && r >= a.Top && r < a.Top + a.Height;
                EXPECT_EQ(tileAt(col, r), under ? 0 : col + 4 * r) << col << "," << r;
                EXPECT_EQ(heightAt(2 * col + 1, 2 * r), under ? 0 : cell(2 * col + 1, 2 * r) + 1);
            }
        map.OverlayPaste();
        EXPECT_FALSE(map.OverlayArea.Usable);
        EXPECT_EQ(snapshot(), original) << "put down where it was lifted, nothing added";
    }
}

TEST_F(FloatingTest, TheFiltersSayWhatIsLiftedAndPutDown)
{
    const struct
    {
        // Filter -1 takes a layer along and 0 leaves it on the map; the floating section records
        // both values.
        int16_t tiles, heights;
    } cases[] = { { -1, -1 }, { -1, 0 }, { 0, -1 }, { 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tiles << " " << c.heights);
        RegionTexturesFilter = c.tiles;
        RegionHeightFilter = c.heights;
        // Cell (3, 3) lies in tile (1, 1), one of the two lifted, so it shows whether the heights
        // were taken.
        liftTiles(1, 1, 2, 1);
        ASSERT_TRUE(map.OverlayArea.Usable);
        EXPECT_EQ(map.OverlaySection->RegionTiles, c.tiles);
        EXPECT_EQ(map.OverlaySection->RegionHeight, c.heights);
        EXPECT_EQ(tileAt(1, 1), c.tiles ? 0 : 5);
        EXPECT_EQ(tileAt(2, 1), c.tiles ? 0 : 6);
        EXPECT_EQ(heightAt(3, 3), c.heights ? 0 : cell(3, 3) + 1);
        // With both filters at 0 the selection still floats, as the assert above shows, but the
        // map keeps every tile and height.
        if (!c.tiles && !c.heights) {
            EXPECT_EQ(snapshot(), original) << "a selection carrying nothing lifts nothing";
        }
        map.OverlayPaste();
        EXPECT_EQ(snapshot(), original);
    }
}

TEST_F(FloatingTest, MovedPartlyOffTheMapAndPutDownWritesOnlyTheCellsOnTheMap)
{
    liftTiles(0, 0, 2, 2);
    classRubberband moved = band(-32, 64, 64, 64);
    // Canvas (-32, 64) is tile column -1, row 2. Only the block's right column is over the map,
    // and with three map rows only its top row.
    map.OverlayReposition(moved);
    EXPECT_EQ(map.OverlayArea.Left, -1);
    EXPECT_EQ(map.OverlayArea.Top, 2);
    EXPECT_EQ(map.OverlayArea.Width, 2);

    map.OverlayPaste();
    // Only section tile (1, 0), the map's tile 1, lands on the map, at (0, 2).
    const std::vector<int32_t> expected = { 0, 0, 2, 3, 0, 0, 6, 7, 1, 9, 10, 11 };
    EXPECT_EQ(map.TileMap, expected);
    // The section's tile (1, 0) carries map cells (2..3, 0..1), whose heights were cell + 1: 3, 4,
    // 11 and 12. These are now written at cells (0..1, 4..5).
    EXPECT_EQ(heightAt(0, 4), 3);
    EXPECT_EQ(heightAt(1, 4), 4);
    EXPECT_EQ(heightAt(0, 5), 11);
    EXPECT_EQ(heightAt(1, 5), 12);
    EXPECT_EQ(heightAt(2, 4), cell(2, 4) + 1);
    EXPECT_EQ(heightAt(0, 0), 0) << "the lifted place stays cleared";
    EXPECT_EQ(map.TileData, original.tileData) << "its tile was found, nothing appended";
}

TEST_F(FloatingTest, HeightsAreReadAndWrittenThroughTheFloatingSelection)
{
    liftTiles(1, 0, 2, 1); // covers cell columns 2..5 of rows 0..1
    // The map under the block holds 0 now: a value above 0 there comes from the block.
    const struct
    {
        int32_t col, row;
        uint8_t seen;
    } reads[] = {
        { 2, 0, 3 }, // the block's left edge
        { 5, 1, 14 }, // its bottom-right cell
        { 6, 0, 7 }, // just right of it: the map
        { 1, 0, 2 }, // just left of it
        { 2, 2, 19 }, // just below it
    };
    // Cell (5, 1) is cell 13 of the 8-cell rows, so the block gives 13 + 1 = 14. Cell (2, 2) is
    // cell 18, the map's 19 just below the block.
    for (const auto& r : reads)
        EXPECT_EQ(map.GetHeight(cell(r.col, r.row)), r.seen) << r.col << "," << r.row;
    // An index before the first cell or past the last reads 0.
    EXPECT_EQ(map.GetHeight(-1), 0);
    EXPECT_EQ(map.GetHeight(int32_t(map.Heights.size())), 0);

    // The offset is added on reading: the block's 3 at cell (2, 0) reads 13, and writing 20 stores
    // what reads back as 20.
    SectionHeightOffset = 10;
    EXPECT_EQ(map.GetHeight(cell(2, 0)), 13);
    map.SetHeight(cell(2, 0), 20);
    EXPECT_EQ(map.GetHeight(cell(2, 0)), 20);
    EXPECT_EQ(heightAt(2, 0), 0) << "the map under the block is not written";
    map.SetHeight(cell(2, 0), 5); // below the offset: the block cannot store it
    EXPECT_EQ(map.GetHeight(cell(2, 0)), 20);
    map.SetHeight(int32_t(map.Heights.size()), 9);
    SectionHeightOffset = 0;
    map.OverlayPaste();

    // A block without heights covers no cell: the map takes the height and shows it.
    RegionHeightFilter = 0;
    liftTiles(1, 0, 2, 1);
    map.SetHeight(cell(2, 0), 77);
    EXPECT_EQ(heightAt(2, 0), 77);
    EXPECT_EQ(map.GetHeight(cell(2, 0)), 77);
}

TEST_F(FloatingTest, TheOutlineFollowsTheSelectionAndItsEdgesCountAsInside)
{
    liftTiles(1, 0, 2, 1);
    // The outline is in canvas pixels: tile column 1 starts at 32, the two-by-one tiles make 64 ×
    // 32, and scrolling one tile moves it to 0.
    const CanvasShape& outline = MapCanvas.Selected;
    EXPECT_TRUE(outline.Visible());
    EXPECT_EQ(outline.Left(), 32);
    EXPECT_EQ(outline.Width(), 64);
    EXPECT_EQ(outline.Height(), 32);
    // The seam recorded a change to the outline.
    EXPECT_FALSE(seam.shapeChanges.empty());
    map.ViewX = 1;
    map.OverlayRefreshView();
    EXPECT_EQ(outline.Left(), 0);

    const struct
    {
        int32_t x, y;
        bool over;
    } points[] = { { 0, 0, true }, { 64, 32, true }, { 65, 10, false }, { 30, 33, false },
        { -1, 0, false } };
    for (const auto& p : points) {
        map.OverlayCheckMouseOver(p.x, p.y);
        // Over the block, RegionMouseOver is -1 and the pointer is SizeAll; elsewhere they are 0
        // and the default pointer.
        EXPECT_EQ(map.RegionMouseOver, p.over ? -1 : 0) << p.x << "," << p.y;
        EXPECT_EQ(MapCanvas.MousePointer, p.over ? CanvasPointer::SizeAll : CanvasPointer::Default);
    }

    map.OverlayPaste();
    // Once put down, the outline hides and no point counts as over the selection.
    EXPECT_FALSE(outline.Visible());
    map.OverlayCheckMouseOver(10, 10);
    EXPECT_EQ(map.RegionMouseOver, 0);
}

TEST_F(FloatingTest, ClearDeletesTheSelectedFeaturesFirstAndTheSelectionNext)
{
    liftTiles(0, 0, 1, 1);
    for (int32_t c : { 0, 20, 21, 30 })
        map.FeatureMap[size_t(c)] = 0;
    // Two entries name no cell of this map: they are passed over.
    map.SelectedFeatureCells = { 0, 20, 30, 9999, -3 };

    map.OverlayClear();
    EXPECT_EQ(map.FeatureMap[20], classTAMap::NoFeature);
    EXPECT_EQ(map.FeatureMap[30], classTAMap::NoFeature);
    EXPECT_EQ(map.FeatureMap[21], 0);
    EXPECT_EQ(map.FeatureMap[0], 0) << "the top-left cell's feature was not selected";
    EXPECT_EQ(map.SelectedFeatureCells.size(), 1u);
    EXPECT_TRUE(map.OverlayArea.Usable) << "the selection stays";

    // This clear now discards the block, and the place it was lifted from stays empty.
    map.OverlayClear();
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_EQ(tileAt(0, 0), 0) << "clearing a fresh lift empties its place";
    EXPECT_EQ(heightAt(1, 1), 0);
    const Snapshot cleared = snapshot();
    // A third clear, with nothing floating, changes nothing.
    map.OverlayClear();
    EXPECT_EQ(snapshot(), cleared);
}

TEST_F(FloatingTest, ClearOfADroppedPaletteSectionKeepsItsDataWhileThePaletteHasItLoaded)
{
    const struct
    {
        const char* name;
        int16_t selected;
        bool kept;
    } cases[] = { { "loaded in the palette", -1, true }, { "no longer loaded", 0, false } };
    // Selected -1 stands for the palette still having the section loaded, and 0 for not.
    for (const auto& c : cases) {
        // A section read from an archive, whose data goes once nothing holds it.
        auto loaded = librarySection("ridge.sct", 1, 1);
        // Hold 0 lets the section's data go once no copy uses it; Holds counts the floating
        // copies, and the drop raises it to 1.
        loaded->Hold = 0;
        SelectedSection = loaded;
        ASSERT_TRUE(map.OverlayPutAt(1, 1)) << c.name;
        ASSERT_EQ(loaded->Holds, 1);
        loaded->Selected = c.selected;
        // Chosen again in the palette while its copy floats.
        SelectedSection = loaded;

        map.OverlayClear();
        EXPECT_FALSE(map.OverlayArea.Usable) << c.name;
        EXPECT_EQ(loaded->Holds, 0) << c.name;
        // The data survives the clear only while the palette still has the section loaded.
        EXPECT_EQ(loaded->tileData().empty(), !c.kept) << c.name;
        EXPECT_EQ(loaded->heightData().empty(), !c.kept) << c.name;
        EXPECT_EQ(SelectedSection == loaded, c.kept) << c.name << ": still the palette's choice";
        EXPECT_EQ(snapshot(), original) << c.name << ": a discarded drop leaves the map";
    }
}

TEST_F(FloatingTest, SelectAllLiftsTheWholeMapAndLeavesThePaletteSectionAlone)
{
    auto chosen = librarySection("rock.sct", 1, 1);
    const std::vector<uint8_t> chosenHeights = chosen->heightData();
    SelectedSection = chosen;
    RegionTexturesFilter = RegionHeightFilter = 0;

    map.OverlaySelectAll();
    ASSERT_TRUE(map.OverlayArea.Usable);
    const classRubberband& a = map.OverlayArea;
    EXPECT_EQ((Tiles { a.Left, a.Top, a.Width, a.Height }), (Tiles { 0, 0, 4, 3 }));
    EXPECT_EQ(map.OverlaySection->RegionTiles, -1) << "both layers, whatever the filters say";
    EXPECT_EQ(map.OverlaySection->RegionHeight, -1);
    // Twelve tiles and 48 heights, that is 4 × 3 tiles of 2 × 2 cells, all read 0 while the whole
    // map floats.
    EXPECT_EQ(map.TileMap, std::vector<int32_t>(12, 0));
    EXPECT_EQ(map.Heights, std::vector<uint8_t>(48, 0));
    EXPECT_EQ(map.OverlaySection->tileCount(), 12);
    EXPECT_EQ(SelectedSection, chosen);
    EXPECT_EQ(chosen->heightData(), chosenHeights);
    EXPECT_EQ(chosen->Holds, 0);

    map.OverlayPaste();
    EXPECT_EQ(snapshot(), original);
}

TEST_F(FloatingTest, ADroppedPaletteSectionFloatsAsACopyThatNeverChangesTheLibrarys)
{
    auto library = librarySection("cliff.sct", 2, 1);
    const std::vector<uint8_t> libraryHeights = library->heightData();
    SelectedSection = library;
    MapCanvas.CanvasCursor.Show();
    // Scrolled one tile each way, so the drop lands at tile (1, 1), the view's top-left corner.
    map.ViewX = 1;
    map.ViewY = 1;

    map.OverlayPut();
    ASSERT_TRUE(map.OverlayArea.Usable);
    // The floating section is a copy distinct from the library's; OverlayOrigin keeps the library
    // section, whose Holds counts the copy.
    EXPECT_NE(map.OverlaySection, library);
    EXPECT_EQ(map.OverlayOrigin, library);
    EXPECT_EQ(map.OverlaySection->Name, "cliff.sct");
    EXPECT_EQ(library->Holds, 1);
    const classRubberband& a = map.OverlayArea;
    EXPECT_EQ((Tiles { a.Left, a.Top, a.Width, a.Height }), (Tiles { 1, 1, 2, 1 }));
    EXPECT_TRUE(SelectedSection->Name.empty()) << "the palette choice is cleared";
    // The palette is redrawn once to show the cleared choice, and the cursor hides while the block
    // floats.
    EXPECT_EQ(seam.paletteRedraws[size_t(ui::Surface::SectionPalette)], 1);
    EXPECT_FALSE(MapCanvas.CanvasCursor.Visible());

    // Brushing, setting heights and filling the block from the same section, chosen again.
    map.SetHeight(cell(2, 2), 200);
    map.OverlaySetHeight(99);
    SelectedSection = library;
    map.FillOverlay();
    EXPECT_EQ(map.GetHeight(cell(2, 2)), 99) << "not filled from itself";
    EXPECT_EQ(library->heightData(), libraryHeights);

    map.OverlayPaste();
    EXPECT_EQ(library->Holds, 0);
    EXPECT_EQ(library->heightData(), libraryHeights) << "memory-only: never released";
    // The map had tiles 0 to 11, so the block's two tiles are appended as 12 and 13.
    EXPECT_EQ(tileAt(1, 1), 12) << "its tiles are appended to the map's";
    EXPECT_EQ(tileAt(2, 1), 13);
    EXPECT_EQ(heightAt(2, 2), 99);

    // Nothing is chosen now: a second drop floats nothing.
    map.OverlayPut();
    EXPECT_FALSE(map.OverlayArea.Usable);

    // A section read from an archive lets go of its data once its last copy is put down.
    auto loaded = librarySection("ridge.sct", 1, 1);
    loaded->Hold = 0;
    SelectedSection = loaded;
    ASSERT_TRUE(map.OverlayPutAt(0, 0));
    map.OverlayPaste();
    EXPECT_EQ(loaded->Holds, 0);
    EXPECT_TRUE(loaded->tileData().empty());
    EXPECT_EQ(loaded->Selected, 0);
}

TEST_F(FloatingTest, APutDownStartedFromItsOwnEventPumpIsRefused)
{
    auto library = librarySection("cliff.sct", 1, 1);
    SelectedSection = library;
    map.OverlayPut();
    ASSERT_EQ(library->Holds, 1);
    const std::shared_ptr<classSection> floating = map.OverlaySection;
    bool nestedRan = false;
    // Queued, the lambda runs only when an event loop is pumped. Its running during the paste
    // below shows that the paste pumps events while it works.
    QMetaObject::invokeMethod(
        &canvasWindow,
        [&] {
            nestedRan = true;
            map.OverlayPaste();
            EXPECT_EQ(map.OverlaySection, floating) << "the nested put-down is refused";
            EXPECT_EQ(library->Holds, 1);
            classRubberband area = band(0, 0, 64, 64);
            map.OverlaySet(area);
            EXPECT_EQ(map.OverlaySection, floating) << "the nested lift is refused";
        },
        Qt::QueuedConnection);

    // The outer paste finishes on its own: one release, tile (0, 0) takes appended tile 12, and
    // tile (1, 0) keeps its original 1, since the one-tile section covers only (0, 0).
    map.OverlayPaste();
    EXPECT_TRUE(nestedRan);
    EXPECT_EQ(library->Holds, 0) << "put down once";
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_EQ(tileAt(0, 0), 12);
    EXPECT_EQ(tileAt(1, 0), 1);
}

TEST_F(FloatingTest, AFailureInTheMiddleLeavesTheMapAsItWas)
{
    // A put-down that fails after it matched and appended tiles: the map keeps none of it and
    // the block still floats.
    SelectedSection = librarySection("cliff.sct", 2, 1);
    ASSERT_TRUE(map.OverlayPutAt(0, 0));
    const std::shared_ptr<classSection> floating = map.OverlaySection;
    seam.onStatusBarUpdate = [] { throw std::runtime_error("out of space"); };
    // The thrown text reaches the user, and the map matches the snapshot taken before the drop.
    map.OverlayPaste();
    EXPECT_EQ(snapshot(), original);
    EXPECT_TRUE(map.OverlayArea.Usable);
    EXPECT_EQ(map.OverlaySection, floating);
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_TRUE(user.lastMessage()->text.contains("out of space"));

    seam.onStatusBarUpdate = nullptr;
    map.OverlayPaste();
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_EQ(tileAt(0, 0), 12);
    // Fourteen checksums: the twelve map tiles plus the section's two, appended once even though
    // the failed attempt had appended them too.
    EXPECT_EQ(map.TileChecksums.size(), 14u);

    // A lift that fails takes nothing and leaves no hole.
    const Snapshot before = snapshot();
    user.clear();
    seam.onStatusBarUpdate = [] { throw std::runtime_error("out of space"); };
    liftTiles(0, 0, 2, 2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(map.OverlayArea.Usable);
    // A failed lift leaves no message for the user.
    EXPECT_TRUE(user.messages().isEmpty());
}
