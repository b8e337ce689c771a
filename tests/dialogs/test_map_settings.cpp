// The Map Settings dialog over a map's settings and sea level.
#include "mainwindow/file_commands_fixture.h"

#include "dialogs/FrmMapSettings.h"
#include "document/ota_file.h"
#include "modal_dialog.h"
#include "platform/hpi/hpiutil.h"
#include "support/ota_fixture.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

class MapSettingsDialog : public WindowWithMaps
{
protected:
    void SetUp() override
    {
        WindowWithMaps::SetUp();
        NewMap(64, 32);
    }
    bool edit(const std::function<void(FrmMapSettings&)>& act)
    {
        bool ok = false;
        EXPECT_TRUE(
            whileModal<FrmMapSettings>([&] { ok = FrmMapSettings::Show(window.get()); }, act));
        return ok;
    }
    std::string& setting(size_t entry) { return map(0).OTASettings[entry]; }
    static QString box(FrmMapSettings& dialog, const char* name)
    {
        return dialog.findChild<QLineEdit*>(name)->text();
    }
    // Opens Map Settings from its menu item, types a number over the Settings tab's gravity and
    // presses OK.
    void typeGravity(const char* number)
    {
        EXPECT_TRUE(whileModal<FrmMapSettings>([&] { window->action("mnuMapSettings")->trigger(); },
            [number](FrmMapSettings& dialog) {
                dialog.TabSettings->SelectKey("settings");
                auto* gravity = dialog.findChild<QLineEdit*>("TxtGravity");
                ASSERT_TRUE(gravity->isVisible());
                gravity->setFocus();
                gravity->selectAll();
                QTest::keyClicks(gravity, number);
                QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
            }));
    }
};

} // namespace

TEST_F(MapSettingsDialog, ABlankMapShowsItsDefaultsAndOKStoresTheTicksAsNumbers)
{
    EXPECT_TRUE(edit([](FrmMapSettings& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Map Settings");
        EXPECT_TRUE(dialog.FrameMap->isVisible());
        EXPECT_FALSE(dialog.FrameSettings->isVisible());
        EXPECT_EQ(dialog.TxtMissionName->text(), "Untitled Map");
        EXPECT_EQ(box(dialog, "TxtMaxWindSpeed"), "3000");
        EXPECT_EQ(box(dialog, "TxtGravity"), "112");
        EXPECT_EQ(box(dialog, "TxtSeaLevel"), "75");
        EXPECT_EQ(dialog.LblSize->text(), "4 x 2");
        EXPECT_FALSE(dialog.chkWaterDoesDamage->isChecked());
        EXPECT_TRUE(dialog.TxtWaterDamage->isHidden());
        EXPECT_TRUE(dialog.ScrollWaterDamage->isHidden());
        EXPECT_EQ(dialog.LstPlanet->count(), 14);
        EXPECT_EQ(dialog.LstAIProfile->count(), 0) << "no AI profiles found";
        dialog.TabSettings->SelectKey("special");
        EXPECT_TRUE(dialog.FrameSpecial->isVisible());
        EXPECT_FALSE(dialog.FrameMap->isVisible());
        dialog.CmdOK->click();
    }));
    EXPECT_EQ(setting(12), "0");
    EXPECT_EQ(setting(18), "") << "a blank map never set it";
    EXPECT_EQ(setting(19), "");
    EXPECT_EQ(setting(1), "Untitled Map");
}

TEST_F(MapSettingsDialog, BlankSettingsStayBlankUntilTheUserGivesThemAValue)
{
    for (size_t entry : { 10, 17, 35, 36, 12, 18, 19 })
        setting(entry) = "";
    edit([](FrmMapSettings& dialog) {
        for (const char* name : { "TxtTidalStrength", "TxtGravity", "TxtMeteorRadius" })
            EXPECT_EQ(box(dialog, name), "") << name;
        // Passing through a box without typing leaves it blank.
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtMeteorRadius"), "");
        EXPECT_EQ(box(dialog, "TxtMeteorRadius"), "");
        // What the user types is clamped as ever, also into a box that was blank.
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtTidalStrength"), "99999");
        EXPECT_EQ(box(dialog, "TxtTidalStrength"), "20000");
        dialog.findChild<QLineEdit*>("TxtSolarStrength")->setText("");
        dialog.ScrollMeteor[1]->upDown()->setValue(4);
        // Ticked and unticked again: the user has said no.
        dialog.chkImpassibleWater->click();
        dialog.chkImpassibleWater->click();
        dialog.CmdOK->click();
    });
    EXPECT_EQ(setting(10), "20000");
    EXPECT_EQ(setting(11), "0") << "emptied by the user: no number reads 0";
    EXPECT_EQ(setting(36), "4");
    EXPECT_EQ(setting(12), "0");
    for (size_t entry : { 17, 35, 18, 19 })
        EXPECT_EQ(setting(entry), "") << entry;
    const std::string ota = map(0).OTAText();
    for (const char* line : { "waterdoesdamage=;", "waterdamage=;", "gravity=;" })
        EXPECT_NE(ota.find(line), std::string::npos) << line;
}

