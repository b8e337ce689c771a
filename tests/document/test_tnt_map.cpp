// Maps read from files and archive members into a document, and exported again.
#include "document/classTAMap.h"
#include "document/tnt_format.h"
#include "features/classFeature.h"
#include "platform/hpi/hpi_archive.h"
#include "platform/hpi/hpiutil.h"
#include "platform/parallel.h"

#include "support/limited_disk.h"
#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"
#include "support/tnt_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Settings text in CRLF layout. Its missionname and planet turn up later as OTASettings[1] and
// OTASettings[3].
const char* const IslandOta = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Island;\r\n\tplanet=Moon;\r\n"
                              "\t}\r\n";

// The text's bytes, without the terminating zero.
std::vector<uint8_t> bytesOf(const char* text)
{
    return std::vector<uint8_t>(text, text + strlen(text));
}

// A map with every kind of cell, two named features and a tile map that is not the identity.
TntFixture richMap()
{
    TntFixture f = TntFixture::make(6, 4, 3);
    f.featureNames = { "rock01", "tree02" };
    // 24 cells using -1, -2, -4 and both feature indexes. Sea level 17 differs from the fixture's
    // usual 42, which shows that the header field comes from the file.
    f.featureMap
        = { -1, -4, 0, 1, -2, -1, 0, 0, 1, 1, -4, -4, 1, 0, -1, -2, -4, 0, 0, 1, 1, 1, -1, -1 };
    f.tileMap = { 2, 1, 0, 0, 1, 2 };
    f.seaLevel = 17;
    return f;
}

std::vector<std::string> featureNamesOf(const classTAMap& map)
{
    // Index 0 is skipped; entries from 1 on are named, a null one as "(none)", so the list lines
    // up with the fixture's featureNames.
    std::vector<std::string> names;
    for (size_t i = 1; i < map.MapFeatures.size(); ++i)
        names.push_back(map.MapFeatures[i] ? map.MapFeatures[i]->Name : "(none)");
    return names;
}

void expectMapMatches(const classTAMap& map, const TntFixture& f)
{
    EXPECT_TRUE(map.MapLoaded);
    EXPECT_EQ(map.Width(), f.width);
    EXPECT_EQ(map.Height(), f.height);
    EXPECT_EQ(map.TNTHeader[tnt::SeaLevel], f.seaLevel);
    EXPECT_EQ(map.TileMap, std::vector<int32_t>(f.tileMap.begin(), f.tileMap.end()));
    EXPECT_EQ(map.Heights, f.heights);
    EXPECT_EQ(map.FeatureMap, f.featureMap);
    EXPECT_TRUE(map.TileData == f.tiles);
    EXPECT_EQ(featureNamesOf(map), f.featureNames);
    // Only the fixture's minimap bytes are compared, as a prefix of the loaded minimap data.
    EXPECT_TRUE(std::equal(f.minimap.begin(), f.minimap.end(), map.Minimap.data().begin()));
    EXPECT_EQ(map.Minimap.HeaderWidth, f.width);
    // One checksum per tile: the tile data length divided by 1024.
    EXPECT_EQ(map.TileChecksums.size(), f.tiles.size() / 1024);
}

// Each test gets a fresh temporary folder, plus a ScriptedUi that records the messages shown and
// supplies the answers a test sets.
class TntMap : public ProgramTest
{
protected:
    // Gives a full path in the temporary folder as std::string for the map calls; qpath gives the
    // same path as a QString for Qt file calls.
    std::string path(const QString& name) const
    {
        return QDir(dir.path()).filePath(name).toStdString();
    }
    QString qpath(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The rich map and its settings written as island.tnt/.ota, then opened into map.
    void openIsland(classTAMap& map, const TntFixture& f)
    {
        // ASSERT inside a void helper only leaves the helper, so callers wrap openIsland in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(f.writeFile(qpath("island.tnt")));
        ASSERT_TRUE(writeBytes(qpath("island.ota"), bytesOf(IslandOta)));
        map.LoadMap(path("island.tnt"));
        ASSERT_TRUE(map.MapLoaded);
    }

    QTemporaryDir dir;
    ScriptedUi script;
};

} // namespace

