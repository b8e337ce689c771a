// The map document: reset, set-up after a load, size figures and size units.
#include "document/classTAMap.h"
#include "platform/format_error.h"
#include "sections/classSection.h"
#include "support/program_test.h"
#include "support/scripted_window.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A loaded-looking document of w x h cells and the given number of tiles.
void shape(classTAMap& map, int32_t w, int32_t h, size_t tiles)
{
    map.TNTHeader[1] = w;
    map.TNTHeader[2] = h;
    map.TileMap.assign(size_t(w / 2) * size_t(h / 2), 0);
    map.Heights.assign(size_t(w) * size_t(h), 0);
    map.FeatureMap.assign(size_t(w) * size_t(h), classTAMap::NoFeature);
    map.TileData.assign(tiles * classTAMap::TileBytes, 0);
}

} // namespace

using MapDocument = ProgramTest;

TEST_F(MapDocument, SizeFiguresRoundWholeKilobytesHalfToEven)
{
    struct Case
    {
        int32_t w, h;
        size_t tiles;
        float fileSize, textureSize;
    } cases[] = {
        { 64, 64, 100, 120.0f / 1024, 100.0f / 1024 }, // 122880 bytes, exactly 120 KB
        { 32, 16, 1, 4.0f / 1024, 1.0f / 1024 }, // 3.5 KB goes up to 4
        { 32, 16, 2, 4.0f / 1024, 2.0f / 1024 }, // 4.5 KB goes down to 4
    };
    for (const auto& c : cases) {
        classTAMap map;
        shape(map, c.w, c.h, c.tiles);
        EXPECT_FLOAT_EQ(map.MapFileSize(), c.fileSize) << c.w << "x" << c.h << " " << c.tiles;
        EXPECT_FLOAT_EQ(map.MapTextureSize(), c.textureSize) << c.w << "x" << c.h << " " << c.tiles;
    }
}

TEST_F(MapDocument, SizeFiguresDoNotOverflowOnTheLargestMaps)
{
    // 40000 tiles are 40000 KB of graphics alone, past the 16-bit kilobyte count.
    classTAMap map;
    shape(map, 64, 64, 40000);
    EXPECT_FLOAT_EQ(map.MapTextureSize(), 40000.0f / 1024);
    EXPECT_FLOAT_EQ(map.MapFileSize(), 40020.0f / 1024);
}

TEST_F(MapDocument, SizeUnitsRoundUpToWhole512PixelUnits)
{
    struct Case
    {
        int32_t cells, units;
    } cases[] = {
        { 0, 0 }, { 2, 1 }, { 32, 1 }, { 34, 2 }, { 64, 2 }, { 66, 3 }, { 256, 8 },
        { 0x7FFFFFFE, 0x7FFFFFFE / 32 + 1 }, // the sum is taken in 64 bits
    };
    for (const auto& c : cases) {
        classTAMap map;
        map.TNTHeader[1] = c.cells;
        map.TNTHeader[2] = c.cells;
        EXPECT_EQ(map.WidthUnit(), c.units) << c.cells;
        EXPECT_EQ(map.HeightUnit(), c.units) << c.cells;
    }
}

TEST_F(MapDocument, InitializeLeavesOneElementArraysAndClearsSettings)
{
    classTAMap map;
    shape(map, 4, 4, 3);
    map.MapLoaded = true;
    map.MapFilename = "maps/island";
    map.ViewX = 3;
    map.ViewY = 4;
    map.SelectedTile = 2;
    map.StartX[10] = 100;
    map.StartZ[1] = 200;
    map.OTASettings[4] = "a hint from the previous map";
    map.OverlayArea.Usable = true;
    map.RegionMouseOver = -1;
    map.Minimap.data()[0] = 7;

    map.Initialize();

    EXPECT_EQ(map.TileMap, std::vector<int32_t>({ 0 }));
    EXPECT_EQ(map.Heights, std::vector<uint8_t>({ 0 }));
    EXPECT_EQ(map.FeatureMap, std::vector<int16_t>({ 0 }));
    EXPECT_EQ(map.TileData, std::vector<uint8_t>({ 0 }));
    EXPECT_EQ(map.TileChecksums, std::vector<int32_t>({ 0 }));
    EXPECT_EQ(map.FeatureNameList, std::vector<std::string>({ "" }));
    EXPECT_EQ(map.SelectedFeatureCells, std::vector<int32_t>({ 0 }));
    ASSERT_EQ(map.MapFeatures.size(), 1u);
    EXPECT_EQ(map.MapFeatures[0], nullptr);
    EXPECT_EQ(map.TNTHeader, (std::array<int32_t, 16> {}));
    EXPECT_EQ(map.StartX, (std::array<int32_t, 11> {}));
    EXPECT_EQ(map.StartZ, (std::array<int32_t, 11> {}));
    for (const auto& setting : map.OTASettings)
        EXPECT_EQ(setting, "");
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_FALSE(map.MapLoaded);
    EXPECT_EQ(map.MapFilename, "");
    EXPECT_EQ(map.ViewX, 0);
    EXPECT_EQ(map.ViewY, 0);
    EXPECT_EQ(map.SelectedTile, 0);
    // The pointer state and the minimap are not the document's to reset.
    EXPECT_EQ(map.RegionMouseOver, -1);
    EXPECT_EQ(map.Minimap.data()[0], 7);
}

