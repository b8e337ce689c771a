// The SCT section file on disk: reading with every field checked, writing byte for byte.
#include "sections/sct_format.h"

#include "platform/byte_reader.h"
#include "platform/text.h"

#include <limits>

namespace sct {

namespace {

// The header stores every offset as a signed 32-bit value, so no file may grow past int32 max
// bytes.
constexpr uint64_t MaxFileBytes = uint64_t(std::numeric_limits<int32_t>::max());
// A section file's grid holds signed 16-bit tile numbers.
constexpr uint64_t MaxFileTiles = 32768;

// Computed in 64 bits: each side is below 2^31, so the product stays below 2^62.
uint64_t cells(const Header& h) { return uint64_t(h.Width) * uint64_t(h.Height); }

// Bytes per height entry. A 0 for any other version tells readContents to read no heights.
size_t heightEntry(int32_t version)
{
    if (version == Version3)
        return HeightEntryV3;
    if (version == Version2)
        return HeightEntryV2;
    return 0;
}

// The block [offset, offset + length) must lie inside data.
void checkBlock(const ByteReader& in, int64_t offset, uint64_t length, const char* what)
{
    // An empty block passes at any offset, even a negative one, e.g. NumTiles 0 with PtrTiles -1.
    if (length == 0)
        return;
    // The offset is converted to size_t only after it is known not to be negative.
    if (offset < 0 || !in.fits(size_t(offset), size_t(length)))
        throw FormatError(
            std::string(what) + " lie outside the file", uint64_t(offset < 0 ? 0 : offset));
}

} // namespace

Header readHeader(std::span<const uint8_t> data)
{
    ByteReader in(data);
    Header h;
    h.Version = in.i32();
    h.PtrMini = in.i32();
    h.NumTiles = in.i32();
    h.PtrTiles = in.i32();
    h.Width = in.i32();
    h.Height = in.i32();
    h.PtrData = in.i32();
    return h;
}

void checkHeader(const Header& h)
{
    if (h.Width < 0 || h.Height < 0)
        throw FormatError("negative section size", OffWidth);
    if (h.NumTiles < 0)
        throw FormatError("negative tile count", OffNumTiles);
    // Widths and heights are at most 2^31, so their product fits; keep the blocks addressable.
    if (cells(h) * 18 > MaxFileBytes)
        throw FormatError("section too large", OffWidth);
    if (h.NumTiles > 0 && h.PtrTiles < 0)
        throw FormatError("negative offset of the tile images", OffPtrTiles);
    if (cells(h) > 0 && h.PtrData < 0)
        throw FormatError("negative offset of the tile grid", OffPtrData);
}

uint64_t neededBytes(const Header& h)
{
    uint64_t tilesEnd = 0;
    // Each block's end is computed only when the block is non-empty, so an unused offset adds
    // nothing. The larger of the two ends is returned.
    if (h.NumTiles > 0)
        tilesEnd = uint64_t(h.PtrTiles) + uint64_t(h.NumTiles) * TileBytes;
    uint64_t gridEnd = 0;
    // Bytes per cell are 2 + 4 × entry: 18 for version 3, 34 for version 2, 2 for an unknown
    // version. Example: PtrData 1052 with a 2×2 version-3 grid ends at 1052 + 72 = 1124.
    if (cells(h) > 0)
        gridEnd = uint64_t(h.PtrData) + cells(h) * (2 + 4 * heightEntry(h.Version));
    return tilesEnd > gridEnd ? tilesEnd : gridEnd;
}

Contents readContents(std::span<const uint8_t> data)
{
    Contents c;
    c.header = readHeader(data);
    const Header& h = c.header;
    checkHeader(h);
    ByteReader in(data);
    const uint64_t m = cells(h);

    // Bounds are checked before subspan, which does no checking of its own.
    checkBlock(in, h.PtrTiles, uint64_t(h.NumTiles) * TileBytes, "the tile images");
    if (h.NumTiles > 0) {
        auto tiles = in.data().subspan(size_t(h.PtrTiles), size_t(h.NumTiles) * TileBytes);
        c.tiles.assign(tiles.begin(), tiles.end());
    }

    if (m == 0)
        return c;
    // With NumTiles 0 and a non-empty grid, the first tile number read fails the range test below.
    checkBlock(in, h.PtrData, m * 2, "the tile grid");
    in.seek(size_t(h.PtrData));
    c.grid.resize(size_t(m));
    for (auto& t : c.grid) {
        t = in.i16();
        // in.pos() - 2 points back at the offending 16-bit number.
        if (t < 0 || t >= h.NumTiles)
            throw FormatError("tile number outside the section's tiles", in.pos() - 2);
    }

    // Heights start as zeros, so a version without heights still yields 4 × cells entries.
    c.heights.assign(size_t(m) * 4, 0);
    size_t stride = heightEntry(h.Version);
    if (stride == 0)
        return c;
    // Heights sit directly after the grid, at PtrData + 2 × cells.
    checkBlock(in, int64_t(h.PtrData) + int64_t(m * 2), m * 4 * stride, "the heights");
    auto block = in.bytes(size_t(m) * 4 * stride);
    for (size_t k = 0; k < c.heights.size(); ++k)
        c.heights[k] = block[k * stride];
    return c;
}

std::vector<uint8_t> readThumbnail(const Header& h, std::span<const uint8_t> data)
{
    if (h.PtrMini <= 0)
        return std::vector<uint8_t>(MiniBytes, 0);
    ByteReader in(data);
    checkBlock(in, h.PtrMini, MiniBytes, "the thumbnail");
    auto mini = in.data().subspan(size_t(h.PtrMini), MiniBytes);
    return std::vector<uint8_t>(mini.begin(), mini.end());
}

Header headerFor(const Image& image)
{
    const uint64_t t = image.tiles.size();
    const uint64_t m = image.grid.size();
    const uint64_t e = image.heights.size();
    Header h;
    h.Version = VersionWritten;
    // The thumbnail follows the header, tiles, grid (2 bytes per cell) and heights (4 bytes each).
    // For one tile and a 2×2 grid: 28 + 1024 + 8 + 64 = 1124.
    h.PtrMini = int32_t(HeaderSize + t + 2 * m + 4 * e);
    // The tile count is rounded half to even. For example, 1536 bytes gives 1.5 tiles and so 2;
    // 2560 bytes gives 2.5 and so 2.
    h.NumTiles = int32_t(text::roundHalfEven(double(t) / double(TileBytes)));
    h.PtrTiles = int32_t(HeaderSize);
    h.Width = image.Width;
    h.Height = image.Height;
    h.PtrData = int32_t(HeaderSize + t);
    return h;
}

std::vector<uint8_t> writeImage(const Image& image, HeightFiller filler)
{
    if (image.Width < 0 || image.Height < 0)
        throw FormatError("negative section size");
    const uint64_t m = uint64_t(image.Width) * uint64_t(image.Height);
    // Four heights per cell, matching the (2 × Width) × (2 × Height) height grid.
    if (image.grid.size() != m || image.heights.size() != 4 * m)
        throw FormatError("the section's grid or heights do not match its size");
    // 32768 tiles of 1024 bytes each is the most the grid's signed tile numbers can address.
    if (image.tiles.size() > MaxFileTiles * TileBytes)
        throw FormatError("a section file holds at most 32768 tiles");
    // The same layout as headerFor, plus the full thumbnail, which is always written at 16384
    // bytes.
    const uint64_t total = HeaderSize + image.tiles.size() + 18 * m + MiniBytes;
    if (total > MaxFileBytes)
        throw FormatError("section too large to write");

    const Header h = headerFor(image);
    ByteWriter out;
    out.buffer().reserve(size_t(total));
    for (int32_t v : { h.Version, h.PtrMini, h.NumTiles, h.PtrTiles, h.Width, h.Height, h.PtrData })
        out.i32(v);
    out.bytes(image.tiles.data(), image.tiles.size());
    for (int16_t t : image.grid)
        out.i16(t);
    for (uint8_t height : image.heights) {
        out.u8(height);
        out.u8(filler.b1);
        out.u8(filler.b2);
        out.u8(filler.b3);
    }
    // A longer thumbnail is cut to 16384 bytes; a shorter one is zero-padded below.
    size_t mini = image.thumbnail.size() < MiniBytes ? image.thumbnail.size() : MiniBytes;
    out.bytes(image.thumbnail.data(), mini);
    out.zeros(MiniBytes - mini);
    // The buffer is moved out rather than copied.
    return std::move(out.buffer());
}

} // namespace sct
