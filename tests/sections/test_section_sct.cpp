// Sections read from SCT members of game archives and written as SCT files and members.
#include "platform/hpi/hpiutil.h"
#include "section_helpers.h"
#include "sections/sct_format.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

namespace {

// Archive member names use backslashes; every library entry below looks for this member.
const std::string Member = "sections\\green\\rocks\\a.sct";

// Reads a whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> readDiskFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

class SectionFiles : public ProgramTest
{
protected:
    std::string path(const std::string& name) const
    {
        return dir.path().toStdString() + "/" + name;
    }

    // A library entry for member of the archive holding bytes.
    classSection libraryEntry(const std::vector<uint8_t>& bytes, const std::string& member = Member)
    {
        // Each call writes a fresh numbered archive, so no two entries share one.
        const std::string archive = path("tiles" + std::to_string(++archives) + ".hpi");
        EXPECT_TRUE(sctfixture::writeArchive(archive, { { member, bytes } }));
        classSection s;
        s.Initialize();
        s.Name = "a.sct";
        s.HPIName = archive;
        // Filename is always Member, so passing another member builds an archive that lacks the
        // one the entry looks for.
        s.Filename = Member;
        return s;
    }

    QTemporaryDir dir;
    ScriptedUi user;
    int archives = 0;
};

TEST_F(SectionFiles, ExportedSectionReadsBackWhole)
{
    classSection original = sectionFrom(sctfixture::distinctTiles(3, 2), "a.sct");
    ASSERT_TRUE(original.ExportSCT(QString::fromStdString(path("a.sct"))));
    const std::vector<uint8_t> file = readDiskFile(path("a.sct"));
    // A 28-byte header, six 1024-byte tiles, 18 bytes for each of the six cells, then the
    // 16384-byte thumbnail.
    EXPECT_EQ(file.size(), 28u + 6 * 1024 + 6 * 18 + 16384);

    RegionTexturesFilter = 0; // the filters are copied whatever the file says
    classSection s = libraryEntry(file);
    // LoadMini reads only the size and the thumbnail from the member.
    ASSERT_TRUE(s.LoadMini());
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Height, 2);
    EXPECT_EQ(s.minimapData(), original.minimapData());
    EXPECT_TRUE(s.tileData().empty()); // the thumbnail comes alone

    ASSERT_TRUE(s.LoadSection());
    EXPECT_EQ(s.tileData(), original.tileData());
    EXPECT_EQ(s.mapData(), original.mapData());
    EXPECT_EQ(s.heightData(), original.heightData());
    EXPECT_EQ(s.tileList(), original.tileList());
    // A successful load sets Selected to -1; the failing loads in later tests leave it at 0.
    EXPECT_EQ(s.Selected, -1);
    // RegionTiles is 0 because RegionTexturesFilter was set to 0 above.
    EXPECT_EQ(s.RegionTiles, 0);
    EXPECT_EQ(s.RegionHeight, -1);
    EXPECT_TRUE(user.messages().isEmpty());
}

TEST_F(SectionFiles, LooseFilesHoldSectionsPastEightThousandCells)
{
    sctfixture::SctFile f;
    f.width = 91; // 8281 cells, more height entries than a 16-bit count reaches
    f.height = 91;
    f.tiles = sctfixture::tilePattern(4);
    f.grid.assign(8281, 0);
    // i * 13 cut to a byte makes the heights vary along the file.
    for (int i = 0; i < 4 * 8281; ++i)
        f.heights.push_back(uint8_t(i * 13));
    classSection original = sectionFrom(f, "a.sct");
    ASSERT_TRUE(original.ExportSCT(QString::fromStdString(path("big.sct"))));
    classSection s = libraryEntry(readDiskFile(path("big.sct")));
    ASSERT_TRUE(s.LoadSection());
    EXPECT_EQ(s.heightData(), f.heights);
}

