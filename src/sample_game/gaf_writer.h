// Writes sprite files in the game's GAF layout: sequences of raw, run-length and composed frames.
#pragma once

#include "features/gaf_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gaf {

struct SpriteFrame
{
    int16_t width = 1;
    int16_t height = 1;
    int16_t hotX = 0;
    int16_t hotY = 0;
    uint8_t compression = GafRaw;
    // Raw: the pixels. Run-length: the rows as runLengthRows makes them. Stored as given.
    std::vector<uint8_t> data;
    // When not empty, the frame is composed of these and its own data is not written.
    std::vector<SpriteFrame> subframes;
};

struct SpriteSequence
{
    std::string name; // written into the 32-byte field, cut at 32 bytes
    std::vector<SpriteFrame> frames;
};

// The whole file: header, entry offset table, entries, frame headers and pixel data.
std::vector<uint8_t> writeSprites(
    const std::vector<SpriteSequence>& sequences, uint32_t version = GafVersion);

// A raw frame of the given pixels (width x height bytes, row by row).
SpriteFrame rawFrame(
    int16_t width, int16_t height, std::vector<uint8_t> pixels, int16_t hotX = 0, int16_t hotY = 0);

// Run-length rows from the code bytes of each row: each row gets its 16-bit length first.
std::vector<uint8_t> runLengthRows(const std::vector<std::vector<uint8_t>>& rowCodes);

// A run-length frame that encodes the pixels, the transparent index as skipped runs.
SpriteFrame runLengthFrame(int16_t width, int16_t height, const std::vector<uint8_t>& pixels,
    int16_t hotX = 0, int16_t hotY = 0);

} // namespace gaf
