// Section files made in code for tests.
#include "support/sct_fixture.h"

namespace sctfixture {

namespace {

// Appends v as four little-endian bytes, lowest first. A negative value goes out as its
// two's-complement bit pattern.
void putI32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

} // namespace

// For example, seed 2 gives byte 1 = 2 * 37 + 7 = 81. Byte 0, which would be 74, is then
// overwritten with the seed.
std::vector<uint8_t> tilePattern(int seed)
{
    std::vector<uint8_t> tile(1024);
    for (int k = 0; k < 1024; ++k)
        tile[size_t(k)] = uint8_t(seed * 37 + k * 7);
    tile[0] = uint8_t(seed);
    return tile;
}

SctFile distinctTiles(int32_t width, int32_t height)
{
    SctFile f;
    f.width = width;
    f.height = height;
    // Grid entries are zero-based tile numbers, while pattern seeds start at 1, so cell k names
    // tile k, whose byte 0 is k + 1.
    for (int32_t k = 0; k < width * height; ++k) {
        auto t = tilePattern(k + 1);
        f.tiles.insert(f.tiles.end(), t.begin(), t.end());
        f.grid.push_back(int16_t(k));
    }
    // Values wrap in uint8_t: entries past index 245 start again from 0.
    for (int32_t i = 0; i < 4 * width * height; ++i)
        f.heights.push_back(uint8_t(10 + i));
    for (int i = 0; i < 16384; ++i)
        f.thumbnail.push_back(uint8_t(i % 251));
    return f;
}

// The header is seven 32-bit fields (28 bytes), so tiles start at 28, the grid at 28 + t and the
// height entries at 28 + t + 2m. For a 1 x 1 section, t = 1024, m = 1 and e = 4, so ptrData
// defaults to 1052 and ptrMini to 1052 + 2 + 16 = 1070.
std::vector<uint8_t> sctBytes(const SctFile& f)
{
    const int32_t t = int32_t(f.tiles.size());
    const int32_t m = int32_t(f.grid.size());
    const int32_t e = int32_t(f.heights.size());
    std::vector<uint8_t> out;
    putI32(out, f.version);
    putI32(out, f.ptrMini.value_or(28 + t + 2 * m + f.entryBytes * e));
    putI32(out, f.numTiles.value_or(t / 1024));
    putI32(out, f.ptrTiles.value_or(28));
    putI32(out, f.headerWidth.value_or(f.width));
    putI32(out, f.headerHeight.value_or(f.height));
    putI32(out, f.ptrData.value_or(28 + t));
    out.insert(out.end(), f.tiles.begin(), f.tiles.end());
    for (int16_t v : f.grid) {
        out.push_back(uint8_t(uint16_t(v)));
        out.push_back(uint8_t(uint16_t(v) >> 8));
    }
    for (uint8_t h : f.heights) {
        out.push_back(h);
        out.insert(out.end(), size_t(f.entryBytes - 1), f.fillByte);
    }
    out.insert(out.end(), f.thumbnail.begin(), f.thumbnail.end());
    // Zero-pads or cuts the thumbnail to exactly 16384 bytes past the computed data end. Header
    // overrides change only what the header claims, never where the data lies.
    out.resize(size_t(28 + t + 2 * m + f.entryBytes * e) + 16384, 0);
    return out;
}

// Reads without bounds checks; at + 3 must lie inside b.
int32_t readI32(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16
        | uint32_t(b[at + 3]) << 24);
}

// Patches bytes already made in place; for example, offset 8 holds numTiles and offset 24 holds
// ptrData.
void writeI32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

} // namespace sctfixture