TEST_F(TntMap, LoadsAFileAndTheSettingsBesideItWhateverTheirCase)
{
    const TntFixture f = richMap();
    // The map is named in capitals and its settings in lower case, and the settings are still
    // found.
    ASSERT_TRUE(f.writeFile(qpath("ISLAND.TNT")));
    ASSERT_TRUE(writeBytes(qpath("island.ota"), bytesOf(IslandOta)));

    classTAMap map;
    map.LoadMap(path("ISLAND.TNT"));

    expectMapMatches(map, f);
    // MapFilename keeps the name as given, capitals included, without its extension.
    EXPECT_EQ(map.MapFilename, path("ISLAND"));
    EXPECT_EQ(map.OTASettings[1], "Island");
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
}

TEST_F(TntMap, ExportGivesTheSameBytesAndReadsBackTheSameMap)
{
    const TntFixture f = richMap();
    classTAMap map;
    ASSERT_NO_FATAL_FAILURE(openIsland(map, f));

    // SaveTNT also writes the settings file beside the map, under the same base name.
    map.SaveTNT(path("copy.tnt"));

    ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_EQ(readBytes(qpath("copy.tnt")), f.bytes());
    EXPECT_TRUE(QFile::exists(qpath("copy.ota")));
    EXPECT_EQ(map.MapFilename, path("island")) << "exporting does not rename the map";
    classTAMap again;
    again.LoadMap(path("copy.tnt"));
    expectMapMatches(again, f);
    EXPECT_EQ(again.OTASettings[3], "Moon");
}

TEST_F(TntMap, HighestTileNumberSurvivesExportAndReading)
{
    // 65536 tiles, so tile number 65535 names the last real tile.
    TntFixture f = TntFixture::make(4, 2, 65536);
    f.tileMap = { 65535, 0 };
    ASSERT_TRUE(f.writeFile(qpath("big.tnt")));
    ASSERT_TRUE(writeBytes(qpath("big.ota"), bytesOf(IslandOta)));
    classTAMap map;
    map.LoadMap(path("big.tnt"));
    ASSERT_TRUE(map.MapLoaded);
    EXPECT_EQ(map.TileMap[0], 65535);

    map.SaveTNT(path("again.tnt"));
    const auto saved = readBytes(qpath("again.tnt"));
    // The tile map starts at byte 64, so its first entry, 65535, is written there as 0xFF,0xFF.
    EXPECT_EQ(saved[64], 0xFF);
    EXPECT_EQ(saved[65], 0xFF);
    EXPECT_TRUE(saved == f.bytes());
    EXPECT_TRUE(map.tntFileBytes() == saved) << "the bytes for an archive are the same";
}

TEST_F(TntMap, RefusedFilesResetTheDocumentWithoutAMessage)
{
    ASSERT_TRUE(writeBytes(qpath("x.ota"), bytesOf(IslandOta)));
    auto good = TntFixture::make(4, 4, 2).bytes();
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto version = good;
    setTntField(version, tnt::Version, 8193);
    cases.push_back({ "version 8193", version });
    cases.push_back(
        { "cut in the tile graphics", std::vector<uint8_t>(good.begin(), good.begin() + 1500) });
    cases.push_back({ "cut in the minimap", std::vector<uint8_t>(good.begin(), good.end() - 10) });
    auto odd = good;
    setTntField(odd, tnt::Width, 5);
    cases.push_back({ "odd width", odd });
    cases.push_back({ "empty file", {} });

    for (const auto& c : cases) {
        ASSERT_TRUE(writeBytes(qpath("x.tnt"), c.bytes));
        classTAMap map;
        // Width is preset to 99 so that the reset to 0 after a refused load can be seen.
        map.TNTHeader[tnt::Width] = 99;
        map.LoadMap(path("x.tnt"));
        EXPECT_FALSE(map.MapLoaded) << c.name;
        EXPECT_EQ(map.TNTHeader[tnt::Width], 0) << c.name;
        // After the reset, TileData holds a single byte.
        EXPECT_EQ(map.TileData.size(), 1u) << c.name;
    }
    classTAMap missing;
    // A missing file fails the load without the file being created and, like the refusals above,
    // without a message.
    missing.LoadMap(path("none.tnt"));
    EXPECT_FALSE(missing.MapLoaded);
    EXPECT_FALSE(QFile::exists(qpath("none.tnt")));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
}

