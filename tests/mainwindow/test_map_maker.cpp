// A map made from nothing in the started editor, as a map maker makes one: a new map, sections
// dropped, heights brushed, features sprayed, start positions set, the final minimap, the map
// settings, Save As; the archive it wrote is then read back member by member and held against
// what the editor showed.
#include "main_window_fixture.h"

#include "canvas/classRubberband.h"
#include "canvas/tool_state.h"
#include "dialogs/FrmMapSettings.h"
#include "dialogs/FrmNew.h"
#include "dialogs/modal_dialog.h"
#include "document/classTAMap.h"
#include "document/document_globals.h"
#include "features/classFeature.h"
#include "features/classFeatures.h"
#include "features/feature_globals.h"
#include "platform/hpi/hpiutil.h"
#include "platform/ui/settings.h"
#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/sct_fixture.h"
#include "support/tdf_fixture.h"
#include "widgets/controls.h"
#include "widgets/number_box.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

namespace {

constexpr int32_t Blank = 100; // what every pixel of a new map's one tile holds

std::string bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16
        | uint32_t(b.at(at + 3)) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}
// count bytes from at; a block past the end throws, which fails the test.
std::vector<uint8_t> slice(const std::vector<uint8_t>& b, size_t at, size_t count)
{
    if (at > b.size() || count > b.size() - at)
        throw std::out_of_range("a block lies past the end of the map file");
    return std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at + count));
}

// A map file taken apart by its header's offsets, as the game reads it.
struct SavedMap
{
    std::array<int32_t, 16> header {};
    std::vector<uint16_t> tileMap;
    std::vector<uint8_t> heights;
    std::vector<uint16_t> features;
    std::vector<uint8_t> tiles;
    std::vector<std::string> featureNames;
    int32_t minimapWidth = 0, minimapHeight = 0;
    std::vector<uint8_t> minimap;

    explicit SavedMap(const std::vector<uint8_t>& b)
    {
        for (size_t i = 0; i < header.size(); ++i)
            header[i] = le32(b, i * 4);
        const size_t w = size_t(header[1]), h = size_t(header[2]);
        for (size_t i = 0; i < w * h / 4; ++i)
            tileMap.push_back(le16(b, size_t(header[3]) + 2 * i));
        for (size_t i = 0; i < w * h; ++i) {
            heights.push_back(b.at(size_t(header[4]) + 4 * i));
            features.push_back(le16(b, size_t(header[4]) + 4 * i + 1));
        }
        tiles = slice(b, size_t(header[5]), size_t(header[6]) * 1024);
        for (size_t i = 0; i < size_t(header[7]); ++i) {
            const std::vector<uint8_t> entry = slice(b, size_t(header[8]) + 132 * i, 132);
            const auto* name = reinterpret_cast<const char*>(entry.data() + 4);
            featureNames.emplace_back(name, strnlen(name, 128));
        }
        minimapWidth = le32(b, size_t(header[10]));
        minimapHeight = le32(b, size_t(header[10]) + 4);
        minimap = slice(b, size_t(header[10]) + 8, 252 * 252);
    }
    std::vector<uint8_t> tileAt(size_t col, size_t row) const
    {
        return slice(tiles, size_t(tileMap.at(row * size_t(header[1] / 2) + col)) * 1024, 1024);
    }
};

// The map settings text's keys (lower case) with their values, and the start positions of its
// specials by player.
struct SavedSettings
{
    std::map<std::string, std::string> keys;
    std::map<int, std::pair<int, int>> starts;

    explicit SavedSettings(const std::string& text)
    {
        int player = 0;
        for (const QString& raw : QString::fromStdString(text).split("\r\n")) {
            const QString line = raw.trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || !line.endsWith(';'))
                continue;
            const QString key = line.left(eq).toLower();
            const QString value = line.mid(eq + 1).chopped(1);
            if (key == "specialwhat")
                player = value.startsWith("StartPos") ? value.mid(8).toInt() : 0;
            else if (key == "xpos" && player)
                starts[player].first = value.toInt();
            else if (key == "zpos" && player)
                starts[player].second = value.toInt();
            else
                keys[key.toStdString()] = value.toStdString();
        }
    }
};

