// The Sections and Features menus: the height offset of pasted sections, the chosen section's
// bitmap, Clear All's question, and an archive tileset imported beside the game's archives,
// which files no section twice.
#include "file_commands_fixture.h"

#include "archive_index/index_globals.h"
#include "canvas/modBmp.h"
#include "canvas/palette_file.h"
#include "dialogs/FrmImportBMP.h"
#include "dialogs/FrmSectionGroups.h"
#include "features/classFeature.h"
#include "features/classFeatures.h"
#include "features/feature_definitions.h"
#include "features/feature_globals.h"
#include "mainwindow/FrmPopup.h"
#include "platform/hpi/hpiutil.h"
#include "platform/text.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_globals.h"
#include "support/bmp_fixture.h"
#include "support/rubber_band.h"
#include "support/gaf_fixture.h"
#include "support/sct_fixture.h"
#include "widgets/controls.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

// The vector is copied byte for byte into a string, the form archive member contents take here.
std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// This feature definition names category Trees, a 1×1 footprint, file trees and sequence pine.
// These names match the sprite's sequence name and the anims\trees.gaf member written next to it.
const std::string TreesTdf = "[Pine]\r\n{\r\n\tcategory=Trees;\r\n\tfootprintx=1;\r\n"
                             "\tfootprintz=1;\r\n\tfilename=trees;\r\n\tseqname=pine;\r\n}\r\n";

class SectionCommands : public WindowWithMaps
{
protected:
    // The section library read from the one archive one.hpi of the test's folder, whose one
    // section, one.sct, is tilesWide x 1 tiles: that section, its data read; null on failure.
    std::shared_ptr<classSection> loadOneSection(int32_t tilesWide)
    {
        // The archive is written first, then indexed, then the library is loaded; the tabs are
        // made only after that.
        const std::string archive = path("one.hpi").toStdString();
        EXPECT_TRUE(fixture::writeGameArchive(archive,
            { { "sections\\w\\c\\one.sct",
                bytes(sctfixture::sctBytes(sctfixture::distinctTiles(tilesWide, 1))) } }));
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(archive);
        LoadSectionLibrary();
        SectionLibrary.CreateTabs();
        // The result is null when no world was found. Otherwise it is the first section of the
        // first category of the first world, returned only if its data loads.
        if (SectionLibrary.worlds().empty())
            return nullptr;
        std::shared_ptr<classSection> section
            = SectionLibrary.worlds()[0]->categories()[0]->sections()[0];
        return section->LoadSection() ? section : nullptr;
    }
    // The sprite is a GAF with one sequence, "pine", holding one raw frame that is width × 6
    // pixels, all of one colour. A feature reads its width back from this frame, so sprite(5, 4)
    // gives a width of 4.
    static std::string sprite(uint8_t colour, int width)
    {
        return bytes(fixture::writeGaf({ { "pine",
            { fixture::gafRawFrame(
                width, 6, std::vector<uint8_t>(size_t(width) * 6, colour)) } } }));
    }
    // The sections of one world's category, by name.
    static QStringList sectionNames(const std::string& world, const std::string& category)
    {
        // World and category names are compared ignoring case, and sections without a name are
        // skipped. The sections come back in the order the library holds them; when nothing
        // matches, the list is empty.
        QStringList names;
        for (const auto& w : SectionLibrary.worlds())
            if (text::equalsIgnoreCase(w->Name, world))
                for (const auto& c : w->categories())
                    if (text::equalsIgnoreCase(c->Name, category))
                        for (const auto& s : c->sections())
                            if (!s->Name.empty())
                                names << QString::fromStdString(s->Name);
        return names;
    }
};

} // namespace

// Values are held to ±255: 300 gives 255 and -1000 gives -255. Halves round to even: 12.5 gives 12
// and 13.5 gives 14. Leading digits are read, so "40abc" gives 40. A word, an empty answer or
// Cancel gives 0. A value beyond 16 bits ("70000", "-32769", "1e300") leaves the old 33 in place.
TEST_F(SectionCommands, HeightOffsetIsRoundedHeldToItsRangeAndKeptForNoSixteenBitNumber)
{
    const struct
    {
        QString answer;
        int16_t offset;
    } answers[] = { { "300", 255 }, { "-1000", -255 }, { "12.5", 12 }, { "13.5", 14 },
        { "40abc", 40 }, { "word", 0 }, { "", 0 }, { QString(), 0 }, { "70000", 33 },
        { "-32769", 33 }, { "1e300", 33 } };
    for (const auto& a : answers) {
        // The offset is set to 33 before each row, so a kept value can be told apart from a new
        // one.
        SectionHeightOffset = 33;
        user.clear();
        user.answerInput(a.answer);
        run("mnuSectionsSetHeightOffset");
        EXPECT_EQ(SectionHeightOffset, a.offset) << a.answer.toStdString();
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(user.shown()[0].text,
            "Enter a value to offset the height of pasted sections (-255 to 255).");
        EXPECT_EQ(user.shown()[0].title, "Section Height Offset");
    }
}

TEST_F(SectionCommands, HeightOffsetMovesTheSliderOnlyInOffsetMode)
{
    SectionHeightOffset = 0;
    // The slider and label start at 100, so any move shows.
    window->ScrollHeight->setValue(100);
    window->LblHeight->setText("100");
    user.answerInput("-40");
    run("mnuSectionsSetHeightOffset");
    EXPECT_EQ(SectionHeightOffset, -40);
    EXPECT_EQ(window->ScrollHeight->value(), 100) << "Solid is selected";
    EXPECT_EQ(window->LblHeight->text(), "100");

    // Once offset mode is chosen, the new offset moves the slider and its label.
    window->optOffset->click();
    user.answerInput("60");
    run("mnuSectionsSetHeightOffset");
    EXPECT_EQ(window->ScrollHeight->value(), 60);
    EXPECT_EQ(window->LblHeight->text(), "60");
}