namespace {

// An archive holding the given members, packed by the archive library.
bool packArchive(const std::string& path,
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members)
{
    // HPICreate returns 0 when no archive can be made, and packArchive reports that as false.
    const int32_t pack = hpi::HPICreate(path, nullptr);
    if (!pack)
        return false;
    for (const auto& [name, bytes] : members)
        hpi::HPIAddFileFromMemory(pack, name, bytes.data(), int32_t(bytes.size()));
    return hpi::HPIPackArchive(pack, 2) != 0;
}

} // namespace

TEST_F(TntMap, LoadsAnArchiveMemberWithItsSettingsMember)
{
    const TntFixture f = richMap();
    ASSERT_TRUE(packArchive(path("island.ufo"),
        { { "maps\\island.tnt", f.bytes() }, { "maps\\island.ota", bytesOf(IslandOta) } }));
    const int32_t archive = hpi::HPIOpen(path("island.ufo"));
    ASSERT_NE(archive, 0);
    ScriptedProgress progress;

    classTAMap map;
    map.LoadMapHPI(path("island.ufo"), archive, "MAPS\\Island.tnt");

    expectMapMatches(map, f);
    // MapFilename comes from the archive path without its extension, not from the member name.
    EXPECT_EQ(map.MapFilename, path("island"));
    EXPECT_EQ(map.OTASettings[1], "Island");
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_EQ(progress.captions.value(0), "Loading map");
    EXPECT_TRUE(progress.statuses.contains("Loading textures..."));
    EXPECT_FALSE(progress.loaded) << "the progress window is closed at the end";
    EXPECT_FALSE(ui::IsBusy());
    // No temp.ota is left in the application folder after loading.
    EXPECT_FALSE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("temp.ota")));
    hpi::HPIClose(archive);
}

TEST_F(TntMap, ArchiveMemberWithoutSettingsTakesTheDefaults)
{
    const TntFixture f = richMap();
    ASSERT_TRUE(packArchive(path("bare.ufo"), { { "maps\\bare.tnt", f.bytes() } }));
    const int32_t archive = hpi::HPIOpen(path("bare.ufo"));
    classTAMap map;
    map.LoadMapHPI(path("bare.ufo"), archive, "maps\\bare.tnt");
    expectMapMatches(map, f);
    // Without a settings member, the mission name takes its default.
    EXPECT_EQ(map.OTASettings[1], "Untitled Map");
    EXPECT_EQ(map.OTASettings[2], "1 x 1 Map") << "the size of the map just read";
    EXPECT_TRUE(script.messages().isEmpty());
    hpi::HPIClose(archive);
}

TEST_F(TntMap, BadArchiveMembersAreReportedAndMissingOnesFailSilently)
{
    auto version = TntFixture::make(4, 4, 1).bytes();
    setTntField(version, tnt::Version, 8193);
    auto shortMap = TntFixture::make(4, 4, 1).bytes();
    shortMap.resize(3000);
    ASSERT_TRUE(packArchive(
        path("bad.ufo"), { { "maps\\version.tnt", version }, { "maps\\short.tnt", shortMap } }));
    const int32_t archive = hpi::HPIOpen(path("bad.ufo"));
    ScriptedProgress progress;

    classTAMap map;
    // A version refusal gives the fixed text with an empty reason, shown in an exclamation box.
    map.LoadMapHPI(path("bad.ufo"), archive, "maps\\version.tnt");
    EXPECT_FALSE(map.MapLoaded);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0], "There was an error loading your map: ");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);

    // Cut at 3000 bytes, the map is refused with a reason that starts with "the ".
    map.LoadMapHPI(path("bad.ufo"), archive, "maps\\short.tnt");
    EXPECT_FALSE(map.MapLoaded);
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[1].startsWith("There was an error loading your map: the "));

    map.LoadMapHPI(path("bad.ufo"), archive, "maps\\absent.tnt");
    EXPECT_FALSE(map.MapLoaded);
    EXPECT_EQ(script.messages().size(), 2) << "a member that is not there fails without a message";
    // The progress window is closed after each of the three loads, including the silent one.
    EXPECT_EQ(progress.unloads, 3);
    EXPECT_FALSE(ui::IsBusy());
    hpi::HPIClose(archive);
}

