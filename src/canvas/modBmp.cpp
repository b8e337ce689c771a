// Reading and writing the program's 8-bit BMP files.
#include "canvas/modBmp.h"

#include "canvas/palette_file.h"
#include "platform/byte_reader.h"
#include "platform/pixels/pixels.h"

#include <QFile>

#include <new>

namespace {

// 14 bytes of file header, 40 of info header and 1024 of palette come to 1078.
constexpr uint32_t HeaderBytes = 1078; // file header, info header and 256 colour entries
constexpr size_t PaletteBytes = 1024;

void writeHeader(ByteWriter& out, int32_t width, int32_t height, size_t pixelBytes,
    std::span<const uint8_t> palette)
{
    out.u8('B');
    out.u8('M');
    // The file size field is header plus pixel bytes; SaveBitmapFile has already checked that it
    // fits in 32 bits.
    out.u32(uint32_t(HeaderBytes + pixelBytes));
    out.u16(0);
    out.u16(0);
    out.u32(HeaderBytes);
    out.u32(40);
    // A positive height marks, in the BMP format, rows stored bottom-up.
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(8);
    // No compression, so the image size field after it may stay 0.
    out.u32(0);
    out.u32(0);
    out.i32(0);
    out.i32(0);
    out.u32(256);
    out.u32(256);
    // Exactly 1024 bytes are copied; SaveBitmapFile has checked the palette is at least that long.
    out.bytes(palette.data(), PaletteBytes);
}

// Rows from the bottom of the picture up, each padded with zeros to a multiple of 4 bytes.
void writeFlipped(
    ByteWriter& out, std::span<const uint8_t> pixels, size_t width, size_t height, size_t stride)
{
    for (size_t i = 0; i < height; ++i) {
        // Rows are taken in reverse: i = 0 writes the last row. With width 250, each row gets 2
        // zero bytes to reach stride 252.
        out.bytes(pixels.data() + (height - 1 - i) * width, width);
        out.zeros(stride - width);
    }
}

} // namespace

std::optional<LoadedBitmap> LoadBitmapFile(const QString& path, bool convert)
{
    std::string nativePath = QFile::encodeName(path).toStdString();
    int32_t size = 0;
    LoadedBitmap bitmap;
    // BMPInfo reports the pixel byte count in size; a count of 0 or less is refused before any
    // allocation.
    if (pixels::BMPInfo(nativePath, size, bitmap.Header) == 0 || size <= 0)
        return std::nullopt;
    try {
        // A huge size throws bad_alloc here, which is caught and gives nothing rather than ending
        // the program.
        bitmap.Data.assign(size_t(size), 0);
        if (pixels::LoadBMP(nativePath, bitmap.Data, bitmap.Palette) == 0)
            return std::nullopt;
        if (convert)
            pixels::ConvertPalette(bitmap.Data, size - 1, bitmap.Palette, Palette);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return bitmap;
}

WriteResult SaveBitmapFile(const QString& path, std::span<const uint8_t> pixels,
    std::span<const uint8_t> palette, int32_t width, int32_t height, bool Flip)
{
    const auto fail = WriteResult::failed;
    if (width <= 0 || height <= 0)
        return fail(QStringLiteral("the picture has no pixels"));
    if (palette.size() < PaletteBytes)
        return fail(QStringLiteral("the palette is shorter than 256 colours"));
    // Width rounded up to a multiple of 4: 250 becomes 253 / 4 = 63, times 4 = 252.
    size_t stride = (size_t(width) + 3) / 4 * 4;
    size_t pixelBytes = Flip ? stride * size_t(height) : pixels.size();
    // Dividing avoids an overflow of width times height. 63504 pixels at width 252 hold 252 rows,
    // enough for height 252.
    if (Flip && pixels.size() / size_t(width) < size_t(height))
        return fail(QStringLiteral("the picture holds fewer pixels than its size"));
    if (pixelBytes > UINT32_MAX - HeaderBytes)
        return fail(QStringLiteral("the picture is too large for a bitmap file"));

    ByteWriter out;
    try {
        // The reserve can throw bad_alloc too, so it sits inside the try.
        out.buffer().reserve(HeaderBytes + pixelBytes);
        writeHeader(out, width, height, pixelBytes, palette);
        if (Flip)
            writeFlipped(out, pixels, size_t(width), size_t(height), stride);
        else
            out.bytes(pixels.data(), pixels.size());
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("not enough memory"));
    }

    return writeFileAtomically(path, std::span<const uint8_t>(out.buffer()));
}
