// Writes small GAF sprite files in code for tests: sequences of raw, run-length and composed
// frames, through the sprite writer of the sample game.
#pragma once

#include "sample_game/gaf_writer.h"

#include <cstdint>
#include <vector>

namespace fixture {

using GafFrame = gaf::SpriteFrame;
using GafSequence = gaf::SpriteSequence;

// The whole file: header, entry offset table, entries, frame headers and pixel data.
inline std::vector<uint8_t> writeGaf(
    const std::vector<GafSequence>& sequences, uint32_t version = gaf::GafVersion)
{
    return gaf::writeSprites(sequences, version);
}

// A raw frame of the given pixels (width x height bytes, row by row).
inline GafFrame gafRawFrame(
    int16_t width, int16_t height, std::vector<uint8_t> pixels, int16_t hotX = 0, int16_t hotY = 0)
{
    return gaf::rawFrame(width, height, std::move(pixels), hotX, hotY);
}

// Run-length rows from the code bytes of each row: each row gets its 16-bit length first.
inline std::vector<uint8_t> gafRunLengthRows(const std::vector<std::vector<uint8_t>>& rowCodes)
{
    return gaf::runLengthRows(rowCodes);
}

// A run-length frame that encodes the pixels, index 9 as skipped (transparent) runs.
inline GafFrame gafRunLengthFrame(int16_t width, int16_t height, const std::vector<uint8_t>& pixels,
    int16_t hotX = 0, int16_t hotY = 0)
{
    return gaf::runLengthFrame(width, height, pixels, hotX, hotY);
}

} // namespace fixture
