// The start-up window: its three bars, its tick boxes and their settings (read as the options
// dialog reads them), its close timer.
#include "modal_dialog.h"

#include "archive_index/index_globals.h"
#include "dialogs/FrmOptions.h"
#include "dialogs/FrmStartup.h"
#include "document/classTAMap.h"
#include "features/classFeature.h"
#include "features/feature_globals.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "platform/ui/progress.h"
#include "platform/ui/settings.h"
#include "platform/version.h"
#include "support/game_archive_fixture.h"
#include "support/program_test.h"
#include "support/scripted_ui.h"
#include "support/sct_fixture.h"
#include "widgets/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Reads one pixel from the named bar's image, at column x and image row 7, so the tests can see
// which cells a report has filled and in what colour.
QColor cell(FrmStartup& window, const char* bar, int x)
{
    return window.findChild<PictureBox*>(bar)->image().pixelColor(x, 7);
}

// The label's text colour shows the bar's state. In these tests it is blue (0,0,255) before a bar
// is done and grey (0x80,0x80,0x80) once it is full.
QColor labelColor(FrmStartup& window, const char* label)
{
    return window.findChild<QWidget*>(label)->palette().color(QPalette::WindowText);
}

// Reports come faster than the bars are drawn: the last one shows within a thirtieth of a second.
void waitForTheBars() { QTest::qWait(100); }

// Counts the paints of one widget.
class PaintCounter : public QObject
{
public:
    // Watches the widget's events through an event filter. The counter must stay alive for as long
    // as its paints are read.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false passes the paint on, so counting never stops the widget from drawing.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// SetUp removes both start-up keys, so each test begins with the keys missing, which the window
// reads as ticked unless a test saves a value first.
class StartupWindow : public ProgramTest
{
protected:
    // Its event-pump count lets the flood test measure how often the window hands control back to
    // the event loop.
    ScriptedUi user;
    void SetUp() override
    {
        ui::DeleteSetting("Startup", "LoadFeatures");
        ui::DeleteSetting("Startup", "LoadSections");
    }
};

} // namespace

TEST_F(StartupWindow, BarsFillCellByCellAndTurnGreenWhenDone)
{
    FrmStartup window;
    window.Load();
    // Nothing indexed: black bars, blue labels.
    EXPECT_EQ(cell(window, "ProgressFiles", 0), QColor(Qt::black));
    EXPECT_EQ(labelColor(window, "LblFiles"), QColor(0, 0, 255));

    // 33 of 66 archives: half of a 116-pixel bar, cells at 0..54 red, from 63 black.
    window.Update(0, 33, 66);
    waitForTheBars();
    // Kind 0 is the files bar. The percentage is 33 / 66 * 100 = 50.
    EXPECT_FLOAT_EQ(window.pFiles, 50);
    EXPECT_EQ(cell(window, "ProgressFiles", 0), QColor(Qt::red));
    EXPECT_EQ(cell(window, "ProgressFiles", 54), QColor(Qt::red));
    EXPECT_EQ(cell(window, "ProgressFiles", 58), QColor(Qt::red));
    EXPECT_EQ(cell(window, "ProgressFiles", 63), QColor(Qt::black));
    EXPECT_EQ(cell(window, "ProgressFiles", 115), QColor(Qt::black));
    EXPECT_EQ(labelColor(window, "LblFiles"), QColor(0, 0, 255));

    // A list whose last index is 0 is done at once.
    window.Update(1, 0, 0);
    waitForTheBars();
    // Kind 1 is the sections bar. A report of 0 of 0 counts as 100 percent, so the whole bar turns
    // green and the label turns grey.
    EXPECT_FLOAT_EQ(window.pSections, 100);
    EXPECT_EQ(cell(window, "ProgressSections", 0), QColor(Qt::green));
    EXPECT_EQ(cell(window, "ProgressSections", 142), QColor(Qt::green));
    EXPECT_EQ(labelColor(window, "LblSections"), QColor(0x80, 0x80, 0x80));

    window.Update(2, 9, 10);
    // Kind 2 is the features bar: 9 of 10 gives 90. This percentage is read straight away, without
    // waiting for the bars to be drawn.
    EXPECT_FLOAT_EQ(window.pFeatures, 90);
    window.Update(7, 1, 1);
    EXPECT_FLOAT_EQ(window.pFiles, 50) << "an unknown kind sets nothing";
    // A product past 32 bits is an error; it changes nothing.
    window.Update(2, 30000000, 30000000);
    // 30000000 * 30000000 is 9e14, far past the 32-bit range, so the report is dropped and the
    // earlier 90 stays.
    EXPECT_FLOAT_EQ(window.pFeatures, 90);
    window.close();
}

