// Reading and writing the program's 8-bit BMP files.
#pragma once

#include "platform/atomic_file.h"
#include "platform/pixels/pixels.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A bitmap as read: its pixels (palette indexes, top row first, biWidth bytes per row), its
// header and its palette (256 entries of blue, green, red, reserved).
struct LoadedBitmap
{
    std::vector<uint8_t> Data;
    pixels::BitmapInfoHeader Header;
    std::array<uint8_t, 1024> Palette {};
};

// Reads the bitmap at path and hands it back; with convert the pixels are turned into
// game-palette indexes. Nothing when the file is missing or not an 8-bit bitmap the reader
// accepts.
std::optional<LoadedBitmap> LoadBitmapFile(const QString& path, bool convert);

// Writes pixels and a 256-entry palette (blue, green, red, reserved) as an 8-bit BMP file.
// With Flip the pixels are width x height bytes, top row first, and are written bottom-up with
// each row padded to a multiple of 4; without it they are written as given. The file is written
// beside the old one and renamed into place, so on failure an existing file is kept.
WriteResult SaveBitmapFile(const QString& path, std::span<const uint8_t> pixels,
    std::span<const uint8_t> palette, int32_t width, int32_t height, bool Flip);
