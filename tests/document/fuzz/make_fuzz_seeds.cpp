// Writes starting inputs for the fuzz targets from the test fixtures: make_fuzz_seeds <folder>
// fills a folder of <folder> for each target, named after it.
#include "support/bmp_fixture.h"
#include "support/gaf_fixture.h"
#include "support/game_archive_fixture.h"
#include "support/model3do_fixture.h"
#include "support/ota_fixture.h"
#include "support/sct_fixture.h"
#include "support/tdf_fixture.h"
#include "support/tnt_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

void put(
    const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void put(const std::filesystem::path& folder, const std::string& name, const std::string& text)
{
    put(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The same inputs for each of the targets.
void put(const std::filesystem::path& root, std::initializer_list<const char*> targets,
    const std::string& name, const std::vector<uint8_t>& bytes)
{
    for (const char* target : targets)
        put(root / target, name, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);

    // The map and section files, to their readers and to the loads into a document.
    const auto maps = { "fuzz_tnt_reader", "fuzz_map_load" };
    put(root, maps, "2x2", TntFixture::make(2, 2, 1).bytes());
    put(root, maps, "4x2", TntFixture::make(4, 2, 2).bytes());
    TntFixture named = TntFixture::make(4, 4, 3);
    named.featureNames = { "tree", "rock" };
    named.featureMap.assign(16, -1);
    named.featureMap[3] = 0;
    named.featureMap[5] = 1;
    put(root, maps, "features", named.bytes());

    const auto sections = { "fuzz_sct_reader", "fuzz_section_load" };
    put(root, sections, "1x1", sctfixture::sctBytes(sctfixture::distinctTiles(1, 1)));
    put(root, sections, "2x3", sctfixture::sctBytes(sctfixture::distinctTiles(2, 3)));
    sctfixture::SctFile old = sctfixture::distinctTiles(2, 2);
    old.version = 2;
    old.entryBytes = 8;
    put(root, sections, "version2", sctfixture::sctBytes(old));
    sctfixture::SctFile bare = sctfixture::distinctTiles(1, 2);
    bare.ptrMini = 0;
    put(root, sections, "nothumb", sctfixture::sctBytes(bare));

    fixture::BmpFields bmp;
    bmp.width = 5;
    bmp.height = 3;
    bmp.palette = fixture::distinctPalette();
    for (int i = 0; i < 15; ++i)
        bmp.pixels.push_back(uint8_t(i * 17));
    const auto bitmaps = { "fuzz_bmp_reader" };
    put(root, bitmaps, "bottomup", fixture::bmpBytes(bmp));
    bmp.topDown = true;
    bmp.clrUsed = 16;
    bmp.paletteEntries = 16;
    put(root, bitmaps, "topdown16", fixture::bmpBytes(bmp));
    fixture::BmpFields deep;
    deep.width = 3;
    deep.height = 2;
    deep.bitCount = 24;
    put(root, bitmaps, "deep", fixture::bmpBytes(deep));

    // Archives of a folder of two members, deflated, and of one member in the older coding.
    const std::filesystem::path archives = root / "fuzz_hpi_reader";
    std::filesystem::create_directories(archives);
    std::string tiles(70000, '\0');
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = char(i * 7 % 251);
    if (!fixture::writeGameArchive((archives / "packed").string(),
            { { "maps\\a.tnt", tiles }, { "maps\\a.ota", "[GlobalHeader]\r\n{\r\n}\r\n" } })
        || !fixture::writeGameArchive(
            (archives / "lz77").string(), { { "x.txt", "older coding" } }, 1)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write the archive seeds\n");
        return 1;
    }

    // A sprite file of a raw and a run-length frame.
    std::vector<uint8_t> pixels(12);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i % 3 == 0 ? 9 : i);
    put(root / "fuzz_gaf_reader", "tree",
        fixture::writeGaf({ { "tree", { fixture::gafRawFrame(4, 3, pixels, 2, 1) } },
            { "rock", { fixture::gafRunLengthFrame(4, 3, pixels) } } }));

    // A model of two pieces, one with a face.
    fixture::Object3do model;
    model.vertices = { { -8, 0, -8 }, { 8, 0, -8 }, { 8, 4, 8 }, { -8, 4, 8 } };
    model.primitives = { { 0, 1, 2, 3 } };
    fixture::Object3do top;
    top.name = "top";
    top.vertices = { { 0, 12, 0 }, { 2, 12, 0 }, { 0, 12, 2 } };
    top.primitives = { { 0, 1, 2 } };
    model.children = { top };
    put(root / "fuzz_model3do_outline", "two_pieces", fixture::write3do(model).bytes);

    const std::vector<fixture::TdfFeature> features { { "Tree01", "trees", 2, 2, "trees", "tree01",
                                                          "" },
        { "Rock", "rocks", 1, 1, "", "", "rock3d" } };
    put(root / "fuzz_feature_definitions", "packed",
        fixture::tdfText(features, fixture::TdfLayout::Packed));
    put(root / "fuzz_feature_definitions", "spaced",
        fixture::tdfText(features, fixture::TdfLayout::Spaced));

    put(root / "fuzz_ota_text", "four_schemas", fixture::otaText(fixture::fourSchemas("8 x 8")));
    // A player's block of an older editor listing features as lines, one entry left unended.
    const std::string playerWithFeatures
        = "[GlobalHeader]\r\n{\r\n// a comment\r\n[Schema 0]\r\n{\r\n[specials]\r\n{\r\n"
          "[special1]\r\n{\r\nspecialwhat=StartPos2;\r\nXPos=300;\r\nZPos=400;\r\n"
          "featurename=Tree01;\r\nxpos=3;\r\nzpos=1;\r\nfeaturename=Rock;\r\nxpos=1;\r\n"
          "specialwhat=;\r\n}\r\n}\r\n}\r\n}\r\n";
    // Blocks and lines beside the global header: notes with a feature entry before it, a
    // schema left outside it with a start position, and a line of another tool's.
    const std::string beside
        = "[Notes]\r\n{\r\nmissionname=Old;\r\nfeaturename=Tree01;\r\nxpos=1;\r\nzpos=1;\r\n}\r\n"
        + fixture::campaignText()
        + "[Schema 0]\r\n{\r\nType=Hard;\r\n[specials]\r\n{\r\n[special0]\r\n{\r\n"
          "specialwhat=StartPos1;\r\nXPos=9;\r\nZPos=9;\r\n}\r\n}\r\n}\r\nMusic=arm3;\r\n";
    // Blocks on one line as the game's definition files write them, and feature entries as plain
    // lines of the global header.
    const std::string oneLine
        = "[GlobalHeader]\r\n{\r\nfeaturename=Tree01;\r\nxpos=1;\r\nzpos=2;\r\n"
          "[Schema 0] { Type=Easy; [specials] { [special9] { specialwhat=Beacon; XPos=5; "
          "ZPos=6; } [special0] {specialwhat=StartPos1;XPos=7;ZPos=8;} } [units] { [unit0] { "
          "Unitname=ARMCOM; XPos=200; } } }\r\n}\r\n[extra] { x=1; y=2; } // a note\r\n";
    const std::pair<const char*, std::string> settings[] = {
        { "campaign", fixture::campaignText() },
        { "beside_the_header", beside },
        { "braces_after_values", fixture::campaignTextWithBracesAfterValues() },
        { "player_with_features", playerWithFeatures },
        { "one_line_blocks", oneLine },
    };
    for (const auto& [name, text] : settings) {
        put(root / "fuzz_ota_text", name, text);
        // The first byte says which feature entries are placed: all of them here.
        put(root / "fuzz_map_settings_roundtrip", name, "\xFF" + text);
    }

    put(root / "fuzz_settings_ini", "settings",
        std::string("[Startup]\nLeft=600\nEmpty=\n\n[Locations]\nStartup0=\"/maps/a, b/\"\n"
                    "Startup1=C:\\\\Games\\\\TA\\\\\n\n[Links]\nHome%20Page=@@first\n"
                    "Wide=\\x65e5\\x672c\n; a comment\nnot a key line\n"));
    return 0;
}