TEST_F(TntMap, ALargeArchiveMemberReadsTheSameOnAnyThreadsAndADamagedChunkIsReported)
{
    // 400 tiles: the tile graphics span several chunks, decoded side by side.
    TntFixture f = TntFixture::make(64, 32, 400);
    f.featureNames = { "rock01" };
    for (size_t i = 0; i < f.featureMap.size(); i += 7)
        f.featureMap[i] = 0;
    ASSERT_TRUE(packArchive(path("big.ufo"), { { "maps\\big.tnt", f.bytes() } }));
    // The same archive read on one thread and on five must give the same map. The count is then
    // set to 0 so later tests do not keep 5.
    for (unsigned threads : { 1u, 5u }) {
        parallel::setThreadCount(threads);
        const int32_t archive = hpi::HPIOpen(path("big.ufo"));
        classTAMap map;
        map.LoadMapHPI(path("big.ufo"), archive, "maps\\big.tnt");
        expectMapMatches(map, f);
        hpi::HPIClose(archive);
    }
    parallel::setThreadCount(0);
    EXPECT_TRUE(script.messages().isEmpty());

    // One chunk of the tile graphics spoilt: the map is refused with the reason.
    std::vector<uint8_t> bytes = readBytes(qpath("big.ufo"));
    const std::string sqsh = "SQSH"; // the zlib method leaves chunk headers in the clear
    // third ends at the third "SQSH" in the file: the first search starts at the beginning, and
    // each later one starts one byte past the previous match.
    auto third = bytes.begin();
    for (int i = 0; i < 3; ++i)
        third = std::search(third + (i ? 1 : 0), bytes.end(), sqsh.begin(), sqsh.end());
    ASSERT_NE(third, bytes.end());
    // Flipping one bit there spoils only that chunk, and reading the member then fails with the
    // archive reason below.
    third[15] ^= 1; // its checksum
    ASSERT_TRUE(writeBytes(qpath("big.ufo"), bytes));
    const int32_t archive = hpi::HPIOpen(path("big.ufo"));
    classTAMap map;
    map.LoadMapHPI(path("big.ufo"), archive, "maps\\big.tnt");
    hpi::HPIClose(archive);
    EXPECT_FALSE(map.MapLoaded);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        "There was an error loading your map: the map could not be read from the archive");
}

