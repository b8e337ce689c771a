// Edits on the started editor's canvas that must lose no work: Cut and Clear act on the block
// just selected, not on features placed before it; a quick drag of the tile tool paints every
// block it crosses; Copy to Palette of a block moved past the map's edge keeps all of it, in
// the palette's picture too; the tile tool puts a floating block down before it paints, and
// height strokes across one show and are saved.
#include "canvas_map_fixture.h"
#include "main_window_fixture.h"

#include "archive_index/index_globals.h"
#include "canvas/canvas_state.h"
#include "canvas/tool_state.h"
#include "document/classTAMap.h"
#include "features/feature_globals.h"
#include "dialogs/FrmMapResize.h"
#include "mainwindow/FrmPopup.h"
#include "platform/hpi/hpiutil.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"
#include "support/palette_colours.h"
#include "support/sct_fixture.h"

#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <set>
#include <utility>
#include <vector>

namespace {

using Block = std::pair<int32_t, int32_t>;

class CanvasEdits : public CanvasMapTest
{
protected:
    // A map of 16 x 16 tiles, 512 pixels a side: the canvas shows all of it and blank ground
    // past its right edge.
    void startWithMap()
    {
        CanvasMapTest::startWithMap("edits.tnt", 16, 16);
        ASSERT_GT(window->Canvas->width(), 640) << "room past the map's right edge";
        ASSERT_GT(window->Canvas->height(), 400);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "the shortcuts need it";
    }

    // A section library of one world, from a game archive of one section.
    void loadRockLibrary()
    {
        const QString game = QDir(dir.path()).filePath("game.hpi");
        const std::vector<uint8_t> rock = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
        ASSERT_TRUE(fixture::writeGameArchive(game.toStdString(),
            { { "sections\\greenworld\\rocks\\r1.sct", std::string(rock.begin(), rock.end()) } }));
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(game.toStdString());
        LoadSectionLibrary();
        SectionLibrary.CreateTabs();
    }

    // Both trees chosen, sprayed at full density with radius 1 at a point of the canvas: the
    // nine cells around it take one each.
    void sprayAt(QPoint at)
    {
        tool("Features");
        SelectedFeatures = { feature("pine"), feature("spruce") };
        FeatureRadius = 1;
        FeatureDensity = 10;
        FeatureFill = { 0, 255, 0 };
        click(at);
    }
    // The ways a map maker floats a block and holds the tool of that key: lifted with the
    // Sections tool or in selection mode, the tool taken after, or the clipboard pasted while
    // the tool is held.
    struct FloatedBlock
    {
        std::string name;
        std::function<void()> floatAndTake;
        // The tool was taken while the block floated.
        bool takenAfter;
    };
    std::vector<FloatedBlock> waysToFloatABlock(const char* key)
    {
        const std::string named = key;
        return {
            { "lifted with the Sections tool, then the " + named + " tool taken",
                [this, key] {
                    tool("Sections");
                    drag({ QPoint(64, 64), QPoint(192, 192) });
                    ASSERT_TRUE(map().OverlayArea.Usable);
                    tool(key);
                },
                true },
            { "lifted in selection mode, the " + named + " tool taken, then the default mode",
                [this, key] {
                    toolbarButton("region");
                    drag({ QPoint(96, 64), QPoint(224, 160) });
                    ASSERT_TRUE(map().OverlayArea.Usable);
                    tool(key);
                    toolbarButton("default");
                },
                true },
            { "the clipboard pasted while the " + named + " tool is held",
                [this, key] {
                    tool("Sections");
                    drag({ QPoint(32, 32), QPoint(160, 160) });
                    this->key(Qt::Key_C, Qt::ControlModifier);
                    tool(key);
                    this->key(Qt::Key_V, Qt::ControlModifier);
                    ASSERT_TRUE(map().OverlayArea.Usable) << "the copy floats at the view's corner";
                },
                false },
        };
    }
    // The map saved through File > Save As as name.ufo in the test's folder, then read from
    // that archive as a later session reads it; null when it could not be.
    std::unique_ptr<classTAMap> savedAndReadBack(const std::string& name)
    {
        const QString saved = QDir(dir.path()).filePath(QString::fromStdString(name + ".ufo"));
        user.answerFile(saved);
        run("mnuFileSaveAs");
        const int32_t handle = hpi::HPIOpen(saved.toStdString());
        if (handle == 0)
            return nullptr;
        auto loaded = std::make_unique<classTAMap>();
        loaded->LoadMapHPI(saved.toStdString(), handle, "maps\\" + name + ".tnt");
        hpi::HPIClose(handle);
        if (!loaded->MapLoaded)
            return nullptr;
        return loaded;
    }

