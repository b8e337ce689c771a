// The window seam: the silent default answers "none", and doubles install and restore in turn.
#include "platform/ui/window.h"
#include "support/program_test.h"
#include "support/scripted_window.h"

#include <gtest/gtest.h>

using WindowSeam = ProgramTest;

TEST_F(WindowSeam, WithoutAWindowEveryCallDoesNothingAndAnswersNone)
{
    // With no double installed, window() gives the silent default.
    ui::Window& silent = ui::window();
    EXPECT_EQ(silent.picture(ui::Surface::Canvas), nullptr);
    EXPECT_EQ(silent.seaLevelPicture(), nullptr);
    EXPECT_FALSE(silent.selectedWorldSlot(ui::Surface::SectionPalette));
    EXPECT_FALSE(silent.selectedCategorySlot(ui::Surface::SectionPalette));
    silent.setStatusText("Ready");
    silent.refreshStatusBar();
    silent.pictureChanged(ui::Surface::Canvas, QRect(0, 0, 10, 10));
    // Calls on the silent default leave it in place.
    EXPECT_EQ(&ui::window(), &silent);
}

TEST_F(WindowSeam, DoublesNestAndGiveBackTheWindowBeforeThem)
{
    ui::Window& silent = ui::window();
    {
        // Creating a ScriptedWindow installs it until it goes out of scope.
        ScriptedWindow outer;
        EXPECT_EQ(&ui::window(), &outer);
        {
            ScriptedWindow inner;
            ui::window().setStatusText("inner");
            // Only the innermost double receives the call.
            EXPECT_EQ(inner.statusTexts, QStringList { "inner" });
        }
        EXPECT_EQ(&ui::window(), &outer);
        ui::window().refreshStatusBar();
        EXPECT_EQ(outer.statusBarUpdates, 1);
        // The outer double saw the status bar update but not the inner text.
        EXPECT_TRUE(outer.statusTexts.isEmpty());
    }
    EXPECT_EQ(&ui::window(), &silent);
}
