// The editing tools in the started editor, driven by the mouse on the canvas: the height brush
// raises the ground and the heightfield shows it at once; sprayed features are saved into the
// map's archive and read back from it.
#include "canvas_map_fixture.h"
#include "main_window_fixture.h"

#include "canvas/classRubberband.h"
#include "canvas/tool_state.h"
#include "document/modTAMap.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "support/loaded_feature.h"
#include "support/scripted_progress.h"
#include "view/current_map_view.h"
#include "widgets/controls.h"

#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>

namespace {

class EditingTools : public CanvasMapTest
{
protected:
    void startWithMap() { CanvasMapTest::startWithMap("edit.tnt", 16, 16); }

    // A left drag along the row at y from x0 to x1 in steps of 16 pixels.
    void drag(int x0, int x1, int y)
    {
        act(
            [&] {
                press(QPointF(x0, y));
                for (int x = x0; x <= x1; x += 16)
                    moveTo(QPointF(x, y));
                release(QPointF(x1, y));
            },
            "a drag");
    }
    int32_t cell(int32_t col, int32_t row) const { return col + row * map().Width(); }
};

} // namespace

TEST_F(EditingTools, TheBrushDraggedOverTheMapRaisesTheGroundAndTheHeightfieldShowsIt)
{
    startWithMap();
    ShowHeight = true;
    DrawCurrentMap();
    ToolType = Tool::Height;
    HeightCursorSize = 2;
    HeightInterval = 40;
    const QImage before = canvasPicture();
    drag(64, 160, 64);
    QApplication::processEvents();

    // Every grid point the pointer passed got the 2 x 2 brush, once per event over it.
    for (int32_t col = 4; col <= 11; ++col) {
        EXPECT_GT(map().Heights[size_t(cell(col, 4))], 0) << col;
        EXPECT_GT(map().Heights[size_t(cell(col, 5))], 0) << col;
    }
    EXPECT_EQ(map().Heights[size_t(cell(3, 4))], 0);
    EXPECT_EQ(map().Heights[size_t(cell(12, 4))], 0);
    EXPECT_EQ(map().Heights[size_t(cell(6, 6))], 0);
    EXPECT_NE(canvasPicture(), before) << "the heightfield is drawn anew";
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
}

TEST_F(EditingTools, SprayedFeaturesAreSavedInTheArchiveAndReadBack)
{
    startWithMap();
    ToolType = Tool::Features;
    SelectedFeatures = { feature("tree01"), feature("rock02") };
    FeatureRadius = 1;
    FeatureDensity = 10;
    FeatureFill = { 0, 255, 0 };
    drag(100, 148, 100);
    const std::vector<int16_t> placed = map().FeatureMap;
    const size_t count
        = size_t(std::count_if(placed.begin(), placed.end(), [](int16_t v) { return v >= 0; }));
    EXPECT_EQ(count, 3u * 6u) << "three rows of six probed cells, every probe placing";
    EXPECT_GE(map().MapFeatures.size(), 2u);

    ScriptedProgress progress;
    const std::string archive = QDir(dir.path()).filePath("Sprayed.ufo").toStdString();
    SaveCurrentMap(archive, 2);
    ASSERT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();

    const int32_t handle = hpi::HPIOpen(archive);
    ASSERT_NE(handle, 0);
    classTAMap loaded;
    loaded.LoadMapHPI(archive, handle, "maps\\Sprayed.tnt");
    hpi::HPIClose(handle);
    ASSERT_TRUE(loaded.MapLoaded);
    ASSERT_EQ(loaded.FeatureMap.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto was = map().featureAtCell(i), is = loaded.featureAtCell(i);
        ASSERT_EQ(bool(was), bool(is)) << i;
        if (was) {
            EXPECT_EQ(is->Name, was->Name) << i;
        }
    }
    loaded.MapClose();
}
