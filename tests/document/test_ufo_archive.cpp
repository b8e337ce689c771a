// Maps saved as game archives: the members and their bytes, the pack method, where the archive
// goes, the members of the archive it replaces, and failed saves.
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "document/modTAMap.h"
#include "document/tnt_format.h"
#include "platform/hpi/hpi_format.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/operation_guard.h"
#include "platform/version.h"

#include "support/game_archive_fixture.h"
#include "support/limited_disk.h"
#include "support/ota_fixture.h"
#include "support/program_test.h"
#include "support/scripted_progress.h"
#include "support/scripted_ui.h"
#include "support/tnt_fixture.h"
#include "support/zlib_archive_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <random>

namespace {

using Members = std::vector<std::string>;

// Settings text for fixture maps, with CRLF line ends and a tab before each line inside the block;
// tests later look for "Beach" in a saved settings member to tell that this text was carried over.
const char* const BeachOta = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Beach;\r\n\t}\r\n";

// Copies the bytes one for one into a string, zero bytes included, so members can be compared with
// the string contents the fixtures write them from.
std::string asText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Opens the archive only for this read and closes it before returning. A member that is absent or
// cannot be read comes back as an empty vector, so a comparison fails instead of the test stopping
// on an empty optional.
std::vector<uint8_t> readMember(const std::string& archivePath, const std::string& member)
{
    const int32_t archive = hpi::HPIOpen(archivePath);
    auto bytes = hpi::HPIReadFile(archive, member);
    hpi::HPIClose(archive);
    return bytes ? *bytes : std::vector<uint8_t>();
}

// The pack method an archive was written with, from the key byte of its header.
int packMethodOf(const QString& path)
{
    // A file shorter than the header gives 0 before byte 12 is indexed. Otherwise the key maps to
    // 1 for LZ77 and 2 for zlib, the numbers SaveCurrentMap takes as its method, and any other key
    // gives 0, so a comparison with the method passed fails.
    const std::vector<uint8_t> bytes = readBytes(path);
    if (bytes.size() < hpi::HpiHeaderSize)
        return 0;
    return bytes[12] == hpi::HpiLz77HeaderKey ? 1 : bytes[12] == hpi::HpiZlibHeaderKey ? 2 : 0;
}

// Each test gets its own temporary folder, removed with its contents when the fixture ends. The
// scripted UI records messages and hands out the answers queued with answerMsgBox, and the
// scripted progress records captions, statuses and updates.
class UfoArchive : public ProgramTest
{
protected:
    // Every test starts with the map list reset. Tests that loop over rows call InitializeMaps
    // again, so each row opens into a clean list.
    void SetUp() override { InitializeMaps(); }
    // Both helpers give a path inside the temporary folder: the std::string form for the document
    // functions, the QString form for Qt's file calls.
    std::string path(const QString& name) const { return qpath(name).toStdString(); }
    QString qpath(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A map with features, a tile map that is not the identity and its settings, opened as the
    // current map.
    void openIsland()
    {
        // A 6 x 4 map whose feature map has 24 entries, one per cell, where 0 and 1 index
        // featureNames.
        TntFixture f = TntFixture::make(6, 4, 3);
        f.featureNames = { "rock01", "tree02" };
        f.featureMap
            = { -1, -4, 0, 1, -1, -1, 0, 0, 1, 1, -4, -4, 1, 0, -1, -1, -4, 0, 0, 1, 1, 1, -1, -1 };
        // The six tile map entries are not in ascending order, so a save that wrote the identity
        // instead would differ from the export.
        f.tileMap = { 2, 1, 0, 0, 1, 2 };
        ASSERT_TRUE(f.writeFile(qpath("island.tnt")));
        ASSERT_TRUE(fixture::writePlainFile(path("island.ota"), BeachOta));
        // Passing -1 and an empty archive path opens a plain file. The island.ota beside it
        // supplies the settings that the archive later carries as its settings member.
        ASSERT_TRUE(OpenMap(path("island.tnt"), -1, ""));
    }
    // The map member of the archive opened as the current map, as the archive map picker opens it.
    void openMember(const QString& archiveName, const std::string& member)
    {
        // The handle is needed only while OpenMap reads the member. Closing it afterwards leaves
        // the archive free for the saves that rewrite it.
        const int32_t archive = hpi::HPIOpen(path(archiveName));
        ASSERT_TRUE(OpenMap(member, archive, path(archiveName)));
        hpi::HPIClose(archive);
    }
    // Dereferences the slot that CurrentMap names, so it is only valid after a map has been
    // opened.
    classTAMap& current() { return *Maps[size_t(CurrentMap)]; }
    // One failure message, and nothing left running or renamed.
    void expectSaveFailure(const std::string& nameBefore)
    {
        // ASSERT stops here when the count is wrong, so the indexing below never reads past the
        // list. The final clear lets the next save in the same test start with no messages.
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith("There was an error saving this map: "))
            << script.messages()[0].toStdString();
        EXPECT_EQ(script.lastMessage()->title, "Save Map");
        EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
        EXPECT_EQ(current().MapFilename, nameBefore) << "the map keeps its name";
        // Together with IsBusy, this checks that nothing the save opened is left loaded or marked
        // busy, even on the failure path.
        EXPECT_FALSE(progress.loaded);
        EXPECT_FALSE(ui::IsBusy());
        script.clear();
    }

    QTemporaryDir dir;
    ScriptedUi script;
    ScriptedProgress progress;
};

} // namespace

TEST_F(UfoArchive, HoldsSettingsMapAndCreditInOrderWithEitherMethod)
{
    openIsland();
    current().SaveTNT(path("export.tnt"));
    const std::vector<uint8_t> exported = readBytes(qpath("export.tnt"));
    const std::vector<uint8_t> exportedSettings = readBytes(qpath("export.ota"));
    ASSERT_FALSE(exported.empty());

    // Both methods save over the same Coast.ufo, so the second pass also checks that an archive
    // this map already wrote is replaced without a question.
    for (int16_t method : { 1, 2 }) {
        SCOPED_TRACE(method);
        // Cleared per method so that back() below is the last update of this save alone.
        progress.updates.clear();
        SaveCurrentMap(path("Coast.ufo"), method);

        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
        // The map's name becomes the typed path without its extension, which later plain saves
        // reuse.
        EXPECT_EQ(current().MapFilename, path("Coast"));
        EXPECT_EQ(packMethodOf(qpath("Coast.ufo")), method);
        // Members come out settings first, then the map, then the credit text, in that order for
        // either method.
        EXPECT_EQ(fixture::archiveMembers(path("Coast.ufo")),
            (Members { "maps\\Coast.ota", "maps\\Coast.tnt", "Quorvane.txt" }));
        EXPECT_TRUE(readMember(path("Coast.ufo"), "maps\\Coast.tnt") == exported);
        EXPECT_TRUE(readMember(path("Coast.ufo"), "maps\\Coast.ota") == exportedSettings);
        const std::string credit = asText(readMember(path("Coast.ufo"), "Quorvane.txt"));
        EXPECT_TRUE(
            credit.starts_with(std::string("Made with Quorvane ") + QuorvaneVersion + "\r\n"))
            << credit;
        // Three line feeds and no trailing CRLF mean the credit is four lines, the last one
        // unterminated.
        EXPECT_EQ(std::count(credit.begin(), credit.end(), '\n'), 3);
        EXPECT_FALSE(credit.ends_with("\r\n"));

        ASSERT_FALSE(progress.updates.empty()) << "packing moves the bar";
        // The last update's value equals its maximum, so the bar reaches its end.
        EXPECT_EQ(progress.updates.back().first, progress.updates.back().second);
    }
    EXPECT_EQ(progress.captions.value(0), "Saving map");
    EXPECT_TRUE(progress.statuses.contains("Initializing..."));
    EXPECT_TRUE(progress.statuses.contains("Compressing map..."));
    EXPECT_FALSE(progress.loaded);
    EXPECT_FALSE(ui::IsBusy());
    // Saving leaves no scratch files in the program's own folder.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    EXPECT_FALSE(programFolder.exists("temp.ota"));
    EXPECT_FALSE(programFolder.exists("copyright.txt"));
}