    size_t featuresOnMap() const
    {
        size_t n = 0;
        for (int16_t v : map().FeatureMap)
            n += v >= 0 ? 1 : 0;
        return n;
    }
    int32_t tileAt(int32_t col, int32_t row) const
    {
        return map().TileMap[size_t(row * (map().Width() / 2) + col)];
    }
};

} // namespace

TEST_F(CanvasEdits, CutAndClearActOnTheNewSelectionNotOnFeaturesSprayedBefore)
{
    startWithMap();
    ClipboardSection = std::make_shared<classSection>();
    auto dropped = std::make_shared<classSection>();
    dropped->Copy("drop.sct", 1, 1, sctfixture::tilePattern(3), std::vector<int32_t> { 0 },
        std::vector<int16_t> { 0 }, std::vector<uint8_t>(4, 9));

    struct Case
    {
        const char* name;
        std::function<void()> select;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The block whose tiles the map is left without, in tiles: left, top, right, bottom.
        int32_t left, top, right, bottom;
    };
    const std::vector<Case> cases {
        { "a rectangle drawn, then Ctrl+X",
            [&] {
                tool("Sections");
                drag({ QPoint(64, 64), QPoint(112, 96), QPoint(160, 128) });
            },
            Qt::Key_X, Qt::ControlModifier, 2, 2, 4, 3 },
        { "a rectangle drawn, then Del",
            [&] {
                tool("Sections");
                drag({ QPoint(288, 32), QPoint(352, 96) });
            },
            Qt::Key_Delete, Qt::NoModifier, 9, 1, 10, 2 },
        { "the clipboard pasted, then Ctrl+X", [&] { key(Qt::Key_V, Qt::ControlModifier); },
            Qt::Key_X, Qt::ControlModifier, 0, 0, -1, -1 },
        { "a palette section dropped, then Del",
            [&] {
                tool("Sections");
                SelectedSection = dropped;
                click(QPoint(200, 260));
            },
            Qt::Key_Delete, Qt::NoModifier, 0, 0, -1, -1 },
        { "Select All, then Del", [&] { key(Qt::Key_A, Qt::ControlModifier); }, Qt::Key_Delete,
            Qt::NoModifier, 0, 0, 15, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sprayed 250 pixels and more away from every block selected.
        sprayAt(QPoint(424, 424));
        ASSERT_FALSE(map().SelectedFeatureCells.none()) << "the sprayed trees show as selected";
        const std::vector<int16_t> sprayed = map().FeatureMap;
        const size_t trees = featuresOnMap();

        c.select();
        ASSERT_TRUE(map().OverlayArea.Usable) << "a block floats";
        EXPECT_TRUE(map().SelectedFeatureCells.none()) << "the new selection replaced the trees";
        key(c.key, c.modifiers);

        EXPECT_EQ(map().FeatureMap, sprayed) << "every tree is still on the map";
        EXPECT_EQ(featuresOnMap(), trees);
        EXPECT_FALSE(map().OverlayArea.Usable) << "the block itself went";
        for (int32_t row = c.top; row <= c.bottom; ++row)
            for (int32_t col = c.left; col <= c.right; ++col)
                EXPECT_EQ(tileAt(col, row), 0) << "tile " << col << ", " << row;
    }
    EXPECT_EQ(ClipboardSection->Width, 3) << "the rectangle cut first is what the clipboard holds";
    EXPECT_EQ(ClipboardSection->Height, 2);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(CanvasEdits, DelRemovesTheFeaturesJustPlacedAndKeepsTheBlockFloating)
{
    startWithMap();
    tool("Sections");
    drag({ QPoint(32, 32), QPoint(128, 128) });
    ASSERT_TRUE(map().OverlayArea.Usable);

    // The brush, one tree placed at three grid points, then the spray.
    tool("Features");
    SelectedFeatures = { feature("pine") };
    for (int x : { 320, 352, 384 })
        click(QPoint(x, 320));
    EXPECT_EQ(featuresOnMap(), 3u);
    key(Qt::Key_Delete);
    EXPECT_EQ(featuresOnMap(), 0u) << "Del took the trees just placed";
    EXPECT_TRUE(map().OverlayArea.Usable) << "and left the block floating";

    sprayAt(QPoint(424, 424));
    EXPECT_EQ(featuresOnMap(), 9u);
    key(Qt::Key_Delete);
    EXPECT_EQ(featuresOnMap(), 0u);
    EXPECT_TRUE(map().OverlayArea.Usable);
    key(Qt::Key_Delete);
    EXPECT_FALSE(map().OverlayArea.Usable) << "with no trees selected, Del drops the block";
}

TEST_F(CanvasEdits, AQuickDragOfTheTileToolPaintsEveryBlockOnItsWay)
{
    startWithMap();
    tool("Tiles");
    QTest::mouseClick(window->PicTilePalette, Qt::LeftButton, {}, QPoint(34 + 10, 10));
    ASSERT_EQ(map().SelectedTile, 1) << "the second tile of the palette";
    const std::vector<int32_t> before = map().TileMap;

    struct Case
    {
        const char* name;
        std::vector<QPoint> pointer;
        std::set<Block> painted;
    };
    const std::vector<Case> cases {
        { "along a row in 50-pixel steps",
            { QPoint(10, 40), QPoint(60, 40), QPoint(110, 40), QPoint(160, 40) },
            { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } } },
        // y = 110 + (x - 10) / 2 enters row 4 at x = 46 and row 5 at x = 110.
        { "down a slope in one movement", { QPoint(10, 110), QPoint(170, 190) },
            { { 0, 3 }, { 1, 3 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 3, 5 }, { 4, 5 }, { 5, 5 } } },
        { "up the same slope", { QPoint(170, 190), QPoint(10, 110) },
            { { 0, 3 }, { 1, 3 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 3, 5 }, { 4, 5 }, { 5, 5 } } },
        { "out past the map's right edge and back",
            { QPoint(440, 300), QPoint(600, 300), QPoint(470, 340) },
            { { 13, 9 }, { 14, 9 }, { 15, 9 }, { 14, 10 }, { 15, 10 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map().TileMap = before;
        map().DrawMap();
        drag(c.pointer);
        std::vector<int32_t> expected = before;
        for (const auto& [col, row] : c.painted)
            expected[size_t(row * 16 + col)] = 1;
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t col = 0; col < 16; ++col)
                EXPECT_EQ(tileAt(col, row), expected[size_t(row * 16 + col)])
                    << "tile " << col << ", " << row;
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(CanvasEdits, CopyToPaletteOfABlockPastTheMapsEdgeKeepsTheWholeBlock)
{
    startWithMap();
    loadRockLibrary();
    QApplication::processEvents();
    classTAMap& m = map();
    for (size_t i = 0; i < m.Heights.size(); ++i)
        m.Heights[i] = uint8_t(1 + i % 250);
    tool("Sections");

    struct Case
    {
        const char* name;
        // The block's top-left tile where it is lifted, 3 x 3 tiles, and the tiles it is
        // dragged by.
        int32_t col, row, byCols, byRows;
    };
    const std::vector<Case> cases {
        { "past the right edge", 12, 2, 3, 0 },
        { "past the bottom edge", 4, 12, 0, 2 },
        { "past the top-left corner", 0, 0, -2, -1 },
        { "wholly off the map", 6, 6, 12, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block as the map holds it: the picture of each tile and the heights.
        std::vector<std::vector<uint8_t>> pictures;
        std::vector<uint8_t> heights;
        for (int32_t row = c.row; row < c.row + 3; ++row)
            for (int32_t col = c.col; col < c.col + 3; ++col) {
                const auto at = m.TileData.begin() + std::ptrdiff_t(tileAt(col, row)) * 1024;
                pictures.emplace_back(at, at + 1024);
            }
        for (int32_t row = 2 * c.row; row < 2 * c.row + 6; ++row)
            for (int32_t col = 2 * c.col; col < 2 * c.col + 6; ++col)
                heights.push_back(m.Heights[size_t(row * m.Width() + col)]);

        const QPoint corner(c.col * 32, c.row * 32), grip = corner + QPoint(16, 16);
        drag({ corner, corner + QPoint(96, 96) });
        ASSERT_TRUE(m.OverlayArea.Usable);
        drag({ grip, grip + QPoint(c.byCols * 16, c.byRows * 16),
            grip + QPoint(c.byCols * 32, c.byRows * 32) });
        ASSERT_EQ(m.OverlayArea.Left, c.col + c.byCols);
        ASSERT_EQ(m.OverlayArea.Top, c.row + c.byRows);
        run("mnuEditCopyRegion");

        const auto& rocks = SectionLibrary.worlds()[0]->categories()[0]->sections();
        ASSERT_GE(rocks.size(), 2u);
        const classSection& copy = *rocks.back();
        ASSERT_EQ(copy.Width, 3);
        ASSERT_EQ(copy.Height, 3);
        for (size_t cell = 0; cell < 9; ++cell) {
            const auto tile = std::ptrdiff_t(uint16_t(copy.mapData()[cell]));
            const auto at = copy.tileData().begin() + tile * 1024;
            EXPECT_EQ(std::vector<uint8_t>(at, at + 1024), pictures[cell]) << "tile " << cell;
        }
        EXPECT_EQ(copy.heightData(), heights);
        // The palette's picture of the whole block, the part past the map's edge too: 128 x 128
        // pixels for its 96, each tile's middle showing that tile (within a pixel of where the
        // picture samples it).
        ASSERT_EQ(copy.minimapData().size(), 128u * 128u);
        for (size_t cell = 0; cell < 9; ++cell) {
            const int32_t tileX = int32_t(cell % 3), tileY = int32_t(cell / 3);
            const int32_t x = (32 * tileX + 16) * 4 / 3, y = (32 * tileY + 16) * 4 / 3;
            const int32_t px = x * 3 / 4 - 32 * tileX, py = y * 3 / 4 - 32 * tileY;
            const uint8_t shown = copy.minimapData()[size_t(y * 128 + x)];
            bool fromTile = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    fromTile
                        = fromTile || pictures[cell][size_t((py + dy) * 32 + px + dx)] == shown;
            EXPECT_TRUE(fromTile) << "the picture of tile " << cell;
        }
        // Dropped, so that the next block is lifted from the map as it was.
        run("mnuEditClear");
        ASSERT_FALSE(m.OverlayArea.Usable);
    }
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();

    // The archive the world is exported into gives a later session the same pictures.
    const std::vector<std::shared_ptr<classSection>> copies
        = SectionLibrary.worlds()[0]->categories()[0]->sections();
    const QString tileset = QDir(dir.path()).filePath("greenworld.hpi");
    user.answerFile(tileset);
    run("mnuSectionsExportGroup");
    ASSERT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    ASSERT_EQ(copies.size(), cases.size() + 1);
    for (size_t i = 1; i < copies.size(); ++i) {
        SCOPED_TRACE(cases[i - 1].name);
        classSection later;
        later.Name = copies[i]->Name;
        later.HPIName = tileset.toStdString();
        later.Filename = "sections\\greenworld\\rocks\\" + copies[i]->Name;
        ASSERT_TRUE(later.LoadMini());
        EXPECT_EQ(later.minimapData(), copies[i]->minimapData());
    }
}

TEST_F(CanvasEdits, ThePalettePictureOfABlockHangingPastTheEdgeShowsItsOwnTiles)
{
    // A map of 48 x 36 tiles resized to 40 x 30, so that its last columns hold patterned tiles.
    CanvasMapTest::startWithMap("wide.tnt", 48, 36);
    loadRockLibrary();
    ASSERT_TRUE(openThrough<FrmMapResize>("mnuMapResize", [](FrmMapResize& dialog) {
        dialog.TxtWidth->setText("40");
        dialog.TxtHeight->setText("30");
        dialog.CmdOK->click();
    }));
    classTAMap& m = map();
    ASSERT_EQ(m.Width(), 80);
    ASSERT_EQ(m.Height(), 60);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "Ctrl+P needs it";
    // The view scrolled to the map's right end, where the last two columns show.
    window->CanvasHScroll->setValue(window->CanvasHScroll->maximum());
    QApplication::processEvents();
    ASSERT_GT(m.ViewX, 0);
    ASSERT_TRUE(SelectedSection->Name.empty()) << "no section chosen";

    // The block as the map holds it: 2 x 2 tiles, 64 x 64 pixels, at columns 38 and 39.
    const auto blockPixel = [&m, this](int32_t x, int32_t y) {
        const int32_t tile = tileAt(38 + x / 32, 2 + y / 32);
        return m.TileData[size_t(tile) * 1024 + size_t((y % 32) * 32 + x % 32)];
    };
    std::vector<uint8_t> block;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            block.push_back(blockPixel(x, y));

    tool("Sections");
    const int32_t left = (38 - m.ViewX) * 32;
    drag({ QPoint(left + 2, 66), QPoint(left + 40, 100), QPoint(left + 62, 126) });
    ASSERT_TRUE(m.OverlayArea.Usable);
    ASSERT_EQ(m.OverlayArea.Left, 38);
    drag({ QPoint(left + 20, 80), QPoint(left + 36, 80), QPoint(left + 52, 80) });
    ASSERT_EQ(m.OverlayArea.Left, 39) << "one column hangs past the edge";
    key(Qt::Key_P, Qt::ControlModifier);
    const auto& rocks = SectionLibrary.worlds()[0]->categories()[0]->sections();
    ASSERT_EQ(rocks.size(), 2u) << "Ctrl+P filed the block";

    // The palette's second entry: the block's 64 pixels drawn over 128, each pixel twice.
    const auto samePicture = [&block, this](const char* when) {
        const QImage shown = window->PicSections->image();
        const int32_t top = window->TabSectionCategory->height() + 4 + 158;
        int32_t differing = 0, outside = 0;
        for (int32_t y = 0; y < 128; ++y)
            for (int32_t x = 0; x < 128; ++x) {
                const bool same = shown.pixel(4 + x, top + y)
                    == currentColour(block[size_t((y / 2) * 64 + x / 2)]);
                differing += !same;
                outside += !same && x >= 64;
            }
        EXPECT_EQ(differing, 0) << when << ", " << outside << " of them past the map's edge";
    };
    samePicture("copied");

    // Exported through the menu, and read back as the next start reads it.
    const QString tileset = QDir(dir.path()).filePath("greenworld.hpi");
    user.answerFile(tileset);
    run("mnuSectionsExportGroup");
    ASSERT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(tileset.toStdString());
    LoadSectionLibrary();
    SectionLibrary.CreateTabs();
    QApplication::processEvents();
    ASSERT_EQ(SectionLibrary.worlds()[0]->categories()[0]->sections().size(), 2u);
    samePicture("after a restart");
}

namespace {

// The picture of every 32-pixel block of the map, as the canvas shows it: a floating block's own
// tiles where it covers the map, the map's elsewhere.
std::vector<std::vector<uint8_t>> shownTiles(const classTAMap& m)
{
    const int32_t wide = m.Width() / 2, high = m.Height() / 2;
    std::vector<std::vector<uint8_t>> shown;
    for (int32_t row = 0; row < high; ++row)
        for (int32_t col = 0; col < wide; ++col) {
            const classSection& block = *m.OverlaySection;
            const int32_t c = col - m.OverlayArea.Left, r = row - m.OverlayArea.Top;
            const std::vector<uint8_t>* tiles = &m.TileData;
            size_t tile = size_t(m.TileMap[size_t(row * wide + col)]);
            if (m.OverlayArea.Usable && block.RegionTiles && c >= 0 && c < block.Width && r >= 0
                && r < block.Height) {
                tiles = &block.tileData();
                tile = uint16_t(block.mapData()[size_t(r * block.Width + c)]);
            }
            shown.emplace_back(tiles->begin() + std::ptrdiff_t(tile * 1024),
                tiles->begin() + std::ptrdiff_t(tile * 1024 + 1024));
        }
    return shown;
}

} // namespace

TEST_F(CanvasEdits, TheTileToolPutsAFloatingBlockDownSoThatEveryBlockPaintedIsSaved)
{
    startWithMap();
    const std::vector<FloatedBlock> cases = waysToFloatABlock("Tiles");
    tool("Tiles");
    QTest::mouseClick(window->PicTilePalette, Qt::LeftButton, {}, QPoint(34 + 10, 10));
    ASSERT_EQ(map().SelectedTile, 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const FloatedBlock& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.floatAndTake());
        if (c.takenAfter) {
            EXPECT_FALSE(map().OverlayArea.Usable) << "taking the tool put the block down";
            EXPECT_FALSE(MapCanvas.Selected.Visible()) << "and took its outline away";
        }
        ASSERT_EQ(ToolType, Tool::Tiles);
        ASSERT_EQ(Mode, CursorMode::Default);
        // What the map maker sees, then a stroke along row 3 across the block.
        std::vector<std::vector<uint8_t>> expected = shownTiles(map());
        ASSERT_GT(map().TileData.size(), 2048u);
        const std::vector<uint8_t> painted(
            map().TileData.begin() + 1024, map().TileData.begin() + 2048);
        drag({ QPoint(10, 100), QPoint(120, 100), QPoint(250, 100) });
        EXPECT_FALSE(map().OverlayArea.Usable) << "the block was put down first";
        for (int32_t col = 0; col <= 7; ++col)
            expected[size_t(3 * 16 + col)] = painted;
        EXPECT_EQ(shownTiles(map()), expected) << "the stroke shows, the block is in the map";

        // Saved without a question about a floating block, and read back as painted.
        user.clear();
        const std::unique_ptr<classTAMap> loaded = savedAndReadBack("painted" + std::to_string(i));
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(shownTiles(*loaded), expected) << "every painted block is in the file";
    }
}

TEST_F(CanvasEdits, AHeightStrokeAcrossAFloatingBlockShowsAndIsSaved)
{
    startWithMap();
    classTAMap& m = map();
    // Heights that differ from cell to cell, so that a block put down where it was lifted from,
    // over a stroke painted under it, would show.
    for (size_t i = 0; i < m.Heights.size(); ++i)
        m.Heights[i] = uint8_t(1 + i % 200);
    const auto heightsFilter = [this] { run("mnuRegionHeight"); };
    std::vector<FloatedBlock> cases = waysToFloatABlock("Height");
    cases.insert(cases.begin() + 2,
        { "lifted without its heights, then the Height tool taken",
            [&] {
                heightsFilter();
                tool("Sections");
                drag({ QPoint(32, 32), QPoint(160, 192) });
                heightsFilter();
                tool("Height");
            },
            true });
    SectionHeightOffset = 0;
    HeightCursorSize = 1;
    HeightInterval = 8;
    for (size_t i = 0; i < cases.size(); ++i) {
        const FloatedBlock& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.floatAndTake());
        ASSERT_EQ(ToolType, Tool::Height);
        ASSERT_EQ(Mode, CursorMode::Default);
        ASSERT_TRUE(m.OverlayArea.Usable) << "the height tools leave the block floating";
        const auto shown = [&m] {
            std::vector<uint8_t> cells(m.Heights.size());
            for (size_t n = 0; n < cells.size(); ++n)
                cells[n] = m.GetHeight(int32_t(n));
            return cells;
        };
        const std::vector<uint8_t> before = shown();
        // Along cell row 6, cell columns 0 to 8, across an edge of the block.
        std::vector<QPoint> stroke;
        for (int x = 8; x <= 136; x += 8)
            stroke.emplace_back(x, 100);
        drag(stroke);
        const std::vector<uint8_t> after = shown();
        const int32_t left = 2 * m.OverlayArea.Left, right = left + 2 * m.OverlayArea.Width;
        int32_t raisedOff = 0, raisedOn = 0;
        for (int32_t col = 0; col <= 8; ++col) {
            const size_t cell = size_t(6 * m.Width() + col);
            (col >= left && col < right ? raisedOn : raisedOff) += after[cell] > before[cell];
        }
        EXPECT_GT(raisedOff, 0) << "the stroke shows beside the block";
        EXPECT_GT(raisedOn, 0) << "and on it";

        // Save's question puts the block down; the file holds the heights as they showed.
        user.clear();
        user.answerMsgBox(ui::vbYes);
        const std::unique_ptr<classTAMap> loaded = savedAndReadBack("raised" + std::to_string(i));
        EXPECT_EQ(user.messages(),
            QStringList { "You have unpasted sections on your map.  Do you want to paste them "
                          "now?" });
        EXPECT_FALSE(m.OverlayArea.Usable);
        EXPECT_EQ(m.Heights, after) << "the block put down over the map as it showed";
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Heights, after) << "every cell the stroke raised is in the file";
    }
}

TEST_F(CanvasEdits, TheSolidHeightSliderSetsTheFloatingBlocksHeightsAndTheHeightfieldShowsThem)
{
    startWithMap();
    classTAMap& m = map();
    for (size_t i = 0; i < m.Heights.size(); ++i)
        m.Heights[i] = uint8_t(1 + i % 200);
    toolbarButton("overheight");
    tool("Sections");
    drag({ QPoint(64, 64), QPoint(192, 160) });
    ASSERT_TRUE(m.OverlayArea.Usable);
    tool("Height");
    window->optSolid->click();
    act(
        [this] {
            window->ScrollHeight->setValue(120);
            emit window->ScrollHeight->Click();
        },
        "the slider set to 120");
    const classRubberband& a = m.OverlayArea;
    for (int32_t row = 2 * a.Top; row < 2 * (a.Top + a.Height); ++row)
        for (int32_t col = 2 * a.Left; col < 2 * (a.Left + a.Width); ++col)
            ASSERT_EQ(m.GetHeight(col + row * m.Width()), 120) << col << ", " << row;
    EXPECT_EQ(m.Heights[0], 1) << "the map beside the block keeps its heights";
    const size_t corner = size_t(2 * a.Left + 2 * a.Top * m.Width());
    run("mnuEditDeselect");
    EXPECT_EQ(m.Heights[corner], 120) << "put down as shown";
}