TEST_F(MapSettingsDialog, NumbersAreShownAndStoredClampedAndRounded)
{
    setting(16) = "30000";
    setting(15) = "12.5";
    setting(17) = "13.5";
    setting(35) = "30000";
    setting(28) = "abc";
    map(0).SetSealevel(300);
    edit([](FrmMapSettings& dialog) {
        EXPECT_EQ(box(dialog, "TxtMaxWindSpeed"), "20000");
        EXPECT_EQ(box(dialog, "TxtMinWindSpeed"), "12");
        EXPECT_EQ(box(dialog, "TxtGravity"), "14");
        EXPECT_EQ(box(dialog, "TxtMeteorRadius"), "20000");
        EXPECT_EQ(box(dialog, "TxtSurfaceMetal"), "0") << "the box shows what its up-down holds";
        EXPECT_EQ(box(dialog, "TxtSeaLevel"), "255");
        // Typed and confirmed with Enter: OK clamps it all the same.
        dialog.findChild<QLineEdit*>("TxtSolarStrength")->setText("99999");
        dialog.findChild<QLineEdit*>("TxtSeaLevel")->setText("4000");
        dialog.CmdOK->click();
    });
    // Only what the user typed is stored; the others keep their text as read.
    EXPECT_EQ(setting(16), "30000");
    EXPECT_EQ(setting(15), "12.5");
    EXPECT_EQ(setting(17), "13.5");
    EXPECT_EQ(setting(35), "30000");
    EXPECT_EQ(setting(28), "abc");
    EXPECT_EQ(setting(11), "20000");
    EXPECT_EQ(map(0).GetSealevel(), 255) << "the sea level is a byte";
}

