// Settings files laid out as the game's definition files and older editors write them, opened
// through File > Open, changed in Map Settings and saved twice: nothing the editor does not
// change is lost.
#include "file_commands_fixture.h"

#include "dialogs/FrmMapSettings.h"
#include "dialogs/modal_dialog.h"
#include "platform/hpi/hpiutil.h"
#include "support/ota_fixture.h"
#include "widgets/controls.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

std::string fileText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// The text with the line `after` followed by the lines given; the line must stand in it.
std::string inserted(std::string text, const std::string& after, const std::string& lines)
{
    const size_t at = text.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    return at == std::string::npos ? text : text.insert(at + after.size(), lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string gravity90(const std::string& text)
{
    return replaced(text, "\tgravity=112;\r\n", "\tgravity=90;\r\n");
}

// The game's mission layout with its units, a special of another kind and a block beside the
// header written on one line each, as the game's own definition files write blocks.
std::string oneLineBlocks()
{
    std::string text = fixture::campaignText();
    text = inserted(text, "\t\t[specials]\r\n\t\t\t{\r\n",
        "\t\t\t[special9] { specialwhat=Beacon; XPos=5; ZPos=6; }\r\n");
    text = replaced(text,
        "\t\t\t[unit0]\r\n\t\t\t\t{\r\n\t\t\t\tUnitname=ARMSOLAR;\r\n\t\t\t\tXPos=1200;\r\n"
        "\t\t\t\tZPos=2400;\r\n\t\t\t\tPlayer=1;\r\n\t\t\t\tHealthPercentage=80;\r\n"
        "\t\t\t\tAngle=180;\r\n\t\t\t\tInitialMission=w 10,p 1000 900;\r\n\t\t\t\t}\r\n",
        "\t\t\t[unit0] { Unitname=ARMSOLAR; XPos=1200; ZPos=2400; Player=1; }\r\n");
    text = replaced(text,
        "\t\t\t[unit0]\r\n\t\t\t\t{\r\n\t\t\t\tUnitname=CORAK;\r\n\t\t\t\tXPos=900;\r\n"
        "\t\t\t\tZPos=100;\r\n\t\t\t\tPlayer=2;\r\n\t\t\t\tInitialMission=w 10,o 0 2;\r\n"
        "\t\t\t\t}\r\n",
        "\t\t\t[unit0] {Unitname=CORAK;XPos=900;ZPos=100;Player=2;}\r\n");
    return text + "[extra] { x=1; y=2; }\r\n";
}

// The mission layout with feature entries written as plain lines of the global header and of
// the first schema.
std::string plainFeatureLines()
{
    std::string text = fixture::campaignText();
    text = inserted(
        text, "\tgravity=112;\r\n", "\tfeaturename=TreeA;\r\n\txpos=10;\r\n\tzpos=12;\r\n");
    return inserted(text, "\t\tMeteorInterval=60;\r\n",
        "\t\tfeaturename=TreeB;\r\n\t\txpos=3;\r\n\t\t// half way\r\n\t\tzpos=4;\r\n");
}

// The mission layout with player 3's block left with one coordinate and a comment.
std::string startWithOneCoordinate()
{
    return inserted(fixture::campaignText(), "\t\t[specials]\r\n\t\t\t{\r\n",
        "\t\t\t[special2]\r\n\t\t\t\t{\r\n\t\t\t\t// player three, not placed yet\r\n"
        "\t\t\t\tspecialwhat=StartPos3;\r\n\t\t\t\tXPos=700;\r\n\t\t\t\tident=west;\r\n"
        "\t\t\t\t}\r\n");
}

class SettingsLayouts : public WindowWithMaps
{
protected:
    // Opens Map Settings from its menu, types 90 over the gravity and presses OK.
    void changeGravity()
    {
        EXPECT_TRUE(whileModal<FrmMapSettings>([&] { window->action("mnuMapSettings")->trigger(); },
            [](FrmMapSettings& dialog) {
                dialog.TabSettings->SelectKey("settings");
                auto* gravity = dialog.findChild<QLineEdit*>("TxtGravity");
                gravity->setFocus();
                gravity->selectAll();
                QTest::keyClicks(gravity, "90");
                QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
            }));
    }
    // The settings file of the current map as File > Save and File > Export Map write it; they
    // must agree.
    std::string saveAndExport(const QString& name)
    {
        window->action("mnuFileSave")->trigger();
        const auto member = hpi::readArchiveMember(
            path(name + ".ufo").toStdString(), "maps\\" + name.toStdString() + ".ota");
        const std::string saved = member ? std::string(member->begin(), member->end()) : "";
        const QString exported = path(QStringLiteral("%1-export%2").arg(name).arg(++mExports));
        user.answerFile(exported);
        window->action("mnuFileExportMap")->trigger();
        EXPECT_EQ(fileText(exported + ".ota"), saved);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
        return saved;
    }
    // Opens a file through the menu, declining its feature entries; gives the question asked.
    QString openDeclining(const QString& file)
    {
        user.clear();
        user.answerMsgBox(ui::vbNo);
        openThroughMenu(file);
        const QString asked = user.messages().isEmpty() ? QString() : user.messages().front();
        EXPECT_EQ(user.messages().size(), 1) << user.messages().join("|").toStdString();
        user.clear();
        return asked;
    }

private:
    int mExports = 0;
};

} // namespace

TEST_F(SettingsLayouts, FilesComeBackWholeButForTheChangedSetting)
{
    const struct
    {
        const char* name;
        std::string file;
        // What Map Settings' open asks about the feature entries.
        const char* offered;
    } cases[] = {
        { "oneline", oneLineBlocks(), "There were 1 features found" },
        { "plainlines", plainFeatureLines(), "There were 3 features found" },
        { "onecoordinate", startWithOneCoordinate(), "There were 1 features found" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tnt = writeMap(c.name);
        ASSERT_TRUE(fixture::writePlainFile(path(QString(c.name) + ".ota").toStdString(), c.file));
        EXPECT_TRUE(openDeclining(tnt).startsWith(c.offered));
        changeGravity();
        const std::string saved = saveAndExport(c.name);
        EXPECT_EQ(saved, gravity90(c.file));

        // Opened again, the entries declined are offered again, and a second save is the first.
        EXPECT_TRUE(openDeclining(path(QString(c.name) + ".ufo")).startsWith(c.offered));
        EXPECT_EQ(saveAndExport(c.name), saved);
    }
}

TEST_F(SettingsLayouts, UnitsOnOneLineLeaveTheFirstSchemaItsOwnValues)
{
    const QString tnt = writeMap("units");
    ASSERT_TRUE(fixture::writePlainFile(path("units.ota").toStdString(), oneLineBlocks()));
    openDeclining(tnt);
    const classTAMap& opened = *Maps[size_t(CurrentMap)];
    EXPECT_EQ(opened.OTASettings[ota::Type], "Easy");
    EXPECT_EQ(opened.OTASettings[ota::SurfaceMetal], "3");
    EXPECT_EQ(opened.StartX[1], 512);
    EXPECT_EQ(opened.StartZ[1], 608);
    EXPECT_EQ(opened.StartX[3], 0);
}
