// Files of the game's layouts opened through File > Open, one map setting changed in Map
// Settings, saved with Save and Export Map: everything the editor does not change comes back.
#include "file_commands_fixture.h"

#include "dialogs/FrmMapSettings.h"
#include "dialogs/modal_dialog.h"
#include "platform/hpi/hpiutil.h"
#include "support/ota_fixture.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QFile>
#include <QTest>
#include <QToolButton>

namespace {

std::string fileText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

std::string memberText(const QString& archivePath, const std::string& member)
{
    const auto bytes = hpi::readArchiveMember(archivePath.toStdString(), member);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Player 2's block of an older editor with a feature entry and a second, empty kind line.
const char* const DamagedPlayer
    = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Damaged;\r\n\tgravity=112;\r\n\t[Schema 0]\r\n"
      "\t\t{\r\n\t\t[specials]\r\n\t\t\t{\r\n\t\t\t[special1]\r\n\t\t\t\t{\r\n"
      "\t\t\t\tspecialwhat=StartPos2;\r\n\t\t\t\tXPos=300;\r\n\t\t\t\tZPos=400;\r\n"
      "\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=3;\r\n\t\t\t\tzpos=1;\r\n"
      "\t\t\t\tspecialwhat=;\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n";

class FilesKeptWhole : public WindowWithMaps
{
protected:
    // Opens Map Settings from its menu, types 90 over the gravity, steps the meteor radius down
    // and back up with its arrows (a number shows again as it was) and presses OK; gives what
    // the radius box showed.
    QString changeGravity()
    {
        QString radius;
        EXPECT_TRUE(whileModal<FrmMapSettings>([&] { window->action("mnuMapSettings")->trigger(); },
            [&radius](FrmMapSettings& dialog) {
                dialog.TabSettings->SelectKey("settings");
                auto* gravity = dialog.findChild<QLineEdit*>("TxtGravity");
                gravity->setFocus();
                gravity->selectAll();
                QTest::keyClicks(gravity, "90");
                dialog.TabSettings->SelectKey("special");
                radius = dialog.findChild<QLineEdit*>("TxtMeteorRadius")->text();
                for (Qt::ArrowType arrow : { Qt::DownArrow, Qt::UpArrow }) {
                    for (QToolButton* button :
                        dialog.ScrollMeteor[0]->upDown()->findChildren<QToolButton*>()) {
                        if (button->arrowType() == arrow)
                            QTest::mouseClick(button, Qt::LeftButton);
                    }
                }
                if (!radius.isEmpty()) {
                    EXPECT_EQ(dialog.findChild<QLineEdit*>("TxtMeteorRadius")->text(), radius);
                }
                QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
            }));
        return radius;
    }
    // The settings file of the current map as File > Save and File > Export Map (to a new
    // file each time) write it; they must agree.
    std::string saveAndExport(const QString& name)
    {
        run("mnuFileSave");
        const std::string saved
            = memberText(path(name + ".ufo"), "maps\\" + name.toStdString() + ".ota");
        const QString exported = path(QStringLiteral("%1-export%2").arg(name).arg(++mExports));
        user.answerFile(exported);
        run("mnuFileExportMap");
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

std::string withGravity90(const std::string& text)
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

} // namespace

TEST_F(FilesKeptWhole, SettingsFilesOfTheGamesLayoutsComeBackWhole)
{
    auto gravity90 = [](std::string text) {
        for (size_t at = text.find("gravity=112;"); at != std::string::npos;
             at = text.find("gravity=112;", at))
            text.replace(at, 12, "gravity=90;");
        return text;
    };
    // A map maker's notes before the header, and after it a block of another tool's that
    // repeats the gravity and a line the editor does not read.
    const std::string beside = "[Notes]\r\n\t{\r\n// by hand\r\nAuthor=someone;\r\n\t}\r\n"
        + fixture::campaignText() + "[Tool]\r\n\t{\r\ngravity=112;\r\n\t}\r\nMusic=arm3;\r\n";
    const struct
    {
        const char* name;
        std::string file;
        // What the editor writes with the gravity changed; empty where the editor's own
        // rewrites make it other than the file but for that line.
        std::string expected;
        // What the meteor radius box shows.
        const char* radius;
    } cases[] = {
        { "campaign", fixture::campaignText(), gravity90(fixture::campaignText()), "10000" },
        { "braced", fixture::campaignTextWithBracesAfterValues(),
            gravity90(fixture::campaignText()), "10000" },
        { "damaged", DamagedPlayer, "", "" },
        { "beside", beside, gravity90(beside), "10000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tnt = writeMap(c.name);
        ASSERT_TRUE(fixture::writePlainFile(path(QString(c.name) + ".ota").toStdString(), c.file));
        user.clear();
        user.answerMsgBox(ui::vbNo);
        openThroughMenu(tnt);
        ASSERT_EQ(user.messages().size(), 1) << "the feature entry is offered";
        EXPECT_TRUE(user.messages()[0].startsWith("There were 1 features found"));
        user.clear();
        EXPECT_EQ(changeGravity(), c.radius);
        const std::string saved = saveAndExport(c.name);
        if (!c.expected.empty()) {
            EXPECT_EQ(saved, c.expected);
        }
        EXPECT_NE(saved.find("\tgravity=90;\r\n"), std::string::npos) << saved;

        // The saved archive opened and saved again gives the same file.
        user.answerMsgBox(ui::vbNo);
        openThroughMenu(path(QString(c.name) + ".ufo"));
        user.clear();
        EXPECT_EQ(saveAndExport(c.name), saved);
    }
    // The damaged player's block opened with its position, and its feature entry is kept.
    const std::string damaged = memberText(path("damaged.ufo"), "maps\\damaged.ota");
    EXPECT_NE(damaged.find("\t\t\t\tspecialwhat=StartPos2;\r\n\t\t\t\tXPos=300;\r\n"
                           "\t\t\t\tZPos=400;\r\n"),
        std::string::npos)
        << damaged;
    EXPECT_NE(damaged.find("\t\t\t\tfeaturename=Tree01;\r\n\t\t\t\txpos=3;\r\n\t\t\t\tzpos=1;\r\n"),
        std::string::npos)
        << damaged;
}

TEST_F(FilesKeptWhole, AnArchiveOfAMapWithItsOwnFilesComesBackWhole)
{
    const auto tnt = TntFixture::make(6, 4, 3).bytes();
    const std::vector<fixture::ArchiveMember> others = {
        { "Credits.txt", "Made by a map maker for a mod" },
        { "features\\Trees\\Palms.tdf",
            "[Palm1]\r\n\t{\r\n\tworld=green;\r\n\tfilename=palms;\r\n\t}\r\n" },
        { "maps\\Other.tnt", std::string(tnt.begin(), tnt.end()) },
        { "maps\\Other.ota", BeachOta },
    };
    std::vector<fixture::ArchiveMember> members
        = { { "maps\\Pack.tnt", std::string(tnt.begin(), tnt.end()) },
              { "maps\\Pack.ota", fixture::campaignText() } };
    members.insert(members.end(), others.begin(), others.end());
    ASSERT_TRUE(fixture::writeGameArchive(path("Pack.ufo").toStdString(), members));

    user.answerMsgBox(ui::vbNo);
    openThroughMenu(path("Pack.ufo"));
    FrmHPIView& picker = FrmHPIView::instance();
    ASSERT_TRUE(picker.isLoaded());
    auto* list = picker.findChild<QListWidget*>("LstHPI");
    ASSERT_EQ(list->count(), 2);
    const auto pack = list->findItems("Pack", Qt::MatchContains);
    ASSERT_EQ(pack.size(), 1);
    list->setCurrentItem(pack.front());
    picker.CmdOK_Click();
    QApplication::processEvents();
    ASSERT_EQ(CurrentMap, 0);
    user.clear();
    changeGravity();

    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        const std::string saved = saveAndExport("Pack");
        std::string expected = fixture::campaignText();
        EXPECT_EQ(saved, expected.replace(expected.find("gravity=112;"), 12, "gravity=90;"));
        const std::vector<std::string> listed
            = fixture::archiveMembers(path("Pack.ufo").toStdString());
        EXPECT_EQ(listed.size(), 3 + others.size());
        for (const auto& [member, bytes] : others) {
            EXPECT_NE(std::find(listed.begin(), listed.end(), member), listed.end()) << member;
            EXPECT_EQ(memberText(path("Pack.ufo"), member), bytes) << member;
        }
    }
}

TEST_F(FilesKeptWhole, BlocksOnOneLineFeatureLinesAndAHalfPlacedStartComeBackWhole)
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
        EXPECT_EQ(saved, withGravity90(c.file));

        // Opened again, the entries declined are offered again, and a second save is the first.
        EXPECT_TRUE(openDeclining(path(QString(c.name) + ".ufo")).startsWith(c.offered));
        EXPECT_EQ(saveAndExport(c.name), saved);
    }
}

TEST_F(FilesKeptWhole, UnitsOnOneLineLeaveTheFirstSchemaItsOwnValues)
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