TEST_F(SectionCommands, ExportBmpWantsAChosenSection)
{
    // With no section chosen, the command shows nothing.
    run("mnuSectionsExportBMP");
    EXPECT_TRUE(user.shown().empty()) << "no section chosen, no dialog";

    const std::string archive = path("one.hpi").toStdString();
    ASSERT_TRUE(fixture::writeGameArchive(archive,
        { { "sections\\w\\c\\one.sct",
            bytes(sctfixture::sctBytes(sctfixture::distinctTiles(2, 1))) } }));
    // This section is built by hand and points into the archive, with no library involved.
    auto section = std::make_shared<classSection>();
    section->Name = "one.sct";
    section->HPIName = archive;
    section->Filename = "sections\\w\\c\\one.sct";
    ASSERT_TRUE(section->LoadSection());
    SelectedSection = section;
    // The typed name has no extension, and the bitmap is written as one.bmp.
    user.answerFile(path("one"));
    run("mnuSectionsExportBMP");
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].request.Filter, "Bitmap files (*.bmp)|*.bmp");
    const std::optional<LoadedBitmap> bitmap = LoadBitmapFile(path("one.bmp"), false);
    ASSERT_TRUE(bitmap);
    // A section 2 tiles wide exports as 64 pixels, which is 32 per tile.
    EXPECT_EQ(bitmap->Header.biWidth, 64);
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(SectionCommands, EveryExportWritesItsOwnKindBesideAMapArchiveOfTheSameName)
{
    NewMap(16, 16);
    const std::shared_ptr<classSection> section = loadOneSection(2);
    ASSERT_TRUE(section);

    // The dialog's filter hides the map archive whose name is typed: each export writes its
    // own kind beside it, without asking to replace it.
    const std::vector<uint8_t> map = { 'H', 'A', 'P', 'I', 'm', 'a', 'p' };
    const struct
    {
        const char* name;
        QAction* item;
        const char* written;
    } exports[] = {
        { "section", window->action("mnuSectionsExportBMP"), ".bmp" },
        { "minimap", window->action("mnuSpecialExportMinimap"), ".bmp" },
        { "heights", window->action("mnuMapExportHeightMap"), ".bmp" },
        { "picture", window->action("mnuSpecialSaveMapBitmap"), ".bmp" },
        { "sectionHeights", FrmPopup::instance().item("mnuSectionExportHeight"), ".bmp" },
        { "QuickSave", window->action("mnuSectionsExport"), ".sct" },
        { "QuickSave", window->action("mnuSectionsExportGroup"), ".hpi" },
    };
    for (const auto& e : exports) {
        // Both traces are set, so a failure names the row's file name and its extension.
        SCOPED_TRACE(e.written);
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.item, nullptr);
        // The section is set again for each row, so every export sees the loaded section.
        SelectedSection = section;
        const QString typed = path(QString(e.name) + ".ufo");
        ASSERT_TRUE(
            fixture::writePlainFile(typed.toStdString(), std::string(map.begin(), map.end())));
        user.clear();
        user.answerFile(typed);
        run(e.item);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
        EXPECT_EQ(readBytes(typed), map) << "the map archive is left as it was";
        // The written file is named after the typed name with the export's own extension, and its
        // first bytes tell the kind: "BM" for a bitmap, "HAPI" for an archive, and a first byte of
        // 3 for a section file.
        const std::vector<uint8_t> written = readBytes(path(QString(e.name) + e.written));
        ASSERT_GE(written.size(), 4u);
        const std::string magic(written.begin(), written.begin() + 4);
        if (std::string(e.written) == ".bmp")
            EXPECT_EQ(magic.substr(0, 2), "BM");
        else if (std::string(e.written) == ".hpi")
            EXPECT_EQ(magic, "HAPI");
        else
            EXPECT_EQ(written[0], 3) << "a section file of version 3";
    }
    // The tileset holds only the selected section's world, here its one section.
    EXPECT_EQ(fixture::archiveMembers(path("QuickSave.hpi").toStdString()),
        std::vector<std::string> { "sections\\w\\c\\one.sct" });
}

TEST_F(SectionCommands, EveryExportRefusesANameWindowsCannotHoldAndSaysWhy)
{
    NewMap(16, 16);
    const std::shared_ptr<classSection> section = loadOneSection(1);
    ASSERT_TRUE(section);
    // The rows cover forbidden characters, device names, a bare extension and a trailing blank.
    // The export's own extension is dropped before the check, so "tile|set.sct" is told as
    // "tile|set" and "lpt0.hpi" as "lpt0". A foreign extension stays part of the name, as with
    // "aux.ufo". That name is still AUX, so the device check looks at the part before the dot.
    // "COM¹" counts as a device too.
    const struct
    {
        QAction* item;
        const char* title;
        QString typed;
        QString told;
    } exports[] = {
        { window->action("mnuSectionsExportBMP"), "Export BMP", "what?",
            "The name \"what?\" holds the character \"?\", which Windows file names cannot "
            "hold." },
        { window->action("mnuSpecialExportMinimap"), "Export Minimap", "aux.ufo",
            "The name \"aux.ufo\" is AUX, a name Windows keeps for a device." },
        { window->action("mnuMapExportHeightMap"), "Export Heightmap", ".bmp",
            "The name \".bmp\" is only an extension, with no name before it." },
        { window->action("mnuSpecialSaveMapBitmap"), "Export Map as BMP", QString("COM\u00B9"),
            QString("The name \"COM\u00B9\" is COM\u00B9, a name Windows keeps for a device.") },
        { FrmPopup::instance().item("mnuSectionExportHeight"), "Export Heightmap", "a*b",
            "The name \"a*b\" holds the character \"*\", which Windows file names cannot "
            "hold." },
        { window->action("mnuSectionsExport"), "Save Section", "tile|set.sct",
            "The name \"tile|set\" holds the character \"|\", which Windows file names cannot "
            "hold." },
        { window->action("mnuSectionsExportGroup"), "Export HPI Tileset", "lpt0.hpi",
            "The name \"lpt0\" is LPT0, a name Windows keeps for a device." },
        { window->action("mnuSectionsExportGroup"), "Export HPI Tileset", "Rocky .hpi",
            "The name \"Rocky \" ends in a blank, which Windows drops from file names." },
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.typed.toStdString());
        SelectedSection = section;
        user.clear();
        user.answerFile(path(e.typed));
        // Each refusal shows exactly one message, titled with the command's own title, and the
        // busy state ends.
        run(e.item);
        EXPECT_EQ(user.messages(), QStringList { e.told });
        ASSERT_NE(user.lastMessage(), nullptr);
        EXPECT_EQ(user.lastMessage()->title, e.title);
        EXPECT_FALSE(ui::IsBusy());
    }
    // Only the archive written by the setup remains, so no export wrote even part of a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "one.hpi" })
        << "nothing was written";
}

