// Every dialog and tool window of the editor, reached as a user reaches it and at the size it
// opens at: its controls show whole inside it, each tab clicked at its place shows its page,
// and the button that closes it is there to be clicked.
#include "file_commands_fixture.h"

#include "dialogs/FrmLoadFeatures.h"
#include "dialogs/FrmProgress.h"
#include "dialogs/modal_dialog.h"
#include "dialogs/FrmOptions.h"
#include "support/scripted_progress.h"
#include "widgets/controls.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <ostream>
#include <vector>

namespace {

class ReachedWindow;

// A control of the window. page is the key of the tab whose page holds it (none: always
// shown); a control hidden by design is only looked for.
struct Control
{
    const char* name;
    const char* page = "";
    bool hiddenByDesign = false;
};

// A tab of a window's tab strip and the page it shows.
struct Page
{
    const char* strip;
    const char* key;
    const char* page;
};

struct WindowRow
{
    const char* window;
    // What the user does to bring the window up.
    std::function<void(ReachedWindow&)> reach;
    std::vector<Control> controls;
    std::vector<Page> pages;
    // The button that closes it; none for a window closed by its close box.
    const char* closeWith = nullptr;
    // Done before the window is looked for: what the user did just before.
    std::function<void(ReachedWindow&)> before = nullptr;
    // The start-up window closes itself once its loading is done.
    bool closesItself = false;
};

// A failing row is named by its window.
void PrintTo(const WindowRow& row, std::ostream* out) { *out << row.window; }

// Presses and releases the left button over target at local, through the window system: the
// click lands on whatever shows at that place.
void clickAt(QWidget& target, QPoint local)
{
    QWidget* top = target.window();
    ASSERT_NE(top->windowHandle(), nullptr) << top->objectName().toStdString();
    QTest::mouseClick(
        top->windowHandle(), Qt::LeftButton, Qt::NoModifier, target.mapTo(top, local));
}

// The window named name once it shows, at every turn of the event loop (inside the loop of a
// modal one), handed once to look.
class WindowWatch
{
public:
    WindowWatch(const QString& name, std::function<void(QWidget&)> look)
    {
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout, [this, name, look = std::move(look)] {
            QWidget* shown = visibleWindow(name);
            if (!shown)
                return;
            mTimer.stop();
            mSeen = true;
            look(*shown);
        });
        mTimer.start();
    }
    bool seen() const { return mSeen; }
    static QWidget* visibleWindow(const QString& name)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible())
                return top;
        return nullptr;
    }

private:
    QTimer mTimer;
    bool mSeen = false;
};

// A control shows whole: visible, of some size, and cut by neither the window nor any frame it
// lies in.
void expectShownWhole(QWidget& window, const Control& control)
{
    auto* widget = window.findChild<QWidget*>(control.name);
    ASSERT_NE(widget, nullptr) << control.name << " is missing";
    if (control.hiddenByDesign) {
        EXPECT_FALSE(widget->isVisible()) << control.name << " is hidden by design";
        return;
    }
    EXPECT_TRUE(widget->isVisible()) << control.name;
    EXPECT_FALSE(widget->size().isEmpty()) << control.name << " has no size";
    QRect shown(widget->mapTo(&window, QPoint()), widget->size());
    for (QWidget* frame = widget->parentWidget(); frame && frame != &window;
         frame = frame->parentWidget())
        shown &= QRect(frame->mapTo(&window, QPoint()), frame->size());
    shown &= window.rect();
    EXPECT_EQ(shown.size(), widget->size()) << control.name << " is cut off";
}

void expectControlsOfPage(QWidget& window, const WindowRow& row, const QString& page)
{
    for (const Control& control : row.controls)
        if (page == control.page)
            expectShownWhole(window, control);
}

// Clicks each tab of each strip at its place and checks that it selects its tab and shows its
// page alone, with the page's controls whole.
void clickEachTab(QWidget& window, const WindowRow& row)
{
    for (const Page& tab : row.pages) {
        auto* strip = window.findChild<TabStrip*>(tab.strip);
        ASSERT_NE(strip, nullptr) << tab.strip;
        const int index = strip->indexOfKey(tab.key);
        ASSERT_GE(index, 0) << tab.key;
        clickAt(*strip->tabBar(), strip->tabBar()->tabRect(index).center());
        EXPECT_EQ(strip->currentIndex(), index) << "the click on " << tab.key << " missed";
        for (const Page& other : row.pages) {
            auto* page = window.findChild<QWidget*>(other.page);
            ASSERT_NE(page, nullptr) << other.page;
            EXPECT_EQ(page->isVisible(), &other == &tab) << other.page << " on tab " << tab.key;
        }
        expectControlsOfPage(window, row, tab.key);
    }
}

