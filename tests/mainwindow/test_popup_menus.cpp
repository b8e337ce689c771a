// The pop-up menus: their items, who shows them, and the commands of their own items (the
// contour interval, the region height, the colours, the filters and the section palette's).
#include "file_commands_fixture.h"

#include "canvas/classRubberband.h"
#include "canvas/fast_wins.h"
#include "canvas/tool_state.h"
#include "mainwindow/FrmMiniMap.h"
#include "mainwindow/FrmPopup.h"
#include "sections/classSection.h"
#include "sections/section_globals.h"
#include "widgets/controls.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

// Lists a menu's items by object name, with each separator written as "-". A test can then compare
// the whole layout, order included, with a single list.
QStringList itemNames(const QMenu* menu)
{
    QStringList names;
    for (const QAction* item : menu->actions())
        names << (item->isSeparator() ? "-" : item->objectName());
    return names;
}

// These three messages are what the region height command shows. A failed check joins two of them
// with "\r\n": the failed rule and NotChanged, or the two rules together when an answer is no
// number.
const QString HeightRule = "Map height should be an integer between 0 and 255.";
const QString RandomnessRule = "Map height randomness should be an integer between 0 and 64.";
const QString NotChanged = "The map height will not be changed.";

class PopupMenus : public WindowWithMaps
{
protected:
    // Every menu a test may have opened is closed, and the rubberband is reset, so that its Usable
    // flag and its size do not carry into the next test. Both happen before the fixture's own
    // teardown runs.
    void TearDown() override
    {
        for (QMenu* menu : { popup().mnuPopupMinimap, popup().mnuPopupSection,
                 popup().mnuRegionSettings, popup().mnuHeightSettings, popup().mnuRegionTools })
            menu->close();
        SelectionRubberband = classRubberband();
        WindowWithMaps::TearDown();
    }
    // Every test reaches the same FrmPopup through this call, so its checks and open menus carry
    // from one test to the next unless TearDown resets them.
    static FrmPopup& popup() { return FrmPopup::instance(); }
    // The region height asked with these answers: the messages it showed and how many boxes.
    QStringList setHeight(const QStringList& answers, int* boxes = nullptr)
    {
        // Clearing first means the messages and boxes counted below come from this run only.
        user.clear();
        // The answers are queued in order: the first box takes the height and the second the
        // randomness.
        for (const QString& a : answers)
            user.answerInput(a);
        run("mnuRegionSetHeight");
        // Only boxes of the kind "input" are counted, so messages are not. For example, the
        // answers {"300", "65"} make two boxes and one message.
        if (boxes) {
            *boxes = 0;
            for (const auto& shown : user.shown())
                *boxes += shown.kind == "input";
        }
        return user.messages();
    }
};

} // namespace