TEST_F(StartupWindow, AFloodOfReportsRepaintsAboutThirtyTimesASecondAndEndsOnTheLast)
{
    FrmStartup window;
    window.Load();
    // Counts only the sections bar's paints, so they can be compared with the number of event
    // pumps.
    PaintCounter bar(window.findChild<PictureBox*>("ProgressSections"));
    const int pumpsBefore = user.eventPumps();
    // A library of thousands of items reports each one, for a third of a second.
    QElapsedTimer clock;
    clock.start();
    int32_t reports = 0;
    // Sends reports for about 330 ms, cycling the index through 0..5999 of 6000 so the bar never
    // reaches full during the flood.
    while (clock.elapsed() < 330)
        window.Update(1, reports++ % 6000, 6000);
    const qint64 elapsed = clock.elapsed();
    const int pumps = user.eventPumps() - pumpsBefore;
    EXPECT_GT(reports, 1000);
    // At about one pump per 33 ms, 330 ms allows 10 pumps plus 2 for slack, so at most 12 in the
    // usual case.
    EXPECT_LE(pumps, elapsed / 33 + 2) << reports << " reports in " << elapsed << " ms";
    EXPECT_GE(pumps, 3) << "the window stays live while the loading runs";
    // The bar can only be painted while events are pumped, so it gets at most one paint per pump.
    EXPECT_LE(bar.paints, pumps);
    EXPECT_GE(bar.paints, 1);

    // The final report, 6000 of 6000, must still show even though the flood's reports were thinned
    // out.
    window.Update(1, 6000, 6000);
    waitForTheBars();
    EXPECT_EQ(cell(window, "ProgressSections", 0), QColor(Qt::green));
    EXPECT_EQ(cell(window, "ProgressSections", 142), QColor(Qt::green));
    EXPECT_EQ(labelColor(window, "LblSections"), QColor(0x80, 0x80, 0x80));
    window.close();
}

TEST_F(StartupWindow, TicksComeFromTheSettingsAndGoBackWhenItCloses)
{
    ui::SaveSetting("Startup", "LoadFeatures", "0");
    // Built on the heap with delete-on-close, so close() deletes the window the way it would in
    // normal use.
    auto* window = new FrmStartup();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Load();
    EXPECT_FALSE(window->LblFeatures->isChecked());
    EXPECT_TRUE(window->LblSections->isChecked()) << "missing key: ticked";
    // The program counts as busy only while the start-up window is open.
    EXPECT_TRUE(ui::IsBusy());
    window->LblSections->setChecked(false);
    window->close();
    EXPECT_FALSE(ui::IsBusy());
    // Closing writes both ticks back. Features keeps its stored "0", and sections becomes "0"
    // because its box was unticked.
    EXPECT_EQ(ui::GetSetting("Startup", "LoadFeatures"), "0");
    EXPECT_EQ(ui::GetSetting("Startup", "LoadSections"), "0");
}

TEST_F(StartupWindow, StoredNumbersOtherThanZeroAndOneKeepTheBoxesTicked)
{
    // The last value is one more than 2^32. Each value gets a fresh window, so no tick carries
    // over from the previous one.
    for (const char* stored : { "-1", "2", "1e300", "-1e300", "4294967297" }) {
        ui::SaveSetting("Startup", "LoadFeatures", stored);
        ui::SaveSetting("Startup", "LoadSections", stored);
        FrmStartup window;
        window.Load();
        EXPECT_TRUE(window.LblFeatures->isChecked()) << stored;
        EXPECT_TRUE(window.LblSections->isChecked()) << stored;
        window.close();
    }
}

TEST_F(StartupWindow, TheTimerClosesItAndLaterReportsGoNowhere)
{
    FrmStartup::Run();
    QPointer<FrmStartup> window = FrmStartup::current();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    // The free function reaches the window through FrmStartup::current(): 1 of 2 gives 50.
    reportStartupProgress(0, 1, 2);
    EXPECT_FLOAT_EQ(window->pFiles, 50);
    ASSERT_TRUE(window->Timer->isActive());
    EXPECT_EQ(window->Timer->interval(), 1500);
    // Fire the close timer now rather than wait for it.
    window->Timer->start(0);
    QApplication::processEvents();
    // The window is deleted later, so the pending deferred deletes must be run before the QPointer
    // goes null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(FrmStartup::current(), nullptr);
    // With no current window, this report has nowhere to go and must not touch the deleted window.
    reportStartupProgress(0, 2, 2);
}

TEST_F(StartupWindow, IndexingAFolderOfArchivesFillsTheFilesBar)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    for (const char* name : { "one.hpi", "two.ufo", "three.ccx" })
        ASSERT_TRUE(
            fixture::writeGameArchive(folder + name, { { "maps\\x.ota", "[GlobalHeader]{}" } }))
            << name;
    // Only the second entry points at the folder with the three written archives.
    TADirectories = { "", folder };
    FrmStartup window;
    window.Load();
    // The last report fills the bar, and the window shows it once the loading is done.
    EXPECT_FLOAT_EQ(window.pFiles, 100);
    EXPECT_EQ(cell(window, "ProgressFiles", 0), QColor(Qt::green));
    EXPECT_EQ(labelColor(window, "LblFiles"), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(HPIArchives.size(), 4u);
    window.close();
}

