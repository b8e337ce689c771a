// The Sections and Features menu items that open the library dialogs, as a map maker reaches
// them: Load Features after choosing an archive (its OK waiting while another long operation
// runs), Import BMP and Edit Sections modally.
#include "main_window_fixture.h"

#include "archive_index/hpi_index.h"
#include "archive_index/index_globals.h"
#include "dialogs/FrmImportBMP.h"
#include "dialogs/FrmLoadFeatures.h"
#include "dialogs/FrmSectionGroups.h"
#include "dialogs/modal_dialog.h"
#include "features/classFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "platform/ui/progress.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/scripted_progress.h"
#include "support/sct_fixture.h"
#include "support/tdf_fixture.h"
#include "support/tnt_fixture.h"
#include "widgets/controls.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {

// Copies the bytes into a string unchanged, the form the archive writer takes for member contents.
std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class LibraryCommands : public StartedWindow
{
protected:
    // Starts the window, closes the splash if there is one, processes the events queued during
    // start-up, clears the busy state and clears the scripted user's record, so each test sees
    // only its own requests and messages.
    void SetUp() override
    {
        start();
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        ui::SetBusy(false);
        user.clear();
    }
    void TearDown() override
    {
        // The load dialog is a single shared instance, so one a test left open is cancelled here
        // before the next test could find it.
        if (FrmLoadFeatures::instance().isLoaded())
            FrmLoadFeatures::instance().CmdCancel_Click();
        StartedWindow::TearDown();
    }
    // Each test writes its archives into its own temporary folder.
    QTemporaryDir dir;
};

} // namespace

TEST_F(LibraryCommands, LoadFeaturesAsksForAnArchiveAndShowsItsWorlds)
{
    const std::string archive = dir.path().toStdString() + "/extra.hpi";
    // The archive holds one feature file with a single feature, Floe, under the arctic world.
    ASSERT_TRUE(fixture::writeGameArchive(archive,
        { { "features\\arctic\\ice.tdf",
            "[Floe]\r\n{\r\n\tcategory=Ice;\r\n\tfootprintx=1;\r\n\tfootprintz=1;\r\n}\r\n" } }));
    QAction* load = window->action("mnuFeaturesLoad");
    ASSERT_TRUE(load->isEnabled()) << "usable without a map";

    // An empty answer acts as a cancelled file choice.
    user.answerFile(QString());
    load->trigger();
    EXPECT_FALSE(FrmLoadFeatures::instance().isLoaded()) << "a cancelled choice shows nothing";
    // The scripted user records each request, so the last one shows the open dialog's filter and
    // starting folder.
    const ScriptedUi::Shown& asked = user.shown().back();
    EXPECT_EQ(asked.kind, "open");
    EXPECT_EQ(asked.request.Filter,
        "HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; *.ufo");
    EXPECT_EQ(asked.request.InitDir, QString::fromStdString(GetGameDirectory()));

    user.answerFile(QString::fromStdString(archive));
    load->trigger();
    FrmLoadFeatures& dialog = FrmLoadFeatures::instance();
    // Once a file is chosen the dialog opens without being modal, so the main window stays usable
    // beside it.
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.parentWidget(), window.get()) << "owned by the main window";
    EXPECT_FALSE(dialog.isModal());
    // Select All ticks every world found in the archive, and OK loads them, after which Floe can
    // be attached.
    dialog.CmdSelectAll->click();
    dialog.CmdOK->click();
    ASSERT_FALSE(FeatureLibrary.worlds().empty());
    std::shared_ptr<classFeature> floe;
    EXPECT_TRUE(FeatureLibrary.AttachFeature("Floe", floe));
}