TEST_F(PopupMenus, FiveMenusHoldTheirItemsDefaultsAndChecks)
{
    EXPECT_EQ(itemNames(popup().mnuPopupMinimap),
        QStringList({ "mnuPopupMinimapRefreshDraft", "mnuPopupMinimapRefreshFinal", "-",
            "mnuPopupMinimapImportMinimap", "mnuPopupMinimapExportMinimap" }));
    EXPECT_EQ(itemNames(popup().mnuPopupSection),
        QStringList({ "mnuSectionPaste", "mnuSectionFillMap", "mnuSectionFillRegion", "-",
            "mnuSectionExportBMP", "-", "mnuSectionImportHeight", "mnuSectionExportHeight" }));
    EXPECT_EQ(itemNames(popup().mnuRegionSettings),
        QStringList({ "mnuRegionTextures", "-", "mnuRegionHeight" }));
    EXPECT_EQ(itemNames(popup().mnuHeightSettings),
        QStringList({ "mnuHeightSwitchColors", "-", "mnuHeightSetContourInterval" }));
    EXPECT_EQ(itemNames(popup().mnuRegionTools), QStringList { "mnuRegionSetHeight" });

    // Only three of the five menus have a default item; the two settings menus have none.
    EXPECT_EQ(popup().mnuPopupMinimap->defaultAction()->text(), "Refresh Draft Minimap");
    EXPECT_EQ(popup().mnuPopupSection->defaultAction()->text(), "Paste");
    EXPECT_EQ(popup().mnuRegionTools->defaultAction()->text(), "Set Height...");
    EXPECT_EQ(popup().mnuRegionSettings->defaultAction(), nullptr);
    EXPECT_EQ(popup().mnuHeightSettings->defaultAction(), nullptr);
    // Both filter items start checked.
    EXPECT_TRUE(popup().item("mnuRegionTextures")->isChecked());
    EXPECT_TRUE(popup().item("mnuRegionHeight")->isChecked());
    // Every section item is enabled even with no map and no section. With neither, these items
    // then run and show nothing.
    for (QAction* item : popup().mnuPopupSection->actions())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(PopupMenus, TheToolbarTheMinimapAndTheRegionToolShowTheirMenus)
{
    // Each settings menu is closed at once, so the next check sees only the menu just opened.
    run("heightsettings");
    EXPECT_TRUE(popup().mnuHeightSettings->isVisible());
    popup().mnuHeightSettings->close();
    run("regionsettings");
    EXPECT_TRUE(popup().mnuRegionSettings->isVisible());
    popup().mnuRegionSettings->close();

    NewMap(8, 8);
    RefreshInterface();
    // A right press on the minimap; the left one moves the view instead.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
        Qt::RightButton, Qt::NoModifier);
    // sendEvent delivers the press at once, so the menu is already showing when the next line
    // checks it.
    QCoreApplication::sendEvent(window->MiniMapWindow->PicMiniMap, &press);
    EXPECT_TRUE(popup().mnuPopupMinimap->isVisible());
    popup().mnuPopupMinimap->close();

    // A right click of the Height tool in selection mode over a usable rectangle.
    ToolType = Tool::Height;
    Mode = CursorMode::Selection;
    // The same call is made twice, so the rectangle's Usable flag is the only thing that differs
    // between the two results.
    map(CurrentMap).ToolsProcess(10, 10, 2, false);
    EXPECT_FALSE(popup().mnuRegionTools->isVisible()) << "no rectangle yet";
    SelectionRubberband.Usable = true;
    map(CurrentMap).ToolsProcess(10, 10, 2, false);
    EXPECT_TRUE(popup().mnuRegionTools->isVisible());
}

TEST_F(PopupMenus, TheContourBoxRoundsAndHoldsTheIntervalToOneToSixteen)
{
    // The contour view over ground rising across the map, so that each interval shows.
    NewMap(8, 8);
    RefreshInterface();
    classTAMap& m = map(CurrentMap);
    // With a width of w, cell i lies at column i % w and row i / w, and its height is 3·column +
    // row. For w = 8, cell 10 gets 3·2 + 1 = 7.
    for (size_t i = 0; i < m.Heights.size(); ++i)
        m.Heights[i] = uint8_t(i % size_t(m.Width()) * 3 + i / size_t(m.Width()));
    run("overcontour");
    ASSERT_TRUE(ShowContour);
    // Answers are rounded, with halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // Results are then held to 1..16: 0 and -3 give 1, while 40 and 1e9 give 16. An empty answer,
    // a word or Cancel (a null string) also gives 1.
    const struct
    {
        QString answer;
        int interval;
    } answers[] = { { "5", 5 }, { "0", 1 }, { "-3", 1 }, { "40", 16 }, { "1e9", 16 }, { "2.5", 2 },
        { "3.5", 4 }, { "", 1 }, { "seven", 1 }, { QString(), 1 } };
    for (const auto& a : answers) {
        // The interval starts at 7 in every row, and no row expects 7, so each answer is seen to
        // write the interval.
        ContourInterval = 7;
        user.clear();
        user.answerInput(a.answer);
        run("mnuHeightSetContourInterval");
        EXPECT_EQ(ContourInterval, a.interval) << a.answer.toStdString();
        // Every answer shows exactly one box; a bad answer brings no error message.
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(user.shown()[0].text, "Enter the contour map interval (1-16):");
        EXPECT_EQ(user.shown()[0].title, "Contour Map");
    }
}

