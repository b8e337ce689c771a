// The main window's settings: the first run, what an exit writes and the next start reads back,
// stored values that must change nothing, the extra game folders and a place off every screen.
#include "main_window_fixture.h"

#include "archive_index/index_globals.h"
#include "features/feature_globals.h"
#include "mainwindow/modInterface.h"
#include "mainwindow/window_place.h"
#include "platform/ui/settings.h"
#include "support/file_opens.h"
#include "support/limited_disk.h"
#include "support/program_test.h"
#include "widgets/controls.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

namespace {

// Adds to the started-window fixture the steps these tests repeat: exiting through the menu,
// starting a second run, reading stored keys and measuring the screen.
class Settings : public StartedWindow
{
protected:
    void exit()
    {
        // Exiting through the File menu is the path that writes the settings, so each test that
        // checks stored keys ends its run this way.
        window->action("mnuFileExit")->trigger();
        // Lets the events raised by the exit action be handled before the test reads the stored
        // settings back.
        QApplication::processEvents();
    }
    // A second run: a new window that reads what the first one left.
    void restart()
    {
        // The old window is destroyed before the new one is created, so the second run starts from
        // what was stored and not from live widgets.
        window.reset();
        create();
        load();
    }
    static std::vector<std::string> extraFolders()
    {
        // The first two entries exist on every run (the first-run test finds exactly two), so only
        // the entries after them come from the Locations keys.
        return { TADirectories.begin() + 2, TADirectories.end() };
    }
    static QString stored(const char* section, const char* key)
    {
        // The "<missing>" default tells an absent key apart from a key stored as an empty text.
        return ui::GetSetting(section, key, "<missing>");
    }
    // Uses the available area, without task bars, because the window's frame is expected to fit
    // there.
    QRect screen() const { return window->screen()->availableGeometry(); }
};

} // namespace

using WindowPlace = ProgramTest;

TEST_F(Settings, TheFirstRunOpensMaximisedWithTheDefaults)
{
    create();
    load();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->Status->isVisible());
    EXPECT_TRUE(window->action("mnuViewStatusBar")->isChecked());
    // 128 is the medium minimap size, matching the checked menu item below.
    EXPECT_EQ(MiniSize, 128);
    EXPECT_TRUE(window->action("mnuViewMiniMapSizeMedium")->isChecked());
    EXPECT_FALSE(RetainFeatures);
    EXPECT_FALSE(HeightColorsSwitched);
    EXPECT_EQ(TADirectories.size(), 2u);
    EXPECT_EQ(InitFileOpenDir, "");
    EXPECT_EQ(InitFileSaveDir, "");
    // 2460 twips is 164 pixels at 15 twips to the pixel.
    EXPECT_EQ(window->twipsGeometry(window->PicToolSize).left(), 2460);
}

