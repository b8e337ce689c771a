// Writes small BMP files for tests: bottom-up or top-down, any palette length, and headers that
// lie about their sizes.
#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace fixture {

// What bmpBytes writes. The file is laid out honestly from these fields; a test that wants a
// lying file patches or cuts the bytes afterwards.
struct BmpFields
{
    int32_t width = 0;
    // Rows of the picture; written as a negative biHeight when topDown is set.
    int32_t height = 0;
    bool topDown = false;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    // biClrUsed as written; 0 stands for a full palette.
    uint32_t clrUsed = 0;
    // Palette entries actually written (normally what clrUsed says).
    uint32_t paletteEntries = 256;
    // Top row first, width bytes per row, for 8-bit files; missing bytes are 0.
    std::vector<uint8_t> pixels;
    // Four bytes per entry (blue, green, red, reserved); missing bytes are 0.
    std::vector<uint8_t> palette;
};

// Header offsets a test may patch.
constexpr size_t BfOffBits = 10;
constexpr size_t BiSize = 14;
constexpr size_t BiWidth = 18;
constexpr size_t BiHeight = 22;
constexpr size_t BiBitCount = 28;
constexpr size_t BiCompression = 30;
constexpr size_t BiClrUsed = 46;

std::vector<uint8_t> bmpBytes(const BmpFields& fields);
// A 256-entry palette of distinct colours: entry i is (blue i, green 255 - i, red i / 2, i).
std::vector<uint8_t> distinctPalette();

void patchU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void patchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

void writeFile(const QString& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> readFile(const QString& path);

} // namespace fixture