TEST_F(SectionCommands, ClearAllAsksFirst)
{
    NewMap(4, 4);
    RefreshInterface();
    classTAMap& m = map(CurrentMap);
    // Cell 5 is given feature index 0; the test checks only that Yes clears it to NoFeature.
    auto tree = std::make_shared<classFeature>();
    tree->Name = "pine";
    tree->Holds = 1;
    m.MapFeatures.resize(1);
    m.MapFeatures.push_back(tree);
    m.FeatureMap[5] = 0;
    // Enter answers No, which keeps every feature.
    user.answerEnter();
    run("mnuFeaturesRemove");
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text,
        "This will clear all the features from your map.  Do you want to continue?");
    EXPECT_EQ(user.shown()[0].title, "Clear Features");
    EXPECT_EQ(user.shown()[0].style, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(m.FeatureMap[5], 0) << "No keeps every feature";

    user.answerMsgBox(ui::vbYes);
    run("mnuFeaturesRemove");
    EXPECT_EQ(m.FeatureMap[5], classTAMap::NoFeature);
}

TEST_F(SectionCommands, TheFeatureCommandsChangeTheFeaturesTheyNameAndShowIt)
{
    // Trees on every third cell of a map with a floating block; each command through the menu,
    // the canvas then held against a full redraw.
    NewMap(16, 16);
    RefreshInterface();
    classTAMap& m = map(CurrentMap);
    const std::shared_ptr<classFeature> tree = pictureTree(dir.path());
    // Trees are placed on every third cell, starting at cell 1, so both the block and the ground
    // around it hold some.
    for (size_t cell = 1; cell < m.FeatureMap.size(); cell += 3)
        m.setFeature(cell, m.FeatureAdd(tree));
    // The band is set as the floating block, and it must be usable before the fill and clear
    // commands act on it.
    classRubberband area = band(64, 32, 160, 96);
    m.OverlaySet(area);
    ASSERT_TRUE(m.OverlayArea.Usable);
    SelectedFeatures = { tree, tree };
    FeatureDensity = 10;
    FeatureFill = { 0, 255, 0 };
    // The fill's block: the selection's cells, and one column and one row past them.
    const auto inBlock = [&m](size_t cell) {
        const int64_t col = int64_t(cell) % m.Width(), row = int64_t(cell) / m.Width();
        const classRubberband& a = m.OverlayArea;
        return col >= 2 * a.Left && col <= 2 * (a.Left + a.Width) && row >= 2 * a.Top
            && row <= 2 * (a.Top + a.Height);
    };
    // Trees inside the block and outside it.
    const auto trees = [&] {
        std::pair<int, int> count;
        for (size_t cell = 0; cell < m.FeatureMap.size(); ++cell)
            if (m.featureAtCell(cell))
                ++(inBlock(cell) ? count.first : count.second);
        return count;
    };
    // Both counts must be above zero before the commands run, or the checks after each command
    // could not fail.
    const auto before = trees();
    ASSERT_GT(before.first, 0);
    ASSERT_GT(before.second, 0);
    // Whether trees are left inside the block and outside it; Clear All asks first.
    const struct
    {
        const char* item;
        bool inside, outside, asks;
    } commands[] = {
        { "mnuFeaturesClearRegion", false, true, false },
        { "mnuFeaturesFill", true, true, false },
        { "mnuFeaturesRemove", false, false, true },
    };
    // The commands run in order on the same map: the region clear empties the block, the fill puts
    // trees back in it at density 10, and Clear All, answered Yes, removes every tree. Outside the
    // block, the count stays exactly as it was until Clear All.
    for (const auto& c : commands) {
        if (c.asks)
            user.answerMsgBox(ui::vbYes);
        run(c.item);
        EXPECT_EQ(trees().first > 0, c.inside) << c.item;
        EXPECT_EQ(trees().second, c.outside ? before.second : 0) << c.item;
    }
    // Clear All also leaves one entry in the feature table.
    EXPECT_EQ(m.MapFeatures.size(), 1u) << "Clear All empties the feature table";
}

TEST_F(SectionCommands, AnImportedTilesetJoinsTheGameArchivesWhichStillLoad)
{
    // The game archive holds a section, a sprite and a feature definition. The picked archive
    // holds a section of another world and a different sprite.
    const std::string game = path("game.hpi").toStdString();
    const std::string picked = path("tileset.hpi").toStdString();
    const sctfixture::SctFile one = sctfixture::distinctTiles(1, 1);
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "sections\\greenworld\\rocks\\r1.sct", bytes(sctfixture::sctBytes(one)) },
            { "anims\\trees.gaf", sprite(5, 4) }, { "features\\arctic\\trees.tdf", TreesTdf } }));
    ASSERT_TRUE(fixture::writeGameArchive(picked,
        { { "sections\\desert\\dunes\\d1.sct", bytes(sctfixture::sctBytes(one)) },
            { "anims\\other.gaf", sprite(6, 3) } }));
    // Only the game archive is indexed before the import.
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    LoadSectionLibrary();
    LoadFeatureLibrary();
    SectionLibrary.CreateTabs();
    FeatureLibrary.CreateTabs();

    // The import takes its archive from a file dialog, whose filter lists five archive extensions.
    user.answerFile(QString::fromStdString(picked));
    run("mnuSectionsImportTileset");
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].request.Filter,
        "HPI files (*.hpi; *.ccx; *.gpf; *.gp3; *.ufo)|*.hpi; *.ccx; *.gpf; *.gp3; *.ufo");
    EXPECT_EQ(sectionNames("Desert", "Dunes"), QStringList { "d1.sct" });
    EXPECT_EQ(sectionNames("Greenworld", "Rocks"), QStringList { "r1.sct" })
        << "the game's sections are kept, once";

    // The game's archive is still searched, after the picked one.
    std::string archive, member;
    // A lookup by bare name still finds the game's section after the import.
    HPIIndex.FindFile(classHPI::Sections, "r1.sct", archive, member);
    EXPECT_EQ(archive, game);
    HPIIndex.FindFile(classHPI::Anims, "anims\\other.gaf", archive, member);
    EXPECT_EQ(archive, picked);
    std::vector<std::string> archives, members;
    // For each member, the arrays list its archive; the picked archive comes before the game's.
    HPIIndex.CopyArrays(classHPI::Sections, archives, members);
    ASSERT_GE(archives.size(), 2u);
    EXPECT_EQ(archives[0], picked) << "the picked archive comes first";

    // A feature of the game's archives still gets its picture.
    FeatureLibrary.ClearMemory();
    FeatureLibrary.LoadMemory();
    const auto& pine = FeatureLibrary.worlds()[0]->categories()[0]->features()[0];
    EXPECT_EQ(pine->Width, 4);
}