TEST_F(Settings, AnExitWritesTheKeyTableAndTheNextStartReadsItBack)
{
    start();
    // Stored places are in twips at 15 to the pixel: 40,30 and 700×500 pixels become Left 600, Top
    // 450, Width 10500 and Height 7500 in the table below.
    window->move(40, 30);
    window->resize(700, 500);
    QApplication::processEvents();
    window->action("mnuViewStatusBar")->trigger();
    // Large minimap is 256, stored as Minisize.
    window->action("mnuViewMiniMapSizeLarge")->trigger();
    RetainFeatures = true;
    HeightColorsSwitched = true;
    // The comma and umlaut check that a folder is stored and read back unchanged.
    TADirectories.push_back("/maps/Küste, alt/");
    TADirectories.push_back("/maps/two/");
    InitFileOpenDir = "/maps/open/";
    InitFileSaveDir = "/maps/saved/";
    exit();

    const struct
    {
        const char* section;
        const char* key;
        QString value;
    } table[] = { { "Startup", "Left", "600" }, { "Startup", "Top", "450" },
        { "Startup", "Width", "10500" }, { "Startup", "Height", "7500" },
        { "Startup", "WindowState", "0" }, { "Startup", "SliderLeft", "2460" },
        { "Startup", "Status", "0" }, { "Startup", "Minisize", "256" },
        { "Options", "RetainFeatures", "1" }, { "Options", "HeightSwitchColors", "1" },
        { "Locations", "Startup0", "/maps/Küste, alt/" }, { "Locations", "Startup1", "/maps/two/" },
        { "Locations", "InitFileOpenDir", "/maps/open/" },
        { "Locations", "InitFileSaveDir", "/maps/saved/" } };
    // The key is streamed with a failure so a mismatch names the entry.
    for (const auto& entry : table)
        EXPECT_EQ(stored(entry.section, entry.key), entry.value) << entry.key;

    // Cleared before the restart, so the checks after it prove the values came from the file and
    // not from memory.
    RetainFeatures = false;
    HeightColorsSwitched = false;
    restart();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(700, 500));
    EXPECT_TRUE(window->Status->isHidden());
    EXPECT_FALSE(window->action("mnuViewStatusBar")->isChecked());
    // With the status bar hidden, the canvas reaches the last row of the central widget.
    EXPECT_EQ(window->Canvas->geometry().bottom(), window->centralWidget()->height() - 1)
        << "the canvas takes the status bar's room";
    EXPECT_EQ(MiniSize, 256);
    EXPECT_TRUE(window->action("mnuViewMiniMapSizeLarge")->isChecked());
    EXPECT_FALSE(window->action("mnuViewMiniMapSizeMedium")->isChecked());
    EXPECT_TRUE(RetainFeatures);
    EXPECT_TRUE(HeightColorsSwitched);
    EXPECT_EQ(extraFolders(), (std::vector<std::string> { "/maps/Küste, alt/", "/maps/two/" }));
    EXPECT_EQ(InitFileOpenDir, "/maps/open/");
    EXPECT_EQ(InitFileSaveDir, "/maps/saved/");
}

// "0" is passed over for Left, "1e99" is too large, "wide" and "" read as 0, 100 is not a minimap
// size, and 7 and 2 are no window state or status.
TEST_F(Settings, StoredValuesThatNameNothingChangeNothing)
{
    // "0" is never applied to the place; a text that is no number reads 0; a number too large
    // for its key is passed over, as is a minimap size the menu does not offer.
    const struct
    {
        const char* key;
        const char* value;
    } stored[] = { { "Left", "0" }, { "Top", "1e99" }, { "Width", "wide" }, { "Height", "" },
        { "Minisize", "100" }, { "WindowState", "7" }, { "Status", "2" } };
    for (const auto& entry : stored)
        ui::SaveSetting("Startup", entry.key, entry.value);
    create();
    const QRect designed = window->geometry();
    load();
    // The normal geometry still matches the designed one, so none of the stored place values was
    // applied.
    EXPECT_EQ(window->normalGeometry(), designed);
    EXPECT_TRUE(window->isMaximized()) << "an unknown state keeps the designed one";
    EXPECT_EQ(MiniSize, 128);
    EXPECT_TRUE(window->action("mnuViewMiniMapSizeMedium")->isChecked());
    // "2" is stored for Status and still hides the bar.
    EXPECT_TRUE(window->Status->isHidden()) << "only 1 shows the status bar";
}

TEST_F(Settings, AMaximisedWindowWritesItsStateAndKeepsTheStoredPlace)
{
    const char* place[][2]
        = { { "Left", "1500" }, { "Top", "900" }, { "Width", "9000" }, { "Height", "6000" } };
    for (const auto& [key, value] : place)
        ui::SaveSetting("Startup", key, value);
    // WindowState 2 is maximised.
    ui::SaveSetting("Startup", "WindowState", "2");
    create();
    load();
    ASSERT_TRUE(window->isMaximized());
    // Width 9000 and Height 6000 twips come back as 600×400 pixels.
    EXPECT_EQ(window->normalGeometry().size(), QSize(600, 400)) << "the place it comes back to";
    exit();
    // A maximised window keeps the stored normal place unchanged instead of writing its maximised
    // size.
    EXPECT_EQ(stored("Startup", "WindowState"), "2");
    for (const auto& [key, value] : place)
        EXPECT_EQ(stored("Startup", key), value) << key;
}