// The game's folder of this run, set for the editor to find at its start.
class GameFolderVariable
{
public:
    explicit GameFolderVariable(const QString& folder)
        : mHad(qEnvironmentVariableIsSet("QUORVANE_GAME_DIR"))
        , mOld(qgetenv("QUORVANE_GAME_DIR"))
    {
        qputenv("QUORVANE_GAME_DIR", QFile::encodeName(folder));
    }
    ~GameFolderVariable()
    {
        if (mHad)
            qputenv("QUORVANE_GAME_DIR", mOld);
        else
            qunsetenv("QUORVANE_GAME_DIR");
    }

private:
    bool mHad;
    QByteArray mOld;
};

class MapMaker : public StartedWindow
{
protected:
    QTemporaryDir game, work;
    std::unique_ptr<GameFolderVariable> gameFolder;
    // The two sections of the game's archive: a 2 x 2 block of distinct tiles, a 1 x 1 stone.
    sctfixture::SctFile block = sctfixture::distinctTiles(2, 2);
    sctfixture::SctFile stone = sctfixture::distinctTiles(1, 1);

    void SetUp() override
    {
        ASSERT_TRUE(game.isValid() && work.isValid());
        stone.tiles = sctfixture::tilePattern(9);
        const std::string sprite = bytes(fixture::writeGaf(
            { { "pine", { fixture::gafRawFrame(4, 6, std::vector<uint8_t>(24, 5)) } },
                { "spruce", { fixture::gafRawFrame(5, 8, std::vector<uint8_t>(40, 6)) } } }));
        ASSERT_TRUE(fixture::writeGameArchive(game.filePath("world.hpi").toStdString(),
            { { "sections\\greenworld\\rocks\\block.sct", bytes(sctfixture::sctBytes(block)) },
                { "sections\\greenworld\\rocks\\stone.sct", bytes(sctfixture::sctBytes(stone)) },
                { "anims\\trees.gaf", sprite },
                { "features\\greenworld\\trees.tdf",
                    fixture::tdfText({ { "Pine", "Trees", 1, 1, "trees", "pine", "" },
                                         { "Spruce", "Trees", 1, 1, "trees", "spruce", "" } },
                        fixture::TdfLayout::Packed) } }));
        gameFolder = std::make_unique<GameFolderVariable>(game.path());
        // The start-up loads both libraries, whatever an earlier run left ticked.
        ui::SaveSetting("Startup", "LoadSections", "1");
        ui::SaveSetting("Startup", "LoadFeatures", "1");
        start({ "quorvane" }, QSize(1024, 900));
        if (FrmStartup* splash = FrmStartup::current())
            splash->close();
        QApplication::processEvents();
        ui::SetBusy(false);
    }
    void TearDown() override
    {
        StartedWindow::TearDown();
        gameFolder.reset();
    }
    classTAMap& map() const { return *Maps[size_t(CurrentMap)]; }

    // A press and release on a palette picture.
    static void pick(QWidget* palette, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(palette, button, {}, at);
    }
    void pickSection(int row)
    {
        pick(
            window->PicSections, QPoint(20, window->TabSectionCategory->height() + row * 158 + 10));
    }

    // The canvas under the mouse, through the window system, which knows what is held.
    QPoint onCanvas(QPoint at) const { return window->Canvas->mapTo(window.get(), at); }
    void press(QPoint at)
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, onCanvas(at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(window->windowHandle(), onCanvas(at)); }
    void release(QPoint at)
    {
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, onCanvas(at));
    }
    // The gestures, each an act held against a full redraw.
    void click(QPoint at)
    {
        act(
            [&] {
                press(at);
                release(at);
            },
            "a click");
    }
    // A left drag along a row of the canvas in steps of one cell, released where it ends.
    void drag(int x0, int x1, int y)
    {
        act(
            [&] {
                press(QPoint(x0, y));
                for (int x = x0 + 16; x <= x1; x += 16)
                    moveTo(QPoint(x, y));
                release(QPoint(x1, y));
            },
            "a drag");
    }

    QString messages() const { return user.messages().join(" | "); }

    // File > New Map of 64 x 64 tiles, typed into the dialog and confirmed.
    void makeNewMap()
    {
        act(
            [this] {
                window->action("mnuFileNew")->trigger();
                auto* newMap = window->findChild<FrmNew*>("FrmNew");
                ASSERT_NE(newMap, nullptr);
                typeAndLeave(newMap->TxtWidth, "64");
                typeAndLeave(newMap->TxtHeight, "64");
                newMap->BtnOK->click();
            },
            "File > New Map");
        ASSERT_EQ(CurrentMap, 0);
    }
};

} // namespace