class ReachedWindow : public WindowWithMaps, public ::testing::WithParamInterface<WindowRow>
{
public:
    using WindowWithMaps::path;
    using WindowWithMaps::user;
    using WindowWithMaps::window;

    void SetUp() override
    {
        WindowWithMaps::SetUp();
        NewMap(64, 64);
        RefreshInterface();
        ASSERT_TRUE(window->isVisible());
    }

    // Opens the menu by its title in the menu bar and clicks the item, going through the
    // submenus named between.
    void choose(std::initializer_list<const char*> path)
    {
        std::vector<const char*> names(path);
        QMenu* menu = window->menu(names.front());
        ASSERT_NE(menu, nullptr) << names.front();
        QMenuBar* bar = window->menuBar();
        clickAt(*bar, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000)) << names.front();
        for (size_t i = 1; i < names.size(); ++i) {
            QAction* item = i + 1 < names.size() ? window->menu(names[i])->menuAction()
                                                 : window->action(names[i]);
            ASSERT_NE(item, nullptr) << names[i];
            ASSERT_TRUE(item->isEnabled() && item->isVisible()) << names[i];
            QMenu* shown = menu;
            if (item->menu())
                menu = item->menu();
            clickAt(*shown, shown->actionGeometry(item).center());
            if (item->menu()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000)) << names[i];
            }
        }
    }
    // The editor started afresh, as the user starts it.
    void restart(const QStringList& arguments = { "quorvane" })
    {
        window.reset();
        start(arguments);
    }
    QString writeArchive(const QString& name, const std::vector<fixture::ArchiveMember>& members)
    {
        EXPECT_TRUE(fixture::writeGameArchive(path(name).toStdString(), members));
        return path(name);
    }
};

std::string mapBytes()
{
    const std::vector<uint8_t> bytes = TntFixture::make(32, 32, 1).bytes();
    return std::string(bytes.begin(), bytes.end());
}