TEST_F(Settings, AWindowClosedMinimisedOpensAsANormalWindow)
{
    // WindowState 1 is minimised, and a start never opens minimised.
    ui::SaveSetting("Startup", "WindowState", "1");
    create();
    load();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(window->isMaximized());
    window->setWindowState(Qt::WindowMinimized);
    exit();
    EXPECT_EQ(stored("Startup", "WindowState"), "1");
    // The minimised window writes its state but no Left key.
    EXPECT_EQ(stored("Startup", "Left"), "<missing>") << "a minimised window's place is no place";
}

TEST_F(Settings, AFolderAfterABlankKeyIsKeptAndKeysPastTheListGo)
{
    const char* folders[] = { "/maps/a/", "", "/maps/b/", "/maps/c/" };
    // Startup0 to Startup3 hold a, a blank, b and c.
    for (size_t n = 0; n < std::size(folders); ++n)
        ui::SaveSetting("Locations", QString("Startup%1").arg(n), folders[n]);
    // A key beyond the first missing one is not part of the list.
    ui::SaveSetting("Locations", "Startup5", "/maps/stray/");
    start();
    // The blank Startup1 is skipped without ending the list, which stops at the absent Startup4,
    // so Startup5 is never read.
    EXPECT_EQ(extraFolders(), (std::vector<std::string> { "/maps/a/", "/maps/b/", "/maps/c/" }));

    // The list becomes shorter, with a blank entry in it.
    TADirectories.resize(2);
    TADirectories.insert(TADirectories.end(), { "", "/maps/b/" });
    exit();
    // Blank entries are not written and the numbering closes up: "/maps/b/" becomes Startup0, and
    // the keys left over from the longer list are removed.
    EXPECT_EQ(stored("Locations", "Startup0"), "/maps/b/");
    for (const char* gone : { "Startup1", "Startup2", "Startup3" })
        EXPECT_EQ(stored("Locations", gone), "<missing>") << gone;
    restart();
    EXPECT_EQ(extraFolders(), (std::vector<std::string> { "/maps/b/" }));
}

TEST_F(Settings, APlaceOffEveryScreenComesBackOntoOne)
{
    // Left where a second screen used to be, far right and below.
    ui::SaveSetting("Startup", "Left", "60000");
    // 60000 and 45000 twips are 4000 and 3000 pixels, past the right and bottom of the test
    // screen.
    ui::SaveSetting("Startup", "Top", "45000");
    ui::SaveSetting("Startup", "Width", "7500");
    ui::SaveSetting("Startup", "Height", "6000");
    ui::SaveSetting("Startup", "WindowState", "0");
    create();
    load();
    // Only the place is moved; the stored size is kept.
    EXPECT_TRUE(screen().contains(window->frameGeometry())) << "wholly on the screen";
    // 7500 and 6000 twips are 500 and 400 pixels.
    EXPECT_EQ(window->size(), QSize(500, 400));
}