TEST_F(TntMap, FailedExportKeepsTheOldFilesAndSaysWhy)
{
    const TntFixture f = richMap();
    classTAMap map;
    ASSERT_NO_FATAL_FAILURE(openIsland(map, f));

    // The settings file beside it, found whatever its case, cannot be replaced: neither changes.
    const std::vector<uint8_t> oldMap = { 1, 2, 3 };
    ASSERT_TRUE(writeBytes(qpath("other.tnt"), oldMap));
    // A folder cannot be replaced by a file, so writing the settings fails, and the old map bytes
    // must stay.
    ASSERT_TRUE(QDir(dir.path()).mkdir("OTHER.OTA"));
    map.SaveTNT(path("other.tnt"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith("There was an error exporting this map: "));
    EXPECT_EQ(script.lastMessage()->title, "Export Map");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
    EXPECT_EQ(readBytes(qpath("other.tnt")), oldMap);

    // A folder that does not exist fails too, with a second message.
    map.SaveTNT(path("no such folder/x.tnt"));
    EXPECT_EQ(script.messages().size(), 2);
}

TEST_F(TntMap, TileNumbersPastTheTilesOpenBlankAreToldOnceAndKeptOnSave)
{
    TntFixture f = TntFixture::make(4, 4, 2); // 4 tile positions, 2 tiles
    // Tile numbers 2 and 65535 are past the two tiles; these are the "2 places" the message
    // counts.
    f.tileMap = { 0, 2, 65535, 1 };
    ASSERT_TRUE(f.writeFile(qpath("odd.tnt")));
    ASSERT_TRUE(writeBytes(qpath("odd.ota"), bytesOf(IslandOta)));
    ASSERT_TRUE(packArchive(path("odd.ufo"), { { "maps\\odd.tnt", f.bytes() } }));

    classTAMap map;
    map.LoadMap(path("odd.tnt"));
    ASSERT_TRUE(map.MapLoaded);
    EXPECT_EQ(map.TileMap, (std::vector<int32_t> { 0, 2, 65535, 1 }));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains("In 2 places")) << script.messages()[0].toStdString();
    EXPECT_TRUE(script.messages()[0].contains("2 tiles"));
    EXPECT_EQ(script.lastMessage()->title, "Load Map");

    // Saved untouched, the file is the same; a place given a real tile keeps that one.
    map.SaveTNT(path("same.tnt"));
    // Saved untouched, the out-of-range numbers are written back as read.
    EXPECT_EQ(readBytes(qpath("same.tnt")), f.bytes());
    // Position 1 is repainted with tile 1 and keeps that value, while 65535 at position 2 stays as
    // it was.
    map.TileMap[1] = 1;
    map.SaveTNT(path("painted.tnt"));
    f.tileMap[1] = 1;
    EXPECT_EQ(readBytes(qpath("painted.tnt")), f.bytes());
    EXPECT_EQ(script.messages().size(), 1) << "saving says nothing more";

    const int32_t archive = hpi::HPIOpen(path("odd.ufo"));
    ScriptedProgress progress;
    classTAMap fromArchive;
    // Loading the same map from the archive reports it again, as a second message.
    fromArchive.LoadMapHPI(path("odd.ufo"), archive, "maps\\odd.tnt");
    hpi::HPIClose(archive);
    EXPECT_TRUE(fromArchive.MapLoaded);
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[1].contains("In 2 places"));
}

TEST_F(TntMap, ExportOnAFullDiskSaysWhyAndKeepsBothOldFiles)
{
    LIMITED_DISK_OR_SKIP(disk);
    const TntFixture f = richMap();
    classTAMap map;
    ASSERT_NO_FATAL_FAILURE(openIsland(map, f));
    const std::vector<uint8_t> oldMap = { 'm' }, oldSettings = { 's' };
    ASSERT_TRUE(writeBytes(disk.path("out.tnt"), oldMap));
    ASSERT_TRUE(writeBytes(disk.path("out.ota"), oldSettings));
    // The expected reason depends on disk.sharedRoom(): running out of space when room is shared,
    // and the file-size limit otherwise.
    const QString reason = disk.sharedRoom() ? "No space left on device" : "File too large";
    auto expectRefused = [&](const QString& file) {
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages()[0],
            "There was an error exporting this map: " + disk.path(file) + ": " + reason);
        EXPECT_EQ(script.lastMessage()->title, "Export Map");
        EXPECT_EQ(readBytes(disk.path("out.tnt")), oldMap);
        EXPECT_EQ(readBytes(disk.path("out.ota")), oldSettings);
        // The folder holds only the two old files, plus "filler" when room is shared. mid(1) drops
        // "filler" from the expected list otherwise, so no partial or temporary file may remain.
        EXPECT_EQ(QDir(disk.path(".")).entryList(QDir::Files | QDir::Hidden),
            (QStringList { "filler", "out.ota", "out.tnt" }).mid(disk.sharedRoom() ? 0 : 1));
        script.clear();
    };

    // With no room left, the map file itself fails first.
    disk.leaveRoom(0);
    map.SaveTNT(disk.path("out.tnt").toStdString());
    expectRefused("out.tnt");
    // The second case is tried only when room is shared.
    if (!disk.sharedRoom())
        return;
    // Room for the map file alone: the settings file fails, and neither replaces the old one.
    disk.leaveRoom(qint64(f.bytes().size()));
    map.SaveTNT(disk.path("out.tnt").toStdString());
    expectRefused("out.ota");
}

