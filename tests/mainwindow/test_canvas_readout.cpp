// The started editor's canvas after an act: the status read-out shows the cell under the pointer
// as the act left it, and a feature rectangle begun past the map's edge selects what it covers.
#include "canvas_map_fixture.h"
#include "main_window_fixture.h"

#include "canvas/classRubberband.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmPopup.h"
#include "support/loaded_feature.h"
#include "view/current_map_view.h"

#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

class CanvasReadOut : public CanvasMapTest
{
protected:
    // A map of 16 x 16 tiles, 512 pixels a side, with room on the canvas past its right edge.
    void SetUp() override
    {
        startWithMap("readout.tnt", 16, 16);
        ASSERT_GT(window->Canvas->width(), 640);
    }
    void TearDown() override
    {
        SelectionRubberband = classRubberband();
        CanvasMapTest::TearDown();
    }
    std::string readOut() const { return window->StatusPanels[2]->text().toStdString(); }
    uint8_t& height(int32_t col, int32_t row) { return map().Heights[size_t(row * 32 + col)]; }
    // The pointer comes to rest on the canvas at `at`, as the window system tells it. It comes
    // from a pixel away: a move to where the last window's test left it would be dropped.
    void restPointer(QPoint at)
    {
        for (const QPoint point : { at + QPoint(1, 1), at }) {
            QTest::mouseMove(window->windowHandle(), window->Canvas->mapTo(window.get(), point));
            QApplication::processEvents();
        }
        ASSERT_TRUE(window->Canvas->underMouse());
    }
};

} // namespace

TEST_F(CanvasReadOut, AClickOfTheHeightToolShowsTheHeightItLeftWithoutAMove)
{
    height(2, 2) = 140;
    tool("Height");
    moveTo(QPoint(40, 40), Qt::NoButton);
    ASSERT_EQ(readOut(), "x: 2, y: 2, h: 140 ");
    act([&] { press(QPoint(40, 40)); }, "a press");
    EXPECT_EQ(height(2, 2), 144);
    EXPECT_EQ(readOut(), "x: 2, y: 2, h: 144 ") << "shown at the press";
    act([&] { release(QPoint(40, 40)); }, "a release");
    EXPECT_EQ(readOut(), "x: 2, y: 2, h: 144 ");

    // A stroke shows each cell as it leaves it.
    height(3, 2) = 10;
    act([&] { moveTo(QPoint(50, 40)); }, "a stroke");
    EXPECT_EQ(readOut(), "x: 3, y: 2, h: 14 ");
    release(QPoint(50, 40));
}

TEST_F(CanvasReadOut, AfterARubberBandTheReadOutShowsTheCellUnderThePointerNotZeros)
{
    height(7, 7) = 90;
    toolbarButton("region");
    ASSERT_EQ(Mode, CursorMode::Selection);
    drag({ QPoint(40, 40), QPoint(116, 116) });
    ASSERT_TRUE(map().OverlayArea.Usable) << "the rectangle was lifted";
    // The cell lies in the floating block, which holds its height now.
    EXPECT_EQ(readOut(), "x: 7, y: 7, h: 90 ");
    EXPECT_EQ(window->StatusPanels[3]->text(), "(96, 96) ");
}

TEST_F(CanvasReadOut, ACommandThatRefreshesTheStatusKeepsTheReadOutOfTheCellUnderThePointer)
{
    height(5, 4) = 33;
    restPointer(QPoint(80, 72));
    ASSERT_EQ(readOut(), "x: 5, y: 4, h: 33 ");
    run("mnuEditSelectAll");
    QApplication::processEvents();
    ASSERT_TRUE(map().OverlayArea.Usable);
    EXPECT_EQ(readOut(), "x: 5, y: 4, h: 33 ");
    EXPECT_EQ(window->StatusPanels[3]->text(), "(512, 512) ");
}

TEST_F(CanvasReadOut, ACommandGivenByItsKeyLeavesTheReadOutOfTheCellUnderThePointer)
{
    auto tree = feature("pine");
    tree->FootprintX = tree->FootprintY = 1;
    const int32_t cell = 4 * 32 + 5;
    map().FeatureMap[size_t(cell)] = map().FeatureAdd(tree);
    map().SelectedFeatureCells.add(cell);
    tool("Features");
    restPointer(QPoint(80, 72));
    ASSERT_EQ(window->StatusPanels[4]->text(), "pine ");

    // Del clears the selected tree under the pointer: its name goes from the read-out.
    key(Qt::Key_Delete);
    ASSERT_EQ(map().FeatureMap[size_t(cell)], classTAMap::NoFeature);
    EXPECT_TRUE(window->StatusPanels[4]->isHidden());
}

TEST_F(CanvasReadOut, TheRegionsSetHeightShowsTheHeightItSetUnderThePointer)
{
    tool("Height");
    toolbarButton("region");
    drag({ QPoint(40, 40), QPoint(116, 116) });
    ASSERT_TRUE(SelectionRubberband.Usable);
    restPointer(QPoint(88, 72));
    ASSERT_EQ(readOut(), "x: 5, y: 4, h: 0 ");

    // The pop-up's item, as the right button inside the region offers it: height, randomness.
    user.answerInput("200");
    user.answerInput("0");
    FrmPopup::instance().item("mnuRegionSetHeight")->trigger();
    QApplication::processEvents();
    // The rectangle was lifted: the floating block holds the heights set.
    ASSERT_EQ(map().GetHeight(4 * 32 + 5), 200);
    EXPECT_EQ(readOut(), "x: 5, y: 4, h: 200 ");
}
