// Map > Compress Map and the toolbar's compress button: when they run and what they leave.
#include "file_commands_fixture.h"

#include "platform/ui/operation_guard.h"

namespace {

// Each test opens its own map with NewMap on the window the fixture starts.
class CompressCommand : public WindowWithMaps
{
protected:
    // The current map gains a tile image no tile position uses.
    void addUnusedTile()
    {
        classTAMap& m = map(CurrentMap);
        // One more tile image of bytes all 7, with a checksum entry of its own.
        m.TileData.resize(m.TileData.size() + classTAMap::TileBytes, 7);
        m.TileChecksums.push_back(0);
    }
};

} // namespace

TEST_F(CompressCommand, TheMenuAndTheButtonCompressTheCurrentMapAndGiveTheInterfaceBack)
{
    // Without a map the menu item and toolbar button 11 are both off.
    EXPECT_FALSE(window->action("mnuMapCompress")->isEnabled());
    EXPECT_FALSE(window->ToolbarButton(11)->isEnabled());
    NewMap(16, 16);
    RefreshInterface();
    ASSERT_TRUE(window->action("mnuMapCompress")->isEnabled());
    ASSERT_TRUE(window->ToolbarButton(11)->isEnabled());

    // The menu item first, then the button; the unused tile is added again on each pass, since the
    // compress before took it away.
    for (QAction* command : { window->action("mnuMapCompress"), window->ToolbarButton(11) }) {
        addUnusedTile();
        user.clear();
        run(command);
        // One tile image's worth of bytes is left of the two.
        EXPECT_EQ(map(0).TileData.size(), classTAMap::TileBytes)
            << command->objectName().toStdString();
        ASSERT_EQ(user.messages().size(), 1);
        EXPECT_EQ(user.messages()[0], "Compression complete.\r\n\r\nSpace saved in map: 1k");
        EXPECT_TRUE(InterfaceEnabled);
        EXPECT_TRUE(window->action("mnuMapCompress")->isEnabled());
        EXPECT_FALSE(ui::IsBusy());
        EXPECT_FALSE(ui::OperationRunning());
    }
}

TEST_F(CompressCommand, NothingRunsWhileAnotherLongOperationDoes)
{
    NewMap(16, 16);
    RefreshInterface();
    addUnusedTile();
    {
        // While the guard lives a long operation counts as running, so the command is refused
        // without a word.
        ui::OperationGuard running;
        run("mnuMapCompress");
    }
    EXPECT_EQ(map(0).TileData.size(), 2 * classTAMap::TileBytes);
    EXPECT_TRUE(user.messages().isEmpty());
}
