// Writes starting inputs for the map, section and bitmap fuzz targets from the test fixtures:
// make_fuzz_seeds <folder> fills <folder>/tnt, <folder>/sct and <folder>/bmp.
#include "support/bmp_fixture.h"
#include "support/sct_fixture.h"
#include "support/tnt_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put(const std::filesystem::path& folder, const std::string& name,
         const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);

    put(root / "tnt", "2x2", TntFixture::make(2, 2, 1).bytes());
    put(root / "tnt", "4x2", TntFixture::make(4, 2, 2).bytes());
    TntFixture named = TntFixture::make(4, 4, 3);
    named.featureNames = { "tree", "rock" };
    named.featureMap.assign(16, -1);
    named.featureMap[3] = 0;
    named.featureMap[5] = 1;
    put(root / "tnt", "features", named.bytes());

    put(root / "sct", "1x1", sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    put(root / "sct", "2x3", sctfixture::sctBytes(sctfixture::distinctTiles(2, 3)));
    sctfixture::SctFile old = sctfixture::distinctTiles(2, 2);
    old.version = 2;
    old.entryBytes = 8;
    put(root / "sct", "version2", sctfixture::sctBytes(old));
    sctfixture::SctFile bare = sctfixture::distinctTiles(1, 2);
    bare.ptrMini = 0;
    put(root / "sct", "nothumb", sctfixture::sctBytes(bare));

    fixture::BmpFields bmp;
    bmp.width = 5;
    bmp.height = 3;
    bmp.palette = fixture::distinctPalette();
    for (int i = 0; i < 15; ++i)
        bmp.pixels.push_back(uint8_t(i * 17));
    put(root / "bmp", "bottomup", fixture::bmpBytes(bmp));
    bmp.topDown = true;
    bmp.clrUsed = 16;
    bmp.paletteEntries = 16;
    put(root / "bmp", "topdown16", fixture::bmpBytes(bmp));
    fixture::BmpFields deep;
    deep.width = 3;
    deep.height = 2;
    deep.bitCount = 24;
    put(root / "bmp", "deep", fixture::bmpBytes(deep));
    return 0;
}
