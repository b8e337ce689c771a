// One section: a block of terrain tiles with its tile grid, heights and thumbnail.
#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A rectangular block of Width x Height tiles of 32 x 32 pixels with its own de-duplicated tile
// images, a grid of tile numbers, a height per 16 x 16 cell and a 128 x 128 thumbnail. The same
// type is a library entry (backed by an SCT member of a game archive), the palette's choice, a
// map's floating selection and the clipboard; those holders share one object and count
// themselves in Holds. Empty arrays are empty vectors.
class QImage;

class classSection
{
public:
    std::string Name; // display name; for a library section also its SCT file name
    std::string HPIName; // the game archive holding the SCT member; empty for memory-only
    std::string Filename; // the SCT member path inside that archive
    int16_t RegionTiles = 0;
    int16_t RegionHeight = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t Holds = 0;
    int16_t Hold = 0; // on (-1): memory-only, never loaded or released
    int16_t Selected = 0; // on (-1) after LoadSection read the full data
    // The name an archive holds a library section under (it was filed from one, or exported);
    // empty for one that lives in memory only.
    std::string KeptName;

    void Initialize();
    void Copy(const std::string& cName, int32_t cWidth, int32_t cHeight,
        std::span<const uint8_t> cTileData, std::span<const int32_t> cTileList,
        std::span<const int16_t> cMapData, std::span<const uint8_t> cHeightData);
    void SetSection(classSection& NewSection, const std::string& DefaultName) const;

    // Width, Height and thumbnail from the SCT member; true when they were read.
    bool LoadMini();
    void FreeMini();
    // Tiles, grid and heights from the SCT member; true when the section is loaded. A section
    // that fails to read is left released.
    bool LoadSection();
    void FreeSection();

    void UpdateTileList();

    // Placement on a map's arrays (map sizes in tiles). PasteSection is true when the section
    // was pasted; a failure is reported to the user.
    bool PasteSection(int32_t StartX, int32_t StartY, int32_t MapWidth, int32_t MapHeight,
        std::vector<int32_t>& PasteMapData, std::vector<uint8_t>& PasteHeightData,
        std::vector<uint8_t>& PasteTileData, std::vector<int32_t>& PasteTileList);
    void CopySection(int32_t Left, int32_t Top, int32_t rWidth, int32_t rHeight, int32_t MapWidth,
        int32_t MapHeight, std::vector<int32_t>& rMapData, std::vector<uint8_t>& rHeightData,
        const std::vector<uint8_t>& rTileData);
    void FillMap(std::vector<int32_t>& fMapData, std::vector<uint8_t>& fHeightData,
        std::vector<uint8_t>& fTileData, std::vector<int32_t>& fTileList, int32_t fWidth,
        int32_t fHeight);
    void FillOverlay();
    uint8_t GetHeight(int32_t Index) const;
    void SetHeight(int32_t Index, uint8_t Height);
    void HeightSet(uint8_t Value);

    // Writes a loose SCT file; a failure is reported to the user. True when written.
    bool ExportSCT(const QString& Filename);
    // Builds the SCT image in ExportBuffer and hands it to the archive being created under
    // FileHandle as member Path + Name. Returns the archive library's result (0 on failure).
    int32_t ExportHPI(int32_t FileHandle, const std::string& Path);
    void CreateMinimap();
    void ClearBuffer();

    // Pictures. A palette entry is drawn into the section palette's picture at (xIndex, yIndex),
    // which then moves down one entry; the preview draws the tiles into the map canvas surface,
    // whose visible part is CanvasWidth x CanvasHeight pixels.
    void CreatePalette(int16_t& xIndex, int16_t& yIndex, bool DrawBorder, QImage& PicSections);
    void DrawTiles(int32_t Left, int32_t Top, int32_t ViewX, int32_t ViewY, int32_t MapWidth,
        int32_t MapHeight, int32_t CanvasWidth, int32_t CanvasHeight) const;
    // Bitmap files; failures are reported to the user. True when done.
    bool ExportBMP(const QString& Filename) const;
    bool ExportHeight(const QString& Filename) const;
    bool ImportHeight(const QString& Filename);
    // The most tiles a section built from a bitmap may have: its tile numbers are 16-bit.
    static constexpr int64_t MaxImportTiles = 32768;
    // Builds a memory-only section from a bitmap; false, with nothing changed, when the file
    // cannot be read as a bitmap of 1 to MaxImportTiles whole tiles.
    bool ImportBMP(const QString& Filename);
    // The name ImportBMP gives a section built from the bitmap Filename: its file name with
    // ".sct" in place of its extension.
    static QString importedName(const QString& Filename);

    const std::vector<uint8_t>& tileData() const { return TileData; }
    const std::vector<int32_t>& tileList() const { return TileList; }
    const std::vector<int16_t>& mapData() const { return MapData; }
    const std::vector<uint8_t>& heightData() const { return HeightData; }
    const std::vector<uint8_t>& minimapData() const { return MinimapData; }
    const std::vector<uint8_t>& exportBuffer() const { return ExportBuffer; }
    int32_t tileCount() const { return int32_t(TileData.size() / 1024); }

    // True when the grid has Width x Height entries that all name existing tiles.
    bool tilesUsable() const;
    // True when the height grid has (2 x Width) x (2 x Height) entries.
    bool heightsUsable() const;

private:
    void releaseData();
    // The tile number of a grid cell: 16 bits read unsigned, so a section holds as many tiles as
    // a map file can name (65536), and a whole large map can be lifted into one.
    int32_t tileNumberAt(size_t cell) const { return uint16_t(MapData[cell]); }

    std::vector<uint8_t> TileData; // 1024 bytes per tile, tile k at k x 1024
    std::vector<int32_t> TileList; // one checksum per tile
    std::vector<int16_t> MapData; // tile number of cell (c, r) at c + r x Width, see tileNumberAt
    std::vector<uint8_t> HeightData; // height of cell (c, r) at c + r x 2 x Width
    std::vector<uint8_t> MinimapData; // 128 x 128 palette indices
    std::vector<uint8_t> ExportBuffer;
};