TEST_F(TntMap, TileNumbersAboveSixteenBitsAreRefusedNotCorrupted)
{
    // The count told is that of the tiles held, or of the highest tile number and those below
    // it when tile numbers name tiles past them.
    struct Case
    {
        // The number told is the larger of the tiles held and the highest tile number + 1. So
        // 65537 tiles held give 65537, one tile held with tile number 70000 gives 70001, and 65540
        // held beats 65537.
        size_t held;
        int32_t highest;
        int64_t told;
    } cases[] = { { 65537, 65536, 65537 }, { 1, 70000, 70001 }, { 65540, 65536, 65540 } };
    const std::vector<uint8_t> oldMap = { 7, 7 };
    ASSERT_TRUE(writeBytes(qpath("huge.tnt"), oldMap));
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.held) + " tiles held, tile number " + std::to_string(c.highest));
        classTAMap map;
        // A 2 x 1 map, then TileData grown to the tiles held at 1024 bytes each, and position 1
        // given the highest tile number.
        map.CreateNewMap(2, 1);
        map.TileData.resize(c.held * 1024);
        map.TileMap[1] = c.highest;
        script.clear();

        map.SaveTNT(path("huge.tnt"));

        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages()[0].toStdString(),
            QString("This map uses %1 tiles, but a map file holds at most 65536. Tiles must be "
                    "removed or repeated until it uses no more than 65536.")
                .arg(c.told)
                .toStdString());
        EXPECT_EQ(script.lastMessage()->title, "Export Map");
        // The refusal leaves the old two bytes in place and creates no settings file.
        EXPECT_EQ(readBytes(qpath("huge.tnt")), oldMap);
        EXPECT_FALSE(QFile::exists(qpath("huge.ota")));
    }
}

TEST_F(TntMap, UnpastedSelectionIsOfferedAndKeptFloatingOnNo)
{
    classTAMap map;
    map.CreateNewMap(2, 2);
    map.Heights.assign(map.Heights.size(), 42);
    map.OverlaySelectAll(); // the whole map floats, leaving height 0 under it
    ASSERT_TRUE(map.OverlayArea.Usable);

    // Cancel writes nothing: an old file stays as it was and no settings file appears.
    const std::vector<uint8_t> old = { 1, 2, 3 };
    ASSERT_TRUE(writeBytes(qpath("no.tnt"), old));
    script.answerMsgBox(ui::vbCancel);
    map.SaveTNT(path("no.tnt"));
    EXPECT_EQ(script.lastMessage()->text,
        "You have unpasted sections on your map.  Do you want to paste them now?");
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    EXPECT_EQ(script.lastMessage()->style, ui::vbQuestion | ui::vbYesNoCancel);
    EXPECT_EQ(script.messages().size(), 1) << "nothing else is said";
    EXPECT_EQ(readBytes(qpath("no.tnt")), old);
    EXPECT_FALSE(QFile::exists(qpath("no.ota")));
    EXPECT_TRUE(map.OverlayArea.Usable);

    script.clear();
    // No saves with the selection still floating, so the file holds height 0 under it.
    script.answerMsgBox(ui::vbNo);
    map.SaveTNT(path("no.tnt"));
    EXPECT_TRUE(map.OverlayArea.Usable) << "the selection stays floating";
    classTAMap savedNo;
    savedNo.LoadMap(path("no.tnt"));
    EXPECT_EQ(savedNo.Heights[0], 0);

    // Yes puts the selection down before the files are written.
    script.answerMsgBox(ui::vbYes);
    map.SaveTNT(path("yes.tnt"));
    // Two questions have been asked since the clear, one for each save.
    EXPECT_EQ(script.messages().size(), 2);
    // Yes leaves no floating selection.
    EXPECT_FALSE(map.OverlayArea.Usable);
    classTAMap savedYes;
    savedYes.LoadMap(path("yes.tnt"));
    ASSERT_TRUE(savedYes.MapLoaded);
    // All 16 heights are 42 again once the selection is pasted.
    EXPECT_EQ(savedYes.Heights, std::vector<uint8_t>(16, 42));
}