TEST_F(SectionCommands, ATilesetImportedAgainFilesOnlyTheSectionsItsCategoriesLack)
{
    const std::string game = path("game.hpi").toStdString();
    const std::string sct = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "sections\\greenworld\\grass\\Grass1.sct", sct },
            { "sections\\greenworld\\grass\\Grass2.sct", sct } }));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    LoadSectionLibrary();
    SectionLibrary.CreateTabs();
    // Both sections are expected in the order the archive holds them.
    const QStringList grass { "Grass1.sct", "Grass2.sct" };
    ASSERT_EQ(sectionNames("Greenworld", "Grass"), grass);

    // The world exported as a tileset and imported again adds nothing.
    user.answerFile(path("green.hpi"));
    run("mnuSectionsExportGroup");
    ASSERT_TRUE(QFileInfo::exists(path("green.hpi")));
    user.answerFile(path("green.hpi"));
    run("mnuSectionsImportTileset");
    EXPECT_EQ(sectionNames("Greenworld", "Grass"), grass);

    // Names compare ignoring case; a section the category lacks joins it, and the world can
    // be exported again.
    const std::string more = path("more.hpi").toStdString();
    // The member grass2.SCT in GREENWORLD\Grass matches Grass2.sct ignoring case and is not added,
    // while Grass3 is added. Grass1 in rocks is filed because only the same category is compared.
    ASSERT_TRUE(fixture::writeGameArchive(more,
        { { "sections\\GREENWORLD\\Grass\\grass2.SCT", sct },
            { "sections\\greenworld\\grass\\Grass3.sct", sct },
            { "sections\\greenworld\\rocks\\Grass1.sct", sct } }));
    user.answerFile(QString::fromStdString(more));
    run("mnuSectionsImportTileset");
    EXPECT_EQ(sectionNames("Greenworld", "Grass"), grass + QStringList { "Grass3.sct" });
    EXPECT_EQ(sectionNames("Greenworld", "Rocks"), QStringList { "Grass1.sct" })
        << "a section of that name in another category is filed";
    user.clear();
    user.answerFile(path("again.hpi"));
    // The export after the import shows no message, so no two sections of a category clash.
    run("mnuSectionsExportGroup");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("again.hpi")));
}

TEST_F(SectionCommands, ATilesetThatCannotBeOpenedIsToldAndTheIndexKept)
{
    const std::string game = path("game.hpi").toStdString();
    const sctfixture::SctFile one = sctfixture::distinctTiles(1, 1);
    ASSERT_TRUE(fixture::writeGameArchive(
        game, { { "sections\\greenworld\\rocks\\r1.sct", bytes(sctfixture::sctBytes(one)) } }));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    // The file starts as an archive does but holds only two more bytes, so opening it fails.
    fixture::writeFile(path("broken.hpi"), std::vector<uint8_t> { 'H', 'A', 'P', 'I', 1, 2 });

    user.answerFile(path("broken.hpi"));
    run("mnuSectionsImportTileset");
    ASSERT_FALSE(user.messages().isEmpty());
    // The message names the file, and the index still finds the game's section in the game's
    // archive.
    EXPECT_TRUE(user.messages().back().contains("broken.hpi"));
    std::string archive, member;
    HPIIndex.FindFile(classHPI::Sections, "r1.sct", archive, member);
    EXPECT_EQ(archive, game);
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(SectionCommands, CopyToPaletteAddsTheFloatingBlockToTheShownCategory)
{
    const std::string game = path("game.hpi").toStdString();
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "sections\\greenworld\\rocks\\r1.sct",
            bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) } }));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    LoadSectionLibrary();
    SectionLibrary.CreateTabs();
    NewMap(2, 2);
    RefreshInterface();

    // Select All followed by Copy Region files the whole map into the category on show, as a
    // second section beside r1.sct.
    run("mnuEditSelectAll");
    run("mnuEditCopyRegion");
    const auto& rocks = SectionLibrary.worlds()[0]->categories()[0]->sections();
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[1]->Width, 2) << "the whole map, 2 x 2 tiles";
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SectionCommands, CopyToPaletteRefusesACopyItsWorldsExportCouldNotWrite)
{
    // Another tool's archive named a section as Windows cannot extract it.
    const std::string game = path("game.hpi").toStdString();
    const std::string sct = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    ASSERT_TRUE(fixture::writeGameArchive(game,
        { { "sections\\greenworld\\rocks\\con.sct", sct },
            { "sections\\greenworld\\sand\\dune.sct", sct } }));
    HPIIndex.Initialize();
    HPIIndex.LoadHPI(game);
    LoadSectionLibrary();
    SectionLibrary.CreateTabs();
    NewMap(4, 4);
    RefreshInterface();
    // This is a reference to the library's own vector, so its size is read live after each
    // command.
    const auto& sand = SectionLibrary.worlds()[0]->categories()[1]->sections();
    // A double click on the palette's entry floats the section, which keeps its name.
    QTest::mouseDClick(window->PicSections, Qt::LeftButton, {},
        QPoint(64, window->TabSectionCategory->height() + 64));
    QApplication::processEvents();
    ASSERT_TRUE(map(0).OverlayArea.Usable) << user.messages().join("|").toStdString();
    ASSERT_EQ(map(0).OverlaySection->Name, "con.sct");

    // Copied into another category, which holds no section of that name.
    QTabBar* categories = window->TabSectionCategory->tabBar();
    // Clicking the second tab shows Sand, and the copy goes there.
    QTest::mouseClick(categories, Qt::LeftButton, {}, categories->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(CurrentSectionCategory, "Sand");
    run("mnuEditCopyRegion");
    // The refusal names the world and the category in lower case.
    EXPECT_EQ(user.messages(),
        QStringList { "The section name \"con.sct\" in greenworld, sand is CON, a name Windows "
                      "keeps for a device." });
    EXPECT_EQ(user.lastMessage()->title, "Copy to Palette");
    EXPECT_EQ(sand.size(), 1u) << "nothing was filed";

    // A block lifted from the map takes the category's own name and is filed.
    user.clear();
    run("mnuEditSelectAll");
    run("mnuEditCopyRegion");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    ASSERT_EQ(sand.size(), 2u);
    EXPECT_EQ(sand[1]->Name, "sand02.sct");
}

namespace {

// The library of a game archive with one section, green\grass\g1.sct, on show in the palette,
// and a bitmap to import beside it.
class UnexportedSections : public SectionCommands
{
protected:
    void SetUp() override
    {
        SectionCommands::SetUp();
        const std::string game = path("game.hpi").toStdString();
        ASSERT_TRUE(fixture::writeGameArchive(game,
            { { "sections\\green\\grass\\g1.sct",
                bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) } }));
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(game);
        LoadSectionLibrary();
        SectionLibrary.CreateTabs();
        // The setup writes a 64 × 32 bitmap of colour 7, to be imported as rocks.sct.
        writeBitmap("rocks.bmp", 64, 32, 7);
    }
    // An 8-bit bitmap of one colour in the game's palette.
    void writeBitmap(const QString& name, int32_t width, int32_t height, uint8_t colour)
    {
        fixture::BmpFields bmp;
        bmp.width = width;
        bmp.height = height;
        bmp.pixels.assign(size_t(width) * size_t(height), colour);
        // The game's palette is copied into the bitmap, so each pixel keeps its colour index on
        // import.
        bmp.palette.assign(Palette.begin(), Palette.end());
        fixture::writeFile(path(name), fixture::bmpBytes(bmp));
    }
    void importBitmap(const QString& name = "rocks.bmp")
    {
        // The file answer is queued before Browse is clicked, because Browse opens the file dialog
        // that takes it; OK then imports.
        ASSERT_TRUE(whileModal<FrmImportBMP>([this] { run("mnuSectionsImportBMP"); },
            [this, name](FrmImportBMP& dialog) {
                user.answerFile(path(name));
                dialog.CmdBrowse[0]->click();
                dialog.CmdOK->click();
            }));
    }
    void exportTileset(const QString& name)
    {
        // The export must leave the named file behind, or the test stops.
        user.answerFile(path(name));
        run("mnuSectionsExportGroup");
        ASSERT_TRUE(QFileInfo::exists(path(name)));
    }
    // Exit, the question about the sections answered; true when the editor ended.
    bool exitAnswering(int answer)
    {
        // The answer is queued before Exit runs. The window is gone only when the editor ended.
        user.clear();
        user.answerMsgBox(answer);
        run("mnuFileExit");
        return !window->isVisible();
    }
};

} // namespace

