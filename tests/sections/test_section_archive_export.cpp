// Writing a world of the section library as a game archive, and reading it back.
#include "archive_index/index_globals.h"
#include "sections/classSections.h"
#include "sections/modSections.h"
#include "sections/section_archive_export.h"
#include "sections/section_globals.h"
#include "support/bmp_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/limited_disk.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"

#include "scripted_section_view.h"
#include "section_helpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>

namespace {

class SectionExportTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        source = dir.path().toStdString() + "/source.hpi";
        target = dir.path().toStdString() + "/out.hpi";
        ASSERT_TRUE(sctfixture::writeArchive(source,
            { { "sections\\Arctic\\Rocks\\a.sct", bytes(a) },
                { "sections\\Arctic\\Rocks\\b.sct", bytes(b) },
                { "sections\\Arctic\\Mid\\m.sct", bytes(c) },
                { "sections\\Arctic\\Ice\\c.sct", bytes(c) },
                { "sections\\Other\\X\\o.sct", bytes(a) } }));
        // LoadHPI indexes the source archive, and AddSectionsFromHPI files its sections into
        // SectionLibrary.
        HPIIndex.LoadHPI(source);
        AddSectionsFromHPI();
        // A blank category slot in the middle of the world.
        SectionLibrary.RemoveCategory(0, 1);
        view.world = 0;
    }
    static std::vector<uint8_t> bytes(const sctfixture::SctFile& f)
    {
        return sctfixture::sctBytes(f);
    }
    // Slots are indexes within world 0 only.
    classSection& section(int32_t category, int32_t slot)
    {
        return *SectionLibrary.worlds()[0]
                    ->categories()[size_t(category)]
                    ->sections()[size_t(slot)];
    }
    // Exports whichever world view.world picks.
    bool exportTo(const std::string& path)
    {
        return SectionLibrary.ExportHPI(QString::fromStdString(path));
    }
    // The exported archive filed into a fresh library, its sections loaded, by member path.
    std::map<std::string, std::shared_ptr<classSection>> readBack()
    {
        // The indexes are reset first so that only the exported archive is read; blank slots are
        // skipped, and each loaded section is keyed by its member path, so a test finds it
        // whatever slot it landed in.
        resetIndexGlobals();
        HPIIndex.LoadHPI(target);
        LoadSectionLibrary();
        std::map<std::string, std::shared_ptr<classSection>> all;
        for (const auto& w : SectionLibrary.worlds())
            for (const auto& c : w->categories())
                for (const auto& s : c->sections()) {
                    if (s->Name.empty())
                        continue;
                    EXPECT_TRUE(s->LoadSection()) << s->Filename;
                    EXPECT_TRUE(s->LoadMini()) << s->Filename;
                    all[s->Filename] = s;
                }
        return all;
    }

    // The text of the last message box; an OK box without an icon or a title of its own.
    QString lastText() const
    {
        // Null when no box was shown, giving an empty string.
        const ScriptedUi::Shown* shown = user.lastMessage();
        if (!shown)
            return QString();
        EXPECT_EQ(shown->style, ui::vbOKOnly);
        EXPECT_TRUE(shown->title.isEmpty() || shown->title == "Quorvane");
        return shown->text;
    }

    QTemporaryDir dir;
    std::string source, target;
    sctfixture::SctFile a = sctfixture::distinctTiles(2, 1);
    sctfixture::SctFile b = sctfixture::distinctTiles(1, 2);
    sctfixture::SctFile c = sctfixture::distinctTiles(1, 1);
    ScriptedUi user;
    ScriptedProgress progress;
    ScriptedSectionView view;
};

// The thumbnail is compared after padding with zeros to 16384 bytes, as the writer pads a short
// thumbnail.
void expectSame(const classSection& s, const sctfixture::SctFile& f)
{
    EXPECT_EQ(s.Width, f.width) << s.Name;
    EXPECT_EQ(s.Height, f.height) << s.Name;
    EXPECT_EQ(s.tileData(), f.tiles) << s.Name;
    EXPECT_EQ(s.mapData(), f.grid) << s.Name;
    EXPECT_EQ(s.heightData(), f.heights) << s.Name;
    std::vector<uint8_t> thumb = f.thumbnail;
    thumb.resize(16384, 0);
    EXPECT_EQ(s.minimapData(), thumb) << s.Name;
}

} // namespace

