// One open map: the map file's contents in memory, its settings, its start positions, the
// floating selection, the view position and the tool state that belongs to one map.
#pragma once

#include "canvas/classMinimap.h"
#include "canvas/classRubberband.h"
#include "canvas/view_changes.h"
#include "document/feature_cell_list.h"
#include "document/member_digest.h"
#include "document/ota_file.h"
#include "platform/file_stamp.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class classFastWin;
class classFeature;
class classSection;
class QImage;
struct LoadedBitmap;
class QString;
namespace hpi {
class MemberBytes;
}

// A map document. It owns its arrays, minimap and rubber band; the feature objects of
// MapFeatures belong to the feature library and are shared (each entry counted in the feature's
// Holds); the floating selection may be a library section, shared the same way.
//
// Geometry: Width x Height cells of 16 x 16 pixels (header entries 1 and 2, both even); a tile
// is 32 x 32 pixels, 2 x 2 cells, 1024 bytes of palette indexes. Cells and tile positions are
// numbered row by row from the top-left.
//
// The class is kept in two halves: its data and files in document/, its drawing and editing in
// view/; each group below names the files that hold it. The document half calls its view half
// in four places only: MapInitialize shows a map just read (MapInitializeView), a new map
// makes its draft minimap, a save first offers to put the floating selection down, and
// Initialize lets go of the floating selection's holder.
class classTAMap
{
public:
    // document/classTAMap.cpp
    classTAMap();
    ~classTAMap();
    classTAMap(const classTAMap&) = delete;
    classTAMap& operator=(const classTAMap&) = delete;

    // The pointer is over the floating selection (0 off, -1 on).
    int16_t RegionMouseOver = 0;
    // The document holds a map; False means its slot in the open-maps list is free.
    bool MapLoaded = false;
    // The map's path without its extension; empty for a map never saved.
    std::string MapFilename;
    // Tile column and row shown at the left and top edges of the view.
    int32_t ViewX = 0;
    int32_t ViewY = 0;

    // The map's data. Public so that the document's operations, which live beside the parts of
    // the editor that use them, and the tests can reach it. Edits write single tile positions,
    // heights and feature cells through the setters below, which record them for the view; a
    // command that replaces a whole grid records the whole view instead.

    // The map file's header as last read or written: width at 1, height at 2, sea level at 9.
    std::array<int32_t, 16> TNTHeader {};
    // Tile number of each tile position, (Width/2) x (Height/2) entries.
    std::vector<int32_t> TileMap;
    // Height of each cell, Width x Height entries.
    std::vector<uint8_t> Heights;
    // Feature of each cell, Width x Height entries: NoFeature, VoidCell, or v >= 0 for
    // MapFeatures[v + 1]. Other values found in files are kept as they are.
    std::vector<int16_t> FeatureMap;
    // Tile graphics, 1024 bytes per tile, tile n at byte n * 1024.
    std::vector<uint8_t> TileData;
    // Feature names of the map file, entries 1..n (entry 0 unused); only used while loading.
    std::vector<std::string> FeatureNameList;
    // One checksum per whole tile of TileData.
    std::vector<int32_t> TileChecksums;
    // The map's settings by index 1..38 (entry 0 unused), Windows-1252 text as read or entered.
    std::array<std::string, 39> OTASettings;
    // What the settings file holds that the editor does not know (keys, comments, blocks such
    // as the units a mission places, special entries, an older editor's feature list, the
    // schemas after its own), written back with its own.
    ota::OtherKeys OTAOtherKeys;
    // Start positions of players 1..10 in map pixels (x right, z down); 0 means not set.
    std::array<int32_t, 11> StartX {};
    std::array<int32_t, 11> StartZ {};
    // The map's minimap; it stays with the document for the whole run.
    classMinimap Minimap;
    // The map's feature table, entries 1..n; entry 0 is never a feature. The table of record
    // once a map is loaded.
    std::vector<std::shared_ptr<classFeature>> MapFeatures;
    // The floating selection's tiles and heights; a fresh empty section after every reset.
    std::shared_ptr<classSection> OverlaySection;
    // The palette section the floating selection is a private copy of, which holds its count
    // in Holds; null for a lifted block and for the clipboard, which float themselves.
    std::shared_ptr<classSection> OverlayOrigin;
    // The floating selection's place and size in tiles; usable exactly while one exists.
    classRubberband OverlayArea;
    // The tile number the tile tool paints.
    int32_t SelectedTile = 0;
    // Cell indexes of the selected placed features, entries 1..n (entry 0 unused), each once.
    FeatureCellList SelectedFeatureCells;

