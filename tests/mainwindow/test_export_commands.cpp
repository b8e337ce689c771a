// Every command that writes a file, through its menu item: the names it refuses, and the folder
// its dialog opens in, also after a restart.
#include "file_commands_fixture.h"

#include "archive_index/hpi_index.h"
#include "mainwindow/FrmPopup.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/sct_fixture.h"

#include <QFileInfo>

namespace {

struct ExportItem
{
    const char* name; // the menu item's name
    const char* extension; // what it writes
    const char* title; // of its messages
};

// Export Map and the bitmap, height map, section and tileset exports; the section's height map
// is the section palette's pop-up item.
const ExportItem ExportItems[] = {
    { "mnuFileExportMap", ".tnt", "Export Map" },
    { "mnuSpecialExportMinimap", ".bmp", "Export Minimap" },
    { "mnuMapExportHeightMap", ".bmp", "Export Heightmap" },
    { "mnuSpecialSaveMapBitmap", ".bmp", "Export Map as BMP" },
    { "mnuSectionsExportBMP", ".bmp", "Export BMP" },
    { "mnuSectionExportHeight", ".bmp", "Export Heightmap" },
    { "mnuSectionsExport", ".sct", "Save Section" },
    { "mnuSectionsExportGroup", ".hpi", "Export HPI Tileset" },
};

class ExportCommands : public WindowWithMaps
{
protected:
    QString game;

    void SetUp() override
    {
        // A section in the game's folder, which every start loads.
        game = QString::fromStdString(GetGameDirectory());
        ASSERT_FALSE(game.isEmpty());
        const auto sct = sctfixture::sctBytes(sctfixture::distinctTiles(1, 1));
        ASSERT_TRUE(fixture::writeGameArchive((game + "rocks.hpi").toStdString(),
            { { "sections\\w\\c\\one.sct", std::string(sct.begin(), sct.end()) } }));
        WindowWithMaps::SetUp();
        ready();
    }
    // A map to export, and the library's section loaded.
    void ready()
    {
        NewMap(16, 16);
        RefreshInterface();
        ASSERT_FALSE(SectionLibrary.worlds().empty());
        section = SectionLibrary.worlds()[0]->categories()[0]->sections()[0];
        ASSERT_TRUE(section->LoadSection());
    }
    std::shared_ptr<classSection> section;
    // A second run: a new window that reads what the first one left.
    void restart()
    {
        window.reset();
        InitializeMaps();
        startWindow();
        ready();
    }
    QAction* item(const ExportItem& e) const
    {
        QAction* found = window->action(e.name);
        return found ? found : FrmPopup::instance().item(e.name);
    }
    // Runs the item with the dialog answered by typed (empty: cancelled); gives the folder the
    // dialog opened in.
    QString run(const ExportItem& e, const QString& typed)
    {
        // The section chosen in the palette, as a map maker's click chooses it.
        SelectedSection = section;
        user.clear();
        user.answerFile(typed);
        QAction* action = item(e);
        EXPECT_NE(action, nullptr) << e.name;
        if (!action)
            return QString();
        action->trigger();
        QApplication::processEvents();
        for (const auto& shown : user.shown()) {
            if (shown.kind == "save")
                return shown.request.InitDir;
        }
        ADD_FAILURE() << e.name << " showed no save dialog";
        return QString();
    }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(ExportCommands, EveryExportRefusesAnExtensionAloneAndTheClockDevice)
{
    for (const ExportItem& e : ExportItems) {
        SCOPED_TRACE(e.name);
        // One wording in every command, naming what was typed.
        const struct
        {
            QString typed;
            QString told;
        } names[] = {
            { ".ufo", "The name \".ufo\" is only an extension, with no name before it." },
            { "clock$", "The name \"clock$\" is CLOCK$, a name Windows keeps for a device." },
        };
        for (const auto& n : names) {
            run(e, path(n.typed));
            EXPECT_EQ(user.messages(), QStringList { n.told });
            ASSERT_NE(user.lastMessage(), nullptr);
            EXPECT_EQ(user.lastMessage()->title, e.title);
            EXPECT_FALSE(ui::IsBusy());
        }
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList()) << "nothing was written, hidden or not";
}

TEST_F(ExportCommands, EachExportOpensWhereItsKindLastWentAlsoAfterARestart)
{
    // Nothing exported yet: every dialog opens in the game's folder.
    for (const ExportItem& e : ExportItems)
        EXPECT_EQ(run(e, QString()), game) << e.name;

    // Each kind into a folder of its own. Save As keeps a folder of its own, which Export Map
    // leaves alone.
    const auto folderOf
        = [this](const ExportItem& e) { return path(QString(e.extension).mid(1)) + '/'; };
    int n = 0;
    for (const ExportItem& e : ExportItems) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(QDir().mkpath(folderOf(e)));
        const QString written = folderOf(e) + QStringLiteral("x%1").arg(++n) + e.extension;
        run(e, written);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
    }
    InitFileSaveDir = path("saved") + '/';
    QDir().mkpath(InitFileSaveDir);
    EXPECT_EQ(run(ExportItems[0], QString()), folderOf(ExportItems[0]));

    // Kept in the per-user settings: what a run leaves there is where the next one opens.
    EXPECT_EQ(ui::GetSetting("Locations", "InitExportMapDir"), folderOf(ExportItems[0]));
    ASSERT_TRUE(QDir().mkpath(path("pictures")));
    ui::SaveSetting("Locations", "InitExportBitmapDir", path("pictures"));
    restart();
    for (const ExportItem& e : ExportItems) {
        // The key of section pictures; the other pictures keep keys of their own.
        const bool sectionPicture = e.name == std::string("mnuSectionsExportBMP");
        EXPECT_EQ(run(e, QString()), sectionPicture ? path("pictures") + '/' : folderOf(e))
            << e.name;
    }

    // A folder that is gone opens the game's folder again.
    ASSERT_TRUE(QDir(path("hpi")).removeRecursively());
    restart();
    EXPECT_EQ(run(ExportItems[7], QString()), game);
    EXPECT_EQ(run(ExportItems[0], QString()), path("tnt") + '/');
}