TEST_F(SectionExportTest, WritesEveryNamedSectionOfTheWorldAndReadsBackEqual)
{
    ASSERT_TRUE(exportTo(target));
    // Only world 0 is written, and the blank slot drops m.sct, so three members remain.
    std::vector<std::string> members = fixture::archiveMembers(target);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members,
        (std::vector<std::string> { "sections\\Arctic\\Ice\\c.sct",
            "sections\\Arctic\\Rocks\\a.sct", "sections\\Arctic\\Rocks\\b.sct" }));
    using Step = std::pair<int32_t, int32_t>;
    // Only the first four progress steps are pinned.
    ASSERT_GE(progress.updates.size(), 4u);
    EXPECT_EQ(std::vector<Step>(progress.updates.begin(), progress.updates.begin() + 4),
        (std::vector<Step> { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 0, 1 } }));
    EXPECT_EQ(progress.statuses, (QStringList { "Initializing...", "Writing file..." }));
    EXPECT_EQ(progress.captions, (QStringList { "Export Sections", "Export Sections" }));
    // The progress form is shown and unloaded once, and the palette is redrawn once.
    EXPECT_EQ(progress.unloads, 1);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_TRUE(user.shown().empty());
    // Exported sections are released again; their thumbnails stay.
    EXPECT_TRUE(section(0, 0).mapData().empty());
    // Section a was not loaded before the export, and afterwards both its data and its export
    // image are gone.
    EXPECT_TRUE(section(0, 0).exportBuffer().empty());
    EXPECT_EQ(section(0, 0).minimapData().size(), 16384u);

    auto back = readBack();
    ASSERT_EQ(back.size(), 3u);
    expectSame(*back["sections\\Arctic\\Rocks\\a.sct"], a);
    expectSame(*back["sections\\Arctic\\Rocks\\b.sct"], b);
    expectSame(*back["sections\\Arctic\\Ice\\c.sct"], c);
}

TEST_F(SectionExportTest, SectionsInMemoryAreWrittenAsTheyAreAndKeepTheirData)
{
    // A palette section floating on a map, its heights edited there.
    classSection& floating = section(0, 0);
    ASSERT_TRUE(floating.LoadSection());
    // Holds 1 keeps the export from releasing it, so the edited heights of 201 are written and
    // RegionTiles stays as set.
    floating.Holds = 1;
    floating.HeightSet(201);
    floating.RegionTiles = 0;
    // A copy filed from a floating selection: memory only.
    view.category = 2;
    // NewSection files into category 2, chosen by view.category; the copy named Clip becomes
    // Ice02.sct in slot 1, behind c.sct.
    classSection copy = sectionFrom(b, "Clip");
    SectionLibrary.NewSection(copy);
    ASSERT_EQ(section(2, 1).Name, "Ice02.sct");

    ASSERT_TRUE(exportTo(target));
    EXPECT_EQ(floating.heightData(), std::vector<uint8_t>(a.heights.size(), 201));
    EXPECT_EQ(floating.RegionTiles, 0) << "the floating selection keeps its layers";
    EXPECT_EQ(section(2, 1).mapData(), b.grid);

    auto back = readBack();
    // Four members: the three from before plus the new copy.
    ASSERT_EQ(back.size(), 4u);
    ASSERT_TRUE(back["sections\\Arctic\\Ice\\Ice02.sct"]);
    EXPECT_EQ(back["sections\\Arctic\\Ice\\Ice02.sct"]->tileData(), b.tiles);
    const auto& edited = *back["sections\\Arctic\\Rocks\\a.sct"];
    EXPECT_EQ(edited.heightData(), std::vector<uint8_t>(a.heights.size(), 201));
    EXPECT_EQ(edited.tileData(), a.tiles);
}

TEST_F(SectionExportTest, ASelectedSectionOfTheWorldIsNoLongerSelected)
{
    ASSERT_TRUE(section(0, 1).LoadSection());
    // Exporting frees the loaded chosen section, and the name match in FreeSection puts a blank
    // section in SelectedSection.
    SelectedSection = SectionLibrary.worlds()[0]->categories()[0]->sections()[1];
    ASSERT_TRUE(exportTo(target));
    EXPECT_TRUE(SelectedSection->Name.empty());
}