TEST_F(UfoArchive, TheSavedArchiveInflatesWithZlibItselfToTheMapsFiles)
{
    // A map whose tile map, attributes and tiles each fill chunks of their own, which are
    // compressed each in their own way, saved as File > Save saves it; the game reads it with
    // zlib.
    TntFixture f = TntFixture::make(256, 256, 200);
    ASSERT_TRUE(f.writeFile(qpath("wide.tnt")));
    ASSERT_TRUE(fixture::writePlainFile(path("wide.ota"), BeachOta));
    ASSERT_TRUE(OpenMap(path("wide.tnt"), -1, ""));
    // Exported first so the zlib-inflated members can be compared byte for byte with what an
    // export of the same map writes.
    current().SaveTNT(path("export.tnt"));
    SaveCurrentMap(path("Coast.ufo"), 2);
    ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();

    std::string error;
    const auto members = fixture::inflateWithZlib(path("Coast.ufo"), error);
    ASSERT_TRUE(members) << error;
    // zlib itself, not the editor's reader, finds exactly three members.
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0].path, "maps\\Coast.ota");
    EXPECT_TRUE((*members)[0].bytes == readBytes(qpath("export.ota")));
    EXPECT_EQ((*members)[1].path, "maps\\Coast.tnt");
    // More than 3 x 65536 bytes means the map file spans at least four 65536-byte chunks, so
    // boundaries inside it are crossed.
    EXPECT_GT((*members)[1].bytes.size(), 3u * 65536u);
    EXPECT_TRUE((*members)[1].bytes == readBytes(qpath("export.tnt")));
    EXPECT_EQ(asText((*members)[2].bytes), classTAMap::copyrightText());
}

namespace {

// zlib's default level over bytes, the size the game's own packer would give them.
size_t zlibDefaultSize(const uint8_t* bytes, size_t size)
{
    // compressBound gives room for the worst case, and compress2 sets room to the length actually
    // written, which is the size returned.
    std::vector<uint8_t> out(compressBound(uLong(size)));
    uLongf room = uLongf(out.size());
    compress2(out.data(), &room, bytes, uLong(size), Z_DEFAULT_COMPRESSION);
    return size_t(room);
}

} // namespace