    static constexpr int16_t NoFeature = -1;
    static constexpr int16_t VoidCell = -4;
    static constexpr size_t TileBytes = 1024;

    // --- Writing the cells ---
    // Each records the cells it writes as changed (canvas/view_changes.h), so the view draws
    // them once the act ends; a position or cell outside its grid is left alone.

    // The tile number of a tile position; its 2 x 2 cells are recorded.
    void setTile(size_t position, int32_t tile)
    {
        if (position >= TileMap.size())
            return;
        TileMap[position] = tile;
        const uint32_t tilesWide = uint32_t(std::max(Width() / 2, 1));
        const uint32_t row = uint32_t(position) / tilesWide;
        changes::recordSquare(
            this, int32_t(2 * (uint32_t(position) - row * tilesWide)), int32_t(2 * row), 2);
    }
    // The map's own height of a cell, under any floating selection (SetHeight writes the height
    // the cell shows).
    void setCellHeight(size_t cell, uint8_t height)
    {
        if (cell >= Heights.size())
            return;
        Heights[cell] = height;
        recordCell(cell);
    }
    // The feature cell's value: a number of the feature table, NoFeature or VoidCell.
    void setFeature(size_t cell, int16_t value)
    {
        if (cell >= FeatureMap.size())
            return;
        FeatureMap[cell] = value;
        recordCell(cell);
    }
    // The cell of the cell grids at that index changed.
    void recordCell(size_t cell) const
    {
        const uint32_t wide = uint32_t(std::max(Width(), 1));
        const uint32_t row = uint32_t(cell) / wide;
        changes::recordSquare(this, int32_t(uint32_t(cell) - row * wide), int32_t(row));
    }

    // Resets the document to a free slot: header, arrays, start positions, settings, floating
    // selection, name and view. The settings are cleared too, so a reused slot never writes the
    // previous map's settings into the next one's file.
    void Initialize();
    // Sets up a map just read: tile checksums and selected tile, then its view half
    // (MapInitializeView). Throws when the tile graphics hold no whole tile; the loader then
    // resets the document.
    void MapInitialize();
    // The sea-level control and the minimap frame of a map just read (view/classTAMap_view.cpp).
    void MapInitializeView();
    // Lets go of the map's features and resets the document.
    void MapClose();

    // Map size and tile-graphics size in megabytes, for the status bar.
    float MapFileSize() const;
    float MapTextureSize() const;

    // The map's width and height in 16-pixel cells.
    int32_t Width() const { return TNTHeader[1]; }
    int32_t Height() const { return TNTHeader[2]; }
    // Width and height in 512-pixel size units, rounded up.
    int32_t WidthUnit() const;
    int32_t HeightUnit() const;

    // --- Settings file ---
    // document/classTAMap_ota.cpp

    // Reads the settings file at that path (matched ignoring case beside its folder); without a
    // file, says so and takes the defaults. Throws when the file is there but cannot be read.
    void OTALoad(const std::string& OTAFileName);
    // Reads settings from the bytes of a settings file, then offers to place the features it
    // lists; the entries not placed are kept for the next save.
    void OTALoadText(std::string_view text);
    // Writes the settings file, replacing it only once the new one is complete. Throws on failure.
    // Only tests call it: the editor's saves take the bytes from OTAText, into the archive or
    // into a file committed together with the map file.
    void OTASave(const std::string& OTAFileName);
    // The bytes of the settings file (the size entry brought up to date first).
    std::string OTAText();
    // Stores the settings of a new map; entries without a default keep what they hold.
    void OTADefaults();
    // A copy of entries 0..38, with the size entry brought up to date first.
    void OTAGetSettings(std::vector<std::string>& otaCopy);
    // Takes otaSet's entries 0..38 (entries past 38 are ignored).
    void OTASetSettings(const std::vector<std::string>& otaSet);
    // "<WidthUnit> x <HeightUnit>".
    std::string sizeText() const;

    // --- Feature table ---
    // document/classTAMap_features.cpp

