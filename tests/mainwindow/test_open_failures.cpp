// File > Open of maps that cannot be loaded: what the map maker is told for each kind of failure,
// from a map file and from a map in an archive, and that the maps open before stay as they were.
#include "file_commands_fixture.h"

#include "document/tnt_format.h"

namespace {

// A map file's bytes spoilt in one way.
struct Spoilt
{
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    // The reason told after "There was an error loading the map file you selected." for a map
    // file, and after "There was an error loading your map: " for a map in an archive.
    QString fileReason, archiveReason;
};

const std::vector<Spoilt>& spoilings()
{
    static const std::vector<Spoilt> all = {
        { "unknown version", [](auto& b) { setTntField(b, tnt::Version, 7); },
            " Unknown map file version 7 (at byte 0).", "" },
        { "cut after the header", [](auto& b) { b.resize(tnt::HeaderSize); },
            " The tile map block lies outside the file (at byte 64).",
            "the tile map block lies outside the file (at byte 64)" },
        { "odd width", [](auto& b) { setTntField(b, tnt::Width, 5); },
            " The map width of 5 cells is not a positive even number up to 4096.",
            "the map width of 5 cells is not a positive even number up to 4096" },
    };
    return all;
}

} // namespace

TEST_F(WindowWithMaps, EachFailedOpenOfAMapFileTellsWhy)
{
    openThroughMenu(writeMap("island"));
    ASSERT_EQ(CurrentMap, 0);
    const std::vector<uint8_t> good = TntFixture::make(6, 4, 3).bytes();
    ASSERT_EQ(tnt::HeaderSize, 64u);

    struct Case
    {
        std::string name;
        QString file, reason;
    };
    std::vector<Case> cases = {
        { "no such file", path("absent.tnt"), " No such file or directory." },
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.tnt"));
    cases.push_back({ "a folder", path("folder.tnt"), " File to open is a directory." });
    for (const Spoilt& s : spoilings()) {
        std::vector<uint8_t> bytes = good;
        s.spoil(bytes);
        const QString file = path(QString(s.name).replace(' ', '_') + ".tnt");
        ASSERT_TRUE(writeBytes(file, bytes));
        cases.push_back({ s.name, file, s.fileReason });
    }
    for (const Case& c : cases) {
        user.clear();
        openThroughMenu(c.file);
        ASSERT_EQ(user.messages().size(), 1)
            << c.name << ": " << user.messages().join("|").toStdString();
        EXPECT_EQ(user.lastMessage()->text.toStdString(),
            ("There was an error loading the map file you selected." + c.reason).toStdString())
            << c.name;
        EXPECT_EQ(user.lastMessage()->title, "Open") << c.name;
        EXPECT_EQ(user.lastMessage()->style, ui::vbExclamation) << c.name;
        EXPECT_EQ(CurrentMap, 0) << c.name << ": the map open before stays current";
        EXPECT_FALSE(Maps[1]->MapLoaded) << c.name;
        EXPECT_EQ(window->TabMaps->count(), 1) << c.name;
    }

    // A good file afterwards opens with nothing to tell.
    user.clear();
    openThroughMenu(writeMap("hill"));
    EXPECT_EQ(user.messages().size(), 0) << user.messages().join("|").toStdString();
    EXPECT_EQ(CurrentMap, 1);
}

// A map in an archive that cannot be read is told with its reason by the reader, then once more
// by the command that opened it, which adds nothing to the reason.
TEST_F(WindowWithMaps, EachFailedOpenOfAMapInAnArchiveTellsWhy)
{
    openThroughMenu(writeMap("island"));
    ASSERT_EQ(CurrentMap, 0);
    const std::vector<uint8_t> good = TntFixture::make(6, 4, 3).bytes();
    for (const Spoilt& s : spoilings()) {
        std::vector<uint8_t> bytes = good;
        s.spoil(bytes);
        const QString archive = path(QString(s.name).replace(' ', '_') + ".ufo");
        ASSERT_TRUE(fixture::writeGameArchive(archive.toStdString(),
            { { "maps\\spoilt.tnt", std::string(bytes.begin(), bytes.end()) },
                { "maps\\spoilt.ota", BeachOta } }));
        user.clear();
        // The archive's one map is opened at once.
        openThroughMenu(archive);
        EXPECT_EQ(user.messages().join("|").toStdString(),
            ("There was an error loading your map: " + s.archiveReason
                + "|There was an error loading the map file you selected.")
                .toStdString())
            << s.name;
        EXPECT_EQ(user.lastMessage()->title, "Open") << s.name;
        EXPECT_FALSE(FrmHPIView::instance().isLoaded()) << s.name;
        EXPECT_EQ(CurrentMap, 0) << s.name;
        EXPECT_FALSE(Maps[1]->MapLoaded) << s.name;
        EXPECT_EQ(window->TabMaps->count(), 1) << s.name;
    }
}
