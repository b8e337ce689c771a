// The pixel and bitmap library: clipped block copies, masked sprites, lines and region grabs on
// 8-bit surfaces, tile cutting and checksums, and reading 8-bit BMP files.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixels {

// Every drawing operation clips to the surface (SurfaceWidth x SurfaceHeight, rows of
// SurfaceWidth bytes, top row first) and to its buffers: a block or line partly or wholly
// outside writes only the part inside, and no byte outside SurfaceBits, Source or Destination
// is ever read or written. Images are rows of Width bytes, top row first.

// A rectangle of the surface, [Left, Right) x [Top, Bottom), that an operation given it also
// keeps to: the pixels outside stay as they are, as those past the surface's edges do.
struct Clip
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = INT32_MAX;
    int32_t Bottom = INT32_MAX;
};

// Copies the Width x Height block of Source to the surface with its top-left corner at (x, y).
void WriteTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    const Clip& Within = {});

// Sets the pixels of the straight line from (x1, y1) to (x2, y2), both ends included, to the
// low 8 bits of Color. The pixels set are the same whether or not the line leaves the surface.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t Color, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, const Clip& Within = {});

// Places the image like WriteTile; pixels equal to MaskColor leave the surface as it is when
// ClearFlag is 1 and are written as BackColor when ClearFlag is 0.
void ClearTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    int32_t MaskColor, int32_t BackColor, int32_t ClearFlag, const Clip& Within = {});

// The pixels of an image that are not its mask colour, as runs along each row: a sprite drawn
// from them copies its runs instead of testing every pixel.
struct OpaqueRuns
{
    struct Run
    {
        int32_t Row;
        int32_t Start; // column of the run's first pixel
        int32_t Length;
    };
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<Run> Runs; // row by row, left to right
};
// Finds the runs of the Width x Height image (as far as Source reaches) whose pixels differ
// from MaskColor.
OpaqueRuns FindOpaqueRuns(
    std::span<const uint8_t> Source, int32_t Width, int32_t Height, int32_t MaskColor);
// Draws the image Runs were found in as ClearTile does with ClearFlag 1: the same pixels, but
// only the opaque ones are visited.
void DrawOpaqueRuns(int32_t x, int32_t y, int32_t SurfaceWidth, int32_t SurfaceHeight,
    std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source, const OpaqueRuns& Runs,
    const Clip& Within = {});

// Places the image's silhouette like WriteTile: pixels equal to MaskColor leave the surface as
// it is, every other pixel is written as ReplaceColor.
void MaskTile(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<uint8_t> SurfaceBits, std::span<const uint8_t> Source,
    int32_t MaskColor, int32_t ReplaceColor, const Clip& Within = {});

// Copies the Width x Height block of the surface at (x, y) into Destination. Bytes of
// Destination whose pixel lies outside the surface keep their value.
void GetRegion(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t SurfaceWidth,
    int32_t SurfaceHeight, std::span<const uint8_t> SurfaceBits, std::span<uint8_t> Destination);

// Tiles are 32 x 32 pixels, 1024 bytes, top row first.
constexpr int32_t TileSide = 32;
constexpr size_t TileBytes = 1024;

// Writes one checksum for each tile 0..LastIndex of Tiles (as far as both arrays reach).
// Tiles with equal bytes get equal checksums; a match is a hint only.
void CreateTileChecksumList(
    std::span<const uint8_t> Tiles, std::span<int32_t> Checksums, int32_t LastIndex);

// Cuts the top-down Width x Height image into Int(Width/32) x Int(Height/32) tiles, tile rows
// top to bottom, the tiles of a row left to right; pixels past the last whole tile are ignored.
// Tiles that the tile buffer cannot hold are left out.
void CreateTilesFromBmp(
    std::span<const uint8_t> Pixels, std::span<uint8_t> Tiles, int32_t Width, int32_t Height);

// The BITMAPINFOHEADER of a BMP file, as the file holds it.
struct BitmapInfoHeader
{
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// Reads the header of an uncompressed BMP file. Non-zero when the file is one whose sizes hold;
// Size is then the number of pixel bytes LoadBMP delivers for an 8-bit file, biWidth x the
// number of rows. Nothing is changed on failure.
int16_t BMPInfo(const std::string& Path, int32_t& Size, BitmapInfoHeader& Header);

// Reads an uncompressed 8-bit BMP file: Pixels get one palette index per pixel, top row first,
// biWidth bytes per row; Palette gets up to 256 entries of blue, green, red, reserved, zeros
// past the file's colours. Zero (and nothing changed) for any other file or a short Pixels.
int16_t LoadBMP(const std::string& Path, std::span<uint8_t> Pixels, std::span<uint8_t> Palette);

// Turns pixels 0..LastIndex, indexes into FilePalette, into indexes of GamePalette (both
// blue, green, red, reserved): the lowest game entry of the same colour, else the nearest one.
void ConvertPalette(std::span<uint8_t> Pixels, int32_t LastIndex,
    std::span<const uint8_t> FilePalette, std::span<const uint8_t> GamePalette);

} // namespace pixels
