// One map's 252 x 252 minimap: its picture bytes, where the picture sits in them, the draft and
// final pictures, showing it with the view rectangle and start dots, turning a click into a
// scroll, its block of the map file and its bitmap files.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The rectangle of the minimap window that marks the part of the map the main view shows, in
// picture pixels, as last placed; the window shows it as kept here.
struct MinimapViewRectangle
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = false;
};
extern MinimapViewRectangle MinimapViewShape;

// Shows or hides the view rectangle where it was last placed.
void showMinimapViewShape(bool visible);
// The view rectangle back to hidden and empty (tests).
void resetMinimapDisplay();

class classMinimap
{
public:
    static constexpr int32_t Side = 252;
    static constexpr size_t DataSize = size_t(Side) * Side; // 63504 picture bytes
    static constexpr size_t BlockSize = DataSize + 8; // the two sizes, then the picture
    static constexpr uint8_t Background = 100; // what the picture holds where no map is

    classMinimap();

    // The entry of palette (blue, green, red, reserved each) nearest to the colour of index 100,
    // other than 100 itself: the sum of the differences of red, green and blue, the lowest of
    // equally near entries. The picture shows it where the map shows index 100, since tools that
    // list maps find the picture by cutting rows and columns of index 100 from its edges.
    static uint8_t BackgroundStandIn(const std::array<uint8_t, 1024>& palette);

    // The map's size in 16-pixel cells; set by the document before anything else runs.
    int32_t HeaderWidth = 0;
    int32_t HeaderHeight = 0;
    // The playable area in map pixels.
    int32_t TNTMapWidth = 0;
    int32_t TNTMapHeight = 0;
    // The picture's size inside the 252 x 252 buffer.
    int32_t MiniMapWidth = 0;
    int32_t MiniMapHeight = 0;
    // The size the picture is shown at in the minimap window.
    int32_t MiniMapScaleWidth = 0;
    int32_t MiniMapScaleHeight = 0;

    // Playable area and picture size from HeaderWidth and HeaderHeight: the longer side 252,
    // the other in proportion, rounded down; then the size it is shown at.
    void MiniMapCalculateDimensions();
    // Scrolls the main view to the tile a point of the shown minimap stands for, or with
    // CanvasCoord to tile column x, row y.
    void MiniMapDrawCanvasView(int32_t x, int32_t y, bool CanvasCoord);
    // Point samples of the tiles over the playable area, one per picture pixel; the rest of the
    // buffer holds index 100, and a sample of index 100 becomes its stand-in. Stops at a tile
    // number that lies outside the tile graphics.
    void MiniMapGenerateDraft(std::span<const int32_t> MapData, std::span<const uint8_t> TileData);
    // Each tile reduced to the palette colour nearest its average (the stand-in for index 100),
    // sampled over the playable area as the draft samples it, under the progress window. Reads the
    // map's own arrays and holds off the map commands meanwhile, since window events run; arrays
    // that grow, shrink or move all the same end the picture where it stands.
    void MiniMapGenerateFinal(
        const std::vector<int32_t>& MapData, const std::vector<uint8_t>& TileData);
    // Dots around the start positions (map pixels, entries 1..10) on the shown picture only.
    void MinimapDrawStartingLocations(
        const std::array<int32_t, 11>& PlayerPosX, const std::array<int32_t, 11>& PlayerPosY);
    // The size the picture is shown at: the picture's height for the longer side.
    void MiniMapResizeScale();
    // Sizes the view rectangle to the canvas; with Use, also moves the main view so that the
    // rectangle is centred on the picture point (x, y), or with CanvasCoord to tile (x, y).
    void MiniMapUpdateView(float x, float y, bool CanvasCoord, bool Use);
    // Places and sizes the view rectangle after the main view's scroll bars.
    void MiniMapViewPosition();
    // Draws the picture, stretched, into the minimap window's picture.
    void MiniMapRefresh();

    // Takes the 63504 picture bytes at the start of pixels (the block after its two sizes, which
    // are never read). The buffer is filled with index 100 first, so that a short block leaves
    // nothing of an earlier map; then FormatError reports the short block.
    void MiniMapLoad(std::span<const uint8_t> pixels);
    // Reads a 252 x 252 8-bit bitmap's pixels as they are (no palette conversion), but for
    // index 100 inside the picture's size, which becomes its stand-in, and shows them. An empty
    // name does nothing; a bad file or size is reported and changes nothing.
    bool Import(const QString& Filename);
    // Writes the whole buffer as a 252 x 252 8-bit bitmap in the game palette, replacing the
    // file only once it is complete; a failure is reported.
    bool Export(const QString& Filename) const;
    // Writes the block (252, 252, then the picture) into MapBuffer at position. False, writing
    // nothing, when MapBuffer has no room for all 63512 bytes there.
    bool WriteMinimap(std::span<uint8_t> MapBuffer, size_t position) const;

    // The picture: 252 rows of 252 palette indexes, top row first; always 63504 bytes.
    std::vector<uint8_t>& data() { return MiniMapData; }
    const std::vector<uint8_t>& data() const { return MiniMapData; }

private:
    // Calls sample(buffer index, tile number, x, y in the tile) for each picture pixel, row by
    // row, stepping over the playable area in fractional steps, and rowDone(row) after each
    // row; stops at a tile position outside MapData or when sample or rowDone returns false.
    // False when stopped.
    template <class Sample, class RowDone>
    bool sampleTiles(std::span<const int32_t> MapData, Sample&& sample, RowDone&& rowDone);
    // Sizes the view rectangle; its width and height less one pixel, as last computed.
    void sizeViewRectangle(int32_t& c, int32_t& e);

    std::vector<uint8_t> MiniMapData;
};