    // Builds the feature table from the raw feature block of a map file (132 bytes an entry, or
    // one byte for none) and clears the feature selection. A bad block is reported and leaves
    // the table as it was.
    void AnimationsCreateList(const std::vector<uint8_t>& AnimData);
    // Binds each name of FeatureNameList to the library's feature of that name, or to a
    // placeholder that keeps the name but has no picture.
    void MapLoadFeatures();
    // The cell value for the feature, adding it to the table first when no entry has its name.
    int16_t FeatureAdd(const std::shared_ptr<classFeature>& feature);
    // Places each listed feature (lists from index 1) on cell (x, z); names the library does not
    // know and cells outside the map are skipped. Which entries were placed, by the same index.
    std::vector<bool> OTAConvertFeatures(const std::vector<std::string>& FeatureNames,
        const std::vector<int32_t>& FeatureXPos, const std::vector<int32_t>& FeatureZPos);
    // The feature placed on a cell; nothing for no feature, a void cell, any other code, and a
    // number past the table (such cells are kept as they are).
    std::shared_ptr<classFeature> featureAtCell(size_t cell) const;

    // --- Map files, new maps, height maps and map bitmaps ---
    // document/classTAMap_tnt.cpp, classTAMap_new.cpp, classTAMap_imports.cpp

    // Reads the map file at Filename and the settings file beside it. Success is MapLoaded;
    // on failure the document is reset and the result says why, for the caller to tell the user.
    std::string LoadMap(const std::string& Filename);
    // Reads the map member Filename of the open archive HPI and its settings member (defaults
    // when there is none). Success is MapLoaded; on failure the document is reset. A bad member
    // is reported here and gives no reason back; for a member that cannot be opened the result
    // says why, for the caller to tell the user.
    std::string LoadMapHPI(
        const std::string& HPIFilename, int32_t HPI, const std::string& Filename);
    // Exports the map file and its settings file; both replace the old ones only when both are
    // complete. Failures are reported. Nothing is written when the user cancels the question
    // about a floating selection.
    void SaveTNT(const std::string& Filename);
    // The map file's bytes as SaveTNT writes them (for saving into an archive); TNTHeader takes
    // the header they are written with. Throws tnt::TooManyTilesError for a tile number above
    // 65535, FormatError for grids that disagree with the map's size.
    std::vector<uint8_t> tntFileBytes();
    // The same bytes made piece by piece while an archive is packed, read from the document's
    // arrays in place, which must not change until packing ends; TNTHeader takes the header at
    // once. Throws as tntFileBytes does.
    std::shared_ptr<const hpi::MemberBytes> tntFileMember();

    // A blank map of NewMapWidth x NewMapHeight tiles (1 to 2048 each; throws outside).
    void CreateNewMap(int32_t NewMapWidth, int32_t NewMapHeight);
    // Ten random start positions, each at least 100 pixels inside the map's edges.
    void CreateStartingPositions();
    // A map cut from a bitmap as read. A bitmap smaller than one tile, or one that makes more
    // tiles than a map file holds, is refused with a message: the result is then false and the
    // document stays free.
    bool CreateNewMapFromBMP(const LoadedBitmap& bitmap);

    // Heights from an 8-bit bitmap at least as large as the map, one pixel per cell.
    void HeightMapImport(const std::string& Filename);
    // The heights as a grey 8-bit bitmap, one pixel per cell.
    void HeightMapExport(const std::string& Filename);
    // The whole map picture as an 8-bit bitmap, under the progress window; can be cancelled.
    void ExportMapAsBMP(const std::string& Filename);

    // --- Map archives ---
    // document/classTAMap_ufo.cpp

