// The open maps: slots taken and reused, the current map, refusals during long operations and
// the packing progress.
#include "canvas/modBmp.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "platform/ui/operation_guard.h"
#include "view/current_map_view.h"

#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"
#include "support/scripted_window.h"
#include "support/tnt_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exercises the global slot list Maps and the index CurrentMap through the commands that open,
// create, close, save and compress maps, and the packing progress callback. Each test starts from
// InitializeMaps, writes small .tnt files with an .ota file beside them into a temporary folder,
// and watches what happens through the slots, the scripted UI's messages and busy-pointer changes,
// and the scripted window's refresh counters. A long-operation guard is shown to turn each of
// these commands into a no-op for as long as it lives.
class OpenMaps : public ProgramTest
{
protected:
    // Runs before every test, so each one starts with a single free slot and no current map.
    void SetUp() override { InitializeMaps(); }

    // A map file of its own size in the temporary folder; its path.
    std::string mapFile(const QString& name, int32_t side = 4)
    {
        // A side x side map with one tile, written by the fixture and required to succeed.
        const QString path = QDir(dir.path()).filePath(name + ".tnt");
        EXPECT_TRUE(TntFixture::make(side, side, 1).writeFile(path));
        // An .ota file holding only "[]" is written beside the map, so opening it finds a settings
        // file.
        EXPECT_TRUE(writeBytes(QDir(dir.path()).filePath(name + ".ota"), { '[', ']' }));
        return path.toStdString();
    }
    // The path without an extension, which is the form MapFilename holds after an open.
    std::string stem(const QString& name) const
    {
        return QDir(dir.path()).filePath(name).toStdString();
    }
    // Checks the bounds first, so a slot past the end of the list counts as not loaded.
    static bool loaded(size_t slot) { return slot < Maps.size() && Maps[slot]->MapLoaded; }

    QTemporaryDir dir;
    // Records the messages shown and the busy-pointer changes made while the test runs.
    ScriptedUi script;
    // Collects each progress update as a pair, in the order they arrive.
    ScriptedProgress progress;
    ScriptedWindow window;
    // References into the window's counters, so reading them always gives the counts as they are
    // at that moment.
    const int& tabRefreshes = window.mapTabRefreshes;
    const int& interfaceRefreshes = window.interfaceRefreshes;
};

} // namespace

TEST_F(OpenMaps, StartWithOneFreeSlotAndNoCurrentMap)
{
    ASSERT_EQ(Maps.size(), 1u);
    EXPECT_FALSE(Maps[0]->MapLoaded);
    // -1 means that no map is current.
    EXPECT_EQ(CurrentMap, -1);
    EXPECT_FALSE(AnyMapLoaded());
}

TEST_F(OpenMaps, SlotsAreTakenLowestFirstAndReusedAfterAClose)
{
    ASSERT_TRUE(OpenMap(mapFile("a"), -1, ""));
    ASSERT_TRUE(OpenMap(mapFile("b"), -1, ""));
    // Passing 0 rather than -1 as the second argument still puts the new map in slot 2 here, and
    // it becomes current as each successful open does.
    ASSERT_TRUE(OpenMap(mapFile("c"), 0, ""));
    ASSERT_EQ(Maps.size(), 3u);
    EXPECT_EQ(CurrentMap, 2);
    EXPECT_EQ(Maps[1]->MapFilename, stem("b"));
    // One tab refresh per successful open.
    EXPECT_EQ(tabRefreshes, 3);

    CloseMap(1);
    EXPECT_FALSE(loaded(1));
    EXPECT_EQ(CurrentMap, 0) << "the lowest loaded slot becomes current";
    EXPECT_EQ(Maps.size(), 3u) << "the list never shrinks";
    // Closing refreshes the interface once.
    EXPECT_EQ(interfaceRefreshes, 1);

    // Slot 1 is now the lowest free slot, so d takes it and the list keeps its three entries.
    ASSERT_TRUE(OpenMap(mapFile("d"), -1, ""));
    EXPECT_EQ(CurrentMap, 1);
    EXPECT_EQ(Maps[1]->MapFilename, stem("d"));
    EXPECT_EQ(Maps[2]->MapFilename, stem("c")) << "the other maps keep their slots";

    // No slot is free, so the blank map is appended as slot 3, and it has no file name.
    NewMap(2, 2);
    EXPECT_EQ(CurrentMap, 3);
    EXPECT_TRUE(Maps[3]->MapFilename.empty());

    // Closing the current map last, slot 2, leaves none loaded and CurrentMap at -1.
    for (int16_t slot : { 0, 1, 3, 2 })
        CloseMap(slot);
    EXPECT_EQ(CurrentMap, -1);
    EXPECT_FALSE(AnyMapLoaded());
}

