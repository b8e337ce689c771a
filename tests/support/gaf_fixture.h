// Writes small GAF sprite files in code for tests: sequences of raw, run-length and composed
// frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct GafFrame
{
    int16_t width = 1;
    int16_t height = 1;
    int16_t hotX = 0;
    int16_t hotY = 0;
    uint8_t compression = 0;
    // Raw: the pixels. Run-length: the rows as gafRunLengthRows makes them. Stored as given.
    std::vector<uint8_t> data;
    // When not empty, the frame is composed of these and its own data is not written.
    std::vector<GafFrame> subframes;
};

struct GafSequence
{
    std::string name; // written into the 32-byte field, cut at 32 bytes
    std::vector<GafFrame> frames;
};

// The whole file: header, entry offset table, entries, frame headers and pixel data.
std::vector<uint8_t> writeGaf(
    const std::vector<GafSequence>& sequences, uint32_t version = 0x00010100);

// A raw frame of the given pixels (width x height bytes, row by row).
GafFrame gafRawFrame(
    int16_t width, int16_t height, std::vector<uint8_t> pixels, int16_t hotX = 0, int16_t hotY = 0);

// Run-length rows from the code bytes of each row: each row gets its 16-bit length first.
std::vector<uint8_t> gafRunLengthRows(const std::vector<std::vector<uint8_t>>& rowCodes);

// A run-length frame that encodes the pixels, index 9 as skipped (transparent) runs.
GafFrame gafRunLengthFrame(int16_t width, int16_t height, const std::vector<uint8_t>& pixels,
    int16_t hotX = 0, int16_t hotY = 0);

} // namespace fixture