    // The pack method the map was last saved or opened with (1 LZ77, 2 zlib); Save packs with
    // it, so a map saved for the base game stays readable there.
    int16_t PackMethod = 2;
    // The archive the map was last read from or saved as, when it stands in one; set and reset
    // whole.
    struct ArchiveOrigin
    {
        // Saving into that archive writes the map under this member and its settings member,
        // and keeps every other member, other maps among them.
        std::string archive;
        std::string member;
        // What the archive held under the two members when the map last read or wrote them: a
        // save into it asks first when another open map or another program changed them since.
        MemberDigest mapDigest;
        MemberDigest settingsDigest;
        // The archive's file when the map last read or wrote it: while it stands so, nobody
        // changed it since, and its members need not be read to tell.
        FileStamp stamp;
    };
    ArchiveOrigin Source;
    // Writes the map as an archive at archivePath(MapFilename) with pack method CompressType
    // (Filename is not used): its settings, its map file and the credit text, and every other
    // member the archive it replaces held, as it was. The map's members are named after the
    // archive, or after the member it was read from when that archive is the one written.
    // Members that cannot be read or kept, and the map's own members when another changed them
    // since the map read or wrote them, are named and the user asked first. Failures are
    // reported here; true when the archive was written, false also when the user cancelled.
    bool SaveMap(const std::string& Filename, int16_t CompressType);
    // The archive a map named MapName (a path without ".ufo") is saved as: the file beside it
    // whose name is the map's file name & ".ufo" in any case, as Windows finds it, else that
    // name as it stands.
    static std::string archivePath(const std::string& MapName);
    // Before a plain save: an archive at archivePath(MapFilename) that the map was neither read
    // from nor last saved as is replaced only when the user agrees, as Save As asks. False when
    // the user keeps it.
    bool mayReplaceOtherArchive() const;
    // The map's members are named after the file part of MapName (a path without ".ufo"), in
    // the game's Windows-1252.
    static std::string archiveTitle(const std::string& MapName);
    // Why a map named MapName cannot be saved as an archive, as a message naming Typed, the name
    // the user gave, or the map's file name when none was typed: its file name is a name
    // Windows cannot hold as a file name (also none at all before ".ufo"), holds a character the
    // game's names cannot, or one that would put its members outside "maps\". Nothing when it
    // can, and for a map never named.
    static std::optional<QString> archiveNameProblem(
        const std::string& MapName, const QString& Typed = QString());
    // Adds the credit text to the archive being packed as "Quorvane.txt"; false when it could
    // not be added.
    static bool SaveCopyright(int32_t FileHandle);
    // The credit text, four lines.
    static std::string copyrightText();

    // --- The map view: composing it, the pixel lookups, its geometry and scrolling ---
    // view/classTAMap_draw.cpp, classTAMap_view.cpp, classTAMap_heightfield.cpp,
    // classTAMap_contour.cpp, classTAMap_cell_heights.cpp

    // Composes the whole view into the canvas surface (tiles, the floating tiles, one overlay
    // view, features, start markers) and has the canvas painted again, the playable-area edges
    // over it. Whatever changed, this shows it. A failure is reported to the user.
    void DrawMap();
    // Draws what was recorded as changed since the view was last drawn (canvas/view_changes.h):
    // after a change of what the view shows, the whole view as DrawMap; otherwise what the
    // surface holds of the view is moved along with it, and only what comes into view and what
    // the drawing of the recorded cells can reach is composed and painted again. The window
    // calls it once an act that recorded a change ends; edits only record what they change.
    void drawChanges();
    // Composes the view into the canvas surface within its clip, without showing it.
    void compose();
    void DrawTiles();
    void DrawGrid();
    void DrawFeatures();
    void DrawStartingLocations();
    // The playable area's right and bottom edges over a 32-bit picture of the whole canvas.
    void DrawBounds(QImage& canvas) const;
    // The sea-level slider and the strip of heights 0..255 beside it.
    void DrawSeaLevel();
    // Tile index of a map pixel in TileMap, cell index in FeatureMap; -1 off the map.
    int32_t GetMapIndex(int32_t x, int32_t y) const;
    int32_t GetMapAttrIndex(int32_t x, int32_t y) const;
    // The same for a map pixel worked out in 64 bits by the tools; -1 off the map.
    int32_t cellAt(int64_t x, int64_t y) const;
    // The square of a FeatureMap cell as a rectangle of map cells.
    QRect cellSquare(int32_t cell) const;
    // The height a cell shows: the floating selection's where it covers the cell and carries
    // heights, else the map's; 0 for a cell outside the height grid.
    uint8_t GetHeight(int32_t Index) const;
    // Stores a height where GetHeight reads it; a cell outside the height grid is left alone.
    void SetHeight(int32_t Index, uint8_t Height);

