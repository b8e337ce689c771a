// The TNT map file on disk: header layout, a checking reader over any byte source and the writer.
#pragma once

#include "platform/format_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tnt {

// The header: 16 little-endian 32-bit signed values at the start of the file.
using Header = std::array<int32_t, 16>;

// Indexes of the header's fields; field i lies at byte i * 4.
enum HeaderField : int {
    Version = 0,
    Width = 1,
    Height = 2,
    TileMapOffset = 3,
    AttributesOffset = 4,
    TileGraphicsOffset = 5,
    TileCount = 6,
    FeatureCount = 7,
    FeatureOffset = 8,
    SeaLevel = 9,
    MiniMapOffset = 10,
    Reserved11 = 11,
};
constexpr size_t fieldOffset(HeaderField field) { return size_t(field) * 4; }

constexpr int32_t TntVersion = 8192;
constexpr size_t HeaderSize = 64;
constexpr size_t TileMapEntrySize = 2;
constexpr size_t AttributeRecordSize = 4;
constexpr size_t TileBytes = 1024;
constexpr size_t FeatureEntrySize = 132;
constexpr size_t FeatureNameStart = 4;
constexpr size_t FeatureNameRoom = FeatureEntrySize - FeatureNameStart;
constexpr int32_t MinimapSide = 252;
constexpr size_t MinimapSizeFields = 8;
constexpr size_t MinimapPixels = 252 * 252;
constexpr size_t MinimapBlockSize = MinimapSizeFields + MinimapPixels;
// No real map is larger; anything above is refused before allocating.
constexpr int32_t MaxMapSide = 4096;
// Tile numbers are 16-bit in the tile map block.
constexpr int64_t MaxTileNumber = 65535;
// From this many tiles on, the file reader reads the tile graphics in pieces.
constexpr int64_t PiecewiseTileCount = 20000;
constexpr size_t TilePieceSize = 132000;

static_assert(fieldOffset(MiniMapOffset) == 40);
static_assert(MinimapBlockSize == 63512);

// A file with a version other than 8192.
class VersionError : public FormatError
{
public:
    explicit VersionError(int32_t version)
        : FormatError("unknown map file version " + std::to_string(version), 0)
    { }
};

// A tile number that does not fit the 16-bit tile map block.
class TooManyTilesError : public FormatError
{
public:
    explicit TooManyTilesError(int64_t tile)
        : FormatError("tile number " + std::to_string(tile) + " does not fit a map file")
    { }
};

// Random-access bytes of a map file: a file on disk, an archive member or a buffer.
class BlockSource
{
public:
    virtual ~BlockSource() = default;
    virtual uint64_t size() const = 0;
    // Copies up to count bytes from offset; returns the number copied.
    virtual size_t readAt(uint64_t offset, void* destination, size_t count) = 0;
    // Copies exactly count bytes or throws FormatError.
    void readExact(uint64_t offset, void* destination, size_t count);
};

class BufferSource : public BlockSource
{
public:
    explicit BufferSource(std::span<const uint8_t> data)
        : mData(data)
    { }
    uint64_t size() const override { return mData.size(); }
    size_t readAt(uint64_t offset, void* destination, size_t count) override;

private:
    std::span<const uint8_t> mData;
};

// Where the bytes of a map file go as it is written.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void write(const void* data, size_t count) = 0;
};

class VectorSink : public ByteSink
{
public:
    void write(const void* data, size_t count) override;
    std::vector<uint8_t> bytes;
};

// The blocks of a map file as the document holds them.
struct MapBlocks
{
    Header header {};
    std::vector<int32_t> tileMap; // 0..65535, one per tile position
    std::vector<uint8_t> heights; // one per cell
    std::vector<int16_t> featureMap; // one per cell: -1 none, -4 void, v >= 0 feature v+1
    std::vector<uint8_t> tileData; // TileCount x 1024 bytes
    // FeatureCount x 132 bytes, or the single zero byte of a map without features.
    std::vector<uint8_t> featureBlock;
    // Tile positions whose number is at or past TileCount: kept as they are, drawn blank.
    size_t tilesPastCount = 0;
};

Header decodeHeader(std::span<const uint8_t> bytes);
// Checks every size and offset of a header against the file's size; throws FormatError.
void checkHeader(const Header& header, uint64_t fileSize);
// 16-bit tile map entries to tile numbers 0..65535, one per entry from tiles on.
void decodeTileMap(std::span<const uint8_t> bytes, int32_t* tiles);
// 4-byte cell records to heights and feature numbers, one per record from heights and
// featureMap on.
void decodeAttributes(std::span<const uint8_t> bytes, uint8_t* heights, int16_t* featureMap);
// The sizes in bytes of the pieces the tile graphics of tileCount tiles are read in.
std::vector<size_t> tileGraphicsPieces(int64_t tileCount);

// Reads every block but the minimap (which the minimap object reads itself). Refuses a wrong
// version with VersionError and any inconsistent or short file with FormatError; tile numbers
// past the tile count are no reason to refuse a map, and are counted. betweenPieces
// runs after each piece of the tile graphics.
MapBlocks readMap(BlockSource& source, const std::function<void()>& betweenPieces = {});

// What a map file is written from.
struct MapContent
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t seaLevel = 0;
    std::span<const int32_t> tileMap;
    std::span<const uint8_t> heights;
    std::span<const int16_t> featureMap;
    std::span<const uint8_t> tileData;
    std::vector<std::string> featureNames; // the map's features in order, first one first
    std::span<const uint8_t> minimapBlock; // the 63512-byte block, sizes included
};

// The header a map of this content is written with.
Header layoutHeader(const MapContent& content);

// The bytes of the map file of a content, made on demand, so that any range of the file can be
// written out without the whole file ever being in memory. It keeps the content's grids and
// tile graphics by reference: they must stay unchanged while it is used. The feature names and
// the minimap block are its own copies.
class MapFileBytes
{
public:
    // The blocks of the file, in file order.
    enum class Block { Header, TileMap, Attributes, TileGraphics, Features, Minimap };

    // Checks the content; throws TooManyTilesError for a tile number above 65535 and
    // FormatError for content whose sizes disagree or that makes a file too large.
    explicit MapFileBytes(const MapContent& content);

    const Header& header() const { return mHeader; }
    uint64_t size() const { return mSize; }
    // Writes the count bytes of the file from offset into destination; safe to run on several
    // threads at once. Throws std::out_of_range for a range past the end.
    void copy(uint64_t offset, uint8_t* destination, size_t count) const;
    // The block that holds the byte at offset; the last one past the end.
    Block blockAt(uint64_t offset) const;

private:
    void copyBlock(size_t block, uint64_t at, uint64_t offset, uint8_t* out, size_t n) const;

    std::span<const int32_t> mTileMap;
    std::span<const uint8_t> mHeights;
    std::span<const int16_t> mFeatureMap;
    std::span<const uint8_t> mTileData;
    std::vector<uint8_t> mMinimap;
    std::vector<uint8_t> mFeatures;
    std::array<uint8_t, HeaderSize> mHead {};
    Header mHeader {};
    uint64_t mTileMapAt = 0, mAttributesAt = 0, mTilesAt = 0, mFeaturesAt = 0, mMinimapAt = 0;
    uint64_t mSize = 0;
};
// Writes the whole file; throws TooManyTilesError for a tile number above 65535 and
// FormatError for content whose sizes disagree. Nothing is written when it throws.
Header writeMap(const MapContent& content, ByteSink& sink);
std::vector<uint8_t> encodeMap(const MapContent& content);

} // namespace tnt
