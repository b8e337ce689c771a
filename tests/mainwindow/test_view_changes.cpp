// The map maker's acts through the window leave no stale pixel: after each act the canvas shows
// what a full redraw of the same view shows, with the view filters off while the tool shows
// their layer, after a height map imported or a sea level set with the height views on, and
// through a map maker's session with every tool.
#include "canvas_map_fixture.h"

#include "canvas/canvas_state.h"
#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmMapSettings.h"
#include "dialogs/modal_dialog.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "support/bmp_fixture.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/loaded_feature.h"
#include "widgets/number_box.h"

#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace {

class ViewChanges : public CanvasMapTest
{
protected:
    // Each act is checked against a forced full redraw here, so that a stale pixel fails the
    // test where it shows rather than stopping the run.
    void SetUp() override { CheckKeptViews = false; }
    void TearDown() override { CanvasMapTest::TearDown(); }

    // The editor with a map of 40 x 30 tiles whose first four players have start positions
    // spread over the canvas, the others none.
    void startWithFourPlayers()
    {
        const QString path = QDir(dir.path()).filePath("four.tnt");
        {
            classTAMap made;
            made.CreateNewMap(40, 30);
            made.TileData.resize(7 * classTAMap::TileBytes);
            for (size_t i = 0; i < made.TileData.size(); ++i)
                made.TileData[i] = uint8_t((i / 1024) * 37 + (i % 32) * 3 + (i / 32 % 32) * 5);
            for (size_t i = 0; i < made.TileMap.size(); ++i)
                made.TileMap[i] = int32_t((i * 3 + i / 40) % 7);
            for (size_t p = 1; p < made.StartX.size(); ++p) {
                made.StartX[p] = p <= 4 ? int32_t(100 + 150 * p) : 0;
                made.StartZ[p] = p <= 4 ? int32_t(80 + 90 * p) : 0;
            }
            made.SaveTNT(path.toStdString());
        }
        answerQuickLoad();
        start({ "quorvane", path });
        ASSERT_EQ(CurrentMap, 0);
        QApplication::processEvents();
    }

    // Trees of a sprite archive of the test's on every fifth cell.
    void plantTrees()
    {
        map().MapFeatures.push_back(pictureTree(dir.path()));
        for (size_t cell = 2; cell < map().FeatureMap.size(); cell += 5)
            map().FeatureMap[cell] = 0;
        map().DrawMap();
        QApplication::processEvents();
    }

    // A wheel notch over the canvas, and what it changes drawn and painted.
    void scrollDown()
    {
        turnWheel(window->Canvas, QPoint(200, 200), QPoint(0, -120));
        QApplication::processEvents();
    }

    // How many of the four markers' centres show the player's colour.
    int markersShown() const
    {
        const classTAMap& m = map();
        int shown = 0;
        for (size_t p = 1; p <= 4; ++p) {
            const int32_t x = m.StartX[p] - m.ViewX * 32, y = m.StartZ[p] - m.ViewY * 32;
            if (x > 0 && y > 0 && x < MapCanvas.ScaleWidth && y < MapCanvas.ScaleHeight
                && FastWins[0].bits()[size_t(y) * size_t(FastWins[0].BmpWidth) + size_t(x)]
                    == StartColors[p])
                ++shown;
        }
        return shown;
    }
};

} // namespace

TEST_F(ViewChanges, TakingTheStartPositionToolWithItsFilterOffShowsEveryMarker)
{
    startWithFourPlayers();
    toolbarButton("overstarting");
    QApplication::processEvents();
    ASSERT_FALSE(ShowStartingPositions);
    EXPECT_EQ(markersShown(), 0);
    tool("Special");
    QApplication::processEvents();
    // Player 5, the fifth row of the start-position palette.
    QTest::mouseClick(window->PicSpecial, Qt::LeftButton, {}, QPoint(10, 4 * 62 + 10));
    ASSERT_EQ(SelectedStartPosition, 5);
    const QPoint middle(MapCanvas.ScaleWidth / 2, MapCanvas.ScaleHeight / 2);
    click(middle);
    EXPECT_EQ(map().StartX[5], middle.x());
    EXPECT_EQ(markersShown(), 4) << "the tool shows every player's marker";
    EXPECT_EQ(stalePixels(), "") << "after the click";
    scrollDown();
    ASSERT_GT(map().ViewY, 0);
    EXPECT_EQ(stalePixels(), "") << "after a scroll";
    // Another tool takes the markers away again.
    tool("Tiles");
    QApplication::processEvents();
    EXPECT_EQ(markersShown(), 0);
    EXPECT_EQ(stalePixels(), "") << "after the tiles tool was taken";
}

