// Writes small BMP files for tests.
#include "support/bmp_fixture.h"

#include <QFile>

#include <stdexcept>

namespace fixture {

namespace {

// Little-endian, the byte order in which BMP fields are stored.
void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint8_t byteOr0(const std::vector<uint8_t>& bytes, size_t i)
{
    return i < bytes.size() ? bytes[i] : 0;
}

} // namespace

// Builds a 54-byte header (14 file bytes, 40 info bytes) followed by the palette and the pixels;
// the palette is written only for 8 bits or fewer.
std::vector<uint8_t> bmpBytes(const BmpFields& fields)
{
    size_t entries = fields.bitCount <= 8 ? fields.paletteEntries : 0;
    // Rows are padded to a multiple of 4 bytes: width 5 at 8 bits gives (40 + 31) / 32 * 4 = 8.
    size_t stride = (size_t(fields.width) * fields.bitCount + 31) / 32 * 4;
    size_t offBits = 54 + entries * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, uint32_t(offBits + stride * size_t(fields.height)));
    putU32(out, 0);
    putU32(out, uint32_t(offBits));
    putU32(out, 40);
    putU32(out, uint32_t(fields.width));
    // A negative height marks rows stored top to bottom.
    putU32(out, uint32_t(fields.topDown ? -fields.height : fields.height));
    putU16(out, 1);
    putU16(out, fields.bitCount);
    putU32(out, fields.compression);
    putU32(out, 0);
    putU32(out, 2835);
    putU32(out, 2835);
    putU32(out, fields.clrUsed);
    putU32(out, 0);
    for (size_t i = 0; i < entries * 4; ++i)
        out.push_back(byteOr0(fields.palette, i));
    for (int32_t fileRow = 0; fileRow < fields.height; ++fileRow) {
        // Bottom-up files store the last picture row first.
        int32_t row = fields.topDown ? fileRow : fields.height - 1 - fileRow;
        for (size_t c = 0; c < stride; ++c) {
            // Only 8-bit pixels are copied; the padding, and every byte at other bit counts, is 0.
            bool pixel = fields.bitCount == 8 && c < size_t(fields.width);
            out.push_back(pixel ? byteOr0(fields.pixels, size_t(row) * fields.width + c) : 0);
        }
    }
    return out;
}

// 256 four-byte entries whose first byte is i, so no two entries are equal.
std::vector<uint8_t> distinctPalette()
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(uint8_t(i));
        palette.push_back(uint8_t(255 - i));
        palette.push_back(uint8_t(i / 2));
        palette.push_back(uint8_t(i));
    }
    return palette;
}

void patchU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value)
{
    // at() throws std::out_of_range if the patch runs past the end.
    bytes.at(offset) = uint8_t(value);
    bytes.at(offset + 1) = uint8_t(value >> 8);
}

void patchU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

void writeFile(const QString& path, std::span<const uint8_t> bytes)
{
    QFile file(path);
    // Failing to open throws, so a test cannot go on without its file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file " + path.toStdString());
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

std::vector<uint8_t> readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty vector, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = file.readAll();
    return std::vector<uint8_t>(all.begin(), all.end());
}

} // namespace fixture