TEST_F(SectionFiles, ArchiveMemberImageIsTheArchiveFormAndReadsBack)
{
    classSection original = sectionFrom(sctfixture::distinctTiles(2, 2), "b.sct");
    const std::string archive = path("export.hpi");
    int32_t pack = hpi::HPICreate(archive, nullptr);
    ASSERT_GT(pack, 0);
    // The directory prefix plus the section's Name gives the member path read back below.
    EXPECT_GT(original.ExportHPI(pack, "sections\\green\\rocks\\"), 0);
    ASSERT_GT(hpi::HPIPackArchive(pack, 2), 0);
    sct::Image image { 2, 2, original.tileData(), original.mapData(), original.heightData(),
        original.minimapData() };
    // The buffer kept by the export equals an image encoded with the archive filler.
    EXPECT_EQ(original.exportBuffer(), sct::writeImage(image, sct::ArchiveFiller));

    int32_t opened = hpi::HPIOpen(archive);
    ASSERT_GT(opened, 0);
    auto member = hpi::HPIReadFile(opened, "sections\\green\\rocks\\b.sct");
    hpi::HPIClose(opened);
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(*member, original.exportBuffer());
}

TEST_F(SectionFiles, OtherVersionsAndAMissingThumbnail)
{
    sctfixture::SctFile v2 = sctfixture::distinctTiles(2, 1);
    v2.version = 2;
    v2.entryBytes = 8;
    // Version 2 with 8-byte height entries and no thumbnail pointer: the thumbnail reads as all
    // zero, yet LoadMini succeeds.
    v2.ptrMini = 0;
    classSection s = libraryEntry(sctfixture::sctBytes(v2));
    ASSERT_TRUE(s.LoadMini());
    EXPECT_EQ(s.minimapData(), std::vector<uint8_t>(16384, 0));
    ASSERT_TRUE(s.LoadSection());
    EXPECT_EQ(s.heightData(), v2.heights);

    sctfixture::SctFile v9 = sctfixture::distinctTiles(2, 1);
    // For version 9 the grid is read but the heights come back as zero.
    v9.version = 9;
    classSection t = libraryEntry(sctfixture::sctBytes(v9));
    ASSERT_TRUE(t.LoadSection());
    EXPECT_EQ(t.mapData(), v9.grid);
    EXPECT_EQ(t.heightData(), std::vector<uint8_t>(8, 0));
}

TEST_F(SectionFiles, MissingArchiveOrMemberLoadsNothing)
{
    for (bool archiveThere : { false, true }) {
        classSection s = libraryEntry(sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)),
            "sections\\green\\rocks\\other.sct");
        if (!archiveThere)
            s.HPIName = path("nowhere.hpi");
        // A size set beforehand must survive the failed thumbnail read.
        s.Width = 5;
        s.Height = 6;
        EXPECT_FALSE(s.LoadMini());
        EXPECT_EQ(s.minimapData(), std::vector<uint8_t>(16384, 0));
        EXPECT_EQ(s.Width, 5);
        EXPECT_EQ(s.Height, 6);
        EXPECT_FALSE(s.LoadSection());
        EXPECT_TRUE(s.tileData().empty());
        EXPECT_EQ(s.Selected, 0);
    }
}

