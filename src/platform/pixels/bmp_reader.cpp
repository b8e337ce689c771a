// Reading uncompressed BMP files and matching their colours to the game palette.
#include "platform/byte_reader.h"
#include "platform/pixels/pixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

namespace pixels {

namespace {

constexpr uint16_t BmpMagic = 0x4D42; // "BM"
constexpr size_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;

// What the reader needs to know of a BMP file once its sizes have been checked.
struct BmpLayout
{
    BitmapInfoHeader header;
    size_t pixelOffset = 0;
    size_t stride = 0;
    size_t rows = 0;
    bool topDown = false;
    size_t paletteOffset = 0;
    size_t colours = 0;
};

// Gives nothing for a path that is not a regular file, a size that cannot be read or is too large,
// or a failed open, read or allocation.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path)
{
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed))
        return std::nullopt;
    uintmax_t length = std::filesystem::file_size(path, failed);
    if (failed || length > uintmax_t(SIZE_MAX / 2))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    try {
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

BitmapInfoHeader readInfoHeader(ByteReader& r)
{
    BitmapInfoHeader h;
    h.biSize = r.u32();
    h.biWidth = r.i32();
    h.biHeight = r.i32();
    h.biPlanes = r.u16();
    h.biBitCount = r.u16();
    h.biCompression = r.u32();
    h.biSizeImage = r.u32();
    h.biXPelsPerMeter = r.i32();
    h.biYPelsPerMeter = r.i32();
    h.biClrUsed = r.u32();
    h.biClrImportant = r.u32();
    return h;
}

bool knownBitCount(uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Checks every size of the file against its real length; throws FormatError when one lies.
BmpLayout parseBmp(std::span<const uint8_t> file)
{
    ByteReader r(file);
    if (r.u16() != BmpMagic)
        throw FormatError("not a BMP file", 0);
    // parseBmp checks every later offset against the real buffer length through r.fits.
    r.skip(8); // bfSize and the reserved words: the real length counts, not what bfSize says
    BmpLayout bmp;
    uint32_t offBits = r.u32();
    bmp.header = readInfoHeader(r);
    const BitmapInfoHeader& h = bmp.header;
    // Longer info headers are accepted but only their first 40 bytes are read. The palette starts
    // after the whole header, as biSize gives it.
    if (h.biSize < InfoHeaderBytes || !r.fits(FileHeaderBytes, h.biSize))
        throw FormatError("unsupported or truncated info header", FileHeaderBytes);
    // INT32_MIN is refused because negating it to get a top-down row count would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        throw FormatError("bad picture size", 18);
    if (!knownBitCount(h.biBitCount))
        throw FormatError("unsupported bit count", 28);
    bool bitfields = h.biCompression == BiBitfields && (h.biBitCount == 16 || h.biBitCount == 32);
    if (h.biCompression != BiRgb && !bitfields)
        throw FormatError("compressed bitmaps are not supported", 30);

    bmp.topDown = h.biHeight < 0;
    bmp.rows = size_t(bmp.topDown ? -int64_t(h.biHeight) : int64_t(h.biHeight));
    // This bound keeps width times rows within int32, which BMPInfo relies on for Size.
    if (uint64_t(h.biWidth) * bmp.rows > uint64_t(INT32_MAX))
        throw FormatError("picture too large", 18);
    // Rows are padded to whole 4-byte words: width 10 at 8 bits gives (80 + 31) / 32 * 4 = 12
    // bytes.
    bmp.stride = (size_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    bmp.paletteOffset = FileHeaderBytes + h.biSize;
    if (h.biBitCount <= 8) {
        // A biClrUsed of 0 means a full table: 8 bits gives 256 entries of 4 bytes, 1024 bytes in
        // all.
        size_t most = size_t(1) << h.biBitCount;
        bmp.colours = h.biClrUsed == 0 ? most : h.biClrUsed;
        if (bmp.colours > most || !r.fits(bmp.paletteOffset, bmp.colours * 4))
            throw FormatError("bad palette length", 46);
    }
    bmp.pixelOffset = offBits;
    // A row longer than the whole file is refused before the product stride * rows is checked.
    if (offBits < bmp.paletteOffset || bmp.stride > file.size()
        || !r.fits(offBits, bmp.stride * bmp.rows))
        throw FormatError("pixel data outside the file", 10);
    return bmp;
}

// On success, file holds the bytes the layout's offsets point into, so the caller must keep it
// while it uses them.
std::optional<BmpLayout> readBmp(const std::string& path, std::vector<uint8_t>& file)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    file = std::move(*bytes);
    try {
        return parseBmp(file);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

struct Colour
{
    int blue, green, red;
};

Colour entryOf(std::span<const uint8_t> palette, size_t index)
{
    // An entry past the end of the span reads as black. A short file palette or game palette
    // therefore maps its missing entries to black.
    if (index * 4 + 3 > palette.size())
        return { 0, 0, 0 };
    return { palette[index * 4], palette[index * 4 + 1], palette[index * 4 + 2] };
}

// The lowest game entry of the same colour, else the nearest by squared distance (lowest wins
// a tie), so a picture always converts the same way.
uint8_t nearestGameIndex(Colour c, std::span<const uint8_t> game)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        Colour g = entryOf(game, size_t(i));
        int db = c.blue - g.blue, dg = c.green - g.green, dr = c.red - g.red;
        int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            // An exact match cannot be beaten, so the search stops there.
            if (distance == 0)
                break;
        }
    }
    return uint8_t(best);
}

} // namespace

int16_t BMPInfo(const std::string& Path, int32_t& Size, BitmapInfoHeader& Header)
{
    std::vector<uint8_t> file;
    auto bmp = readBmp(Path, file);
    if (!bmp)
        return 0;
    Header = bmp->header;
    Size = int32_t(size_t(bmp->header.biWidth) * bmp->rows);
    return 1;
}

int16_t LoadBMP(const std::string& Path, std::span<uint8_t> Pixels, std::span<uint8_t> Palette)
{
    std::vector<uint8_t> file;
    auto bmp = readBmp(Path, file);
    // BMPInfo accepts every checked layout, but only 8-bit uncompressed pictures load; anything
    // else returns 0.
    if (!bmp || bmp->header.biBitCount != 8 || bmp->header.biCompression != BiRgb)
        return 0;
    size_t width = size_t(bmp->header.biWidth);
    if (Pixels.size() < width * bmp->rows)
        return 0;
    for (size_t row = 0; row < bmp->rows; ++row) {
        // Bottom-up files are flipped so that row 0 of Pixels is always the top row.
        size_t fileRow = bmp->topDown ? row : bmp->rows - 1 - row;
        std::memcpy(Pixels.data() + row * width,
            file.data() + bmp->pixelOffset + fileRow * bmp->stride, width);
    }
    // Palette entries the file lacks stay 0. Entries are copied as the file stores them, 4 bytes
    // each in blue, green, red, reserved order.
    std::fill(Palette.begin(), Palette.end(), uint8_t(0));
    size_t paletteBytes = std::min(Palette.size(), bmp->colours * 4);
    std::memcpy(Palette.data(), file.data() + bmp->paletteOffset, paletteBytes);
    return 1;
}

void ConvertPalette(std::span<uint8_t> Pixels, int32_t LastIndex,
    std::span<const uint8_t> FilePalette, std::span<const uint8_t> GamePalette)
{
    if (LastIndex < 0)
        return;
    std::array<uint8_t, 256> map {};
    // All 256 indices are mapped, whatever the pixels hold, so every byte value has a target.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = nearestGameIndex(entryOf(FilePalette, i), GamePalette);
    // LastIndex is the last pixel converted, inclusive: 99 converts 100 pixels, never more than
    // Pixels holds.
    size_t count = std::min(Pixels.size(), size_t(LastIndex) + 1);
    for (size_t i = 0; i < count; ++i)
        Pixels[i] = map[Pixels[i]];
}

} // namespace pixels
