// Build step: writes quorvane.bin (the game palette and the start marker) to the given path.
#include "platform/pixels/game_palette.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_quorvane_bin <output>\n");
        return 2;
    }
    auto bytes = pixels::paletteFileBytes();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f)
        return 1;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok ? 0 : 1;
}