TEST_F(SectionExportTest, NamesThatWouldBreakTheArchiveAreRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        { "section name with a backslash",
            [] { SectionLibrary.RenameSection(0, 0, 1, "x\\b.sct"); },
            "The section name \"x\\b.sct\" in Arctic, Rocks holds \"\\\" or \"/\"." },
        { "category name with a slash", [] { SectionLibrary.RenameCategory(0, 2, "Ice/Snow"); },
            "The category name \"Ice/Snow\" in Arctic holds \"\\\" or \"/\"." },
        { "world name with a backslash", [] { SectionLibrary.RenameWorld(0, "..\\Arctic"); },
            "The world name \"..\\Arctic\" holds \"\\\" or \"/\"." },
        { "world named as the folder above", [] { SectionLibrary.RenameWorld(0, ".."); },
            "The world name \"..\" names the folder above." },
        { "two sections of one name ignoring case",
            [] { SectionLibrary.RenameSection(0, 0, 1, "A.SCT"); },
            "Two sections would be written as the same archive member: "
            "sections\\Arctic\\Rocks\\a.sct and sections\\Arctic\\Rocks\\A.SCT." },
        { "two categories that become one folder",
            [] {
                // Renaming Ice to "rocks" and its c.sct to b.sct gives a member path that differs
                // from Rocks\b.sct only in case.
                SectionLibrary.RenameCategory(0, 2, "rocks");
                SectionLibrary.RenameSection(0, 2, 0, "b.sct");
            },
            "Two sections would be written as the same archive member: "
            "sections\\Arctic\\Rocks\\b.sct and sections\\Arctic\\rocks\\b.sct." },
    };
    // Each case starts from a freshly filed library without the blank slot, spoils one name, and
    // expects the export to stop with exactly one message before any file is made or any section
    // loaded.
    for (const auto& c : cases) {
        resetSectionLibrary();
        AddSectionsFromHPI();
        c.spoil();
        const size_t messages = user.messages().size();
        EXPECT_FALSE(exportTo(target)) << c.name;
        ASSERT_EQ(user.messages().size(), messages + 1) << c.name;
        EXPECT_EQ(lastText(),
            QString::fromStdString(std::string(c.message))
                + "  There was an error exporting the section archive.")
            << c.name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(target))) << c.name;
        EXPECT_TRUE(section(0, 0).mapData().empty()) << "nothing was loaded: " << c.name;
    }
    // Each refused export still showed and unloaded the progress form once.
    EXPECT_EQ(progress.unloads, int(std::size(cases)));
}

TEST_F(SectionExportTest, FailuresAreReportedAndLeaveNoArchive)
{
    // The packer cannot write where there is no folder, and says why.
    const std::string nowhere = dir.path().toStdString() + "/missing/out.hpi";
    // The folder "missing" does not exist, so the message carries the system's reason after the
    // path.
    EXPECT_FALSE(exportTo(nowhere));
    const QString shown = QString::fromStdString(nowhere);
    EXPECT_TRUE(lastText().startsWith("The archive " + shown + " could not be written. "))
        << lastText().toStdString();
    EXPECT_TRUE(lastText().endsWith(
        ": No such file or directory.  There was an error exporting the section archive."))
        << lastText().toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(nowhere)));

    // A section whose archive has gone cannot be read (a fresh library: the failed export
    // above kept what it had loaded).
    resetSectionLibrary();
    AddSectionsFromHPI();
    // With the source archive deleted, reading the first section fails, and the message names it
    // with its world and category.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(source)));
    EXPECT_FALSE(exportTo(target));
    EXPECT_EQ(lastText(),
        "The section a.sct in Arctic, Rocks could not be read.  There was an error exporting the "
        "section archive.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));

    // No world tab at all (an empty library).
    view.world.reset();
    EXPECT_FALSE(exportTo(target));
    EXPECT_EQ(lastText(),
        "No section world is selected.  There was an error exporting the section archive.");
    // Each of the three failures unloaded the progress form once and showed one message.
    EXPECT_EQ(progress.unloads, 3);
    EXPECT_EQ(user.messages().size(), 3u);
}

TEST_F(SectionExportTest, AFullDiskKeepsTheOldArchiveAndSaysWhy)
{
    // The test is skipped where a size-limited disk cannot be set up.
    LIMITED_DISK_OR_SKIP(disk);
    const std::vector<uint8_t> old = { 'o', 'l', 'd' };
    fixture::writeFile(disk.path("tiles.hpi"), old);
    // No room is left for the new archive; the reason given depends on whether the limit is shared
    // disk room or a file-size cap.
    disk.leaveRoom(0);
    user.answerFile(disk.path("tiles.hpi"));
    ExportSectionTileset();
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    EXPECT_TRUE(
        lastText().startsWith("The archive " + disk.path("tiles.hpi") + " could not be written. "))
        << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(": " + reason + ".  There was an error exporting"))
        << lastText().toStdString();
    // The old three bytes remain, so no partial archive took the old one's place.
    EXPECT_EQ(fixture::readFile(disk.path("tiles.hpi")), old);
}