namespace {

// Clicks one of the two arrows of a number box's up-down where it stands.
void step(NumberBox* box, Qt::ArrowType arrow)
{
    for (QToolButton* button : box->upDown()->findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

} // namespace

TEST_F(MapSettingsDialog, MeteorBoxesShowAndKeepTheValuesOfTheGamesMaps)
{
    // As the game's own maps hold them.
    setting(ota::MeteorRadius) = "10000";
    setting(ota::MeteorDensity) = ".4";
    setting(ota::MeteorDuration) = "475";
    setting(ota::MeteorInterval) = "1000";
    edit([](FrmMapSettings& dialog) {
        dialog.TabSettings->SelectKey("special");
        EXPECT_EQ(box(dialog, "TxtMeteorRadius"), "10000");
        EXPECT_EQ(box(dialog, "TxtMeteorDensity"), "0.4");
        EXPECT_EQ(box(dialog, "TxtMeteorDuration"), "475");
        EXPECT_EQ(box(dialog, "TxtMeteorInterval"), "1000");
        // Stepped down and back up, the radius shows what it showed; passing through the
        // density box leaves its fraction; the interval is stepped to a value of the user's.
        step(dialog.ScrollMeteor[0], Qt::DownArrow);
        EXPECT_EQ(box(dialog, "TxtMeteorRadius"), "9999");
        step(dialog.ScrollMeteor[0], Qt::UpArrow);
        EXPECT_EQ(box(dialog, "TxtMeteorRadius"), "10000");
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtMeteorDensity"), "0.4");
        EXPECT_EQ(box(dialog, "TxtMeteorDensity"), "0.4");
        step(dialog.ScrollMeteor[3], Qt::UpArrow);
        EXPECT_EQ(box(dialog, "TxtMeteorInterval"), "1001");
        QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(setting(ota::MeteorRadius), "10000");
    EXPECT_EQ(setting(ota::MeteorDensity), ".4");
    EXPECT_EQ(setting(ota::MeteorDuration), "475");
    EXPECT_EQ(setting(ota::MeteorInterval), "1001");

    // A step down from a fraction below one stops at the bottom of the range.
    edit([](FrmMapSettings& dialog) {
        step(dialog.ScrollMeteor[1], Qt::DownArrow);
        EXPECT_EQ(box(dialog, "TxtMeteorDensity"), "0");
        QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(setting(ota::MeteorDensity), "0");

    // The game's files write a density of none as "0.000000": stepped up and back down, the
    // box shows "0" again and the text stays.
    setting(ota::MeteorDensity) = "0.000000";
    edit([](FrmMapSettings& dialog) {
        step(dialog.ScrollMeteor[1], Qt::UpArrow);
        step(dialog.ScrollMeteor[1], Qt::DownArrow);
        EXPECT_EQ(box(dialog, "TxtMeteorDensity"), "0");
        QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(setting(ota::MeteorDensity), "0.000000");
}

namespace {

// A small settings file with every key the editor writes, its meteors as the game's maps
// write them.
const char* const StormOta
    = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Storm;\r\n\tmissiondescription=Meteors;\r\n"
      "\tplanet=Lunar;\r\n\tmissionhint=;\r\n\tbrief=;\r\n\tnarration=;\r\n\tglamour=;\r\n"
      "\tlineofsight=0;\r\n\tmapping=0;\r\n\ttidalstrength=0;\r\n\tsolarstrength=20;\r\n"
      "\tlavaworld=0;\r\n\tkillmul=50;\r\n\ttimemul=0;\r\n\tminwindspeed=0;\r\n"
      "\tmaxwindspeed=3000;\r\n\tgravity=112;\r\n\twaterdoesdamage=0;\r\n\twaterdamage=0;\r\n"
      "\tnumplayers=2;\r\n\tsize=1 x 1;\r\n\tmemory=32 mb;\r\n\tuseonlyunits=;\r\n"
      "\tDestroyAllUnits=0;\r\n\tAllUnitsKilled=0;\r\n\tSCHEMACOUNT=1;\r\n\t[Schema 0]\r\n"
      "\t\t{\r\n\t\tType=Network 1;\r\n\t\taiprofile=DEFAULT;\r\n\t\tSurfaceMetal=3;\r\n"
      "\t\tMohoMetal=30;\r\n\t\tHumanMetal=1000;\r\n\t\tComputerMetal=1000;\r\n"
      "\t\tHumanEnergy=1000;\r\n\t\tComputerEnergy=1000;\r\n\t\tMeteorWeapon=METEOR;\r\n"
      "\t\tMeteorRadius=10000;\r\n\t\tMeteorDensity=.4;\r\n\t\tMeteorDuration=475;\r\n"
      "\t\tMeteorInterval=60;\r\n\t\t[specials]\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n";

// Types text over what a box shows, key by key, and leaves it with Tab.
void typeInto(QLineEdit* box, const char* text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

TEST_F(MapSettingsDialog, MeteorBoxesTakeATypedFractionAndStepFromWhatTheyShow)
{
    const auto tnt = TntFixture::make(6, 4, 3).bytes();
    ASSERT_TRUE(fixture::writeGameArchive(path("Storm.ufo").toStdString(),
        { { "maps\\Storm.tnt", std::string(tnt.begin(), tnt.end()) },
            { "maps\\Storm.ota", StormOta } }));
    // The archive's only map opens at once.
    openThroughMenu(path("Storm.ufo"));
    ASSERT_EQ(CurrentMap, 1);
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();

    EXPECT_TRUE(whileModal<FrmMapSettings>([&] { window->action("mnuMapSettings")->trigger(); },
        [](FrmMapSettings& dialog) {
            // The dialog in front, where the focus moves from box to box.
            QApplication::setActiveWindow(&dialog);
            QTabBar* tabs = dialog.TabSettings->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            ASSERT_TRUE(dialog.FrameSpecial->isVisible());
            auto* radius = dialog.findChild<QLineEdit*>("TxtMeteorRadius");
            auto* density = dialog.findChild<QLineEdit*>("TxtMeteorDensity");
            auto* duration = dialog.findChild<QLineEdit*>("TxtMeteorDuration");
            EXPECT_EQ(density->text(), "0.4");
            // The density up and down again: from what it shows, back to it.
            step(dialog.ScrollMeteor[1], Qt::UpArrow);
            EXPECT_EQ(density->text(), "1.4");
            step(dialog.ScrollMeteor[1], Qt::DownArrow);
            EXPECT_EQ(density->text(), "0.4");
            // Typed with its point, it is the number it showed.
            typeInto(density, ".4");
            EXPECT_EQ(density->text(), "0.4");
            step(dialog.ScrollMeteor[2], Qt::DownArrow);
            step(dialog.ScrollMeteor[2], Qt::UpArrow);
            EXPECT_EQ(duration->text(), "475");
            // A fraction typed into a whole number's box stays as typed.
            typeInto(radius, "0.5");
            EXPECT_EQ(radius->text(), "0.5");
            QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
        }));

    std::string expected = StormOta;
    expected.replace(expected.find("MeteorRadius=10000;"), 19, "MeteorRadius=0.5;");
    std::string first;
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        window->action("mnuFileSave")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
        const auto saved
            = hpi::readArchiveMember(path("Storm.ufo").toStdString(), "maps\\Storm.ota");
        ASSERT_TRUE(saved);
        const std::string text(saved->begin(), saved->end());
        EXPECT_EQ(text, expected);
        if (save == 1)
            first = text;
        else
            EXPECT_EQ(text, first);
    }
}

TEST_F(MapSettingsDialog, WaterDamageShowsTheNearestPercentOfItsSetting)
{
    const struct
    {
        const char* stored;
        int32_t shown;
    } cases[] = { { "150", 100 }, { "-5", 0 }, { "1e12", 100 }, { "-1e12", 0 }, { "50.5", 50 },
        { "51.5", 52 }, { "100.4", 100 }, { "-0.4", 0 }, { "abc", 0 } };
    for (const auto& c : cases) {
        setting(19) = c.stored;
        edit([&](FrmMapSettings& dialog) {
            EXPECT_EQ(dialog.ScrollWaterDamage->value(), c.shown) << c.stored;
            EXPECT_EQ(dialog.TxtWaterDamage->text(), QStringLiteral("%1%").arg(c.shown))
                << c.stored;
            dialog.CmdCancel->click();
        });
    }
}

TEST_F(MapSettingsDialog, TicksTextsAndListsGoBackAsTheyStand)
{
    setting(12) = " 1";
    setting(18) = "1";
    setting(19) = "45";
    setting(3) = "Mars";
    setting(27) = "Hard";
    edit([](FrmMapSettings& dialog) {
        EXPECT_FALSE(dialog.chkImpassibleWater->isChecked()) << "only exactly 1 ticks";
        EXPECT_TRUE(dialog.chkWaterDoesDamage->isChecked());
        EXPECT_FALSE(dialog.TxtWaterDamage->isHidden());
        EXPECT_EQ(dialog.TxtWaterDamage->text(), "45%");
        EXPECT_EQ(dialog.LstPlanet->currentText(), "Mars");
        EXPECT_EQ(dialog.LstAIProfile->currentText(), "Hard");
        // Unticked, the water damage is hidden but still stored.
        dialog.chkWaterDoesDamage->click();
        EXPECT_TRUE(dialog.TxtWaterDamage->isHidden());
        dialog.ScrollWaterDamage->setValue(60);
        // A pasted text with line breaks stays on one line of the settings file.
        dialog.TxtMissionName->setText("Two\r\nIslands\n");
        dialog.LstPlanet->setEditText("Red\nPlanet");
        dialog.CmdOK->click();
    });
    EXPECT_EQ(setting(12), "0");
    EXPECT_EQ(setting(18), "0");
    EXPECT_EQ(setting(19), "60");
    EXPECT_EQ(setting(1), "Two Islands");
    EXPECT_EQ(setting(3), "Red Planet");
    EXPECT_EQ(setting(27), "Hard");
    const std::string ota = map(0).OTAText();
    EXPECT_NE(ota.find("missionname=Two Islands;"), std::string::npos);
}

TEST_F(MapSettingsDialog, CancelKeepsEverythingButTheSizeEntry)
{
    setting(21) = "99 x 99";
    setting(1) = "Beach";
    map(0).SetSealevel(40);
    EXPECT_FALSE(edit([](FrmMapSettings& dialog) {
        EXPECT_EQ(dialog.LblSize->text(), "4 x 2") << "recomputed from the map's size";
        dialog.TxtMissionName->setText("Changed");
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtSeaLevel"), "90");
        dialog.chkImpassibleWater->click();
        dialog.CmdCancel->click();
    }));
    EXPECT_EQ(setting(1), "Beach");
    EXPECT_EQ(map(0).GetSealevel(), 40);
    EXPECT_EQ(setting(12), "0") << "as the blank map had it";
    EXPECT_EQ(setting(21), "4 x 2");
}

TEST_F(MapSettingsDialog, NothingOpensWithoutACurrentMap)
{
    CloseMap(0);
    bool ok = true;
    EXPECT_FALSE(whileModal<FrmMapSettings>(
        [&] { ok = FrmMapSettings::Show(window.get()); }, [](FrmMapSettings&) {}));
    EXPECT_FALSE(ok);
}

TEST_F(MapSettingsDialog, OKKeepsTheTextOfEveryNumberTheUserLeftAlone)
{
    // Texts as real files hold them: fractions, values beyond a box's range, blanks around.
    const std::pair<size_t, const char*> stored[] = { { 36, "0.000000" }, { 35, "15" },
        { 15, "12.5" }, { 16, "30000" }, { 28, "abc" }, { 10, " 20" }, { 19, "150" }, { 37, "0" } };
    for (const auto& [entry, text] : stored)
        setting(entry) = text;
    setting(18) = "1";
    typeGravity("90");
    const std::string ota = map(0).OTAText();
    EXPECT_NE(ota.find("\tgravity=90;\r\n"), std::string::npos) << ota;
    for (const auto& [entry, text] : stored) {
        const std::string line = std::string(ota::Keys[entry]) + "=" + text + ";\r\n";
        EXPECT_NE(ota.find(line), std::string::npos) << line;
    }

    // A box changed by the user writes its number, whatever its setting held.
    setting(17) = "13.5";
    typeGravity("7");
    EXPECT_EQ(setting(17), "7");
}

TEST_F(MapSettingsDialog, AFourSchemaFileKeepsEverythingButTheOneNumberChanged)
{
    // Four schemas with keys of their own, start positions and a feature entry of another
    // editor in the first schema's specials, and the older editor's [features] block, with
    // numbers as real files write them.
    fixture::OtaFields fields = fixture::fourSchemas("1 x 1");
    for (auto& [key, value] : fields.global) {
        if (key == "minwindspeed")
            value = "12.5";
    }
    for (auto& [key, value] : fields.schemas[0].keys) {
        if (key == "MeteorDensity")
            value = "0.000000";
        if (key == "MeteorRadius")
            value = "15";
    }
    const std::string features = "\t\t[features]\r\n\t\t\t{\r\n"
                                 "\t\t\t[feature0]\r\n\t\t\t\t{\r\n\t\t\t\tFeaturename=Rock01;\r\n"
                                 "\t\t\t\tXPos=2;\r\n\t\t\t\tZPos=1;\r\n\t\t\t\t}\r\n"
                                 "\t\t\t[feature1]\r\n\t\t\t\t{\r\n\t\t\t\tFeaturename=Tree01;\r\n"
                                 "\t\t\t\tXPos=1;\r\n\t\t\t\tZPos=3;\r\n\t\t\t\t}\r\n"
                                 "\t\t\t}\r\n";
    std::string original = fixture::otaText(fields);
    original.insert(original.find("\t\t[specials]"), features);
    const QString tnt = writeMap("four");
    ASSERT_TRUE(fixture::writePlainFile(path("four.ota").toStdString(), original));

    user.answerMsgBox(ui::vbNo);
    openThroughMenu(tnt);
    ASSERT_FALSE(user.messages().isEmpty());
    EXPECT_TRUE(user.messages()[0].startsWith("There were 4 features found"));
    typeGravity("90");
    user.answerFile(path("saved"));
    window->action("mnuFileExportMap")->trigger();
    QFile file(path("saved.ota"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();

    // Every byte as it was, but the one number changed.
    std::string expected = original;
    const std::string before = "\tgravity=112;";
    expected.replace(expected.find(before), before.size(), "\tgravity=90;");
    EXPECT_EQ(saved, expected);
}
