// Section files made in code for tests: SCT bytes written field by field, with any header field
// or height-entry layout overridable to make damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sctfixture {

struct SctFile
{
    int32_t version = 3;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> tiles;     // 1024 bytes per tile
    std::vector<int16_t> grid;      // width x height
    std::vector<uint8_t> heights;   // (2 x width) x (2 x height)
    std::vector<uint8_t> thumbnail; // 16384 bytes (shorter is zero-padded)
    // Bytes per height entry: 4 for version 3, 8 for version 2; the height is byte 0 and the
    // rest is filled with fillByte.
    int entryBytes = 4;
    uint8_t fillByte = 0xEE;
    // Header values written instead of the ones the layout gives.
    std::optional<int32_t> ptrMini, numTiles, ptrTiles, ptrData, headerWidth, headerHeight;
};

// 1024 bytes that differ from every other tile number's: byte k is (seed * 37 + k * 7) mod 256,
// with byte 0 = seed so a tile shows its number.
std::vector<uint8_t> tilePattern(int seed);

// A width x height section with one distinct tile per cell (tile k is tilePattern(k + 1)),
// heights counting up from 10 and a thumbnail of byte (i mod 251).
SctFile distinctTiles(int32_t width, int32_t height);

// The file image: header, tiles, grid, height entries, thumbnail.
std::vector<uint8_t> sctBytes(const SctFile& file);

// Little-endian 32-bit value at offset.
int32_t readI32(const std::vector<uint8_t>& bytes, size_t offset);
void writeI32(std::vector<uint8_t>& bytes, size_t offset, int32_t value);

} // namespace sctfixture