const std::vector<WindowRow> Windows = {
    { "FrmNew",
        [](ReachedWindow& f) {
            f.choose({ "mnuFile", "mnuFileNew" });
        },
        { { "TabNewMap" }, { "TxtWidth", "map" }, { "Scroll_0", "map" }, { "TxtHeight", "map" },
            { "Scroll_1", "map" }, { "LblMapSize", "map" }, { "TxtExtractBMP", "bmp" },
            { "CmdBrowse_0", "bmp" }, { "TxtHeightMap", "bmp" }, { "CmdBrowse_1", "bmp" },
            { "Status", "", true }, { "BtnOK" }, { "BtnCancel" } },
        { { "TabNewMap", "map", "FrameMap" }, { "TabNewMap", "bmp", "FrameBitmap" } },
        "BtnCancel" },
    { "FrmMapSettings",
        [](ReachedWindow& f) {
            f.choose({ "mnuMap", "mnuMapSettings" });
        },
        { { "TabSettings" }, { "TxtMissionName", "map" }, { "TxtMissionDescription", "map" },
            { "LstMemory", "map" }, { "LstAIProfile", "map" }, { "LstPlanet", "map" },
            { "TxtPlayers", "map" }, { "TxtMinWindSpeed", "settings" },
            { "TxtMaxWindSpeed", "settings" }, { "TxtTidalStrength", "settings" },
            { "TxtSolarStrength", "settings" }, { "TxtSeaLevel", "settings" },
            { "TxtGravity", "settings" }, { "TxtSurfaceMetal", "settings" },
            { "TxtMohoMetal", "settings" }, { "Scroll_0", "settings" }, { "Scroll_7", "settings" },
            { "LstMeteorWeapon", "special" }, { "TxtMeteorRadius", "special" },
            { "TxtMeteorDensity", "special" }, { "TxtMeteorDuration", "special" },
            { "TxtMeteorInterval", "special" }, { "ScrollMeteor_0", "special" },
            { "ScrollMeteor_3", "special" }, { "chkImpassibleWater", "special" },
            { "chkWaterDoesDamage", "special" },
            // Shown only while water does damage.
            { "TxtWaterDamage", "special", true }, { "ScrollWaterDamage", "special", true },
            { "LblSize" }, { "CmdOK" }, { "CmdCancel" } },
        { { "TabSettings", "map", "FrameMap" }, { "TabSettings", "settings", "FrameSettings" },
            { "TabSettings", "special", "FrameSpecial" } },
        "CmdCancel" },
    { "FrmMapResize",
        [](ReachedWindow& f) {
            f.choose({ "mnuMap", "mnuMapResize" });
        },
        { { "TxtWidth" }, { "Scroll_0" }, { "TxtHeight" }, { "Scroll_1" }, { "LblMapSize" },
            { "CmdOK" }, { "CmdCancel" } },
        {}, "CmdCancel" },
    // It has no Cancel.
    { "FrmGridSize",
        [](ReachedWindow& f) {
            f.choose({ "mnuView", "mnuViewGridSize", "mnuViewGridCustom" });
        },
        { { "TxtX" }, { "TxtY" }, { "CmdOK" } }, {}, "CmdOK" },
    { "FrmOptions",
        [](ReachedWindow& f) {
            f.choose({ "mnuView", "mnuViewOptions" });
        },
        { { "TabOptions" }, { "ChkSections", "general" }, { "ChkFeatures", "general" },
            { "ChkRetainFeatures", "general" }, { "LstLocations", "general" },
            { "CmdAdd", "general" }, { "CmdRemove", "general" }, { "CmdOK" }, { "CmdCancel" } },
        { { "TabOptions", "general", "PicStartup" } }, "CmdCancel" },
    { "FrmDirectory",
        [](ReachedWindow& f) {
            ModalAnswer options(std::function<void(FrmOptions&)>([](FrmOptions& dialog) {
                clickAt(*dialog.CmdAdd, dialog.CmdAdd->rect().center());
            }));
            f.choose({ "mnuView", "mnuViewOptions" });
            EXPECT_TRUE(options.answered());
        },
        { { "LblPath" }, { "Dir" }, { "Drive" }, { "CmdOk" }, { "CmdCancel" }, { "CmdMakeDir" } },
        {}, "CmdCancel" },
    { "FrmLoadFeatures",
        [](ReachedWindow& f) {
            f.user.answerFile(f.writeArchive("extra.hpi",
                { { "features\\arctic\\ice.tdf", "[Floe]\r\n{\r\n\tcategory=Ice;\r\n}\r\n" } }));
            f.choose({ "mnuFeatures", "mnuFeaturesLoad" });
        },
        { { "Label1" }, { "LstHPI" }, { "CmdOK" }, { "CmdSelectAll" }, { "CmdCancel" } }, {},
        "CmdCancel" },
    { "FrmImportBMP",
        [](ReachedWindow& f) {
            f.choose({ "mnuSections", "mnuSectionsImportBMP" });
        },
        { { "FrameBitmap" }, { "Label6" }, { "TxtFilename_0" }, { "CmdBrowse_0" }, { "Label7" },
            { "TxtFilename_1" }, { "CmdBrowse_1" }, { "CmdOK" }, { "CmdCancel" } },
        {}, "CmdCancel" },
    // Its changes go straight into the library: it has no Cancel.
    { "FrmSectionGroups",
        [](ReachedWindow& f) {
            f.choose({ "mnuSections", "mnuSectionsEdit" });
        },
        { { "TreeSections" }, { "CmdAddGroup" }, { "CmdAddCategory" }, { "CmdRemove" },
            { "CmdOK" } },
        {}, "CmdOK" },
    { "FrmFeatureFill",
        [](ReachedWindow& f) {
            f.choose({ "mnuFeatures", "mnuFeaturesCustomFill" });
        },
        { { "TxtMinHeight" }, { "ScrollMinHeight" }, { "TxtMaxHeight" }, { "ScrollMaxHeight" },
            { "TxtPadding" }, { "ScrollPadding" }, { "TxtSealevel" }, { "CmdOK" },
            { "CmdCancel" } },
        {}, "CmdCancel" },
    { "FrmHPIView",
        [](ReachedWindow& f) {
            f.user.answerFile(f.writeArchive("pack.ufo",
                { { "maps\\first.tnt", mapBytes() }, { "maps\\second.tnt", mapBytes() } }));
            f.choose({ "mnuFile", "mnuFileOpen" });
        },
        { { "Label1" }, { "LstHPI" }, { "CmdOK" }, { "CmdCancel" } }, {}, "CmdCancel" },
    // OK is all it has.
    { "FrmAbout",
        [](ReachedWindow& f) {
            f.choose({ "mnuHelp", "mnuHelpAbout" });
        },
        { { "Image1" }, { "Label6" }, { "Label7" }, { "TxtInfo" }, { "LblHomePage" },
            { "LblEmail" }, { "BtnOK_1" } },
        {}, "BtnOK_1" },
    // Shown by a long command that can be cancelled; the command takes it away.
    { "FrmProgress",
        [](ReachedWindow& f) {
            FrmProgress::instance().setOwner(f.window.get());
            InstalledProgressSink installed(FrmProgress::instance());
            f.user.answerFile(f.path("picture.bmp"));
            f.choose({ "mnuMap", "mnuSpecialSaveMapBitmap" });
            EXPECT_FALSE(QFileInfo::exists(f.path("picture.bmp"))) << "cancelled";
        },
        { { "Status" }, { "Progress" }, { "CmdCancel" } }, {}, "CmdCancel" },
    { "FrmMiniMap",
        [](ReachedWindow& f) {
            f.choose({ "mnuView", "mnuViewMinimap" });
        },
        { { "PicMiniMap" }, { "View" } }, {}, nullptr,
        // The map open, it was up already: the user had turned it off.
        [](ReachedWindow& f) {
            f.choose({ "mnuView", "mnuViewMinimap" });
        } },
    { "FrmStartup", [](ReachedWindow& f) { f.restart(); },
        { { "LblFiles" }, { "LblSections" }, { "LblFeatures" }, { "ProgressFiles" },
            { "ProgressSections" }, { "ProgressFeatures" }, { "Label1" }, { "Label2" },
            { "Image1" } },
        {}, nullptr, nullptr, true },
    { "FrmStartupOption",
        [](ReachedWindow& f) {
            f.restart({ "quorvane", f.path("absent.tnt") });
        },
        { { "Label1" }, { "optQuickLoad" }, { "optCompleteLoad" }, { "CmdOK" } }, {}, "CmdOK" },
    { "FrmSaveChanges",
        [](ReachedWindow& f) {
            f.choose({ "mnuFile", "mnuFileClose" });
        },
        { { "Label1" }, { "LstFiles" }, { "CmdYes" }, { "CmdNo" }, { "CmdCancel" } }, {},
        "CmdCancel" },
};

} // namespace