TEST_F(PopupMenus, SetHeightChecksBothAnswersAndTellsWhichRuleFailed)
{
    NewMap(8, 8);
    SelectionRubberband.Usable = true;
    int boxes = 0;
    // Both answers break their rules here, but only the height's message is shown, so the height
    // is checked first.
    EXPECT_EQ(setHeight({ "300", "65" }, &boxes), QStringList { HeightRule + "\r\n" + NotChanged })
        << "the height is checked first";
    EXPECT_EQ(boxes, 2) << "both boxes come before the checks";
    EXPECT_EQ(setHeight({ "100", "65" }), QStringList { RandomnessRule + "\r\n" + NotChanged });
    EXPECT_EQ(setHeight({ "-1", "0" }), QStringList { HeightRule + "\r\n" + NotChanged });
    // A height that is no number names both rules in its message, and the second box never opens.
    EXPECT_EQ(setHeight({ "tall" }, &boxes), QStringList { HeightRule + "\r\n" + RandomnessRule });
    EXPECT_EQ(boxes, 1) << "a height that is no number stops at once";
    EXPECT_EQ(setHeight({ "" }), QStringList { HeightRule + "\r\n" + RandomnessRule });
    // The message matches the no-number case rather than the out-of-range case shown for "300".
    EXPECT_EQ(setHeight({ "40000" }), QStringList { HeightRule + "\r\n" + RandomnessRule })
        << "beyond a 16-bit number";
    // A valid height with a randomness that is no number also names both rules. Compare
    // "100"/"65", which names only the randomness rule.
    EXPECT_EQ(setHeight({ "10", "x" }), QStringList { HeightRule + "\r\n" + RandomnessRule });
    // Accepted: the dragged rectangle takes the height.
    SelectionRubberband.Width = 64;
    SelectionRubberband.Height = 32;
    EXPECT_TRUE(setHeight({ "200", "0" }).isEmpty());
    EXPECT_EQ(map(CurrentMap).Heights[0], 200);
    EXPECT_EQ(map(CurrentMap).Heights[size_t(map(CurrentMap).Width() + 1)], 200);
    // The accepted answers include both upper bounds (255 and 64), both lower bounds, a fractional
    // height and a randomness padded with blanks.
    for (const QStringList& accepted :
        { QStringList { "255", "64" }, QStringList { "0", "0" }, QStringList { "12.5", " 3 " } })
        EXPECT_TRUE(setHeight(accepted).isEmpty()) << accepted.join('/').toStdString();
    // Cancel at either box stops without a word.
    EXPECT_TRUE(setHeight({ QString() }, &boxes).isEmpty());
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(setHeight({ "10", QString() }).isEmpty());
    // The first box shown is the height's, even when the second box is cancelled.
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown()[0].text, "Enter the height value to set the region.");
    EXPECT_EQ(user.shown()[0].title, "Region Height");
}

TEST_F(PopupMenus, SwitchColorsFlipsTheColoursAndItsCheckFollowsThem)
{
    HeightColorsSwitched = true;
    // The check is read from the stored setting when the menu is shown, which is why the menu is
    // shown before the command runs.
    popup().mnuHeightSettings->popup(QPoint(0, 0));
    EXPECT_TRUE(popup().item("mnuHeightSwitchColors")->isChecked()) << "the stored setting";
    popup().mnuHeightSettings->close();
    // Running the item flips the setting and the check together, and a second run flips both back.
    run("mnuHeightSwitchColors");
    EXPECT_FALSE(HeightColorsSwitched);
    EXPECT_FALSE(popup().item("mnuHeightSwitchColors")->isChecked());
    run("mnuHeightSwitchColors");
    EXPECT_TRUE(HeightColorsSwitched);
    EXPECT_TRUE(popup().item("mnuHeightSwitchColors")->isChecked());
    // The global is set back so later tests start with colours that are not switched.
    HeightColorsSwitched = false;
}