TEST_F(UfoArchive, AMapOfFewTilesIsPackedAsTightlyAsZlibPacksItAndReadsBack)
{
    // Maps of a few grainy tiles, whose height records make most of their file: noisy heights,
    // on a map small enough that records, tiles and minimap share chunks, and smooth hills, on
    // one whose records fill chunks of their own.
    struct Case
    {
        const char* name;
        int32_t width, height;
        bool noisy;
    } cases[] = { { "Noisy", 130, 100, true }, { "Hills", 256, 256, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TntFixture f = TntFixture::make(c.width, c.height, 8);
        // A fixed seed keeps the tiles and the noisy heights the same on every run, so the size
        // bounds below do not drift.
        std::mt19937 rng(5);
        // Each run of 1024 bytes shares a base that grows by 20, bytes step up by one every 8
        // within each 32, and 0 to 3 of noise is added. Byte 1030, for example, is 20 + 0 + noise,
        // between 20 and 23.
        for (size_t i = 0; i < f.tiles.size(); ++i)
            f.tiles[i] = uint8_t(i / 1024 * 20 + i % 32 / 8 + rng() % 4);
        // The minimap as the editor draws one: the tiles' grain over the map's part of it.
        for (size_t i = 0; i < f.minimap.size(); ++i)
            f.minimap[i] = i / 252 < 194 ? f.tiles[i * 7 % f.tiles.size()] : 0;
        // Noisy heights are random bytes. Hill heights are 100 + 50 sin(x/23) + 40 cos(y/17),
        // which stays between 10 and 190, so the cast never wraps; at x = 0, y = 0 the height is
        // 140.
        for (size_t i = 0; i < f.heights.size(); ++i) {
            const double x = double(i % size_t(c.width)), y = double(i / size_t(c.width));
            f.heights[i] = c.noisy ? uint8_t(rng())
                                   : uint8_t(100 + 50 * std::sin(x / 23) + 40 * std::cos(y / 17));
        }
        // Each case writes its own map and settings pair, but both save to Few.ufo, the second
        // save replacing the first.
        const QString name = QString(c.name) + ".tnt";
        ASSERT_TRUE(f.writeFile(qpath(name)));
        ASSERT_TRUE(fixture::writePlainFile(path(QString(c.name) + ".ota"), BeachOta));
        ASSERT_TRUE(OpenMap(path(name), -1, ""));
        // Copied before the save so the map reopened from the archive can be compared with what
        // was saved.
        const std::vector<uint8_t> heights = current().Heights;
        SaveCurrentMap(path("Few.ufo"), 2);
        ASSERT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();

        // The game's zlib inflates the map file back, chunk by chunk.
        std::string error;
        const auto members = fixture::inflateWithZlib(path("Few.ufo"), error);
        ASSERT_TRUE(members) << error;
        ASSERT_EQ((*members)[1].path, "maps\\Few.tnt");
        // The inflated map file must equal the fixture's bytes exactly, before any size is
        // compared.
        const std::vector<uint8_t>& tnt = (*members)[1].bytes;
        EXPECT_TRUE(tnt == f.bytes());
        // The chunk where the records meet the tiles is no larger than zlib makes it, one of
        // records alone and the whole map file at most 3% larger.
        const size_t records = size_t(tntField(tnt, tnt::AttributesOffset));
        const size_t tiles = size_t(tntField(tnt, tnt::TileGraphicsOffset));
        const std::vector<size_t>& payloads = (*members)[1].payloads;
        int recordsMeetTiles = 0, recordsAlone = 0;
        double ours = 0, zlibs = 0;
        for (size_t i = 0; i < payloads.size(); ++i) {
            // Chunk i covers 65536 bytes from i * 65536, and the last chunk only what is left. In
            // a 200000-byte file, for example, chunk 3 starts at 196608 and holds 3392 bytes.
            const size_t at = i * 65536, n = std::min<size_t>(65536, tnt.size() - at);
            const size_t zlib = zlibDefaultSize(tnt.data() + at, n);
            ours += double(payloads[i]);
            zlibs += double(zlib);
            // A chunk where the tiles start but fill less than half of it is mostly records, and
            // its payload may be no larger than zlib's default for the same bytes. A chunk wholly
            // between the two offsets holds records alone and may be at most 3% larger.
            if (at < tiles && tiles < at + n && at + n - tiles < n / 2) {
                ++recordsMeetTiles;
                EXPECT_LE(payloads[i], zlib) << "chunk " << i;
            } else if (at >= records && at + n <= tiles) {
                ++recordsAlone;
                EXPECT_LE(double(payloads[i]), 1.03 * double(zlib)) << "chunk " << i;
            }
        }
        // The total is summed over every chunk, including those in neither class.
        EXPECT_LE(ours, 1.03 * zlibs);
        // The noisy map must have at least one chunk where records meet tiles, and the hills map
        // at least two chunks of records alone. This ensures each case really meets the chunk kind
        // it was built for.
        EXPECT_GE(c.noisy ? recordsMeetTiles : recordsAlone, c.noisy ? 1 : 2);

        // The editor opens the saved map as it was.
        const int32_t archive = hpi::HPIOpen(path("Few.ufo"));
        ASSERT_TRUE(OpenMap("maps\\Few.tnt", archive, path("Few.ufo")));
        hpi::HPIClose(archive);
        EXPECT_TRUE(current().Heights == heights);
    }
}

TEST_F(UfoArchive, MapFromAnArchiveMemberIsSavedBesideTheArchiveUnderItsName)
{
    // A map that lives as a member of an .hpi archive rather than as a plain file.
    const TntFixture f = TntFixture::make(4, 4, 2);
    ASSERT_TRUE(fixture::writeGameArchive(path("Coast.hpi"),
        { { "maps\\Beach.tnt", asText(f.bytes()) }, { "maps\\Beach.ota", BeachOta } }));
    const std::vector<uint8_t> original = readBytes(qpath("Coast.hpi"));
    const int32_t archive = hpi::HPIOpen(path("Coast.hpi"));
    ASSERT_TRUE(OpenMap("maps\\Beach.tnt", archive, path("Coast.hpi")));
    hpi::HPIClose(archive);

    // An empty name asks for a plain save. Its target is the archive's name with .ufo, in the
    // archive's folder, and its members are named after that archive rather than after the member
    // read.
    SaveCurrentMap("", 2);

    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_EQ(fixture::archiveMembers(path("Coast.ufo")),
        (Members { "maps\\Coast.ota", "maps\\Coast.tnt", "Quorvane.txt" }));
    EXPECT_NE(
        asText(readMember(path("Coast.ufo"), "maps\\Coast.ota")).find("Beach"), std::string::npos);
    // The .hpi archive the map came from is left byte for byte as it was.
    EXPECT_EQ(readBytes(qpath("Coast.hpi")), original);
}

TEST_F(UfoArchive, SaveAsTakesTheNameAsTyped)
{
    openIsland();
    struct Case
    {
        const char* typed;
        const char* name;
        const char* written;
    } cases[] = {
        { "Coast.ufo", "Coast", "Coast.ufo" },
        { "Shore.UFO", "Shore", "Shore.ufo" },
        { "Bay", "Bay", "Bay.ufo" },
        { "my.map", "my.map", "my.map.ufo" },
    };
    // A .ufo extension in any case is dropped from the name and written in lower case, and a name
    // without an extension gets .ufo. Any other extension stays part of the name: "my.map" becomes
    // the name my.map and the file my.map.ufo.
    for (const Case& c : cases) {
        SaveCurrentMap(path(c.typed), 2);
        EXPECT_EQ(current().MapFilename, path(c.name)) << c.typed;
        EXPECT_TRUE(QFile::exists(qpath(c.written))) << c.typed;
    }
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(UfoArchive, SaveKeepsTheMethodTheMapWasLastSavedWith)
{
    openIsland();
    // This first save records LZ77 as the method of this map.
    SaveCurrentMap(path("Old.ufo"), 1);
    // File > Save passes the zlib method, but a map saved for the base game stays readable there.
    SaveCurrentMap("", 2);
    // That plain save was passed 2 yet still wrote LZ77, the method the map was last saved with.
    // The save as New.ufo below records zlib, which the plain save passed 1 then keeps.
    EXPECT_EQ(packMethodOf(qpath("Old.ufo")), 1);
    SaveCurrentMap(path("New.ufo"), 2);
    SaveCurrentMap("", 1);
    EXPECT_EQ(packMethodOf(qpath("New.ufo")), 2);

    CloseMap(int16_t(CurrentMap));
    ASSERT_TRUE(OpenMap(path("island.tnt"), -1, ""));
    EXPECT_EQ(current().PackMethod, 2) << "a reused slot starts again with the usual method";
}

TEST_F(UfoArchive, EveryMemberTheEditorDoesNotWriteIsKeptByteForByteUnderItsName)
{
    // A map shipped with a credit text of its own, a feature definition and its sprite, and a
    // second map; an older credit of this editor's is written anew.
    const TntFixture f = TntFixture::make(4, 4, 1);
    // At 70000 bytes the sprite is more than one 65536-byte chunk, so a kept member spanning two
    // chunks must be copied whole. The pattern i * 7 % 251 keeps it from being a single repeated
    // byte.
    std::string sprite(70000, '\0');
    for (size_t i = 0; i < sprite.size(); ++i)
        sprite[i] = char(i * 7 % 251);
    // "MAPS\\Other.ota" differs in folder case from its map member. The lower-case credit above is
    // an older one, which the save must replace rather than keep beside a new one.
    const std::vector<fixture::ArchiveMember> others = { { "Readme.txt", "maps by several people" },
        { "features\\Trees\\Palms.tdf", "[Palm1]\r\n\t{\r\n\tworld=green;\r\n\t}\r\n" },
        { "anims\\Palms.gaf", sprite }, { "maps\\Other.tnt", asText(f.bytes()) },
        { "MAPS\\Other.ota", BeachOta } };
    std::vector<fixture::ArchiveMember> members = { { "maps\\Pack.tnt", asText(f.bytes()) },
        { "maps\\Pack.ota", BeachOta }, { "quorvane.txt", "Made with an older version" } };
    members.insert(members.end(), others.begin(), others.end());
    ASSERT_TRUE(fixture::writeGameArchive(path("Pack.ufo"), members));
    const int32_t archive = hpi::HPIOpen(path("Pack.ufo"));
    ASSERT_TRUE(OpenMap("maps\\Pack.tnt", archive, path("Pack.ufo")));
    hpi::HPIClose(archive);

    // Each of the two saves sets a different height. Together they show that kept members survive
    // being carried over twice, and that the second save reads the archive the first one wrote.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        current().Heights[1] = uint8_t(40 + save);
        ASSERT_TRUE(SaveCurrentMap("", 2));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
        const Members listed = fixture::archiveMembers(path("Pack.ufo"));
        // The count is three written members plus every kept one, so the older credit is replaced,
        // not listed twice.
        ASSERT_EQ(listed.size(), 3 + others.size());
        for (const fixture::ArchiveMember& kept : others) {
            // Folders of one name in other cases are one folder in an archive.
            EXPECT_NE(std::find_if(listed.begin(), listed.end(),
                          [&kept](const std::string& m) {
                              return QString::fromStdString(m).compare(
                                         QString::fromStdString(kept.first), Qt::CaseInsensitive)
                                  == 0;
                          }),
                listed.end())
                << kept.first;
            EXPECT_EQ(asText(readMember(path("Pack.ufo"), kept.first)), kept.second) << kept.first;
        }
        // The map member holds the map as it stands now, with this pass's height.
        EXPECT_TRUE(readMember(path("Pack.ufo"), "maps\\Pack.tnt") == current().tntFileBytes());
        EXPECT_TRUE(asText(readMember(path("Pack.ufo"), "Quorvane.txt"))
                        .starts_with("Made with Quorvane "));
    }
    // The member names keep their own spelling.
    const Members listed = fixture::archiveMembers(path("Pack.ufo"));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "features\\Trees\\Palms.tdf"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Readme.txt"), listed.end());
}

TEST_F(UfoArchive, SavingIntoTheArchiveTheMapCameFromWritesTheMemberItWasReadFrom)
{
    const TntFixture f = TntFixture::make(4, 4, 2);
    // The settings member is spelled in another case than the map member it belongs to.
    ASSERT_TRUE(fixture::writeGameArchive(path("Coast.ufo"),
        { { "maps\\Beach.tnt", asText(f.bytes()) }, { "MAPS\\beach.OTA", BeachOta },
            { "readme.txt", "the beach" } }));
    openMember("Coast.ufo", "maps\\Beach.tnt");

    current().Heights[3] = 77;
    // The height is changed so the map member written must differ from the one read.
    ASSERT_TRUE(SaveCurrentMap("", 2));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    // The order stays as read, the settings member keeps its slot under the map's spelling, and
    // the credit the archive lacked goes at the end.
    EXPECT_EQ(fixture::archiveMembers(path("Coast.ufo")),
        (Members { "maps\\Beach.tnt", "maps\\Beach.ota", "readme.txt", "Quorvane.txt" }))
        << "the settings member of another case is the map's own, where it stood";
    EXPECT_TRUE(readMember(path("Coast.ufo"), "maps\\Beach.tnt") == current().tntFileBytes());

    // Saved as another archive, the map's members are named after it.
    ASSERT_TRUE(SaveCurrentMap(path("Bay.ufo"), 2));
    // Saving as another archive leaves the source archive's four members alone. Bay.ufo gets only
    // the three written members, named after Bay.
    EXPECT_EQ(fixture::archiveMembers(path("Coast.ufo")).size(), 4u);
    EXPECT_EQ(fixture::archiveMembers(path("Bay.ufo")),
        (Members { "maps\\Bay.ota", "maps\\Bay.tnt", "Quorvane.txt" }));
}

// Another program rewrites the archive the map was read from before the map is saved: only
// changes to the map's own members are asked about, and No writes nothing.
TEST_F(UfoArchive, ASaveAsksBeforeReplacingItsMembersThatAnotherProgramChanged)
{
    const std::string tnt = asText(TntFixture::make(4, 4, 2).bytes());
    const std::string otherTnt = asText(TntFixture::make(6, 4, 2).bytes());
    const std::string otherOta = "[GlobalHeader]\r\n\t{\r\n\tmissionname=Other;\r\n\t}\r\n";
    const std::vector<fixture::ArchiveMember> original
        = { { "maps\\Beach.tnt", tnt }, { "maps\\Beach.ota", BeachOta }, { "readme.txt", "a" } };
    struct Row
    {
        const char* name;
        std::vector<fixture::ArchiveMember> rewritten;
        // The members named in the question, in the map's own spelling and joined with " and ", or
        // null when the save must ask nothing.
        const char* changed; // the members named, or nothing asked
    };
    // Rewriting the readme or dropping the map member asks nothing. Changing the settings or the
    // map member asks, even when the rewrite spells them in another case.
    const Row rows[] = {
        { "another readme", { original[0], original[1], { "readme.txt", "b" } }, nullptr },
        { "the map member gone", { original[1], original[2] }, nullptr },
        { "other settings", { original[0], { "maps\\Beach.ota", otherOta }, original[2] },
            "maps\\Beach.ota" },
        { "another map", { { "maps\\Beach.tnt", otherTnt }, original[1], original[2] },
            "maps\\Beach.tnt" },
        { "both members in other case",
            { { "MAPS\\BEACH.TNT", otherTnt }, { "maps\\beach.ota", otherOta }, original[2] },
            "maps\\Beach.tnt and maps\\Beach.ota" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a clean list and a freshly written archive, so the map records the
        // original archive before the other program rewrites it.
        InitializeMaps();
        ASSERT_TRUE(fixture::writeGameArchive(path("Coast.ufo"), original));
        openMember("Coast.ufo", "maps\\Beach.tnt");
        ASSERT_TRUE(fixture::writeGameArchive(path("Coast.ufo"), row.rewritten));
        // The bytes after the rewrite, kept to show that answering No leaves the other program's
        // archive untouched.
        const std::vector<uint8_t> rewritten = readBytes(qpath("Coast.ufo"));
        current().Heights[3] = 77;
        script.clear();
        // A row with changes answers No first and then Yes for the retry; rows without changes
        // save straight away.
        if (row.changed) {
            script.answerMsgBox(ui::vbNo);
            EXPECT_FALSE(SaveCurrentMap("", 2));
            EXPECT_EQ(script.messages(),
                QStringList { QStringLiteral(
                    "The archive Coast.ufo holds changes to %1 made since this map was opened or "
                    "last saved, by another open map or another program, which saving will "
                    "replace. Save anyway?")
                                  .arg(row.changed) });
            EXPECT_EQ(readBytes(qpath("Coast.ufo")), rewritten) << "No writes nothing";
            script.clear();
            script.answerMsgBox(ui::vbYes);
        }
        EXPECT_TRUE(SaveCurrentMap("", 2));
        // With changes, the only message is the question answered Yes; without changes, there is
        // none.
        EXPECT_EQ(script.messages().size(), row.changed ? 1 : 0);
        EXPECT_TRUE(readMember(path("Coast.ufo"), "maps\\Beach.tnt") == current().tntFileBytes());
        // In every rewritten row the readme is the last member, so this checks that the other
        // program's readme is kept, not the one read at open.
        EXPECT_EQ(asText(readMember(path("Coast.ufo"), "readme.txt")), row.rewritten.back().second);
        // Written so, the members are the map's again.
        script.clear();
        EXPECT_TRUE(SaveCurrentMap("", 2));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    }
}

TEST_F(UfoArchive, TheSecondMapOfAnArchiveIsSavedUnderItsOwnMemberBesideTheFirst)
{
    const TntFixture first = TntFixture::make(4, 4, 1);
    const TntFixture second = TntFixture::make(6, 4, 2);
    const std::string firstOta = "[GlobalHeader]\r\n\t{\r\n\tmissionname=First;\r\n\t}\r\n";
    ASSERT_TRUE(fixture::writeGameArchive(path("Twin.ufo"),
        { { "maps\\Twin.tnt", asText(first.bytes()) }, { "maps\\Twin.ota", firstOta },
            { "maps\\Second.tnt", asText(second.bytes()) }, { "maps\\Second.ota", BeachOta },
            { "readme.txt", "two maps" } }));
    openMember("Twin.ufo", "maps\\Second.tnt");
    // The map knows the archive as it read it, so its first save reads no member again to tell
    // that nobody changed them.
    EXPECT_EQ(current().Source.stamp, FileStamp::of(path("Twin.ufo")));
    EXPECT_TRUE(current().Source.stamp.found);

    current().Heights[2] = 55;
    ASSERT_TRUE(SaveCurrentMap("", 2));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    // Every member where it stood; the credit text the archive lacked comes last.
    EXPECT_EQ(fixture::archiveMembers(path("Twin.ufo")),
        (Members { "maps\\Twin.tnt", "maps\\Twin.ota", "maps\\Second.tnt", "maps\\Second.ota",
            "readme.txt", "Quorvane.txt" }));
    EXPECT_TRUE(readMember(path("Twin.ufo"), "maps\\Second.tnt") == current().tntFileBytes());
    // The first map's members are copied unchanged while only the second map's member is replaced.
    EXPECT_TRUE(readMember(path("Twin.ufo"), "maps\\Twin.tnt") == first.bytes());
    EXPECT_EQ(asText(readMember(path("Twin.ufo"), "maps\\Twin.ota")), firstOta);
    EXPECT_EQ(current().MapFilename, path("Twin")) << "the title stays the archive's";

    // A second save writes the same archive.
    const std::vector<uint8_t> saved = readBytes(qpath("Twin.ufo"));
    ASSERT_TRUE(SaveCurrentMap("", 2));
    // Saving an unchanged map again gives an identical archive, byte for byte.
    EXPECT_EQ(readBytes(qpath("Twin.ufo")), saved);
}

// Another editor's save of the archive lands while this save writes it, once or again and again:
// this save reads the archive once more and writes anew, so that the other's work stays; it
// asks when the other changed this map's own members, and says so when it never got its turn.
TEST_F(UfoArchive, ASaveThatAnotherSaveOvertakesReadsTheArchiveAgainAndUndoesNothing)
{
    const std::string twinTnt = asText(TntFixture::make(4, 4, 1).bytes());
    const std::string secondTnt = asText(TntFixture::make(6, 4, 2).bytes());
    // Settings text holding only a gravity value, so each write of the other editor can be told
    // apart by its number.
    const auto settings = [](int gravity) {
        return "[GlobalHeader]\r\n\t{\r\n\tgravity=" + std::to_string(gravity) + ";\r\n\t}\r\n";
    };
    // The archive as the other editor writes it: its map's settings, and perhaps this map's.
    const auto writeTwin = [&](int twinGravity, int secondGravity) {
        return fixture::writeGameArchive(path("Twin.ufo"),
            { { "maps\\Twin.tnt", twinTnt }, { "maps\\Twin.ota", settings(twinGravity) },
                { "maps\\Second.tnt", secondTnt }, { "maps\\Second.ota", settings(secondGravity) },
                { "readme.txt", "two maps" } });
    };
    const QString stale = "The archive Twin.ufo holds changes to maps\\Second.ota made since this "
                          "map was opened or last saved, by another open map or another program, "
                          "which saving will replace. Save anyway?";
    const QString neverItsTurn
        = "There was an error saving this map: other saves replaced Twin.ufo each time before "
          "this one could. The map was not saved; save it again.";
    // Overtaken once or three times, the save retries and succeeds silently. A change to this
    // map's own settings brings the question, answered No. With 1000 landings the other saves
    // outlast the tries, and the save reports that it never got its turn.
    const struct
    {
        const char* name;
        int overtakes;
        bool ownSettings; // the other save changes this map's settings too
        bool saved;
        QStringList messages;
    } rows[] = {
        { "once", 1, false, true, {} },
        { "three times", 3, false, true, {} },
        { "with this map's settings, answered No", 1, true, false, { stale } },
        { "at every try", 1000, false, false, { neverItsTurn } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InitializeMaps();
        ASSERT_TRUE(writeTwin(100, 100));
        openMember("Twin.ufo", "maps\\Second.tnt");
        current().Heights[2] = 55;
        script.clear();
        // The No is queued only for rows that expect a message.
        if (!row.messages.isEmpty())
            script.answerMsgBox(ui::vbNo);
        // The other save lands once the packing of each try has begun.
        int landed = 0;
        progress.statuses.clear();
        progress.onUpdate = [&](int32_t, int32_t) {
            // The count of "Compressing map..." statuses grows with each try, so keeping landed
            // below it allows at most one landing per try, each after that try has begun packing.
            // Keeping landed below overtakes caps the total.
            if (landed < row.overtakes && landed < progress.statuses.count("Compressing map...")) {
                ++landed;
                // Each landing raises the other map's gravity by one: the first landing writes
                // 101, the third 103.
                EXPECT_TRUE(writeTwin(100 + landed, row.ownSettings ? 200 : 100));
            }
        };
        // The map bytes as this save writes them, expected in the archive only when the save
        // succeeds.
        const std::vector<uint8_t> second = current().tntFileBytes();
        EXPECT_EQ(SaveCurrentMap("", 2), row.saved);
        // The hook is removed before the checks, so the reads and the later save below are not
        // overtaken.
        progress.onUpdate = nullptr;
        EXPECT_EQ(script.messages(), row.messages);
        // Each landing after the first needs a retry, so at least min(overtakes, 4) landings show
        // that the save tried again each time. The 1000 row stops after no fewer than four tries.
        EXPECT_GE(landed, std::min(row.overtakes, 4)) << "tried again each time";
        // The other map's settings are those of the last landing, whether this save succeeded, was
        // declined or gave up.
        EXPECT_EQ(asText(readMember(path("Twin.ufo"), "maps\\Twin.ota")), settings(100 + landed))
            << "the other save's work is kept";
        // Second.tnt holds this map only when the save succeeded; otherwise it is still the other
        // editor's copy.
        EXPECT_EQ(readMember(path("Twin.ufo"), "maps\\Second.tnt"),
            row.saved ? second : std::vector<uint8_t>(secondTnt.begin(), secondTnt.end()));
    }
    // A save that never got its turn saves when it does, asking nothing.
    script.clear();
    // After the last row the archive holds the other editor's last write with this map's settings
    // unchanged, so the retry has nothing to ask about.
    const std::vector<uint8_t> before = readBytes(qpath("Twin.ufo"));
    ASSERT_TRUE(SaveCurrentMap("", 2));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_NE(readBytes(qpath("Twin.ufo")), before);
    EXPECT_TRUE(readMember(path("Twin.ufo"), "maps\\Second.tnt") == current().tntFileBytes());
}

TEST_F(UfoArchive, APlainSaveAsksBeforeReplacingAnArchiveTheMapWasNotReadFrom)
{
    // An archive of earlier edits beside the map file exported from it.
    openIsland();
    // Saving island.ufo and then closing the map leaves an archive that the next opening of
    // island.tnt did not come from.
    ASSERT_TRUE(SaveCurrentMap(path("island.ufo"), 2));
    const std::vector<uint8_t> earlier = readBytes(qpath("island.ufo"));
    CloseMap(int16_t(CurrentMap));
    // The plain save target for a map opened from island.tnt is island.ufo beside it, and the
    // question gives its full path.
    const QString question = qpath("island.ufo") + " already exists.\nDo you want to replace it?";

    ASSERT_TRUE(OpenMap(path("island.tnt"), -1, ""));
    current().Heights[0] = 12;
    progress.captions.clear();
    script.answerMsgBox(ui::vbNo);
    EXPECT_FALSE(SaveCurrentMap("", 2));
    ASSERT_EQ(script.messages(), QStringList { question });
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    // The question offers Yes and No with No as the default button.
    EXPECT_EQ(script.lastMessage()->style, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(readBytes(qpath("island.ufo")), earlier) << "No keeps the archive";
    // The question is answered before packing begins, so no progress window is opened.
    EXPECT_FALSE(progress.captions.contains("Saving map")) << "nothing started";

    script.clear();
    script.answerMsgBox(ui::vbYes);
    EXPECT_TRUE(SaveCurrentMap("", 2));
    EXPECT_EQ(script.messages(), QStringList { question });
    // The byte at 64 + 12 of the map member is the one set through Heights[0] above.
    EXPECT_EQ(readMember(path("island.ufo"), "maps\\island.tnt").at(64 + 12), 12);
    // Written so, the archive is the map's: the next save asks nothing.
    script.clear();
    EXPECT_TRUE(SaveCurrentMap("", 2));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();

    // The same for a map read from another archive of the name.
    const TntFixture f = TntFixture::make(4, 4, 2);
    // The .hpi map's plain save targets Coast.ufo, which exists and was not read by this map, so
    // the same question is asked.
    ASSERT_TRUE(
        fixture::writeGameArchive(path("Coast.hpi"), { { "maps\\Beach.tnt", asText(f.bytes()) } }));
    ASSERT_TRUE(
        fixture::writeGameArchive(path("Coast.ufo"), { { "maps\\Coast.tnt", asText(f.bytes()) } }));
    openMember("Coast.hpi", "maps\\Beach.tnt");
    script.answerMsgBox(ui::vbNo);
    EXPECT_FALSE(SaveCurrentMap("", 2));
    EXPECT_EQ(script.messages(),
        QStringList { qpath("Coast.ufo") + " already exists.\nDo you want to replace it?" });
}

TEST_F(UfoArchive, MembersThatCannotBeReadAreNamedBeforeSavingRemovesThem)
{
    const TntFixture f = TntFixture::make(4, 4, 1);
    ASSERT_TRUE(fixture::writeGameArchive(path("Pack.ufo"),
        { { "maps\\Pack.tnt", asText(f.bytes()) }, { "broken.txt", std::string(3000, 'b') } }));
    // The last chunk of the file is the text's: its checksum no longer matches.
    std::vector<uint8_t> bytes = readBytes(qpath("Pack.ufo"));
    const std::string all(bytes.begin(), bytes.end());
    // rfind finds the last marker in the file, which belongs to the member written last.
    const size_t chunk = all.rfind("SQSH");
    ASSERT_NE(chunk, std::string::npos);
    bytes[chunk + 15] ^= 0xFF;
    ASSERT_TRUE(writeBytes(qpath("Pack.ufo"), bytes));
    const int32_t archive = hpi::HPIOpen(path("Pack.ufo"));
    // The reader now refuses that member, while the map member still opens, so the test rests on a
    // member that really cannot be read.
    ASSERT_FALSE(hpi::HPIReadFile(archive, "broken.txt"));
    ASSERT_TRUE(OpenMap("maps\\Pack.tnt", archive, path("Pack.ufo")));
    hpi::HPIClose(archive);

    script.answerMsgBox(ui::vbNo);
    // Unreadable members are named before anything is packed, and No leaves the file as it is.
    EXPECT_FALSE(SaveCurrentMap("", 2));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        "The archive Pack.ufo holds files that cannot be read, which saving will remove: "
        "broken.txt. Save anyway?");
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    EXPECT_EQ(readBytes(qpath("Pack.ufo")), bytes) << "nothing written";
    EXPECT_FALSE(progress.captions.contains("Saving map")) << "nothing started";

    script.answerMsgBox(ui::vbYes);
    EXPECT_TRUE(SaveCurrentMap("", 2));
    // After Yes the unreadable member is gone, and the settings member the archive lacked is
    // written beside the map.
    EXPECT_EQ(fixture::archiveMembers(path("Pack.ufo")),
        (Members { "maps\\Pack.tnt", "maps\\Pack.ota", "Quorvane.txt" }));

    // A file of the name that is no archive at all.
    script.clear();
    // Three bytes that are no archive, so the question warns that the whole file will be replaced.
    ASSERT_TRUE(writeBytes(qpath("Pack.ufo"), { 'n', 'o', 't' }));
    script.answerMsgBox(ui::vbNo);
    EXPECT_FALSE(SaveCurrentMap("", 2));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        "The archive Pack.ufo cannot be read: saving will replace it and whatever it holds. "
        "Save anyway?");
    EXPECT_EQ(readBytes(qpath("Pack.ufo")), std::vector<uint8_t>({ 'n', 'o', 't' }));
}

TEST_F(UfoArchive, MembersWithEmptyNamesAreKeptAndThoseThatClashAreNamed)
{
    // As other packers leave them: folders of one name in two cases, empty names, a file and a
    // folder of one name.
    const TntFixture f = TntFixture::make(4, 4, 1);
    // Empty folder names and a file with an empty name are names an archive can hold. The first
    // Readme.txt is kept while its other-case twin below is named for removal.
    const std::vector<fixture::ArchiveMember> kept
        = { { "\\abs.txt", "at the root's empty folder" },
              { "sub\\\\x.txt", "in an empty folder of sub" }, { "e\\", "a file without a name" },
              { "Readme.txt", "the first readme" } };
    // This writer keeps every name as given, so clashes that a normal write would merge reach the
    // archive.
    ASSERT_TRUE(fixture::writeGameArchiveKeepingCase(path("Pack.ufo"),
        { { "maps\\Pack.tnt", asText(f.bytes()) }, { "maps\\Pack.ota", BeachOta }, kept[0], kept[1],
            kept[2], kept[3], { "README.TXT", "a second readme" }, { "maps", "a file" },
            { "Quorvane.txt\\inner.txt", "in a folder named as the credit" },
            { "MAPS\\PACK.TNT", "a copy no reader finds" } }));
    const std::vector<uint8_t> original = readBytes(qpath("Pack.ufo"));
    openMember("Pack.ufo", "maps\\Pack.tnt");

    script.answerMsgBox(ui::vbNo);
    EXPECT_FALSE(SaveCurrentMap("", 2));
    ASSERT_EQ(script.messages().size(), 1);
    // Each removed member is named with its reason, in the order it stands in the archive,
    // separated by semicolons.
    EXPECT_EQ(script.messages()[0],
        "The archive Pack.ufo holds files whose names an archive cannot hold beside the others, "
        "which saving will remove: README.TXT (the name of Readme.txt in other case, which names "
        "in an archive do not tell apart); maps (a file of the name of the folder of "
        "maps\\Pack.ota that saving writes); Quorvane.txt\\inner.txt (in a folder of the name of "
        "the file Quorvane.txt that saving writes); MAPS\\PACK.TNT (the name of maps\\Pack.tnt "
        "that saving writes in other case, which names in an archive do not tell apart). Save "
        "anyway?");
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    EXPECT_EQ(readBytes(qpath("Pack.ufo")), original) << "nothing written";

    script.clear();
    script.answerMsgBox(ui::vbYes);
    ASSERT_TRUE(SaveCurrentMap("", 2));
    // The one message is the question answered Yes; nothing else is reported.
    EXPECT_EQ(script.messages().size(), 1) << script.messages().join("|").toStdString();
    // The map and settings come first, where they stood, then the kept members in order, then the
    // new credit.
    Members expected = { "maps\\Pack.tnt", "maps\\Pack.ota" };
    for (const fixture::ArchiveMember& member : kept)
        expected.push_back(member.first);
    expected.push_back("Quorvane.txt");
    EXPECT_EQ(fixture::archiveMembers(path("Pack.ufo")), expected);
    for (const fixture::ArchiveMember& member : kept)
        EXPECT_EQ(asText(readMember(path("Pack.ufo"), member.first)), member.second)
            << member.first;
    EXPECT_TRUE(readMember(path("Pack.ufo"), "maps\\Pack.tnt") == current().tntFileBytes());

    // What was kept is kept again without a word.
    script.clear();
    ASSERT_TRUE(SaveCurrentMap("", 2));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_EQ(fixture::archiveMembers(path("Pack.ufo")), expected);
}

TEST_F(UfoArchive, FailedSaveIsReportedAndLeavesNoFile)
{
    openIsland();
    const std::string before = current().MapFilename;
    // A plain file named "plain" stands where the save's folder would have to be.
    ASSERT_TRUE(writeBytes(qpath("plain"), { 1, 2, 3 }));
    // The listing, hidden entries included, is taken before the save, so any temporary file left
    // by the failure shows up as a difference.
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    SaveCurrentMap(path("plain/Coast.ufo"), 2); // a folder that is a file
    expectSaveFailure(before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
    EXPECT_EQ(readBytes(qpath("plain")), (std::vector<uint8_t> { 1, 2, 3 }));
}

// Root writes into any folder, so this runs as another user, in an entry of its own.
TEST_F(UfoArchive, UnprivilegedSaveIntoAReadOnlyFolderKeepsTheOldArchive)
{
    openIsland();
    // The first save goes into the folder while it is still writable, giving an archive that the
    // failed saves must keep.
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    SaveCurrentMap(path("locked/Coast.ufo"), 2);
    const std::vector<uint8_t> saved = readBytes(qpath("locked/Coast.ufo"));
    ASSERT_FALSE(saved.empty());
    const std::string before = current().MapFilename;
    const QFileDevice::Permissions open = QFile::permissions(qpath("locked"));
    // Read and execute only for the owner: files inside can be read, but none created, renamed or
    // removed.
    QFile::setPermissions(qpath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A user such as root passes this check despite the mode, and the test then restores the
    // folder and skips.
    if (::access(qpath("locked").toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(qpath("locked"), open);
        GTEST_SKIP() << "this user can write into read-only folders";
    }

    current().Heights[0] = 99;
    // The plain save over Coast.ufo and the save as a new Other.ufo both need to create a file in
    // the folder, and both must fail the same way.
    SaveCurrentMap("", 2);
    expectSaveFailure(before);
    SaveCurrentMap(path("locked/Other.ufo"), 2);
    expectSaveFailure(before);

    // Permissions are restored before the checks so the temporary folder and its contents can be
    // removed at the end.
    QFile::setPermissions(qpath("locked"), open);
    EXPECT_EQ(
        QDir(qpath("locked")).entryList(QDir::Files | QDir::Hidden), QStringList { "Coast.ufo" });
    EXPECT_EQ(readBytes(qpath("locked/Coast.ufo")), saved);
}

// An archive this user may replace but not read: the save asks once, and Yes replaces it.
TEST_F(UfoArchive, UnprivilegedSaveOverAnArchiveThatCannotBeReadAsksOnceAndReplacesIt)
{
    openIsland();
    ASSERT_TRUE(writeBytes(qpath("island.ufo"), { 'o', 'l', 'd' }));
    // Write permission only. Checking access with R_OK shows whether this user can still read the
    // file, as root can.
    QFile::setPermissions(qpath("island.ufo"), QFileDevice::WriteOwner);
    if (::access(qpath("island.ufo").toLocal8Bit().constData(), R_OK) == 0)
        GTEST_SKIP() << "this user can read files without the right to";

    // Two Yes answers are queued, but the message check below shows that only one question was
    // asked.
    script.answerMsgBox(ui::vbYes);
    script.answerMsgBox(ui::vbYes);
    EXPECT_TRUE(SaveCurrentMap(path("island.ufo"), 2));
    EXPECT_EQ(script.messages(),
        QStringList { "The archive island.ufo cannot be read: saving will replace it and "
                      "whatever it holds. Save anyway?" });
    // The new archive has the mode of the one it replaced.
    QFile::setPermissions(qpath("island.ufo"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Read permission was added back just above only so the test can open the new archive.
    EXPECT_TRUE(readMember(path("island.ufo"), "maps\\island.tnt") == current().tntFileBytes());
}

// The same failure for any user, root included: the archive's name is taken by a folder, so the
// packed file cannot be renamed into place.
TEST_F(UfoArchive, SaveThatCannotBeRenamedIntoPlaceReportsAndLeavesNoPartialFile)
{
    openIsland();
    const std::string before = current().MapFilename;
    // A folder with something inside holds the archive's name, so no rename can put the packed
    // file there.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Blocked.ufo/inside"));
    const QStringList entriesBefore
        = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    SaveCurrentMap(path("Blocked.ufo"), 2);

    expectSaveFailure(before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        entriesBefore);
    // The blocking folder and its content are untouched.
    EXPECT_TRUE(QFileInfo(qpath("Blocked.ufo/inside")).isDir());
}

TEST_F(UfoArchive, SaveOnAFullDiskSaysTheSystemsReasonAndKeepsTheOldArchive)
{
    // The macro skips the test where no size-limited disk can be set up; disk gives paths on it.
    LIMITED_DISK_OR_SKIP(disk);
    openIsland();
    SaveCurrentMap(disk.path("Coast.ufo").toStdString(), 2);
    const std::vector<uint8_t> saved = readBytes(disk.path("Coast.ufo"));
    ASSERT_FALSE(saved.empty());
    const std::string before = current().MapFilename;
    // No room is left on the limited disk once the first archive is written.
    disk.leaveRoom(0);

    current().Heights[0] = 99;
    SaveCurrentMap("", 2);
    const QString message = script.messages().value(0);
    expectSaveFailure(before);
    // Which system reason appears depends on how the disk's room is limited, chosen by sharedRoom.
    EXPECT_EQ(message,
        QStringLiteral("There was an error saving this map: cannot write %1: %2.")
            .arg(disk.path("Coast.ufo"),
                disk.sharedRoom() ? "No space left on device" : "File too large"));
    EXPECT_EQ(readBytes(disk.path("Coast.ufo")), saved);
    // Only Coast.ufo is among the disk's files named with Coast, so the half-written packed file
    // was removed.
    EXPECT_EQ(QDir(disk.path(".")).entryList(QDir::Files | QDir::Hidden).filter("Coast"),
        QStringList { "Coast.ufo" });
}

TEST_F(UfoArchive, ReadOnlyArchivesAreKeptAndLinksWrittenThrough)
{
    openIsland();
    SaveCurrentMap(path("Coast.ufo"), 2);
    const std::vector<uint8_t> saved = readBytes(qpath("Coast.ufo"));
    // Read-only for owner and group, with no write bits set.
    QFile::setPermissions(qpath("Coast.ufo"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const std::string before = current().MapFilename;
    current().Heights[0] = 99;
    // The save is refused by the file's mode itself, so root, who could write anyway, is refused
    // too.
    SaveCurrentMap("", 2);
    const QString message = script.messages().value(0);
    expectSaveFailure(before);
    EXPECT_EQ(message,
        "There was an error saving this map: cannot replace " + qpath("Coast.ufo")
            + ": the file is read-only.");
    EXPECT_EQ(readBytes(qpath("Coast.ufo")), saved) << "refused for root too";
    // Write permission is restored so the file can be moved and saved through below.
    QFile::setPermissions(qpath("Coast.ufo"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ASSERT_TRUE(QDir(dir.path()).mkdir("maps"));
    ASSERT_TRUE(QFile::rename(qpath("Coast.ufo"), qpath("maps/Real.ufo")));
    // The relative target is resolved from the link's folder, so Coast.ufo now leads to
    // maps/Real.ufo.
    ASSERT_TRUE(QFile::link("maps/Real.ufo", qpath("Coast.ufo")));
    SaveCurrentMap("", 2);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_TRUE(QFileInfo(qpath("Coast.ufo")).isSymLink()) << "the link stays a link";
    // The height set to 99 before the refused save reached the link's target, and the link itself
    // was not replaced by a file.
    EXPECT_EQ(readMember(path("maps/Real.ufo"), "maps\\Coast.tnt").at(64 + 12), 99)
        << "the archive it leads to holds the map as saved";
}

TEST_F(UfoArchive, FourSchemasAndDeclinedFeatureEntriesComeBackByteForByte)
{
    // The island map is 6 x 4 cells: one size unit each way.
    const std::string settings = fixture::otaText(fixture::fourSchemas("1 x 1"));
    // A 6 x 4 map, matching the "1 x 1" size the settings text gives.
    ASSERT_TRUE(TntFixture::make(6, 4, 3).writeFile(qpath("seasons.tnt")));
    ASSERT_TRUE(fixture::writePlainFile(path("seasons.ota"), settings));
    // Opening asks one question about feature entries. No declines placing them, and the save must
    // still write the settings text back unchanged.
    script.answerMsgBox(ui::vbNo); // the two feature entries are not placed
    ASSERT_TRUE(OpenMap(path("seasons.tnt"), -1, ""));
    ASSERT_EQ(script.messages().size(), 1);
    script.clear();

    ASSERT_TRUE(SaveCurrentMap(path("seasons.ufo"), 2));
    EXPECT_EQ(asText(readMember(path("seasons.ufo"), "maps\\seasons.ota")), settings);
    current().SaveTNT(path("export.tnt"));
    // The export writes the same settings text as the archive member.
    EXPECT_EQ(asText(readBytes(qpath("export.ota"))), settings);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
}

TEST_F(UfoArchive, MemberNamesAreInTheGamesCodePage)
{
    openIsland();
    // The path is UTF-8 on disk, while the member names carry the character as a single byte, the
    // form the game reads.
    ASSERT_TRUE(SaveCurrentMap(path("\xC3\xAEle Test.ufo"), 2)); // i circumflex, in UTF-8
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
    EXPECT_EQ(fixture::archiveMembers(path("\xC3\xAEle Test.ufo")),
        (Members { "maps\\\xEEle Test.ota", "maps\\\xEEle Test.tnt", "Quorvane.txt" }));

    // Saved again over itself, the map's own members are known as its own.
    ASSERT_TRUE(SaveCurrentMap("", 2));
    // Saving again over the same archive recognises these members as the map's own despite the
    // change of encoding, so no question about changes is asked.
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join("|").toStdString();
}

TEST_F(UfoArchive, NamesAnArchiveCannotHoldAreRefusedAndNothingIsWritten)
{
    openIsland();
    // Each case gives the typed path, the name the message shows without .ufo, and the reason. The
    // reasons are a character outside the game's names, a backslash, a name kept for a device, and
    // a pipe.
    const struct
    {
        const char* typed;
        const char* name;
        const char* why;
    } cases[] = {
        { "\xCE\xA9mega.ufo", "\xCE\xA9mega",
            "holds the character \"\xCE\xA9\", which the game's file names cannot hold" },
        { "sea \xF0\x9F\x8C\x8A.ufo", "sea \xF0\x9F\x8C\x8A",
            "holds the character \"\xF0\x9F\x8C\x8A\", which the game's file names cannot "
            "hold" },
        { "x\\..\\..\\evil.ufo", "x\\..\\..\\evil",
            "holds the character \"\\\", which Windows file names cannot hold" },
        { "Nul.ufo", "Nul", "is NUL, a name Windows keeps for a device" },
        { "sea|sky.ufo", "sea|sky",
            "holds the character \"|\", which Windows file names cannot hold" },
    };
    for (const auto& c : cases) {
        // Each name is refused before any file is written: the map keeps its name and no progress
        // is shown.
        EXPECT_FALSE(SaveCurrentMap(path(c.typed), 2)) << c.typed;
        ASSERT_EQ(script.messages().size(), 1) << c.typed;
        // Nothing was typed here: the message names the map.
        EXPECT_EQ(script.messages()[0],
            QStringLiteral("The name \"%1\" %2.")
                .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.why)));
        EXPECT_EQ(script.lastMessage()->title, "Save Map");
        EXPECT_EQ(current().MapFilename, path("island")) << "the map keeps its name";
        EXPECT_FALSE(progress.loaded);
        script.clear();
    }
    // None of the refused saves left a .ufo file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".ufo"), QStringList());

    // A map opened from a file of such a name is refused at a plain save too.
    ASSERT_TRUE(QFile::copy(qpath("island.tnt"), qpath("a\\..\\b.tnt")));
    // Here the backslashes are ordinary characters, so a file really named a\..\b.tnt can be made
    // and opened.
    ASSERT_TRUE(OpenMap(path("a\\..\\b.tnt"), -1, ""));
    script.clear();
    // A plain save takes its name from the map, so the same rule refuses it.
    EXPECT_FALSE(SaveCurrentMap("", 2));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0],
        "The name \"a\\..\\b\" holds the character \"\\\", which Windows file names cannot "
        "hold.");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".ufo"), QStringList());
}

TEST_F(UfoArchive, AMapOfMoreTilesThanAMapFileHoldsIsRefusedBySaveAndExportAlike)
{
    openIsland();
    classTAMap& map = current();
    // 65537 tiles, the last of them used.
    map.TileData.resize(size_t(65537) * classTAMap::TileBytes, 7);
    // 65537 tile graphics of TileBytes each, filled with 7, and one tile map entry points at index
    // 65536, the 65537th tile.
    map.TileMap[5] = 65536;
    const QString message = "This map uses 65537 tiles, but a map file holds at most 65536. Tiles "
                            "must be removed or repeated until it uses no more than 65536.";

    // The save is refused up front: no archive is written and no progress window is shown.
    EXPECT_FALSE(SaveCurrentMap(path("Big.ufo"), 2));
    EXPECT_EQ(script.messages(), QStringList { message });
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    EXPECT_EQ(script.lastMessage()->style, ui::vbExclamation);
    EXPECT_FALSE(QFileInfo::exists(qpath("Big.ufo")));
    EXPECT_FALSE(progress.loaded);

    script.clear();
    // The export gives the same message under its own title and writes neither file.
    map.SaveTNT(path("Big.tnt"));
    EXPECT_EQ(script.messages(), QStringList { message });
    EXPECT_EQ(script.lastMessage()->title, "Export Map");
    EXPECT_FALSE(QFileInfo::exists(qpath("Big.tnt")));
    EXPECT_FALSE(QFileInfo::exists(qpath("Big.ota")));
}

TEST_F(UfoArchive, MapWithoutANameIsNotSavedAsABareExtension)
{
    // A map made outside the Maps list and never saved, so it has no file name.
    classTAMap map;
    map.CreateNewMap(2, 2);
    // An empty name with no file name to fall back on is refused, rather than producing ".ufo" in
    // the working folder.
    EXPECT_FALSE(map.SaveMap("", 2));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(
        script.messages()[0], "There was an error saving your map: the map has no file name.");
    EXPECT_EQ(script.lastMessage()->title, "Save Map");
    EXPECT_FALSE(QFile::exists(".ufo"));
}

namespace {

// Tries map commands from inside the save, as a click handled while it packs would.
class MeddlingProgress : public ScriptedProgress
{
public:
    // Each progress update tries the map commands that a click could start during the save.
    void Update(int32_t value, int32_t max) override
    {
        ScriptedProgress::Update(value, max);
        // running stays true once any update has seen an operation in progress.
        running = running || ui::OperationRunning();
        // opened turns true if any OpenMap call succeeds during the save.
        opened = opened || OpenMap(otherMap, -1, "");
        // Closing the first slot is tried on every update; the test checks that the slot stays
        // loaded.
        CloseMap(0);
    }
    std::string otherMap;
    bool running = false;
    bool opened = false;
};

} // namespace

TEST_F(UfoArchive, MapCommandsWaitUntilTheSaveEnds)
{
    openIsland();
    // Made after openIsland; the test reads its updates as those of the progress the save drives.
    MeddlingProgress meddling;
    meddling.otherMap = path("island.tnt");
    SaveCurrentMap(path("Coast.ufo"), 2);
    ASSERT_FALSE(meddling.updates.empty());
    // An operation was marked running while the save packed.
    EXPECT_TRUE(meddling.running);
    // No OpenMap call succeeded during the save, CloseMap(0) left the map loaded, and no second
    // map was added.
    EXPECT_FALSE(meddling.opened);
    EXPECT_TRUE(Maps[0]->MapLoaded);
    EXPECT_EQ(Maps.size(), 1u);
    // The archive is still written complete, with its three members.
    EXPECT_EQ(fixture::archiveMembers(path("Coast.ufo")).size(), 3u);
}