TEST_F(WindowPlace, AStoredPlaceIsKeptWhileItCanBeReached)
{
    // Two screens side by side: the second starts where the first ends, at x 1920.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    const struct
    {
        QRect wanted;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        { { 100, 80, 800, 600 }, { left, right }, { 100, 80, 800, 600 } },
        // On the second screen, or partly off an edge with enough of it left to grab.
        { { 2000, 100, 800, 600 }, { left, right }, { 2000, 100, 800, 600 } },
        { { -700, 50, 800, 600 }, { left }, { -700, 50, 800, 600 } },
        // The second screen is gone: wholly onto the first, as near to the old place as it goes.
        { { 2000, 100, 800, 600 }, { left }, { 1120, 100, 800, 600 } },
        { { -790, -590, 800, 600 }, { left }, { 0, 0, 800, 600 } },
        // Larger than its screen: as large as the screen.
        { { 50, 50, 2500, 1200 }, { left }, { 50, 50, 1920, 1080 } },
        { { 5000, 3000, 2500, 1200 }, { right }, { 1920, 0, 1280, 1024 } },
        // A small window counts as reachable when it shows whole.
        { { 1900, 10, 20, 20 }, { left }, { 1900, 10, 20, 20 } },
        { { 100, 80, 800, 600 }, {}, { 100, 80, 800, 600 } },
    };
    // restoredPlace gets the wanted rectangle and the screens present and gives the rectangle to
    // use. Worked case: 2000,100 with only the left screen is moved to x 1920 − 800 = 1120 so it
    // fits whole, and −790,−590 is moved to 0,0. With no screens at all the wanted place is
    // returned as it is.
    for (const auto& c : cases)
        EXPECT_EQ(restoredPlace(c.wanted, c.screens), c.expected)
            << c.wanted.x() << "," << c.wanted.y() << " on " << c.screens.size();
}

TEST_F(Settings, HelpLinksOpenTheirStoredAddressesAndWithoutOneStayDisabled)
{
    // The spaces around the address are trimmed before it is opened, while an address of spaces
    // alone counts as none.
    ui::SaveSetting("Links", "HomePage", " https://maps.example.org/ ");
    ui::SaveSetting("Links", "Cavedog", "https://game.example.com/ta");
    ui::SaveSetting("Links", "PellowMaps", "  ");
    start();
    // These items have no stored address, or only a blank one, and stay disabled.
    const char* off[] = { "mnuOnlineDrellwick", "mnuOnlineAnnihilation", "mnuOnlinePellow" };
    for (const char* item : off)
        EXPECT_FALSE(window->action(item)->isEnabled()) << item;
    window->action("mnuOnlineOstrel")->trigger();
    window->action("mnuOnlineCavedog")->trigger();
    // Triggering the disabled item opens nothing, so only two addresses are recorded.
    window->action("mnuOnlinePellow")->trigger();
    EXPECT_EQ(user.openedUrls(),
        (QStringList { "https://maps.example.org/", "https://game.example.com/ta" }));
    // Long commands switch the interface off and on; the links stay as their addresses say.
    EnableInterface(false);
    EXPECT_TRUE(window->action("mnuOnlineOstrel")->isEnabled());
    EnableInterface(true);
    EXPECT_FALSE(window->action("mnuOnlineDrellwick")->isEnabled());
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file gives an empty array, which no written settings file can equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void closeStartupWindow()
{
    // Closes the start-up window if one is showing, so only the main window is left.
    if (FrmStartup* splash = FrmStartup::current())
        splash->close();
    QApplication::processEvents();
}

} // namespace

TEST_F(Settings, AnExitOnAFullDiskKeepsTheSettingsFileAndSaysSoOnce)
{
    LIMITED_DISK_OR_SKIP(disk);
    // Puts the settings file on the limited disk, so the room left there controls whether the
    // write succeeds.
    ui::setSettingsFolder(QFileInfo(disk.path("Quorvane.ini")).path());
    start();
    closeStartupWindow();
    // Three hundred folder keys make the file larger than the 8192 bytes left free later.
    for (int n = 0; n < 300; ++n)
        TADirectories.push_back("/maps/folder " + std::to_string(n) + "/");
    exit();
    const QByteArray old = fileBytes(ui::settingsFilePath());
    // The assert makes sure the rewrite below needs more room than the disk leaves.
    ASSERT_GT(old.size(), 8192) << "larger than the room left below";

    restart();
    closeStartupWindow();
    window->resize(640, 480);
    window->action("mnuViewStatusBar")->trigger();
    // Changed values give the second exit something new to write.
    RetainFeatures = !RetainFeatures;
    // Only 8192 bytes are left free, fewer than the file needs, so the rewrite cannot complete.
    disk.leaveRoom(8192);
    // Clears the recorded messages, so only those from the failing exit are counted.
    user.clear();
    exit();
    EXPECT_EQ(fileBytes(ui::settingsFilePath()), old) << "the game folders and the place stay";
    // A disk shared with other files fails for lack of space, while a disk limited for this file
    // alone fails on the file's size.
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    EXPECT_EQ(user.messages(),
        QStringList {
            QString("There was an error saving %1: %2").arg(ui::settingsFilePath(), reason) })
        << "one message for the minimap's keys and the main window's";
}