TEST_F(MapDocument, InitializeLetsGoOfTheFloatingSelection)
{
    classTAMap map;
    ASSERT_NE(map.OverlaySection, nullptr);
    auto floating = std::make_shared<classSection>();
    floating->Name = "cliff.sct";
    floating->Holds = 2;
    map.OverlaySection = floating;
    map.OverlayArea.Left = 1;
    map.OverlayArea.Top = 2;
    map.OverlayArea.Width = 3;
    map.OverlayArea.Height = 4;
    map.OverlayArea.Usable = true;

    map.Initialize();
    EXPECT_EQ(floating->Holds, 1);
    ASSERT_NE(map.OverlaySection, nullptr);
    EXPECT_NE(map.OverlaySection, floating);
    EXPECT_EQ(map.OverlaySection->Name, "");
    EXPECT_EQ(map.OverlaySection->Holds, 0);
    EXPECT_FALSE(map.OverlayArea.Usable);
    EXPECT_EQ(map.OverlayArea.Width, 0);

    // A floating copy of a palette section is counted in the palette section's holds.
    auto palette = std::make_shared<classSection>();
    palette->Holds = 1;
    map.OverlayOrigin = palette;
    map.OverlayArea.Usable = true;
    map.Initialize();
    EXPECT_EQ(palette->Holds, 0);
    EXPECT_EQ(map.OverlayOrigin, nullptr);
}

TEST_F(MapDocument, MapInitializeMakesOneChecksumPerWholeTileAndSetsUpTheView)
{
    ScriptedWindow window;

    classTAMap map;
    shape(map, 2, 2, 1);
    map.SetSealevel(40);
    map.SelectedTile = 5;
    map.MapInitialize();
    EXPECT_EQ(map.TileChecksums.size(), 1u);
    EXPECT_EQ(map.SelectedTile, 0);
    EXPECT_EQ(window.statusTexts, QStringList { "Initializing map..." });
    // The sea-level control is set from the map.
    EXPECT_EQ(window.seaLevelSliders, std::vector<int32_t> { 40 });

    // A partial tile at the end has no checksum of its own.
    map.TileData.resize(3 * classTAMap::TileBytes + 10);
    map.MapInitialize();
    EXPECT_EQ(map.TileChecksums.size(), 3u);
}

TEST_F(MapDocument, MapInitializeFillsTheChecksums)
{
    // Equal tiles give equal checksums: the set-up fills the list, it does not just size it.
    classTAMap map;
    shape(map, 2, 2, 2);
    map.TileData[5] = 1;
    map.TileData[classTAMap::TileBytes + 5] = 1;
    map.MapInitialize();
    ASSERT_EQ(map.TileChecksums.size(), 2u);
    EXPECT_EQ(map.TileChecksums[0], map.TileChecksums[1]);
    map.TileData[5] = 2;
    map.MapInitialize();
    EXPECT_NE(map.TileChecksums[0], map.TileChecksums[1]);
}

TEST_F(MapDocument, MapInitializeFailsWithoutAWholeTile)
{
    classTAMap map;
    map.TileData.assign(1023, 0);
    EXPECT_THROW(map.MapInitialize(), FormatError);
}
