// The main window opens and reads the palette file that the build writes beside the programs.
#include "mainwindow/FrmQuorvane.h"
#include "platform/pixels/game_palette.h"
#include "support/scripted_ui.h"
#include "view/view_globals.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

TEST(MainWindow, OpensAndReadsThePalette)
{
    ASSERT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/quorvane.bin"))
        << "the build writes quorvane.bin beside the test programs";
    ScriptedUi user;
    FrmQuorvane window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.objectName(), "FrmQuorvane");
    EXPECT_TRUE(user.messages().isEmpty());
    auto expected = pixels::gamePaletteBgr0();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Palette.begin()));
    // Index 9 is the game's transparent blue (84, 84, 252), stored blue first.
    EXPECT_EQ(Palette[36], 252);
    EXPECT_EQ(Palette[37], 84);
    EXPECT_EQ(Palette[38], 84);
    EXPECT_EQ(StartMarker[0], 255);
    EXPECT_EQ(MainWindow, &window);
}
