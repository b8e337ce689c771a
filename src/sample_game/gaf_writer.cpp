// Writes sprite files in the game's GAF layout.
#include "sample_game/gaf_writer.h"

#include "features/feature_image.h"
#include "platform/byte_reader.h"

namespace gaf {

namespace {

// Writes a frame's header at the end of out and its data after it; returns the header's offset.
size_t writeFrame(ByteWriter& out, const SpriteFrame& f)
{
    const size_t at = out.size();
    out.i16(f.width);
    out.i16(f.height);
    out.i16(f.hotX);
    out.i16(f.hotY);
    out.u8(TransparentIndex);
    out.u8(f.compression);
    out.u8(uint8_t(f.subframes.size()));
    out.u8(0);
    out.u32(0);
    // The header is 24 bytes: 16 are written before this field, so the size plus 8 lands at the
    // header's end.
    out.u32(uint32_t(out.size() + 8)); // the data follows the header
    out.u32(0);
    // Without subframes the frame's own bytes follow the header as they are.
    if (f.subframes.empty()) {
        out.bytes(f.data.data(), f.data.size());
        return at;
    }
    // With subframes, the data is a table of their header offsets, which are patched in as each
    // subframe is written after the table.
    const size_t table = out.size();
    out.zeros(4 * f.subframes.size());
    for (size_t i = 0; i < f.subframes.size(); ++i)
        out.patchU32(table + 4 * i, uint32_t(writeFrame(out, f.subframes[i])));
    return at;
}

// Codes of one row: skips for the transparent index, literals for the rest, at most 64 pixels a
// literal and 127 a skip.
std::vector<uint8_t> encodeRow(const uint8_t* row, size_t width)
{
    // A row of T, T, T, 5, 6 (T transparent) gives 0x07 (3 << 1 | 1), then 0x04 ((2 - 1) << 2),
    // then 5 and 6.
    std::vector<uint8_t> codes;
    size_t x = 0;
    while (x < width) {
        size_t n = 0;
        if (row[x] == TransparentIndex) {
            while (x + n < width && row[x + n] == TransparentIndex && n < 127)
                ++n;
            // An odd byte marks a skip; 127 keeps n << 1 | 1 within a byte.
            codes.push_back(uint8_t(n << 1 | 1));
        } else {
            while (x + n < width && row[x + n] != TransparentIndex && n < 64)
                ++n;
            // A literal's low two bits are zero; at most 64 pixels keeps (n - 1) << 2 within 252.
            codes.push_back(uint8_t((n - 1) << 2));
            codes.insert(codes.end(), row + x, row + x + n);
        }
        x += n;
    }
    return codes;
}

} // namespace

std::vector<uint8_t> writeSprites(const std::vector<SpriteSequence>& sequences, uint32_t version)
{
    ByteWriter out;
    // The sequence offsets in the table are counted from the start of the buffer.
    out.u32(version);
    out.u32(uint32_t(sequences.size()));
    out.u32(0);
    const size_t table = out.size();
    out.zeros(4 * sequences.size());
    for (size_t i = 0; i < sequences.size(); ++i) {
        const SpriteSequence& s = sequences[i];
        out.patchU32(table + 4 * i, uint32_t(out.size()));
        out.u16(uint16_t(s.frames.size()));
        out.u16(1);
        out.u32(0);
        out.fixedString(s.name, GafNameSize);
        const size_t list = out.size();
        out.zeros(GafFrameEntrySize * s.frames.size());
        for (size_t k = 0; k < s.frames.size(); ++k)
            out.patchU32(list + GafFrameEntrySize * k, uint32_t(writeFrame(out, s.frames[k])));
    }
    return out.buffer();
}

SpriteFrame rawFrame(
    int16_t width, int16_t height, std::vector<uint8_t> pixels, int16_t hotX, int16_t hotY)
{
    return SpriteFrame { width, height, hotX, hotY, GafRaw, std::move(pixels), {} };
}

std::vector<uint8_t> runLengthRows(const std::vector<std::vector<uint8_t>>& rowCodes)
{
    ByteWriter out;
    for (const auto& codes : rowCodes) {
        // Each row is its code count as a 16-bit value, then its codes.
        out.u16(uint16_t(codes.size()));
        out.bytes(codes.data(), codes.size());
    }
    return out.buffer();
}

SpriteFrame runLengthFrame(
    int16_t width, int16_t height, const std::vector<uint8_t>& pixels, int16_t hotX, int16_t hotY)
{
    std::vector<std::vector<uint8_t>> rows;
    // Pixels are read row by row, width bytes to a row; a height of zero or less gives no rows.
    for (int16_t y = 0; y < height; ++y)
        rows.push_back(encodeRow(pixels.data() + size_t(y) * size_t(width), size_t(width)));
    return SpriteFrame { width, height, hotX, hotY, GafRunLength, runLengthRows(rows), {} };
}

} // namespace gaf