TEST_F(MapMaker, AMapMadeFromNothingIsSavedAsTheEditorShowedIt)
{
    ASSERT_EQ(SectionLibrary.worlds().size(), 1u) << "the start-up found the game's sections";
    ASSERT_EQ(FeatureLibrary.worlds().size(), 1u) << "and its features";

    // New Map, 64 x 64 tiles.
    ASSERT_NO_FATAL_FAILURE(makeNewMap());
    ASSERT_EQ(map().Width(), 128);
    ASSERT_EQ(map().Height(), 128);
    const std::vector<uint8_t> draft = map().Minimap.data();
    ASSERT_GE(window->Canvas->width(), 720) << "room for every point the run presses";
    ASSERT_GE(window->Canvas->height(), 580);

    // Sections: the block dropped at tile (3, 2), the stone at tile (18, 8), which puts the
    // block down; a click on bare ground puts the stone down.
    tool("Sections");
    pickSection(0);
    ASSERT_EQ(SelectedSection->Name, "block.sct");
    click(QPoint(128, 96));
    EXPECT_TRUE(map().OverlayArea.Usable) << "the block floats over the map";
    pickSection(1);
    ASSERT_EQ(SelectedSection->Name, "stone.sct");
    click(QPoint(592, 272));
    click(QPoint(40, 560));
    EXPECT_FALSE(map().OverlayArea.Usable) << "both sections are down";

    // Heights: the 2 x 2 brush raising by 30, dragged along the grid row at y = 320.
    tool("Height");
    window->ScrollInterval->setValue(30);
    window->ScrollHeightCursorSize->setValue(2);
    drag(64, 256, 320);

    // Features: both trees chosen, sprayed with radius 1 at full density along y = 480.
    tool("Features");
    const auto& trees = FeatureLibrary.worlds()[0]->categories()[0]->features();
    ASSERT_EQ(trees.size(), 2u);
    const int top = window->TabFeatureCategory->height() + 2;
    pick(window->PicFeatures, QPoint(10, top + 3));
    pick(window->PicFeatures, QPoint(10, top + trees[0]->Height + 33), Qt::RightButton);
    ASSERT_EQ(SelectedFeatures.size(), 2u);
    window->ScrollRadius->setValue(1);
    run("mnuFeatureDensity_10");
    drag(400, 496, 480);

    // Start positions: player 1 at (300, 200), player 2 at (700, 420).
    tool("Special");
    pick(window->PicSpecial, QPoint(10, 10));
    ASSERT_EQ(SelectedStartPosition, 1);
    click(QPoint(300, 200));
    pick(window->PicSpecial, QPoint(10, 70));
    ASSERT_EQ(SelectedStartPosition, 2);
    click(QPoint(700, 420));

    // The final minimap, from the tiles the map now has.
    QAction* refresh = window->action("mnuSpecialCreateHighQualityMini");
    ASSERT_TRUE(refresh->isEnabled());
    run(refresh);
    EXPECT_NE(map().Minimap.data(), draft);

    // Map Settings.
    EXPECT_TRUE(openThrough<FrmMapSettings>("mnuMapSettings", [](FrmMapSettings& dialog) {
        typeAndLeave(dialog.TxtMissionName, "Shoals");
        typeAndLeave(dialog.TxtMissionDescription, "Two rocks and a wood");
        typeAndLeave(dialog.TxtPlayers, "2");
        dialog.TabSettings->SelectKey("settings");
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtGravity"), "90");
        typeAndLeave(dialog.findChild<QLineEdit*>("TxtSeaLevel"), "40");
        dialog.CmdOK->click();
    }));

    // Save As, zlib-packed.
    const QString saved = work.filePath("Shoals.ufo");
    user.answerFile(saved, 1);
    run("mnuFileSaveAs");
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + saved) << "the caption names the map's file";
    EXPECT_TRUE(user.messages().isEmpty()) << messages().toStdString();

    // The archive holds the map file, its settings and the credit, and nothing else.
    const int32_t archive = hpi::HPIOpen(saved.toStdString());
    ASSERT_NE(archive, 0);
    std::set<std::string> members;
    for (const std::string& member : fixture::archiveMembers(saved.toStdString()))
        members.insert(QString::fromStdString(member).toLower().toStdString());
    const auto tntBytes = hpi::HPIReadFile(archive, "maps\\Shoals.tnt");
    const auto otaBytes = hpi::HPIReadFile(archive, "maps\\Shoals.ota");
    hpi::HPIClose(archive);
    EXPECT_EQ(members,
        (std::set<std::string> { "maps\\shoals.tnt", "maps\\shoals.ota", "quorvane.txt" }));
    ASSERT_TRUE(tntBytes && otaBytes);
    const SavedMap file(*tntBytes);
    classTAMap& doc = map();

    // The map file is the document's: size, sea level, every grid, the tiles and the minimap.
    EXPECT_EQ(file.header[0], 8192);
    EXPECT_EQ(file.header[1], 128);
    EXPECT_EQ(file.header[2], 128);
    EXPECT_EQ(file.header[9], 40) << "the sea level set in Map Settings";
    EXPECT_EQ(doc.GetSealevel(), 40);
    ASSERT_EQ(file.tileMap.size(), doc.TileMap.size());
    for (size_t i = 0; i < file.tileMap.size(); ++i)
        ASSERT_EQ(int32_t(file.tileMap[i]), doc.TileMap[i]) << "tile position " << i;
    EXPECT_EQ(file.heights, doc.Heights);
    EXPECT_EQ(file.tiles, doc.TileData);
    ASSERT_EQ(file.features.size(), doc.FeatureMap.size());
    for (size_t i = 0; i < file.features.size(); ++i) {
        const auto shown = doc.featureAtCell(i);
        const uint16_t stored = file.features[i];
        ASSERT_EQ(bool(shown), stored < file.featureNames.size()) << "cell " << i;
        if (shown) {
            EXPECT_EQ(file.featureNames[stored], shown->Name) << "cell " << i;
        }
    }
    EXPECT_EQ(file.minimapWidth, 252);
    EXPECT_EQ(file.minimapHeight, 252);
    EXPECT_EQ(file.minimap, doc.Minimap.data());
    EXPECT_EQ(std::string(otaBytes->begin(), otaBytes->end()), doc.OTAText());

    // And it is the map that was made. The sections' tiles lie where they were dropped, every
    // other position shows the new map's blank tile.
    const std::vector<uint8_t> blank(1024, uint8_t(Blank));
    for (size_t row = 0; row < 64; ++row)
        for (size_t col = 0; col < 64; ++col) {
            std::vector<uint8_t> expected = blank;
            if (col >= 3 && col <= 4 && row >= 2 && row <= 3)
                expected = sctfixture::tilePattern(int((col - 3) + 2 * (row - 2)) + 1);
            else if (col == 18 && row == 8)
                expected = stone.tiles;
            ASSERT_EQ(file.tileAt(col, row), expected) << "tile " << col << ", " << row;
        }
    // The sections' heights, the brush's rise (30 for each event over a cell), bare ground
    // elsewhere.
    for (size_t row = 0; row < 128; ++row)
        for (size_t col = 0; col < 128; ++col) {
            int expected = 0;
            if (col >= 6 && col <= 9 && row >= 4 && row <= 7)
                expected = block.heights[(row - 4) * 4 + (col - 6)];
            else if (col >= 36 && col <= 37 && row >= 16 && row <= 17)
                expected = stone.heights[(row - 16) * 2 + (col - 36)];
            else if ((row == 20 || row == 21) && col >= 4 && col <= 17)
                expected = col == 4 || col == 17 ? 30 : 60;
            ASSERT_EQ(int(file.heights[row * 128 + col]), expected)
                << "cell " << col << ", " << row;
        }
    // A tree on every cell the spray passed over, and on no other.
    for (size_t row = 0; row < 128; ++row)
        for (size_t col = 0; col < 128; ++col) {
            const uint16_t stored = file.features[row * 128 + col];
            const bool sprayed = col >= 24 && col <= 32 && row >= 29 && row <= 31;
            ASSERT_EQ(stored < file.featureNames.size(), sprayed) << "cell " << col << ", " << row;
            if (sprayed) {
                EXPECT_TRUE(
                    file.featureNames[stored] == "Pine" || file.featureNames[stored] == "Spruce")
                    << file.featureNames[stored];
            }
        }
    // The minimap is the final one of the saved tiles.
    classMinimap final;
    final.HeaderWidth = 128;
    final.HeaderHeight = 128;
    std::vector<int32_t> positions(file.tileMap.begin(), file.tileMap.end());
    final.MiniMapGenerateFinal(positions, file.tiles);
    EXPECT_EQ(file.minimap, final.data());

    // The settings: what Map Settings was given, the size it computed, the two start positions.
    const SavedSettings settings(std::string(otaBytes->begin(), otaBytes->end()));
    EXPECT_EQ(settings.keys.at("missionname"), "Shoals");
    EXPECT_EQ(settings.keys.at("missiondescription"), "Two rocks and a wood");
    EXPECT_EQ(settings.keys.at("numplayers"), "2");
    EXPECT_EQ(settings.keys.at("gravity"), "90");
    EXPECT_EQ(settings.keys.at("size"), "4 x 4");
    EXPECT_EQ(settings.starts,
        (std::map<int, std::pair<int, int>> { { 1, { 300, 200 } }, { 2, { 700, 420 } } }));
    EXPECT_TRUE(user.messages().isEmpty()) << messages().toStdString();
}