TEST_F(SectionExportTest, AnArchiveWhoseFilesCannotAllBeKeptIsAskedAboutOrLeftAsItWas)
{
    // A member whose bytes were cut off the end of the archive, after one that reads well.
    std::string noise(4000, '\0');
    // A fixed-seed linear congruential sequence gives the member the same bytes on every run.
    uint32_t seed = 12345;
    for (char& byte : noise) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 24);
    }
    ASSERT_TRUE(fixture::writeGameArchive(
        target, { { "readme.txt", "kept" }, { "units\\big.bin", noise } }));
    std::vector<uint8_t> cut = fixture::readFile(QString::fromStdString(target));
    // Cutting 200 bytes off the end damages units\big.bin, the last member, while readme.txt still
    // reads.
    cut.resize(cut.size() - 200);
    fixture::writeFile(QString::fromStdString(target), cut);
    const QString archive = QString::fromStdString(target);

    // Answers are used in order: Yes for the first box, then No for the second, which is the
    // question about the unreadable member.
    user.answerMsgBox(ui::vbYes);
    user.answerMsgBox(ui::vbNo);
    EXPECT_FALSE(exportTo(target));
    ASSERT_EQ(user.messages().size(), 2);
    EXPECT_EQ(user.messages()[1].toStdString(),
        (archive
            + " holds files that cannot be read, which exporting into it removes: "
              "units\\big.bin.\nDo you want to export into it anyway?")
            .toStdString());
    // The question defaults to No.
    EXPECT_EQ(user.lastMessage()->style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(fixture::readFile(archive), cut) << "No leaves it as it was";
    EXPECT_EQ(progress.unloads, 0) << "asked before the export began";

    user.clear();
    // Exporting again succeeds: the readme is kept first, big.bin is dropped and the world's three
    // sections are added.
    ASSERT_TRUE(exportTo(target));
    EXPECT_EQ(user.messages().size(), 2);
    std::vector<std::string> members = fixture::archiveMembers(target);
    EXPECT_EQ(members.front(), "readme.txt");
    EXPECT_EQ(std::count(members.begin(), members.end(), "units\\big.bin"), 0);
    EXPECT_EQ(members.size(), 4u) << "the readme and the world's three sections";

    // A file where the world's folder goes cannot stand beside its sections: nothing is written.
    ASSERT_TRUE(fixture::writeGameArchive(target, { { "sections\\Arctic", "a file" } }));
    const std::vector<uint8_t> clashing = fixture::readFile(archive);
    user.clear();
    EXPECT_FALSE(exportTo(target));
    EXPECT_EQ(lastText(),
        "A section could not be added to the archive.  There was an error exporting the section "
        "archive.");
    // The refusal leaves the archive's bytes exactly as they were.
    EXPECT_EQ(fixture::readFile(archive), clashing);
}

TEST_F(SectionExportTest, ABlankOrMissingWorldEndsQuietly)
{
    // The source gives two worlds, so index 2 is the first blank world added here, while -1 and 7
    // name no world; each export returns false with no message but still unloads the progress
    // form.
    for (int32_t world : { -1, 7, 2 }) {
        SectionLibrary.AddWorld("");
        view.world = world;
        EXPECT_FALSE(exportTo(target)) << world;
    }
    EXPECT_TRUE(user.shown().empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
    EXPECT_EQ(progress.unloads, 3);
}

TEST_F(SectionExportTest, AWorldOfBlankCategoriesWritesAnEmptyArchive)
{
    // With the middle slot already blank, removing categories 0 and 2 leaves only blank slots, and
    // the export still creates an archive that has no members.
    SectionLibrary.RemoveCategory(0, 0);
    SectionLibrary.RemoveCategory(0, 2);
    ASSERT_TRUE(exportTo(target));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(target)));
    EXPECT_TRUE(fixture::archiveMembers(target).empty());
}

