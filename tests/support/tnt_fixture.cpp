// Small TNT map files made in code for tests.
#include "support/tnt_fixture.h"

#include <QFile>

#include <cstring>

namespace {

// Appends v as four bytes, lowest first: 300 (0x12C) becomes 2C 01 00 00. Each header field and
// minimap size field is written this way, and tntField reads it back the same way.
void put32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

} // namespace

TntFixture TntFixture::make(int32_t width, int32_t height, int32_t tileCount)
{
    TntFixture f;
    f.width = width;
    f.height = height;
    f.seaLevel = 42;
    const size_t cells = size_t(width) * size_t(height);
    // There is one tile position for every four cells. With make(4, 4, 3), the 16 cells give 4
    // positions, numbered 0, 1, 2, 0.
    for (size_t i = 0; i < cells / 4; ++i)
        f.tileMap.push_back(uint16_t(i % size_t(tileCount)));
    // Heights wrap at 256, so cell 300 gets height 44.
    for (size_t i = 0; i < cells; ++i)
        f.heights.push_back(uint8_t(i));
    // -1 in every cell means no feature. bytes() stores it as FF FF.
    f.featureMap.assign(cells, -1);
    // Every tile is one pattern with its own number in its first four bytes.
    std::vector<uint8_t> pattern(1024);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i % 251);
    // Every tile starts as the same pattern. Its first four bytes are then overwritten with its
    // own number, lowest byte first, so tile 1 begins 01 00 00 00 and no two tiles are equal.
    f.tiles.resize(size_t(tileCount) * 1024);
    for (size_t t = 0; t < size_t(tileCount); ++t) {
        uint8_t* tile = f.tiles.data() + t * 1024;
        std::memcpy(tile, pattern.data(), pattern.size());
        for (size_t b = 0; b < 4; ++b)
            tile[b] = uint8_t(t >> (8 * b));
    }
    // Minimap bytes run from 1 to 13 and are never 0.
    f.minimap.resize(252 * 252);
    for (size_t i = 0; i < f.minimap.size(); ++i)
        f.minimap[i] = uint8_t(i % 13 + 1);
    return f;
}

std::vector<uint8_t> TntFixture::bytes() const
{
    // Each block starts where the one before it ends. For make(4, 4, 3): the tile map starts at
    // 64, the attributes at 64 + 2*4 = 72, the tiles at 72 + 4*16 = 136, the features at 136 +
    // 3072 = 3208, and the minimap at 3209.
    const int32_t cells = width * height;
    const int32_t attributes = 64 + 2 * int32_t(tileMap.size());
    const int32_t tileOffset = attributes + 4 * cells;
    const int32_t featureOffset = tileOffset + int32_t(tiles.size());
    const int32_t featureBytes = featureNames.empty() ? 1 : 132 * int32_t(featureNames.size());
    // Field i of this array is what tntField(bytes, i) returns. Field 3 is 64, the header's own
    // length, where the tile map begins.
    const int32_t header[16] = { 8192, width, height, 64, attributes, tileOffset, tileCount(),
        int32_t(featureNames.size()), featureOffset, seaLevel, featureOffset + featureBytes, 1, 0,
        0, 0, 0 };
    std::vector<uint8_t> out;
    for (int32_t v : header)
        put32(out, v);
    for (uint16_t t : tileMap) {
        out.push_back(uint8_t(t));
        out.push_back(uint8_t(t >> 8));
    }
    // Four bytes per cell: the height, the feature entry's low and high byte, then a zero. This
    // matches the 4 * cells used for tileOffset.
    for (int32_t i = 0; i < cells; ++i) {
        out.push_back(heights[size_t(i)]);
        out.push_back(uint8_t(uint16_t(featureMap[size_t(i)])));
        out.push_back(uint8_t(uint16_t(featureMap[size_t(i)]) >> 8));
        out.push_back(0);
    }
    out.insert(out.end(), tiles.begin(), tiles.end());
    if (featureNames.empty())
        out.push_back(0);
    for (const auto& name : featureNames) {
        // Each feature entry is 132 bytes: four zero bytes, then up to 128 bytes of name,
        // zero-padded. Longer names are cut.
        std::vector<uint8_t> entry(132, 0);
        for (size_t i = 0; i < name.size() && i < 128; ++i)
            entry[4 + i] = uint8_t(name[i]);
        out.insert(out.end(), entry.begin(), entry.end());
    }
    // The size fields come from their own members, not from minimap.size(). The pixel bytes are
    // written unchanged whatever the fields say.
    put32(out, minimapWidthField);
    put32(out, minimapHeightField);
    out.insert(out.end(), minimap.begin(), minimap.end());
    return out;
}

bool TntFixture::writeFile(const QString& path) const { return writeBytes(path, bytes()); }

// Reads bytes 4*index to 4*index + 3, lowest first. at() throws std::out_of_range when bytes is
// too short.
int32_t tntField(const std::vector<uint8_t>& bytes, int index)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(bytes.at(size_t(index) * 4 + size_t(i))) << (8 * i);
    return int32_t(v);
}

void setTntField(std::vector<uint8_t>& bytes, int index, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(size_t(index) * 4 + size_t(i)) = uint8_t(uint32_t(value) >> (8 * i));
}

// Truncates any existing file. Returns true only when every byte was written.
bool writeBytes(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
        == qint64(bytes.size());
}

// An unopenable file gives an empty vector, the same as an empty file.
std::vector<uint8_t> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return std::vector<uint8_t>(all.begin(), all.end());
}