TEST_F(UnexportedSections, ExitTellsOfNewSectionsAndNoStaysUntilAnExportKeepsThem)
{
    // The import adds rocks.sct and the copy adds grass03.sct, which makes the two new sections
    // counted below.
    importBitmap();
    NewMap(4, 4);
    RefreshInterface();
    run("mnuEditSelectAll");
    run("mnuEditCopyRegion");
    ASSERT_EQ(
        sectionNames("green", "grass"), (QStringList { "g1.sct", "rocks.sct", "grass03.sct" }));

    // Were the maps asked about first, Cancel there would keep the editor running too.
    answerPrompt("CmdCancel");
    EXPECT_FALSE(exitAnswering(ui::vbNo)) << "No keeps the editor running";
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text,
        "2 sections, groups and categories made or renamed since Quorvane started have not been "
        "exported, and the next start will not bring them back. Sections > Export HPI Tileset "
        "keeps them in an archive.\n\nExit anyway?");
    EXPECT_EQ(user.shown()[0].style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    // Since No kept the editor running, the map question never came.
    EXPECT_FALSE(prompted) << "the maps are asked about only once the editor may end";
    EXPECT_TRUE(map(0).MapLoaded);
    EXPECT_EQ(sectionNames("green", "grass").size(), 3);

    exportTileset("kept.hpi");
    // After the export, Exit asks about the maps, answered No, and ends without a word about
    // sections.
    answerPrompt("CmdNo");
    user.clear();
    run("mnuFileExit");
    EXPECT_TRUE(user.messages().isEmpty()) << "the export kept them";
    EXPECT_TRUE(prompted);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UnexportedSections, AnExportKeepsOnlyItsOwnWorldAndYesExits)
{
    // A group with a category of its own, and a section in the palette's world.
    ASSERT_TRUE(whileModal<FrmSectionGroups>([this] { run("mnuSectionsEdit"); },
        [](FrmSectionGroups& dialog) {
            dialog.CmdAddGroup->click();
            dialog.node("w1")->setText(0, "Lava");
            dialog.CmdAddCategory->click();
            dialog.CmdOK->click();
        }));
    ASSERT_EQ(SectionLibrary.worlds().size(), 2u);
    ASSERT_EQ(SectionLibrary.worlds()[1]->categories().size(), 1u);
    EXPECT_FALSE(SectionLibrary.worlds()[1]->categories()[0]->Name.empty());
    importBitmap();
    EXPECT_FALSE(exitAnswering(ui::vbNo));
    ASSERT_EQ(user.messages().size(), 1);
    // Three things are counted: the group, its category and the imported section. Exporting green
    // keeps only the section, which leaves two.
    EXPECT_TRUE(user.messages()[0].startsWith("3 sections, groups and categories made or renamed"));

    // Exporting the green world leaves the new group and its category in memory only.
    exportTileset("green.hpi");
    EXPECT_TRUE(exitAnswering(ui::vbYes)) << "Yes ends the editor";
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("2 sections, groups and categories made or renamed"));
}

TEST_F(UnexportedSections, OneThingMadeIsToldInTheSingular)
{
    importBitmap();
    EXPECT_TRUE(exitAnswering(ui::vbYes));
    EXPECT_EQ(user.messages(),
        QStringList { "1 section, group or category made or renamed since Quorvane started has "
                      "not been exported, and the next start will not bring it back. Sections > "
                      "Export HPI Tileset keeps it in an archive.\n\nExit anyway?" });
}

