// The SCT section file on disk: header fields, a reader that checks every field against the
// bytes it has, and a writer that produces the exact file image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sct {

// Header: seven 32-bit signed little-endian values.
constexpr size_t HeaderSize = 28;
constexpr size_t OffVersion = 0;
constexpr size_t OffPtrMini = 4;
constexpr size_t OffNumTiles = 8;
constexpr size_t OffPtrTiles = 12;
constexpr size_t OffWidth = 16;
constexpr size_t OffHeight = 20;
constexpr size_t OffPtrData = 24;

constexpr int32_t VersionWritten = 3;
// Version 3 keeps each height in a 4-byte entry, version 2 in an 8-byte one; other versions
// carry no heights the reader understands.
constexpr int32_t Version3 = 3;
constexpr int32_t Version2 = 2;
constexpr size_t HeightEntryV3 = 4;
constexpr size_t HeightEntryV2 = 8;

constexpr size_t TileBytes = 1024;
constexpr size_t MiniSide = 128;
constexpr size_t MiniBytes = MiniSide * MiniSide;

struct Header
{
    int32_t Version = 0;
    int32_t PtrMini = 0;
    int32_t NumTiles = 0;
    int32_t PtrTiles = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t PtrData = 0;
};

// What a section file holds, in the section's own shapes.
struct Contents
{
    Header header;
    std::vector<uint8_t> tiles; // NumTiles x 1024 bytes
    std::vector<int16_t> grid; // Width x Height tile numbers, each below NumTiles
    std::vector<uint8_t> heights; // (2 x Width) x (2 x Height), zero when the version has none
};

// The bytes 1..3 that follow each height byte; the loose-file and archive writers differ.
struct HeightFiller
{
    uint8_t b1, b2, b3;
};
constexpr HeightFiller LooseFileFiller { 0xFF, 0xFF, 0x00 };
constexpr HeightFiller ArchiveFiller { 0x01, 0x00, 0x00 };

// The header at the start of data. Throws FormatError when fewer than 28 bytes are there.
Header readHeader(std::span<const uint8_t> data);

// Checks the header's sizes on their own: width, height and tile count not negative, and the
// products small enough to address. Throws FormatError otherwise.
void checkHeader(const Header& header);

// The number of bytes a file must hold for the tiles, grid and heights its header describes
// (the thumbnail aside). Call after checkHeader.
uint64_t neededBytes(const Header& header);

// Reads tiles, grid and heights of a whole file. Every offset, count and tile number of the grid
// is checked against data; throws FormatError on the first that does not hold.
Contents readContents(std::span<const uint8_t> data);

// The 16384 thumbnail bytes at PtrMini; zeros when PtrMini is 0 or negative. Throws FormatError
// when the thumbnail does not lie inside data.
std::vector<uint8_t> readThumbnail(const Header& header, std::span<const uint8_t> data);

// What the writers are given: the section's arrays as they stand.
struct Image
{
    int32_t Width = 0;
    int32_t Height = 0;
    std::span<const uint8_t> tiles;
    std::span<const int16_t> grid;
    std::span<const uint8_t> heights;
    std::span<const uint8_t> thumbnail; // written as 16384 bytes, zero-padded when shorter
};

// The header the writers put in front of image.
Header headerFor(const Image& image);

// The whole file image: header, tiles, grid, one 4-byte entry per height, thumbnail. Throws
// FormatError when the grid or heights do not match the size, the tiles are more than the
// grid's signed numbers reach (32768), or the file would pass 2 GiB.
std::vector<uint8_t> writeImage(const Image& image, HeightFiller filler);

} // namespace sct
