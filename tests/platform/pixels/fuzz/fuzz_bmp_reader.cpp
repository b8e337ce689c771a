// libFuzzer target for the bitmap reader: any bytes as a bitmap file, read the way the editor
// loads one (sizes first, then pixels and palette, then the palette matched to the game's).
// The reader only takes paths, so each input goes through one scratch file.
#include "support/fuzz_scratch_file.h"

#include "platform/pixels/pixels.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& scratchPath()
{
    static const std::string path
        = "/tmp/fuzz_bmp_reader." + std::to_string(long(getpid())) + ".bmp";
    // The scratch file goes with the run.
    static const bool removedAtExit = std::atexit([] { std::remove(scratchPath().c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratchPath();
    if (!writeScratchFile(path, data, size))
        return 0;

    int32_t pixelBytes = 0;
    pixels::BitmapInfoHeader header;
    if (pixels::BMPInfo(path, pixelBytes, header) == 0 || pixelBytes <= 0)
        return 0;
    std::vector<uint8_t> picture(size_t(pixelBytes), 0);
    std::array<uint8_t, 1024> palette {};
    if (pixels::LoadBMP(path, picture, palette) == 0)
        return 0;
    std::array<uint8_t, 1024> game {};
    for (size_t i = 0; i < game.size(); ++i)
        game[i] = uint8_t(i * 7);
    pixels::ConvertPalette(picture, pixelBytes - 1, palette, game);
    return 0;
}