TEST_F(LibraryCommands, LoadFeaturesOkWaitsWhileALongOperationRuns)
{
    const std::string game = dir.path().toStdString() + "/game.hpi";
    const std::string extra = dir.path().toStdString() + "/extra.hpi";
    const std::string tileset = dir.path().toStdString() + "/tileset.hpi";
    const std::string sprite = bytes(fixture::writeGaf(
        { { "pine", { fixture::gafRawFrame(4, 6, std::vector<uint8_t>(24, 5)) } } }));
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "anims\\trees.gaf", sprite },
            { "features\\arctic\\all.tdf",
                fixture::tdfText({ { "Pine", "Trees", 1, 1, "trees", "pine", "" },
                                     { "Boulder", "Rocks", 1, 1, "trees", "pine", "" },
                                     { "Stone", "Rocks", 1, 1, "trees", "pine", "" } },
                    fixture::TdfLayout::Packed) } }));
    ASSERT_TRUE(fixture::writeGameArchive(extra,
        { { "features\\lava\\lava.tdf",
            fixture::tdfText(
                { { "Ember", "Coals", 1, 1, "", "", "" } }, fixture::TdfLayout::Packed) } }));
    ASSERT_TRUE(fixture::writeGameArchive(tileset,
        { { "sections\\desert\\dunes\\d1.sct",
            bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) } }));
    // The game archive is indexed and the library built from it, giving the categories Trees and
    // Rocks.
    HPIIndex.LoadHPI(game);
    LoadFeatureLibrary();
    FeatureLibrary.CreateTabs();
    ASSERT_EQ(window->TabFeatureCategory->count(), 2);

    user.answerFile(QString::fromStdString(extra));
    run("mnuFeaturesLoad");
    FrmLoadFeatures& dialog = FrmLoadFeatures::instance();
    ASSERT_TRUE(dialog.isVisible());
    // QTest clicks go through the widget's own event handling, unlike calling the button's click
    // directly.
    QTest::mouseClick(dialog.CmdSelectAll, Qt::LeftButton);
    auto pressOk = [&dialog] { QTest::mouseClick(dialog.CmdOK, Qt::LeftButton); };
    // The checks that OK was held back: the dialog is still shown and loaded with OK enabled, no
    // message was given, and Ember from the chosen archive is not attached yet.
    auto stillWaiting = [&](const char* during) {
        EXPECT_TRUE(dialog.isVisible()) << during;
        EXPECT_TRUE(dialog.isLoaded()) << during;
        EXPECT_TRUE(dialog.CmdOK->isEnabled()) << during;
        EXPECT_TRUE(user.messages().isEmpty())
            << during << ": " << user.messages().join("|").toStdString();
        std::shared_ptr<classFeature> ember;
        EXPECT_FALSE(FeatureLibrary.AttachFeature("Ember", ember)) << during;
    };

    // OK pressed while the pictures of the category tab clicked are loading.
    ScriptedProgress progress;
    bool pressed = false;
    // std::exchange sets the flag and returns its old value, so OK is pressed on the first
    // progress update only.
    progress.onUpdate = [&](int32_t, int32_t) {
        if (!std::exchange(pressed, true))
            pressOk();
    };
    QTabBar* categories = window->TabFeatureCategory->tabBar();
    // Clicking tab 1 makes Rocks current, which loads its pictures under the progress window.
    QTest::mouseClick(categories, Qt::LeftButton, {}, categories->tabRect(1).center());
    ASSERT_TRUE(pressed) << "the pictures loaded under the progress window";
    stillWaiting("a category's pictures loading");
    EXPECT_EQ(CurrentFeatureCategory, "Rocks");
    EXPECT_EQ(window->TabFeatureCategory->currentIndex(), 1);

    // OK pressed while an imported tileset is being indexed.
    progress.onUpdate = nullptr;
    bool walking = false;
    // The zero timer fires once the event loop turns during the import, records whether the index
    // walk was under way, and presses OK then.
    QTimer::singleShot(0, &dialog, [&] {
        walking = HPIIndex.walking();
        pressOk();
    });
    user.answerFile(QString::fromStdString(tileset));
    run("mnuSectionsImportTileset");
    ASSERT_TRUE(walking) << "OK was pressed while the tileset's members were indexed";
    stillWaiting("a tileset being indexed");

    // Once nothing else runs, OK loads the ticked worlds.
    pressOk();
    EXPECT_FALSE(dialog.isVisible());
    std::shared_ptr<classFeature> ember;
    EXPECT_TRUE(FeatureLibrary.AttachFeature("Ember", ember));
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(LibraryCommands, ImportBmpAndEditSectionsOpenTheirDialogs)
{
    // whileModal triggers the command and then acts on the dialog while it is open modally; the
    // test requires it to return true.
    EXPECT_TRUE(whileModal<FrmImportBMP>([&] { window->action("mnuSectionsImportBMP")->trigger(); },
        [](FrmImportBMP& dialog) { dialog.CmdCancel->click(); }));

    // One section is added, giving the dialog's tree a single top-level item.
    SectionLibrary.AddSection("a.hpi", "sections\\arctic\\rocks\\r1.sct");
    EXPECT_TRUE(whileModal<FrmSectionGroups>([&] { window->action("mnuSectionsEdit")->trigger(); },
        [](FrmSectionGroups& dialog) {
            EXPECT_EQ(dialog.TreeSections->topLevelItemCount(), 1);
            // The new group gets the node key w1; it is renamed Lava, and OK makes it the second
            // world of the library.
            dialog.CmdAddGroup->click();
            dialog.node("w1")->setText(0, "Lava");
            dialog.CmdOK->click();
        }));
    ASSERT_EQ(SectionLibrary.worlds().size(), 2u);
    EXPECT_EQ(SectionLibrary.worlds()[1]->Name, "Lava");
}