TEST_P(ReachedWindow, ShowsItsControlsWholeEachTabsPageAndClosesByItsButton)
{
    const WindowRow& row = GetParam();
    if (row.before)
        row.before(*this);
    WindowWatch watch(row.window, [&row](QWidget& shown) {
        expectControlsOfPage(shown, row, "");
        clickEachTab(shown, row);
        if (!row.closeWith)
            return;
        auto* button = shown.findChild<QWidget*>(row.closeWith);
        ASSERT_NE(button, nullptr) << row.closeWith;
        QPointer<QWidget> still(&shown);
        clickAt(*button, button->rect().center());
        // A window the click left open is closed here, so nothing waits on it.
        if (still && still->isVisible() && still->objectName() != "FrmProgress") {
            ADD_FAILURE() << row.closeWith << " left the window open";
            closeModal(*still);
        }
    });
    row.reach(*this);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.seen(); }, 2000)) << "it never showed";
    QWidget* open = WindowWatch::visibleWindow(row.window);
    if (open && !row.closeWith && !row.closesItself)
        open->close();
    if (row.closesItself) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !WindowWatch::visibleWindow(row.window); }, 5000));
    }
    EXPECT_EQ(WindowWatch::visibleWindow(row.window), nullptr) << "still open";
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ReachedWindow, ::testing::ValuesIn(Windows),
    [](const ::testing::TestParamInfo<WindowRow>& info) { return std::string(info.param.window); });