TEST_F(PopupMenus, SwitchColorsRedrawsTheHeightfieldFromTheOtherTable)
{
    NewMap(8, 8);
    map(CurrentMap).TNTHeader[9] = 0;
    run("overheight");
    // Flat ground at the sea level: land band 0, or the water table's last entry once switched.
    auto lineRight = [] { return FastWins[0].bits()[8]; };
    EXPECT_EQ(lineRight(), 192);
    run("mnuHeightSwitchColors");
    // Each switch redraws at once; two switches give back the first value.
    EXPECT_EQ(lineRight(), 96);
    run("mnuHeightSwitchColors");
    EXPECT_EQ(lineRight(), 192);
}

TEST_F(PopupMenus, TheFiltersTurnWithTheirChecks)
{
    // Each filter item toggles only its own filter, and its check follows that filter.
    run("mnuRegionTextures");
    EXPECT_EQ(RegionTexturesFilter, 0);
    EXPECT_FALSE(popup().item("mnuRegionTextures")->isChecked());
    EXPECT_NE(RegionHeightFilter, 0);
    run("mnuRegionHeight");
    run("mnuRegionTextures");
    EXPECT_NE(RegionTexturesFilter, 0);
    EXPECT_TRUE(popup().item("mnuRegionTextures")->isChecked());
    EXPECT_EQ(RegionHeightFilter, 0);
    EXPECT_FALSE(popup().item("mnuRegionHeight")->isChecked());
}

TEST_F(PopupMenus, SectionItemsWithoutAMapOrSectionDoNothingAndAskNothing)
{
    // With neither a map nor a section, none of the six items shows a box.
    for (const char* item : { "mnuSectionPaste", "mnuSectionFillMap", "mnuSectionFillRegion",
             "mnuSectionExportBMP", "mnuSectionImportHeight", "mnuSectionExportHeight" }) {
        run(item);
        EXPECT_TRUE(user.shown().empty()) << item;
    }
    // A section chosen but no map: the map's items still do nothing.
    SelectedSection = std::make_shared<classSection>();
    SelectedSection->Name = "rock.sct";
    for (const char* item : { "mnuSectionPaste", "mnuSectionFillMap", "mnuSectionFillRegion" }) {
        run(item);
        EXPECT_TRUE(user.shown().empty()) << item;
    }
}

TEST_F(PopupMenus, SectionFillMapAsksAndTheHeightMapItemsUseTheChosenSection)
{
    NewMap(4, 4);
    RefreshInterface();
    classTAMap& m = map(CurrentMap);
    // The tiles are copied now so they can be compared after the answer No.
    const std::vector<int32_t> tiles = m.TileMap;
    auto section = std::make_shared<classSection>();
    section->Name = "flat.sct";
    SelectedSection = section;
    // The answer No to the Fill question must leave every tile as it was.
    user.answerMsgBox(ui::vbNo);
    run("mnuSectionFillMap");
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].title, "Fill");
    EXPECT_EQ(m.TileMap, tiles) << "No changes nothing";

    // The section has no heights: the export says so instead of ending silently.
    user.clear();
    // The typed name has no extension; a bitmap filter is offered.
    user.answerFile(path("section"));
    run("mnuSectionExportHeight");
    // Two things are shown: the save dialog first, then the error message.
    ASSERT_EQ(user.shown().size(), 2u);
    EXPECT_EQ(user.shown()[0].kind, "save");
    EXPECT_EQ(user.shown()[0].request.Filter, "Bitmap files (*.bmp)|*.bmp");
    EXPECT_TRUE(user.messages().back().startsWith(
        "There was an error exporting the heightmap for this section."));
    user.clear();
    // The import opens a file that does not exist, and the open dialog comes before the loading
    // error.
    user.answerFile(path("missing.bmp"));
    run("mnuSectionImportHeight");
    EXPECT_EQ(user.shown()[0].kind, "open");
    EXPECT_TRUE(user.messages().back().startsWith("There was an error loading the height map"));
    // The busy state has ended even though both commands failed.
    EXPECT_FALSE(ui::IsBusy());
}
