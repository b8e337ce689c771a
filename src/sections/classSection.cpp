// One section: its data and the rules for holding and releasing it.
#include "sections/classSection.h"

#include "platform/pixels/pixels.h"
#include "sections/section_globals.h"

#include <memory>

// Clears names, sizes, holder counts and all arrays; RegionTiles, RegionHeight and ExportBuffer
// are left as they are.
void classSection::Initialize()
{
    Name.clear();
    HPIName.clear();
    Filename.clear();
    KeptName.clear();
    Width = 0;
    Height = 0;
    Hold = 0;
    Holds = 0;
    Selected = 0;
    TileData.clear();
    TileList.clear();
    MapData.clear();
    HeightData.clear();
    MinimapData.clear();
}

void classSection::Copy(const std::string& cName, int32_t cWidth, int32_t cHeight,
    std::span<const uint8_t> cTileData, std::span<const int32_t> cTileList,
    std::span<const int16_t> cMapData, std::span<const uint8_t> cHeightData)
{
    // Built apart first: the arrays given may be this section's own.
    std::vector<uint8_t> tiles(cTileData.begin(), cTileData.end());
    std::vector<int32_t> list(cTileList.begin(), cTileList.end());
    std::vector<int16_t> grid(cMapData.begin(), cMapData.end());
    std::vector<uint8_t> heights(cHeightData.begin(), cHeightData.end());
    Name = cName;
    Width = cWidth;
    Height = cHeight;
    TileData = std::move(tiles);
    TileList = std::move(list);
    MapData = std::move(grid);
    HeightData = std::move(heights);
    // The thumbnail is rebuilt from the new tiles. Setting Hold to -1 marks the copy as
    // memory-only, so FreeSection and FreeMini never release its arrays.
    CreateMinimap();
    Hold = -1;
}

void classSection::SetSection(classSection& NewSection, const std::string& DefaultName) const
{
    // A section named "Clip", or one with no name, takes DefaultName.
    const std::string& name = (Name == "Clip" || Name.empty()) ? DefaultName : Name;
    NewSection.Copy(name, Width, Height, TileData, TileList, MapData, HeightData);
}

void classSection::FreeMini()
{
    // Swapping with an empty vector gives back the memory; clear() would keep the capacity.
    if (Hold == 0)
        std::vector<uint8_t>().swap(MinimapData);
}

void classSection::releaseData()
{
    std::vector<uint8_t>().swap(TileData);
    std::vector<int16_t>().swap(MapData);
    std::vector<uint8_t>().swap(HeightData);
}

void classSection::FreeSection()
{
    // The arrays are released only when no holder remains and the section is not memory-only.
    if (Holds <= 0 && Hold == 0)
        releaseData();
    // This section may itself be the palette's choice: keep it alive until the end.
    std::shared_ptr<classSection> previous = SelectedSection;
    // The palette's choice is matched by name, so another section with the same name is also
    // replaced by an empty one.
    if (!SelectedSection || SelectedSection->Name == Name)
        SelectedSection = std::make_shared<classSection>();
    Selected = 0;
}

void classSection::UpdateTileList()
{
    // With less than one tile, TileList keeps its old contents.
    if (TileData.size() < pixels::TileBytes)
        return;
    TileList.assign(TileData.size() / pixels::TileBytes, 0);
    pixels::CreateTileChecksumList(TileData, TileList, int32_t(TileList.size()) - 1);
}

void classSection::ClearBuffer() { std::vector<uint8_t>().swap(ExportBuffer); }

bool classSection::tilesUsable() const
{
    // Negative sizes are rejected first, and the product is taken in 64 bits, so Width x Height
    // cannot overflow.
    if (Width < 0 || Height < 0 || MapData.size() != uint64_t(Width) * uint64_t(Height))
        return false;
    const int32_t tiles = tileCount();
    // Read unsigned, as tileNumberAt does, so a negative entry counts as 32768..65535.
    for (int16_t t : MapData)
        if (uint16_t(t) >= tiles)
            return false;
    return true;
}

bool classSection::heightsUsable() const
{
    // Each tile holds 2 x 2 height cells, hence 4 x Width x Height.
    return Width >= 0 && Height >= 0 && HeightData.size() == 4 * uint64_t(Width) * uint64_t(Height);
}