TEST_F(SectionExportTest, ClicksWhileTheBarMovesCannotChangeTheLibrary)
{
    ScriptedProgress clicking;
    int clicks = 0;
    // Runs on every progress update; the library is frozen during the export, so the removal, the
    // rename, Initialize and the nested export all do nothing, and the nested export returns
    // false.
    clicking.onUpdate = [&](int32_t, int32_t) {
        ++clicks;
        SectionLibrary.RemoveCategory(0, 2);
        SectionLibrary.RenameSection(0, 0, 0, "z.sct");
        SectionLibrary.Initialize();
        EXPECT_FALSE(exportTo(dir.path().toStdString() + "/nested.hpi"));
    };
    ASSERT_TRUE(exportTo(target));
    // At least three updates ran, yet all three sections were written under their old names, and
    // the library ends unfrozen.
    EXPECT_GE(clicks, 3);
    EXPECT_EQ(fixture::archiveMembers(target).size(), 3u);
    EXPECT_EQ(section(0, 0).Name, "a.sct");
    EXPECT_FALSE(QFile::exists(dir.path() + "/nested.hpi"));
    EXPECT_FALSE(SectionLibrary.frozen());
}

TEST_F(SectionExportTest, TilesetCommandAsksForTheArchiveAndAddsItsExtension)
{
    // An empty answer cancels before the progress form appears.
    user.answerFile("");
    ExportSectionTileset();
    EXPECT_EQ(progress.unloads, 0) << "cancelled";
    // The chosen name has no extension, so ".hpi" is added.
    user.answerFile(dir.path() + "/tileset");
    ExportSectionTileset();
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back().request.Filter, "HPI files (*.hpi)|*.hpi");
    EXPECT_EQ(fixture::archiveMembers(dir.path().toStdString() + "/tileset.hpi").size(), 3u);
    // The busy state is cleared once the command ends.
    EXPECT_FALSE(ui::IsBusy());
}

TEST_F(SectionExportTest, SaveSectionWritesTheChosenSectionAsALooseFile)
{
    // With SelectedSection empty, no file dialog is shown.
    SaveSelectedSection();
    EXPECT_TRUE(user.shown().empty()) << "no section chosen, no dialog";
    SelectedSection = std::make_shared<classSection>(sectionFrom(b, "b.sct"));
    user.answerFile(dir.path() + "/one");
    SaveSelectedSection();
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].request.Filter, "SCT files (*.sct)|*.sct");
    QFile written(dir.path() + "/one.sct");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray data = written.readAll();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    // Width and height sit at header offsets 16 and 20, and the 2048 tile bytes of the 1 by 2
    // section follow the 28-byte header.
    EXPECT_EQ(sctfixture::readI32(bytes, 16), b.width);
    EXPECT_EQ(sctfixture::readI32(bytes, 20), b.height);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 28 + 2048), b.tiles);
}

TEST_F(SectionExportTest, AnArchiveAnotherProgramWritesWhileTheWorldIsExportedIsLeftAsItWrote)
{
    const QString archive = QString::fromStdString(target);
    ASSERT_TRUE(fixture::writeGameArchive(target, { { "maps\\Twin.ota", "first" } }));
    // Another editor saves its map into the archive once this export is writing.
    bool landed = false;
    // The other program's save lands once, on the first update after the "Writing file..." status,
    // while this export is writing.
    progress.onUpdate = [&](int32_t, int32_t) {
        if (!landed && progress.statuses.contains("Writing file...")) {
            landed = true;
            EXPECT_TRUE(fixture::writeGameArchive(target, { { "maps\\Twin.ota", "second" } }));
        }
    };
    const std::vector<uint8_t> before = fixture::readFile(archive);
    user.answerMsgBox(ui::vbYes);
    // The export sees that the archive changed under it, fails, and keeps the other program's
    // archive holding only its map.
    EXPECT_FALSE(exportTo(target));
    ASSERT_TRUE(landed);
    EXPECT_TRUE(lastText().startsWith(archive
        + " was changed by another program while the "
          "world was exported"))
        << lastText().toStdString();
    EXPECT_EQ(fixture::archiveMembers(target), std::vector<std::string> { "maps\\Twin.ota" });
    EXPECT_NE(fixture::readFile(archive), before) << "the other program's archive stands";

    // Exported again, the world joins what the other program wrote.
    progress.onUpdate = nullptr;
    user.clear();
    user.answerMsgBox(ui::vbYes);
    // Without interference the next export starts from the current archive and adds the three
    // sections after the map, four members in all.
    ASSERT_TRUE(exportTo(target));
    const std::vector<std::string> members = fixture::archiveMembers(target);
    EXPECT_EQ(members.size(), 4u);
    EXPECT_EQ(members.front(), "maps\\Twin.ota");
}