TEST_F(SectionFiles, DamagedMembersAreNeverUsedHalfRead)
{
    struct Case
    {
        const char* name;
        // Each case damages a valid 2 x 2 member in place; miniReads says whether the thumbnail
        // read still succeeds.
        void (*damage)(std::vector<uint8_t>&);
        bool miniReads;
    } cases[] = {
        { "cut inside the header", [](std::vector<uint8_t>& b) { b.resize(20); }, false },
        { "cut inside the heights", [](std::vector<uint8_t>& b) { b.resize(28 + 4096 + 8 + 40); },
            false },
        { "huge tile count",
            [](std::vector<uint8_t>& b) { sctfixture::writeI32(b, sct::OffNumTiles, 0x7FFFFFFF); },
            false },
        { "negative width",
            [](std::vector<uint8_t>& b) { sctfixture::writeI32(b, sct::OffWidth, -4); }, false },
        { "tile number past the tiles", [](std::vector<uint8_t>& b) { b[28 + 4096 + 2] = 9; },
            true },
        { "grid pointer past the end",
            [](std::vector<uint8_t>& b) { sctfixture::writeI32(b, sct::OffPtrData, 0x7FFF0000); },
            false },
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bytes = sctfixture::sctBytes(sctfixture::distinctTiles(2, 2));
        k.damage(bytes);
        classSection s = libraryEntry(bytes);
        // Width 7 is a marker that each failed LoadMini must leave in place.
        s.Width = 7;
        // A grid entry of 9 with only four tiles spoils the section; only that case still yields a
        // thumbnail.
        EXPECT_EQ(s.LoadMini(), k.miniReads) << k.name;
        if (!k.miniReads) {
            EXPECT_EQ(s.Width, 7) << k.name;
        }
        EXPECT_FALSE(s.LoadSection()) << k.name;
        // A failed load leaves tiles, grid and heights empty, never partly filled.
        EXPECT_TRUE(s.tileData().empty() && s.mapData().empty() && s.heightData().empty())
            << k.name;
        EXPECT_EQ(s.Selected, 0) << k.name;
    }
    // A thumbnail pointer past the end spoils only the thumbnail.
    std::vector<uint8_t> bytes = sctfixture::sctBytes(sctfixture::distinctTiles(2, 2));
    bytes.resize(bytes.size() - 1);
    classSection s = libraryEntry(bytes);
    EXPECT_FALSE(s.LoadMini());
    EXPECT_EQ(s.minimapData(), std::vector<uint8_t>(16384, 0));
    EXPECT_TRUE(s.LoadSection());
}

TEST_F(SectionFiles, MemoryOnlySectionsOnlyTakeTheFilters)
{
    classSection s = sectionFrom(sctfixture::distinctTiles(1, 1));
    // The named archive does not exist; a section built in memory must not need it.
    s.HPIName = path("nowhere.hpi");
    const auto mini = s.minimapData();
    RegionHeightFilter = 0;
    // Both loads succeed on the data already held and copy only the filters, so RegionHeight
    // becomes 0.
    EXPECT_TRUE(s.LoadMini());
    EXPECT_TRUE(s.LoadSection());
    EXPECT_EQ(s.minimapData(), mini);
    EXPECT_EQ(s.tileData().size(), 1024u);
    EXPECT_EQ(s.RegionHeight, 0);
}

TEST_F(SectionFiles, SavingOverAFileReplacesItWholeOrKeepsIt)
{
    const std::string target = path("over.sct");
    {
        std::ofstream old(target, std::ios::binary);
        old << std::string(100000, 'x');
    }
    classSection small = sectionFrom(sctfixture::distinctTiles(1, 1), "a.sct");
    ASSERT_TRUE(small.ExportSCT(QString::fromStdString(target)));
    // 17454 = 28 + 1024 + 18 + 16384 for one cell, so none of the longer old file is left behind.
    EXPECT_EQ(readDiskFile(target).size(), 17454u);

    classSection unloaded;
    unloaded.Width = 2; // a size without data cannot be written
    unloaded.Height = 2;
    // The failed save keeps the earlier file at its size and shows an error that names the path.
    EXPECT_FALSE(unloaded.ExportSCT(QString::fromStdString(target)));
    EXPECT_EQ(readDiskFile(target).size(), 17454u);
    ASSERT_NE(user.lastMessage(), nullptr);
    EXPECT_TRUE(user.lastMessage()->text.startsWith(
        QString("There was an error saving %1: ").arg(QString::fromStdString(target))));
    EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation);

    // A folder that does not exist also fails, adding a second message.
    EXPECT_FALSE(small.ExportSCT(QString::fromStdString(path("no/such/folder/a.sct"))));
    EXPECT_EQ(user.messages().size(), 2);
}
