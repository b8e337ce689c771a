// The shared progress window: the bar's rounding, the status texts, Cancel and its reset.
#include "dialogs/FrmProgress.h"
#include "mainwindow/FrmQuorvane.h"
#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using ProgressBar = ProgramTest;

// progressPercent rounds the exact percentage half to even, so 1/8 is 12.5 and shows 12, and
// 27/200 is 13.5 and shows 14. A zero maximum counts as one, so 1/0 shows 100 and 0/0 shows 0.
TEST_F(ProgressBar, RoundsHalfToEvenAndCountsAZeroMaximumAsOne)
{
    struct Case
    {
        int32_t value, max, shown;
    } cases[] = {
        { 0, 0, 0 },
        { 1, 0, 100 },
        { 1, 8, 12 },
        { 27, 200, 14 },
        { 5, 5, 100 },
        { 50, 200, 25 },
        { 1, 3, 33 },
        { 2, 3, 67 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressPercent(c.value, c.max), c.shown) << c.value << "/" << c.max;
}

// FrmProgress is one shared instance. Each test therefore gives it main as its owner and unloads
// it in TearDown, so the next test starts from a fresh load.
class ProgressWindow : public ProgramTest
{
protected:
    ScriptedUi user;
    FrmQuorvane main;
    FrmProgress& window = FrmProgress::instance();
    // The parts are found by their object names: Status, Progress and CmdCancel.
    QLabel* status() { return window.findChild<QLabel*>("Status"); }
    QProgressBar* bar() { return window.findChild<QProgressBar*>("Progress"); }
    QPushButton* cancel() { return window.findChild<QPushButton*>("CmdCancel"); }
    void SetUp() override { window.setOwner(&main); }
    void TearDown() override { window.Unload(); }
};

TEST_F(ProgressWindow, CaptionsSetNonEmptyTextsAndLoadTheWindow)
{
    // Captions alone loads the window, with main as its parent.
    window.Captions("Saving map...", "Save Map");
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(window.parentWidget(), &main);
    EXPECT_EQ(status()->text(), "Saving map...");
    EXPECT_EQ(window.windowTitle(), "Save Map");
    int pumps = user.eventPumps();
    // Empty texts leave the previous ones in place, but the call still pumps events, as the
    // eventPumps count shows.
    window.Captions("", "");
    EXPECT_EQ(status()->text(), "Saving map...");
    EXPECT_EQ(window.windowTitle(), "Save Map");
    EXPECT_GT(user.eventPumps(), pumps);
    window.Update(27, 200);
    // 27/200 is 13.5 percent, which rounds to 14.
    EXPECT_EQ(bar()->value(), 14);
}

TEST_F(ProgressWindow, CancelIsShownOnlyWhenAskedAndClearedOnUnload)
{
    window.ShowCancel = true;
    window.Captions("Exporting...", "Export");
    window.Show();
    EXPECT_TRUE(cancel()->isVisible());
    // With Cancel shown the window is (930 + 475) / 15 = 93 high, and without Cancel it is 930 /
    // 15 = 62.
    EXPECT_EQ(window.height(), (930 + 475) / 15);
    EXPECT_TRUE(cancel()->isDefault());
    cancel()->click();
    EXPECT_TRUE(window.Canceled());
    // Clicking Cancel only sets the flag the running operation polls.
    EXPECT_TRUE(window.isVisible()); // stays until the operation unloads it
    window.Unload();
    // Unload clears ShowCancel, so the next use shows no Cancel unless it asks again, and Canceled
    // starts false.
    EXPECT_FALSE(window.ShowCancel);

    window.Captions("Loading...", "");
    window.Show();
    EXPECT_FALSE(window.Canceled());
    EXPECT_FALSE(cancel()->isVisible());
    EXPECT_EQ(window.height(), 930 / 15);
}

TEST_F(ProgressWindow, CoreOperationsReachItThroughTheSeam)
{
    // The sink routes progressWindow() to this window for the scope. The session shows the window,
    // and when the session leaves scope the window is unloaded.
    InstalledProgressSink installed(window);
    {
        ProgressSession session("Step", "Title", true);
        EXPECT_TRUE(window.isVisible());
        progressWindow().Update(1, 2);
        // 1/2 is exactly 50 percent.
        EXPECT_EQ(bar()->value(), 50);
        cancel()->click();
        EXPECT_TRUE(progressWindow().Canceled());
    }
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(ProgressWindow, EachLoadingStartsAtZeroWithItsOwnCaptionAndNoStatus)
{
    window.Captions("Compressing map...", "Saving map");
    window.Show();
    // 7/8 is 87.5, which puts the bar at 88, so a bar value carried over to the next load would
    // show.
    window.Update(7, 8);
    window.Unload();

    // The next operation keeps a text it does not set, so the window must not bring old ones.
    window.Captions("", "");
    // After the unload, the title falls back to "Progress" and the status and bar to empty and
    // zero. A Show after another unload gives the same.
    EXPECT_EQ(window.windowTitle(), "Progress");
    EXPECT_EQ(status()->text(), "");
    EXPECT_EQ(bar()->value(), 0);
    window.Unload();
    window.Show();
    EXPECT_EQ(window.windowTitle(), "Progress");
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(ProgressWindow, EachShowingStartsUncancelled)
{
    window.ShowCancel = true;
    window.Captions("Exporting...", "Export");
    window.Show();
    cancel()->click();
    ASSERT_TRUE(window.Canceled());
    // Show clears the cancelled flag by itself, even with no unload in between.
    window.Show(); // shown again without being unloaded in between
    EXPECT_FALSE(window.Canceled());
}

TEST_F(ProgressWindow, PackingMovesTheBar)
{
    InstalledProgressSink installed(window);
    window.Captions("Compressing map...", "Saving map");
    // The last two arguments are the value and the maximum: 50/200 moves the bar to 25 and 0/0
    // moves it to 0. The callback returns 0 in both cases.
    EXPECT_EQ(PackProgressCallback(0, 0, 0, 0, 0, 0, 50, 200), 0);
    EXPECT_EQ(bar()->value(), 25);
    EXPECT_EQ(PackProgressCallback(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(bar()->value(), 0);
}