TEST_F(ViewChanges, AnImportedHeightMapAndANewSeaLevelShowInTheHeightViews)
{
    startWithMap("hills.tnt", 40, 30);
    toolbarButton("overheight");
    QApplication::processEvents();
    ASSERT_TRUE(ShowHeight);
    // Ridges one pixel per cell, larger than the map.
    fixture::BmpFields heights;
    heights.width = 90;
    heights.height = 70;
    for (int32_t y = 0; y < heights.height; ++y)
        for (int32_t x = 0; x < heights.width; ++x)
            heights.pixels.push_back(uint8_t((x * 7 + y * 3) % 160));
    const QString file = QDir(dir.path()).filePath("ridges.bmp");
    fixture::writeFile(file, fixture::bmpBytes(heights));
    user.answerFile(file);
    run("mnuSpecialImportHeightMap");
    ASSERT_EQ(map().Heights[size_t(map().Width()) + 1], 10);
    EXPECT_EQ(stalePixels(), "") << "the heights imported";
    scrollDown();
    EXPECT_EQ(stalePixels(), "") << "scrolled after the import";

    toolbarButton("overcontour");
    QApplication::processEvents();
    ASSERT_TRUE(ShowContour);
    EXPECT_TRUE(openThrough<FrmMapSettings>("mnuMapSettings", [](FrmMapSettings& dialog) {
        dialog.Scroll[4]->box()->setText("77");
        dialog.CmdOK->click();
    }));
    QApplication::processEvents();
    ASSERT_EQ(map().GetSealevel(), 77);
    EXPECT_EQ(stalePixels(), "") << "the sea level set";
    scrollDown();
    EXPECT_EQ(stalePixels(), "") << "scrolled after the sea level";
}

TEST_F(ViewChanges, AMapMakersSessionLeavesNoStalePixel)
{
    // Each tool taken after its view filter was turned off, then an edit and a scroll; the
    // heightfield and the contour view with the brush; a palette section dropped, moved with
    // the scroll and put down. After every act the canvas on the screen is what a full redraw
    // shows.
    startWithFourPlayers();
    plantTrees();
    const std::shared_ptr<classFeature> tree = map().MapFeatures[1];
    const QPoint middle(MapCanvas.ScaleWidth / 2, MapCanvas.ScaleHeight / 2);
    auto after = [&](const std::string& act) {
        EXPECT_EQ(stalePixels(), "") << act;
        scrollDown();
        EXPECT_EQ(stalePixels(), "") << act << ", then a scroll";
    };

    toolbarButton("overfeatures");
    tool("Features");
    QApplication::processEvents();
    // With no feature selected yet, a band drawn with the right button frames the trees it
    // meets.
    ASSERT_TRUE(map().SelectedFeatureCells.none());
    drag({ middle - QPoint(120, 80), middle - QPoint(60, 40), middle - QPoint(20, 10) },
        Qt::RightButton);
    ASSERT_FALSE(map().SelectedFeatureCells.none()) << "the band selected trees";
    after("trees selected with a rubber band");
    SelectedFeatures = { tree };
    click(middle + QPoint(40, 0));
    after("a feature placed with the features filter off");
    SelectedFeatures = { tree, tree };
    click(middle);
    click(middle + QPoint(60, 30), Qt::RightButton);
    after("features sprayed and erased");
    SelectedFeatures.assign(1, nullptr);
    toolbarButton("overfeatures");

    toolbarButton("overstarting");
    tool("Special");
    QApplication::processEvents();
    QTest::mouseClick(window->PicSpecial, Qt::LeftButton, {}, QPoint(10, 2 * 62 + 10));
    click(middle - QPoint(100, 50));
    after("a start position moved with the start filter off");
    toolbarButton("overstarting");

    tool("Height");
    for (const char* view : { "overheight", "overcontour" }) {
        toolbarButton(view);
        QApplication::processEvents();
        click(middle + QPoint(-30, 20));
        click(middle + QPoint(10, -20), Qt::RightButton);
        after(std::string("the brush over the view ") + view);
        toolbarButton(view);
    }

    tool("Tiles");
    click(middle + QPoint(70, 70));
    after("a tile painted");

    tool("Sections");
    auto section = std::make_shared<classSection>();
    section->Copy("drop.sct", 2, 2, std::vector<uint8_t>(1024, 201), std::vector<int32_t> { 0 },
        std::vector<int16_t>(4, 0), std::vector<uint8_t>(16, 120));
    SelectedSection = section;
    click(middle);
    ASSERT_TRUE(map().OverlayArea.Usable) << "the section floats";
    after("a section dropped");
    run("mnuEditDeselect");
    ASSERT_FALSE(map().OverlayArea.Usable) << "the section was put down";
    after("the section put down");
}