// Tools that list maps find the minimap's picture by cutting rows and columns of index 100 from
// its edges; a new map's blank tile is index 100 too, so its picture must show it otherwise.
TEST_F(MapMaker, ANewMapsSavedMinimapCropsToItsWholePlayableArea)
{
    ASSERT_NO_FATAL_FAILURE(makeNewMap());

    // One section, at tile (18, 8): the top row and left column of the map stay blank.
    tool("Sections");
    pickSection(1);
    click(QPoint(592, 272));
    click(QPoint(40, 560));
    ASSERT_FALSE(map().OverlayArea.Usable);

    const QString saved = work.filePath("Blank.ufo");
    user.answerFile(saved, 1);
    run("mnuFileSaveAs");
    ASSERT_TRUE(QFileInfo::exists(saved)) << messages().toStdString();
    const int32_t archive = hpi::HPIOpen(saved.toStdString());
    ASSERT_NE(archive, 0);
    const auto tntBytes = hpi::HPIReadFile(archive, "maps\\Blank.tnt");
    hpi::HPIClose(archive);
    ASSERT_TRUE(tntBytes);
    const SavedMap file(*tntBytes);

    // The playable area is 2016 x 1920 pixels, a picture of 252 x 240.
    size_t left = 252, top = 252, right = 0, bottom = 0;
    for (size_t row = 0; row < 252; ++row)
        for (size_t col = 0; col < 252; ++col) {
            if (file.minimap[row * 252 + col] == Blank)
                continue;
            left = std::min(left, col);
            top = std::min(top, row);
            right = std::max(right, col + 1);
            bottom = std::max(bottom, row + 1);
        }
    EXPECT_EQ(
        std::vector<size_t>({ left, top, right, bottom }), std::vector<size_t>({ 0, 0, 252, 240 }))
        << "the crop finds the whole playable area";
    for (size_t row = 0; row < 240; ++row)
        for (size_t col = 0; col < 252; ++col)
            ASSERT_NE(file.minimap[row * 252 + col], Blank) << col << ", " << row;
    for (size_t i = 240 * 252; i < file.minimap.size(); ++i)
        ASSERT_EQ(file.minimap[i], Blank) << "the padding, row " << i / 252;
    // The blank tile shows as the game palette's nearest other colour to index 100.
    EXPECT_EQ(file.minimap[0], 225);
    EXPECT_EQ(file.minimap[239 * 252 + 251], 225);
}