    // The heightfield over the tiles: each cell's corner raised by half its height and joined
    // to its right and lower neighbours, in the colour of its height band. DrawOverHeight reads
    // the heights through the floating selection and reports nothing. With WithTiles the map's
    // tiles are drawn first, strip by strip with the lines, as DrawTiles would draw them.
    void DrawHeight(bool WithTiles = false);
    void DrawOverHeight(bool WithTiles = false);
    // The contour map over the tiles: lines of equal height at every multiple of the contour
    // interval and at the sea level, raised by half their level. DrawOverHeightMesh reads the
    // heights through the floating selection. WithTiles as for DrawHeight.
    void DrawHeightMesh(bool WithTiles = false);
    void DrawOverHeightMesh(bool WithTiles = false);

    int32_t GetSealevel() const { return TNTHeader[9]; }
    // Stored as given; callers pass 0..255. The heightfield and the contour view are drawn with
    // it: while one is shown, a new level records the whole view as changed.
    void SetSealevel(int32_t Value);
    // Moves the view's top-left corner to tile (xPos, yPos), keeping the scroll bars in step,
    // and redraws. An axis out of the bar's range stays; the arguments get the values used.
    // Pending window events run before the redraw, unless LetEventsRun is false: the canvas's
    // auto-scroll passes false, so its ticks never run mouse events or further ticks inside.
    void ScrollMap(int32_t& xPos, int32_t& yPos, bool LetEventsRun = true);
    // The canvas scroll bars' ranges and visibility from the canvas and map sizes.
    void ResizeMapScrollBars();
    // The full refresh of the view: scroll bars, sea level, drawing, tile palette, minimap.
    void Refresh();

    // --- Resizing ---
    // view/classTAMap_resize.cpp

    // Gives the map NewWidth x NewHeight tiles (1 to 2048 each; throws outside), anchored at the
    // top-left corner: what fits stays, new area is tile 0, height 0 and no feature. A floating
    // selection is put down first; the view goes to the top-left corner, the feature selection
    // is emptied and a draft minimap made. Align and Tile are accepted and have no effect.
    void ResizeMap(int32_t NewWidth, int32_t NewHeight, int32_t Align, bool Tile);

    // --- Editing: the tools, the floating selection, compression ---
    // view/classTAMap_tools*.cpp, classTAMap_overlay.cpp

    // The one entry from the canvas into the editing tools: X, Y canvas pixels, Button the mask
    // of the event (1 left, 2 right, 4 middle, 0 none), MouseMove false for a press. Refreshes
    // the status read-out and the tool cursor, then with a button hands the event to the
    // current tool. A tool that fails is reported and the whole view recorded as changed.
    void ToolsProcess(int32_t X, int32_t Y, int16_t Button, bool MouseMove);
    // Sets the heights of the rectangle last dragged on the canvas (SelectionRubberband) to
    // nHeight, varied by up to nRandom.
    void ToolsRegionHeight(uint8_t nHeight, uint8_t nRandom);
    // Puts the floating selection down, then lifts the rectangle Area (canvas pixels, the
    // rectangle just dragged) into a new one; Area is cut back to the map. The features
    // selected before are let go of, as by Select All, Paste and a dropped palette section.
    void OverlaySet(classRubberband& Area);
    // Puts the floating selection down into the map; nothing without one. The flag is passed
    // as false by every caller and changes nothing. A put-down that fails is reported and
    // leaves the map as it was, the selection still floating.
    void OverlayPaste(bool Flag = false);
    // Deletes the selected features when there are any, else discards the floating selection.
    void OverlayClear();
    // Floats the palette's section at the view's top-left tile and clears the palette choice.
    void OverlayPut();
    // Floats a private copy of the palette's section, its own layers, with its top-left tile at
    // (Left, Top), after putting any floating selection down; the library's section is never
    // changed through it. False, with nothing floated, when no section is chosen or the
    // selection floating before could not be put down.
    bool OverlayPutAt(int32_t Left, int32_t Top);
    // Lifts the whole map, tiles and heights.
    void OverlaySelectAll();
    // Moves the floating selection to the tile under Area's top-left corner (canvas pixels).
    void OverlayReposition(const classRubberband& Area);
    // Places and shows the floating selection's outline over the view, or hides it.
    void OverlayRefreshView();
    // Whether canvas pixel (X, Y) is on the floating selection's outline or inside it; sets
    // RegionMouseOver and the canvas pointer.
    void OverlayCheckMouseOver(int32_t X, int32_t Y);
    // Every height of the floating selection becomes Value.
    void OverlaySetHeight(uint8_t Value);
    // Puts a floating selection that carries tiles down into the map, as the tile tool is
    // taken or begins a stroke: the tool paints the map's own tiles, which such a block hides
    // and would overwrite when it is put down. Nothing for a selection without tiles.
    void OverlayAnchorTiles();