TEST_F(Settings, TwentyThousandGameFoldersStartFromOneReadingOfTheFile)
{
    // A plain key file written before start, with folders Startup0 to Startup19999.
    QByteArray text = "[Locations]\n";
    constexpr size_t Folders = 20000;
    for (size_t n = 0; n < Folders; ++n)
        text += "Startup" + QByteArray::number(qulonglong(n)) + "=/maps/"
            + QByteArray::number(qulonglong(n)) + "/\n";
    QFile file(ui::settingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Counts how often files in the settings folder are opened.
    FileOpens opens(QFileInfo(ui::settingsFilePath()).path());
    if (!opens.usable())
        GTEST_SKIP() << "the system reports no file opens here";
    start();
    // The two folders every run has, plus the 20000 read from the file.
    ASSERT_EQ(TADirectories.size(), Folders + 2);
    EXPECT_EQ(TADirectories.back(), "/maps/19999/");
    // The file is opened once, although three parts of the program read settings from it.
    EXPECT_EQ(opens.of("Quorvane.ini"), 1)
        << "the main window, the start-up window and the minimap";
}

TEST_F(Settings, HugeAndNegativeStoredNumbersLeaveTheWindowWhereItCanBeUsed)
{
    const struct
    {
        const char* key;
        const char* value;
    } cases[] = { { "Left", "-2147483648" }, { "Left", "-1e300" }, { "Top", "2147483647" },
        { "Top", "3e9" }, { "Width", "-7500" }, { "Width", "2147483647" }, { "Height", "-1" },
        { "Height", "1e300" }, { "SliderLeft", "-2147483648" }, { "SliderLeft", "2147483647" },
        { "SliderLeft", "1e300" }, { "Minisize", "-128" }, { "Minisize", "4294967424" },
        { "WindowState", "-2" }, { "WindowState", "4294967298" }, { "Status", "4294967297" } };
    for (const auto& c : cases) {
        // The trace names the key and value when a check in this pass fails.
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // Resets the state to normal on each pass, so that a WindowState case does not carry over
        // into the next one.
        ui::SaveSetting("Startup", "WindowState", "0");
        ui::SaveSetting("Startup", c.key, c.value);
        start({ "quorvane" }, QSize(700, 500));
        closeStartupWindow();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen().intersects(frame)) << frame.x() << "," << frame.y();
        EXPECT_LE(window->width(), screen().width());
        EXPECT_GT(window->width(), 0);
        // The splitter place is in twips.
        const int splitter = window->twipsGeometry(window->PicToolSize).left();
        EXPECT_GE(splitter, 2000);
        // The splitter stays left of the middle: width × 15 / 2 is half the window's width in
        // twips.
        EXPECT_LT(splitter, window->width() * 15 / 2);
        EXPECT_GT(window->Canvas->width(), 0);
        // Whatever is stored, the minimap size is one of the sizes the menu offers.
        EXPECT_TRUE(MiniSize == 64 || MiniSize == 128 || MiniSize == 256 || MiniSize == 512);
        window.reset();
        // Removes the key so each case starts from the defaults for every key but the one it
        // tests.
        ui::DeleteSetting("Startup", c.key);
    }
}