TEST_F(StartupWindow, NoArchivesLeaveTheFilesBarBlack)
{
    FrmStartup window;
    window.Load();
    // With no archives to index the bar stays at 0 and black, and its label stays blue.
    EXPECT_FLOAT_EQ(window.pFiles, 0);
    EXPECT_EQ(cell(window, "ProgressFiles", 0), QColor(Qt::black));
    EXPECT_EQ(labelColor(window, "LblFiles"), QColor(0, 0, 255));
    window.close();
}

TEST_F(StartupWindow, ShowsAPictureOfItsOwnAndTheVersionTheArchivesAreMadeWith)
{
    FrmStartup window;
    const auto* logo = window.findChild<QLabel*>("Image1");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->geometry(), QRect(8, 20, 120, 68));
    const QImage picture = logo->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(120, 68));
    QSet<QRgb> colours;
    // Samples every fourth pixel, 30 by 17 points, and counts the distinct colours among them.
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "a picture, not an empty black box";

    const QString title = window.findChild<QLabel*>("Label1")->text();
    EXPECT_EQ(title, QStringLiteral("Quorvane %1").arg(QuorvaneVersion));
    const std::string credit = classTAMap::copyrightText();
    EXPECT_EQ(credit.substr(0, credit.find('\r')), "Made with " + title.toStdString());
}

namespace {

// A value stored under both start-up keys, and whether it ticks the boxes.
struct StoredTick
{
    // Used as the test's name suffix by the instantiation's name generator.
    const char* name;
    const char* stored;
    // Whether both the options dialog and the start-up window should show the boxes ticked for
    // this stored value.
    bool ticked;
};

// Makes gtest print a failing parameter as its quoted stored text.
void PrintTo(const StoredTick& row, std::ostream* out) { *out << '"' << row.stored << '"'; }

class StartupKeys : public ProgramTestWithParam<StoredTick>
{
protected:
    ScriptedUi user;
};

// The library's sections that have a name: its empty first slots hold none.
size_t sectionCount()
{
    // Walks every world, then every category, then every section, and counts only the sections
    // that have a name.
    size_t n = 0;
    for (const auto& world : SectionLibrary.worlds())
        for (const auto& category : world->categories())
            for (const auto& section : category->sections())
                n += section->Name.empty() ? 0 : 1;
    return n;
}

} // namespace

// The options dialog shows the boxes as the start-up window ticks them, and the start-up window
// builds a library exactly when its box is ticked.
TEST_P(StartupKeys, OptionsAndTheStartupWindowReadAKeyAlikeAndTheLoadingFollowsIt)
{
    const StoredTick& c = GetParam();
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // A definition of one feature, Rock1. It can be attached only if the features library was
    // built.
    const std::string rock = "[Rock1]\r\n{\r\n\tcategory=Rocks;\r\n\tfootprintx=1;\r\n"
                             "\tfootprintz=1;\r\n}\r\n";
    const std::vector<uint8_t> section = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
    ASSERT_TRUE(fixture::writeGameArchive(folder + "game.hpi",
        { { "features\\arctic\\rocks.tdf", rock },
            { "sections\\Arctic\\Rocks\\a.sct", std::string(section.begin(), section.end()) } }));
    TADirectories = { "", folder };
    // The same value goes under both keys, so both boxes should be ticked, or unticked, together.
    ui::SaveSetting("Startup", "LoadFeatures", c.stored);
    ui::SaveSetting("Startup", "LoadSections", c.stored);

    EXPECT_TRUE(whileModal<FrmOptions>([] { FrmOptions::Show(nullptr); },
        [&](FrmOptions& options) {
            EXPECT_EQ(options.ChkFeatures->isChecked(), c.ticked);
            EXPECT_EQ(options.ChkSections->isChecked(), c.ticked);
            // Cancel closes the dialog without saving, so the stored value the window reads next
            // is unchanged.
            options.CmdCancel->click();
        }));
    FrmStartup window;
    window.Load();
    EXPECT_EQ(window.LblFeatures->isChecked(), c.ticked);
    EXPECT_EQ(window.LblSections->isChecked(), c.ticked);
    std::shared_ptr<classFeature> feature;
    // AttachFeature finds Rock1 only when the features box was ticked and the library was built.
    EXPECT_EQ(FeatureLibrary.AttachFeature("Rock1", feature), c.ticked);
    // The archive holds one named section, found only when the sections library was built.
    EXPECT_EQ(sectionCount(), c.ticked ? 1u : 0u);
    window.close();
}

// 1.5 rounds to 2 and 0.5 to 0, halves to even.
INSTANTIATE_TEST_SUITE_P(Stored, StartupKeys,
    ::testing::Values(StoredTick { "Zero", "0", false }, StoredTick { "One", "1", true },
        StoredTick { "Two", "2", true }, StoredTick { "MinusOne", "-1", true },
        StoredTick { "OneAndAHalf", "1.5", true }, StoredTick { "Seven", "7", true },
        StoredTick { "AHalf", "0.5", false }),
    [](const ::testing::TestParamInfo<StoredTick>& row) { return std::string(row.param.name); });