    // --- The clipboard and the fills ---
    // view/classTAMap_clipboard.cpp, classTAMap_map_features.cpp,
    // classTAMap_tile_palette.cpp, classTAMap_compress.cpp

    // Copies the floating selection into the clipboard; true when it was copied. A selection
    // without both tiles and heights is refused with a message.
    bool ClipCopy();
    // Copies the floating selection to the clipboard and, only when that worked, discards it.
    void ClipCut();
    // Floats the clipboard at the view's top-left tile.
    void ClipPaste();
    // Adds the floating selection to the section palette's shown category.
    void CopySection();
    // Repeats the floating selection over the whole map, the layers it carries.
    void OverlayFill();
    // Repeats the palette's section over the whole map.
    void FillMap();
    // Repeats the palette's section inside the floating selection.
    void FillOverlay();
    // The palette choice is let go: no section is chosen, the palette shows none framed, and
    // with HideCursor the canvas's section outline goes too.
    static void ClearSectionChoice(bool HideCursor);
    // Selects the placed features whose pictures meet Area (canvas pixels); Area is cut back
    // to the map.
    void FeaturesSelect(classRubberband& Area);
    // Scatters the palette's chosen features over the floating selection's cells, one cell
    // past it on the right and below, at FeatureDensity within the fill's heights and padding.
    void FeaturesFillOverlay();
    // Removes the features of those same cells; void cells stay.
    void FeaturesRemoveRegion();
    // Removes every feature of the map and empties its feature table; void cells stay.
    void FeaturesRemoveAll();
    // Removes the tile graphics that no tile position refers to and reports the result.
    void CompressMap();
    // Redraws the tile palette: every tile of the map in a grid at a 34-pixel pitch, from the
    // palette's scroll position, the selected one framed.
    void TileCreatePalette();
    // The tile palette's scroll range: one step per row of tiles.
    void TileResizeScroll();
    // Selects the tile under (X, Y) of the tile palette's picture; a gap selects nothing.
    void TileSelect(int32_t X, int32_t Y);

    // --- The map's minimap ---
    // view/classTAMap_minimap.cpp

    // The draft (point samples) and final (average tile colours) pictures of the map's tiles.
    void MiniMapCreateDraft();
    void MiniMapCreateFinal();
    // While the minimap window is shown: the picture, the view frame and the start dots.
    void MiniMapRefresh();
    // Sizes the minimap's view frame from the canvas and, with Use, centres it on (x, y) (a
    // point of the shown minimap, or with CanvasCoord a tile column and row) and moves the
    // view to match.
    void MiniMapUpdateView(float x, float y, bool CanvasCoord, bool Use = true);
    void MinimapDrawStartingLocations();
    // The minimap as a 252 x 252 bitmap file; failures are reported.
    bool MinimapImport(const QString& Filename);
    bool MinimapExport(const QString& Filename);

private:
    // The helpers sit in the file of the group they serve.

    // The work of DrawMap and drawChanges: everything composed anew, or what the surface holds
    // kept and moved along with the view, and only what comes into view and what changedCells
    // reach composed.
    void redrawView(bool everything, const QRect& changedCells);
    // Composes the whole view over the one the canvas kept and stops the program where the two
    // differ (CheckKeptViews).
    void checkKeptView(classFastWin& canvas, const QRect& view);

    // Before a save: with a floating selection, asks whether to paste it first. Yes puts it
    // down, No saves the map without it and leaves it floating; false when the user cancelled
    // and nothing is to be written.
    bool askToPasteOverlay();
    // Why a map whose tile numbers do not fit a map file is not written, for Save and Export.
    QString tooManyTilesMessage() const;
    // Lowers Holds of table entries 1..n; a failing entry is skipped.
    void releaseFeatures();
    // TileChecksums made anew, one for each tile of TileData.
    void rebuildTileChecksums();
    // The minimap takes the map's size, then a draft of its tiles.
    void makeDraftMinimap();