TEST_F(OpenMaps, FailedOpenLeavesAFreeSlotAndTheCurrentMap)
{
    ASSERT_TRUE(OpenMap(mapFile("a"), -1, ""));
    const int refreshes = tabRefreshes;

    // No file exists at this path, so the open fails.
    EXPECT_FALSE(OpenMap(stem("missing.tnt"), -1, ""));
    EXPECT_EQ(CurrentMap, 0);
    ASSERT_EQ(Maps.size(), 2u) << "the slot added for the attempt stays";
    EXPECT_FALSE(Maps[1]->MapLoaded);
    // A failed open does not refresh the tabs.
    EXPECT_EQ(tabRefreshes, refreshes);
    EXPECT_TRUE(script.messages().isEmpty()) << "the caller tells the user";

    // The free slot left by the failed attempt is reused rather than a new one appended.
    ASSERT_TRUE(OpenMap(mapFile("b"), -1, ""));
    EXPECT_EQ(CurrentMap, 1);
    EXPECT_EQ(Maps.size(), 2u);
}

TEST_F(OpenMaps, CloseIgnoresSlotsOutsideTheListOrFree)
{
    ASSERT_TRUE(OpenMap(mapFile("a"), -1, ""));
    // -1 lies before the list, 1 is the free slot appended by the open, and 7 lies past the end;
    // none of them touches slot 0.
    for (int16_t index : { -1, 1, 7 })
        CloseMap(index);
    EXPECT_TRUE(loaded(0));
    EXPECT_EQ(CurrentMap, 0);
}

TEST_F(OpenMaps, RefusedBitmapMapLeavesItsSlotFree)
{
    ASSERT_TRUE(OpenMap(mapFile("a"), -1, ""));
    // A default-constructed LoadedBitmap has no pixels, so it is refused with a message and slot 1
    // is never loaded.
    NewMapFromBMP(LoadedBitmap(), ""); // an empty bitmap
    EXPECT_EQ(CurrentMap, 0);
    EXPECT_FALSE(loaded(1));
    EXPECT_FALSE(script.messages().isEmpty());
}

TEST_F(OpenMaps, MapCommandsAreRefusedWhileALongOperationRuns)
{
    ASSERT_TRUE(OpenMap(mapFile("a"), -1, ""));
    const std::string other = mapFile("b");
    // Compression runs under the busy pointer, so the pointer's changes tell whether it ran.
    const int busyBefore = script.busyChanges();
    // 1 once the busy pointer has changed at all since the baseline, 0 otherwise.
    auto compressions = [&] { return script.busyChanges() > busyBefore ? 1 : 0; };
    {
        // While this guard lives, each command below returns without effect: no slot is added,
        // none is closed, no .ufo file is written and nothing is compressed.
        ui::OperationGuard running;
        EXPECT_FALSE(OpenMap(other, -1, ""));
        NewMap(2, 2);
        CloseMap(0);
        SaveCurrentMap(stem("a.ufo"), 2);
        CompressCurrentMap();
    }
    EXPECT_EQ(Maps.size(), 1u);
    EXPECT_TRUE(loaded(0));
    EXPECT_EQ(CurrentMap, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(stem("a.ufo"))));
    EXPECT_EQ(compressions(), 0);

    // With the guard gone, the same call compresses.
    CompressCurrentMap();
    EXPECT_EQ(compressions(), 1);
    // The busy pointer is off again once compression ends.
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(OpenMaps, PackProgressGoesToTheProgressWindow)
{
    // Only the last two arguments reach the progress window, as the pair (50, 200); all zeros
    // gives (0, 0), and both calls return 0.
    EXPECT_EQ(PackProgressCallback(1, 2, 3, 4, 5, 6, 50, 200), 0);
    EXPECT_EQ(PackProgressCallback(0, 0, 0, 0, 0, 0, 0, 0), 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = { { 50, 200 }, { 0, 0 } };
    EXPECT_EQ(progress.updates, expected);
}