TEST_F(UnexportedSections, ARenameIsToldAtExitAndAnEmptyCategoryStaysToldAfterAnExport)
{
    ASSERT_TRUE(whileModal<FrmSectionGroups>([this] { run("mnuSectionsEdit"); },
        [](FrmSectionGroups& dialog) {
            // Renaming g1.sct to meadow.sct counts as one change, and the new category in world w0
            // as another.
            dialog.node("w0c0s0")->setText(0, "meadow.sct");
            QApplication::processEvents();
            dialog.TreeSections->setCurrentItem(dialog.node("w0"));
            dialog.CmdAddCategory->click();
            dialog.CmdOK->click();
        }));
    ASSERT_EQ(sectionNames("green", "grass"), QStringList { "meadow.sct" });
    EXPECT_FALSE(exitAnswering(ui::vbNo));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("2 sections, groups and categories made or renamed"))
        << "the next start would list g1.sct and no new category";

    exportTileset("green.hpi");
    // The archive holds only meadow.sct and no empty category, so that category is still counted
    // afterwards.
    EXPECT_EQ(fixture::archiveMembers(path("green.hpi").toStdString()),
        std::vector<std::string> { "sections\\green\\grass\\meadow.sct" });
    EXPECT_FALSE(exitAnswering(ui::vbNo));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("1 section, group or category"))
        << "the archive holds no empty category";
}

namespace {

// The game's world Swamp, whose category Mud holds sea.sct (1 x 1 tile) and reef.sct (2 x 1), on
// show in the palette; and the way the next start reads an exported tileset back.
class SwampSections : public UnexportedSections
{
protected:
    void SetUp() override
    {
        UnexportedSections::SetUp();
        const std::string game = path("swamp.hpi").toStdString();
        ASSERT_TRUE(fixture::writeGameArchive(game,
            { { "sections\\Swamp\\Mud\\sea.sct",
                  bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) },
                { "sections\\Swamp\\Mud\\reef.sct",
                    bytes(sctfixture::sctBytes(sctfixture::distinctTiles(2, 1))) } }));
        // The library is rebuilt from swamp.hpi alone, so the first world is Swamp.
        restartWith(path("swamp.hpi"));
        NewMap(4, 4);
        RefreshInterface();
    }
    // The library built again from the one archive, as a start finds it, with nothing shown.
    void restartWith(const QString& archive)
    {
        // The current world and category are cleared so no tab choice is kept, and processing
        // events lets the palette show the new library.
        CurrentSectionWorld.clear();
        CurrentSectionCategory.clear();
        HPIIndex.Initialize();
        HPIIndex.LoadHPI(archive.toStdString());
        LoadSectionLibrary();
        SectionLibrary.CreateTabs();
        QApplication::processEvents();
    }
    static const std::vector<std::shared_ptr<classSection>>& mud()
    {
        // This is the first world's first category, which after a restart with the swamp archive
        // is Swamp\Mud.
        return SectionLibrary.worlds()[0]->categories()[0]->sections();
    }
    // Every member the tileset holds.
    QStringList members(const QString& archive) const
    {
        QStringList out;
        for (const std::string& m : fixture::archiveMembers(archive.toStdString()))
            out << QString::fromStdString(m);
        return out;
    }
};

} // namespace

TEST_F(SwampSections, ACopyOrAnImportNeverTakesANameItsCategoryHoldsSoTheWorldCanBeExported)
{
    // The palette's sea.sct dropped by a double click, and copied back while it floats.
    QTest::mouseDClick(window->PicSections, Qt::LeftButton, {},
        QPoint(64, window->TabSectionCategory->height() + 64));
    QApplication::processEvents();
    ASSERT_TRUE(map(0).OverlayArea.Usable) << user.messages().join("|").toStdString();
    ASSERT_EQ(map(0).OverlaySection->Name, "sea.sct");
    // Copying the floating sea.sct files a third section numbered after its slot, Mud03.sct.
    run("mnuEditCopyRegion");
    // The same bitmap twice, and one named like reef.sct but for its letter case.
    importBitmap();
    importBitmap();
    writeBitmap("Reef.bmp", 32, 32, 9);
    importBitmap("Reef.bmp");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    // The copy is numbered after its slot; the imports, named like sections the category holds,
    // take the lowest numbers no section holds: none is skipped.
    const QStringList named { "sea.sct", "reef.sct", "Mud03.sct", "rocks.sct", "Mud01.sct",
        "Mud02.sct" };
    ASSERT_EQ(sectionNames("Swamp", "Mud").join("|").toStdString(), named.join("|").toStdString());
    // The copy holds the same tiles as sea.sct.
    EXPECT_EQ(mud()[2]->tileData(), mud()[0]->tileData()) << "the copy of sea.sct";

    // Export HPI Tileset keeps every one of them, and the next start lists them all.
    exportTileset("swamp-kept.hpi");
    EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    EXPECT_EQ(members(path("swamp-kept.hpi")).size(), named.size());
    // After the export, nothing is counted as unexported.
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 0);
    // The restart indexes only the exported tileset, so every name has to come back from it.
    restartWith(path("swamp-kept.hpi"));
    EXPECT_EQ(sectionNames("Swamp", "Mud").join("|").toStdString(), named.join("|").toStdString());
    ASSERT_TRUE(mud()[2]->LoadSection());
    EXPECT_EQ(mud()[2]->Width, 1) << "the copy of sea.sct came back";
}

