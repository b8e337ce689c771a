// Small TNT map files made in code for tests: a map's content, its file bytes, and header patches.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct TntFixture
{
    int32_t width = 2;
    int32_t height = 2;
    int32_t seaLevel = 0;
    std::vector<uint16_t> tileMap; // one per tile position, as stored
    std::vector<uint8_t> heights; // one per cell
    std::vector<int16_t> featureMap; // one per cell
    std::vector<uint8_t> tiles; // 1024 bytes per tile
    std::vector<std::string> featureNames;
    std::vector<uint8_t> minimap; // 252 x 252 pixels
    int32_t minimapWidthField = 252; // the two size fields of the minimap block
    int32_t minimapHeightField = 252;

    // A map of width x height cells with tileCount distinct patterned tiles, tile positions
    // cycling through them, heights i mod 256, no features and a patterned minimap.
    static TntFixture make(int32_t width, int32_t height, int32_t tileCount);

    int32_t tileCount() const { return int32_t(tiles.size() / 1024); }
    // The file as the game lays it out: header, tile map, attributes, tiles, features, minimap.
    std::vector<uint8_t> bytes() const;
    // Writes bytes() to path; false when it cannot.
    bool writeFile(const QString& path) const;
};

// Header field i of a map file's bytes, read or replaced.
int32_t tntField(const std::vector<uint8_t>& bytes, int index);
void setTntField(std::vector<uint8_t>& bytes, int index, int32_t value);
// Writes bytes to a file; false when it cannot.
bool writeBytes(const QString& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const QString& path);