    // The floating selection's cell index of a map cell it covers with heights, else -1.
    int64_t overlayCell(int32_t Index) const;
    // The section counted in Holds while the selection floats: the palette section it copies,
    // else the floating section itself.
    classSection& overlayHolder() const;
    // The work of OverlayPaste, under a guard the caller holds; false when the selection could
    // not be put down and still floats.
    bool putDown();
    // Lifts a rectangle of tiles inside the map as a new floating selection; nothing of the map
    // changes unless the whole lift succeeds. False when nothing was lifted.
    bool lift(
        int32_t Left, int32_t Top, int32_t Wide, int32_t High, bool WithTiles, bool WithHeights);
    // The hold, put-down and private copy of OverlayPutAt, without the drawing.
    bool floatPaletteCopy(int32_t Left, int32_t Top);
    // OverlayArea: the floating section's size with its top-left tile at (Left, Top), usable.
    void placeOverlay(int32_t Left, int32_t Top);
    // A block dropped at the view's corner takes the filters' layers and is shown; the palette
    // choice is let go.
    void showDroppedBlock();
    // Lets go of the floating selection: no section, no area, outline hidden.
    void letGoOfOverlay();
    // Repeats a section over the whole map with the layers asked for, built aside and swapped in.
    void fillFrom(classSection& Section, bool WithTiles, bool WithHeights);
    // SelectedTile back to 0 when the tile set no longer holds it.
    void keepSelectedTile();
    // Empties SelectedFeatureCells, as a new selection replaces the old one, and records the
    // view as changed when it held cells, whose frames then go; true when it did.
    bool deselectFeatures();

    // Set while a floating-selection operation runs, so one started from its event pump is
    // refused.
    bool mOverlayRunning = false;
    // The tile tool's stroke: the map pixel the pointer was last at while the left button
    // paints, set by its press and cleared by every other press.
    std::optional<std::pair<int64_t, int64_t>> mTileStroke;

    // The status read-out and the tool cursor for the pointer at (X, Y).
    void ToolsUpdateCursor(int32_t X, int32_t Y, int16_t Button);
    // The tools, by ToolType. CursorLeft and CursorTop are the tool cursor's corner.
    void ToolsSections(int32_t CursorLeft, int32_t CursorTop, int32_t X, int32_t Y, int16_t Button,
        bool MouseMove);
    void ToolsFeatures(int32_t X, int32_t Y, int16_t Button, bool MouseMove);
    void ToolsHeight(int32_t X, int32_t Y, int16_t Button);
    void ToolsStartPositions(int32_t X, int32_t Y, int16_t Button);
    // A press paints the block under the pointer; a movement paints every block on the line
    // from the pointer's last place in the stroke, so a quick drag leaves no gaps.
    void ToolsTiles(int32_t X, int32_t Y, int16_t Button, bool MouseMove);
    // The map tile (bx, by) takes SelectedTile; nothing off the map.
    void paintTile(int64_t bx, int64_t by);
    // The height brush's left and right buttons on one cell; (a, b) is the cell's offset in
    // the brush, Size the brush's side in cells.
    void raiseCell(int32_t cell, int32_t a, int32_t b, int32_t Size);
    void lowerCell(int32_t cell);
    // The spray: the chosen features scattered around the pointer (left) or erased (right).
    void sprayFeatures(int32_t X, int32_t Y, int16_t Button);
    // Whether the cell at (col, row) and the cells Padding steps around it in the eight compass
    // directions lie within the fill's heights; cells off the map are not looked at.
    bool heightsAllowFeature(int64_t col, int64_t row) const;

    // Appends to SelectedFeatureCells the cells of the view (and seven rows below it) whose
    // feature's picture meets the rectangle, in map pixels, edges included.
    void selectFeaturesMeeting(int64_t left, int64_t top, int64_t right, int64_t bottom);

    // The map feature number of the table entry of that name (ignoring case), -1 for none.
    int32_t featureNumber(const std::string& Name) const;
    // Appends the feature to the table and holds it; its map feature number.
    int16_t listFeature(const std::shared_ptr<classFeature>& feature);
    // Map feature number by lower-case name, and the table length it was made for: rebuilt
    // when the table's length is not that one.
    mutable std::unordered_map<std::string, int32_t> mFeatureNumbers;
    mutable size_t mFeatureNumbersFor = SIZE_MAX;
};