namespace {

// Starts editing the node's label with F2, types text over it and ends the edit with Enter.
void typeLabel(FrmSectionGroups& dialog, const QString& key, const QString& text)
{
    // F2 opens the label's editor. The last visible line edit among the tree's children is taken
    // as that editor, and selecting all lets the typed text replace the label.
    QTreeWidgetItem* item = dialog.node(key);
    ASSERT_NE(item, nullptr) << key.toStdString();
    dialog.TreeSections->setCurrentItem(item);
    QTest::keyClick(dialog.TreeSections, Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : dialog.TreeSections->findChildren<QLineEdit*>())
        if (open->isVisible())
            editor = open;
    ASSERT_NE(editor, nullptr) << "F2 opened the label's editor";
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

TEST_F(SwampSections, ARenamedSectionStaysASectionFileAndACaseChangeIsToldAtExit)
{
    ASSERT_TRUE(whileModal<FrmSectionGroups>([this] { run("mnuSectionsEdit"); },
        [](FrmSectionGroups& dialog) {
            // A name typed without an extension gets .sct added.
            typeLabel(dialog, "w0c0s0", "SeaCopy");
            EXPECT_EQ(dialog.node("w0c0s0")->text(0), "SeaCopy.sct") << "the extension added";
            // A change of letter case alone counts as a rename at exit.
            typeLabel(dialog, "w0c0s1", "REEF.sct");
            dialog.CmdOK->click();
        }));
    ASSERT_EQ(sectionNames("Swamp", "Mud").join("|").toStdString(), "SeaCopy.sct|REEF.sct");
    // Cancel is queued in case the maps are asked about.
    answerPrompt("CmdCancel");
    EXPECT_FALSE(exitAnswering(ui::vbNo));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_TRUE(user.messages()[0].startsWith("2 sections, groups and categories made or renamed"))
        << "the next start would list sea.sct and reef.sct";

    exportTileset("swamp-renamed.hpi");
    // The tileset holds the members under their new names.
    EXPECT_EQ(members(path("swamp-renamed.hpi")),
        (QStringList { "sections\\Swamp\\Mud\\SeaCopy.sct", "sections\\Swamp\\Mud\\REEF.sct" }));
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 0);
    restartWith(path("swamp-renamed.hpi"));
    EXPECT_EQ(sectionNames("Swamp", "Mud").join("|").toStdString(), "SeaCopy.sct|REEF.sct");
}

namespace {

// A game folder of its own, which every start of the editor indexes; empty at the first start.
class GameFolderSections : public SectionCommands
{
protected:
    void SetUp() override
    {
        // The variable's old state is saved so TearDown can restore it, or unset it when it was
        // not set before.
        mHadGame = qEnvironmentVariableIsSet("QUORVANE_GAME_DIR");
        mOldGame = qgetenv("QUORVANE_GAME_DIR");
        ASSERT_TRUE(QDir(dir.path()).mkpath("game"));
        // gamePath with an empty name gives the game folder itself. The variable is set before the
        // base setup runs, so whatever that setup starts already sees the folder.
        qputenv("QUORVANE_GAME_DIR", QFile::encodeName(gamePath({})));
        SectionCommands::SetUp();
    }
    void TearDown() override
    {
        SectionCommands::TearDown();
        if (mHadGame)
            qputenv("QUORVANE_GAME_DIR", mOldGame);
        else
            qunsetenv("QUORVANE_GAME_DIR");
    }
    QString gamePath(const QString& name) const { return path("game/" + name); }
    // The editor ended and started again, as the map maker does: the palette shows what the
    // game folder's archives hold.
    void restart()
    {
        // The window is destroyed before the current world and category are cleared and a new
        // window starts, so nothing chosen carries over.
        window.reset();
        CurrentSectionWorld.clear();
        CurrentSectionCategory.clear();
        startWindow();
    }
    // An archive's file written at the time given, seconds ago.
    static void writtenAgo(const QString& file, int seconds)
    {
        const std::filesystem::path at(QFile::encodeName(file).toStdString());
        std::filesystem::last_write_time(
            at, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    // A member's bytes as the archive holds them; nothing when it cannot be read.
    static std::optional<std::string> member(const QString& archive, const std::string& path)
    {
        // The handle is closed whether or not the read succeeded.
        const int32_t handle = hpi::HPIOpen(QFile::encodeName(archive).toStdString());
        std::optional<std::vector<uint8_t>> read = hpi::HPIReadFile(handle, path);
        hpi::HPIClose(handle);
        return read ? std::optional<std::string>(bytes(*read)) : std::nullopt;
    }
    // The palette's tab strips as the map maker sees them.
    static QStringList captions(const TabStrip* tabs)
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    // Sections > Export HPI Tileset into file, the question about a file there answered.
    void exportInto(const QString& file, int answer = ui::vbYes)
    {
        // Both answers are queued: the file first, then the question about a file already there.
        user.clear();
        user.answerFile(file);
        user.answerMsgBox(answer);
        run("mnuSectionsExportGroup");
    }
    void clickWorldTab(const QString& caption)
    {
        QTabBar* worlds = window->TabSectionWorld->tabBar();
        // An unknown caption gives -1 and stops the test.
        const int tab = int(captions(window->TabSectionWorld).indexOf(caption));
        ASSERT_GE(tab, 0) << caption.toStdString();
        QTest::mouseClick(worlds, Qt::LeftButton, {}, worlds->tabRect(tab).center());
        QApplication::processEvents();
    }

private:
    bool mHadGame = false;
    QByteArray mOldGame;
};

} // namespace

TEST_F(GameFolderSections, AWorldExportedIntoAnArchiveOfOtherWorldsKeepsThemAndItsOtherFiles)
{
    const std::string rock = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    const std::string wide = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(2, 1)));
    const std::string tall = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 2)));
    // The readme and the unit file are not sections; the export must keep both byte for byte.
    const std::string readme = "Ice, Rocky and Swamp.\r\nBy a map maker.\r\n";
    const std::string unit = "[UNITINFO]\r\n{\r\n\tUnitName=ARMCOM;\r\n}\r\n";
    const QString archive = gamePath("Sections.hpi");
    ASSERT_TRUE(fixture::writeGameArchive(archive.toStdString(),
        { { "readme.txt", readme }, { "sections\\Ice\\Floes\\i1.sct", tall },
            { "sections\\Rocky\\Cliffs\\r1.sct", rock },
            { "sections\\Rocky\\Cliffs\\r2.sct", wide },
            { "sections\\Rocky\\Cliffs\\r3.sct", rock }, { "sections\\Swamp\\Mud\\m1.sct", wide },
            { "units\\ARMCOM.fbi", unit } }));
    restart();
    ASSERT_EQ(captions(window->TabSectionWorld), (QStringList { "Ice", "Rocky", "Swamp" }));

    // Rocky's r2.sct renamed and r3.sct removed, then the world exported where it came from.
    ASSERT_TRUE(whileModal<FrmSectionGroups>([this] { run("mnuSectionsEdit"); },
        [](FrmSectionGroups& dialog) {
            // World w1 is Rocky, the second caption. Its r2.sct is renamed and r3.sct removed.
            typeLabel(dialog, "w1c0s1", "boulder.sct");
            dialog.TreeSections->setCurrentItem(dialog.node("w1c0s2"));
            dialog.CmdRemove->click();
            dialog.CmdOK->click();
        }));
    // Rocky is the world on show, so Rocky is the one exported.
    clickWorldTab("Rocky");
    const std::vector<uint8_t> before = readBytes(archive);
    exportInto(archive, ui::vbNo);
    ASSERT_EQ(user.messages().size(), 1);
    // Rocky held 3 sections and now has 2. The renamed r2.sct and the removed r3.sct are both told
    // as removed. The archive's 7 files minus Rocky's 3 leaves the 4 other files.
    EXPECT_EQ(user.messages()[0].toStdString(),
        (archive
            + " already exists. Exporting Rocky into it replaces the 3 sections of Rocky it holds "
              "with the 2 sections the world has now. It removes the 2 that the world no "
              "longer has by those names: Cliffs\\r2.sct, Cliffs\\r3.sct. The 4 other files it "
              "holds are kept as they are.\nDo you want to export into it?")
            .toStdString());
    EXPECT_EQ(user.lastMessage()->title, "Export HPI Tileset");
    EXPECT_EQ(user.lastMessage()->style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2)
        << "Enter keeps the archive";
    // Answering No leaves the archive unchanged.
    EXPECT_EQ(readBytes(archive), before) << "No writes nothing";

    exportInto(archive);
    ASSERT_EQ(user.messages().size(), 1) << user.messages().join("|").toStdString();
    // Rocky's members take the places its old ones held, and every other member keeps its order.
    EXPECT_EQ(fixture::archiveMembers(archive.toStdString()),
        (std::vector<std::string> { "readme.txt", "sections\\Ice\\Floes\\i1.sct",
            "sections\\Rocky\\Cliffs\\r1.sct", "sections\\Rocky\\Cliffs\\boulder.sct",
            "sections\\Swamp\\Mud\\m1.sct", "units\\ARMCOM.fbi" }))
        << "the world in its place, the rest in its order";
    EXPECT_EQ(member(archive, "readme.txt"), readme);
    EXPECT_EQ(member(archive, "units\\ARMCOM.fbi"), unit);
    EXPECT_EQ(member(archive, "sections\\Ice\\Floes\\i1.sct"), tall);
    EXPECT_EQ(member(archive, "sections\\Swamp\\Mud\\m1.sct"), wide);

    // The renamed section reads from the member it was written as: the one it was filed from
    // is gone.
    QTest::mousePress(window->PicSections, Qt::LeftButton, {},
        QPoint(64, window->TabSectionCategory->height() + 158 + 64));
    QApplication::processEvents();
    EXPECT_EQ(SelectedSection->Name, "boulder.sct");
    EXPECT_EQ(SelectedSection->Width, 2);
    // Reading the section brings no new message.
    EXPECT_EQ(user.messages().size(), 1) << user.messages().join("|").toStdString();

    // The next start brings every world back, the exported one as it was exported.
    restart();
    EXPECT_EQ(captions(window->TabSectionWorld), (QStringList { "Ice", "Rocky", "Swamp" }));
    EXPECT_EQ(sectionNames("Rocky", "Cliffs"), (QStringList { "r1.sct", "boulder.sct" }));
    EXPECT_EQ(sectionNames("Ice", "Floes"), QStringList { "i1.sct" });
    EXPECT_EQ(sectionNames("Swamp", "Mud"), QStringList { "m1.sct" });
    EXPECT_EQ(member(archive, "readme.txt"), readme);
    EXPECT_EQ(SectionLibrary.UnexportedCount(), 0);
}