TEST_F(LibraryCommands, PictureFilesThatAreMissingEmptyOrDamagedAreNamedOnceEach)
{
    const std::string game = dir.path().toStdString() + "/game.hpi";
    const std::string broken = dir.path().toStdString() + "/broken.hpi";
    const std::string sprite = bytes(fixture::writeGaf(
        { { "pine", { fixture::gafRawFrame(4, 6, std::vector<uint8_t>(24, 5)) } } }));
    // Two features of each file that gives no picture: the file is named once all the same.
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "anims\\trees.gaf", sprite }, { "anims\\Empty.gaf", "" },
            { "objects3d\\hollow.3do", "" },
            { "features\\arctic\\all.tdf",
                fixture::tdfText({ { "Pine", "Trees", 1, 1, "trees", "pine", "" },
                                     { "Fir1", "Trees", 1, 1, "nosuch", "pine", "" },
                                     { "Fir2", "Trees", 1, 1, "nosuch", "pine", "" },
                                     { "Dry1", "Trees", 1, 1, "empty", "pine", "" },
                                     { "Dry2", "Trees", 1, 1, "empty", "pine", "" },
                                     { "Stump", "Trees", 1, 1, "", "", "hollow" },
                                     { "Ghost", "Trees", 1, 1, "", "", "gone" },
                                     { "Ghost2", "Trees", 1, 1, "", "", "gone" },
                                     { "Cracked1", "Trees", 1, 1, "broken", "pine", "" },
                                     { "Cracked2", "Trees", 1, 1, "broken", "pine", "" },
                                     { "Boulder", "Rocks", 1, 1, "trees", "pine", "" } },
                    fixture::TdfLayout::Packed) } }));
    // A sprite file whose one chunk no longer matches its checksum.
    ASSERT_TRUE(fixture::writeGameArchive(broken, { { "anims\\broken.gaf", sprite } }));
    // The archive is read back as raw bytes so one byte can be altered.
    std::vector<uint8_t> damaged = readBytes(QString::fromStdString(broken));
    const std::string all(damaged.begin(), damaged.end());
    ASSERT_NE(all.rfind("SQSH"), std::string::npos);
    // The byte fifteen past the last SQSH marker is inverted, and the picture read below must then
    // report the file as unreadable.
    damaged[all.rfind("SQSH") + 15] ^= 0xFF;
    ASSERT_TRUE(writeBytes(QString::fromStdString(broken), damaged));
    // Indexing both archives and building the tabs gives the messages checked below; no category
    // is clicked before then.
    HPIIndex.LoadHPI(game);
    HPIIndex.LoadHPI(broken);
    LoadFeatureLibrary();
    FeatureLibrary.CreateTabs();
    QTabBar* categories = window->TabFeatureCategory->tabBar();
    ASSERT_EQ(categories->count(), 2);
    ASSERT_EQ(categories->tabText(0), "Trees");

    // Every message ends with the same sentence, so only the part naming the file differs.
    const QString noPicture = QStringLiteral(": the features drawn from it show no picture.");
    // Five messages, one for each failing file, although Fir, Dry, Ghost and Cracked each have two
    // features; they are expected in this order.
    const QStringList expected = {
        "The sprite file anims\\nosuch.gaf is in none of the game's archives" + noPicture,
        "The sprite file anims\\Empty.gaf in game.hpi is empty" + noPicture,
        "The model file objects3d\\hollow.3do in game.hpi is empty" + noPicture,
        "The model file objects3d\\gone.3do is in none of the game's archives" + noPicture,
        "The sprite file anims\\broken.gaf in broken.hpi cannot be read" + noPicture,
    };
    EXPECT_EQ(user.messages(), expected) << user.messages().join("\n").toStdString();
    // The messages are shown with the exclamation style.
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);

    // Released and loaded again with the category shown again: nothing is said twice.
    QTest::mouseClick(categories, Qt::LeftButton, {}, categories->tabRect(1).center());
    // Switching to Rocks and back to Trees loads the Trees pictures again, and no further message
    // may appear.
    QTest::mouseClick(categories, Qt::LeftButton, {}, categories->tabRect(0).center());
    EXPECT_EQ(CurrentFeatureCategory, "Trees");
    EXPECT_EQ(user.messages(), expected) << user.messages().join("\n").toStdString();
    std::shared_ptr<classFeature> pine;
    ASSERT_TRUE(FeatureLibrary.AttachFeature("Pine", pine));
    // Pine draws from the 4 by 6 frame in trees.gaf, so its height is 6.
    EXPECT_EQ(pine->Height, 6) << "the good file still draws";
}