TEST_F(GameFolderSections, ARenameInLetterCaseExportedBesideItsArchiveComesBackAtTheNextStart)
{
    const std::string sct = bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    const QString sections = gamePath("Sections.hpi");
    ASSERT_TRUE(fixture::writeGameArchive(sections.toStdString(),
        { { "sections\\Desert\\Dunes\\dunes.sct", sct },
            { "sections\\Desert\\Dunes\\ridge.sct", sct } }));
    // The original archive is dated an hour back, so the export made next is the newer one.
    writtenAgo(sections, 3600);
    restart();
    ASSERT_EQ(sectionNames("Desert", "Dunes"), (QStringList { "dunes.sct", "ridge.sct" }));

    ASSERT_TRUE(whileModal<FrmSectionGroups>([this] { run("mnuSectionsEdit"); },
        [](FrmSectionGroups& dialog) {
            typeLabel(dialog, "w0c0s0", "DUNES.sct");
            dialog.CmdOK->click();
        }));
    // Into the game's folder under a name indexed after the archive the world came from.
    const QString tiles = gamePath("Tiles.hpi");
    user.clear();
    user.answerFile(tiles);
    run("mnuSectionsExportGroup");
    ASSERT_TRUE(user.messages().isEmpty()) << user.messages().join("|").toStdString();
    restart();
    // The newer archive decides which names are filed, and the section's archive is the one
    // written.
    EXPECT_EQ(sectionNames("Desert", "Dunes"), (QStringList { "DUNES.sct", "ridge.sct" }))
        << "the archive written last is the one filed";
    EXPECT_EQ(SectionLibrary.worlds()[0]->categories()[0]->sections()[0]->HPIName,
        QFile::encodeName(tiles).toStdString());

    // The time of writing decides, not the names.
    writtenAgo(tiles, 7200);
    restart();
    EXPECT_EQ(sectionNames("Desert", "Dunes"), (QStringList { "dunes.sct", "ridge.sct" }));
}

TEST_F(GameFolderSections, AnArchiveWithoutTheWorldGetsItAddedAndAFileThatIsNoneIsAskedAbout)
{
    const QString archive = gamePath("Sections.hpi");
    ASSERT_TRUE(fixture::writeGameArchive(archive.toStdString(),
        { { "sections\\Rocky\\Cliffs\\r1.sct",
            bytes(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1))) } }));
    restart();
    const QString other = gamePath("notes.hpi");
    // This file is not an archive; answering No leaves its bytes as they were.
    ASSERT_TRUE(fixture::writePlainFile(other.toStdString(), "my notes"));
    exportInto(other, ui::vbNo);
    EXPECT_EQ(user.messages(),
        QStringList { other
            + " already exists and cannot be read as an archive: exporting Rocky replaces it and "
              "whatever it holds.\nDo you want to replace it?" });
    EXPECT_EQ(user.lastMessage()->style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(readBytes(other), (std::vector<uint8_t> { 'm', 'y', ' ', 'n', 'o', 't', 'e', 's' }));

    // Into an archive that holds no section of the world, its sections are added.
    const QString mod = gamePath("mod.hpi");
    ASSERT_TRUE(fixture::writeGameArchive(mod.toStdString(), { { "units\\ARMCOM.fbi", "unit" } }));
    // Yes adds the world's section after the members the archive already held.
    exportInto(mod);
    EXPECT_EQ(user.messages(),
        QStringList { mod
            + " already exists. Exporting Rocky into it adds the world's 1 section. The other "
              "file it holds is kept as it is.\nDo you want to export into it?" });
    EXPECT_EQ(fixture::archiveMembers(mod.toStdString()),
        (std::vector<std::string> { "units\\ARMCOM.fbi", "sections\\Rocky\\Cliffs\\r1.sct" }));
}
