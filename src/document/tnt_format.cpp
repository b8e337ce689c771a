// The TNT map file on disk: header checks, block decoding and the byte-exact writer.
#include "document/tnt_format.h"

#include "platform/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace tnt {

void BlockSource::readExact(uint64_t offset, void* destination, size_t count)
{
    if (readAt(offset, destination, count) != count)
        throw FormatError("the map file ends early", offset);
}

size_t BufferSource::readAt(uint64_t offset, void* destination, size_t count)
{
    if (offset >= mData.size())
        return 0;
    size_t n = std::min<uint64_t>(count, mData.size() - offset);
    if (n)
        std::memcpy(destination, mData.data() + offset, n);
    return n;
}

void VectorSink::write(const void* data, size_t count)
{
    auto p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
}

Header decodeHeader(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    Header header {};
    for (auto& value : header)
        value = in.i32();
    return header;
}

namespace {

void checkBlock(const char* name, int32_t offset, uint64_t length, uint64_t fileSize)
{
    if (offset < 0 || uint64_t(offset) > fileSize || length > fileSize - uint64_t(offset))
        throw FormatError(std::string("the ") + name + " lies outside the file",
                          uint64_t(uint32_t(offset)));
}

void checkSide(const char* name, int32_t cells)
{
    if (cells <= 0 || cells % 2 != 0 || cells > MaxMapSide)
        throw FormatError(std::string("the map ") + name + " of " + std::to_string(cells)
                          + " cells is not a positive even number up to "
                          + std::to_string(MaxMapSide));
}

} // namespace

void checkHeader(const Header& header, uint64_t fileSize)
{
    if (header[Version] != TntVersion)
        throw VersionError(header[Version]);
    checkSide("width", header[Width]);
    checkSide("height", header[Height]);
    const uint64_t cells = uint64_t(header[Width]) * uint64_t(header[Height]);
    checkBlock("tile map block", header[TileMapOffset], cells / 4 * TileMapEntrySize, fileSize);
    checkBlock("attribute block", header[AttributesOffset], cells * AttributeRecordSize,
               fileSize);
    if (header[TileCount] <= 0)
        throw FormatError("the map holds no tiles", fieldOffset(TileCount));
    checkBlock("tile graphics block", header[TileGraphicsOffset],
               uint64_t(header[TileCount]) * TileBytes, fileSize);
    if (header[FeatureCount] < 0)
        throw FormatError("the feature count is negative", fieldOffset(FeatureCount));
    if (header[FeatureCount] > 0)
        checkBlock("feature block", header[FeatureOffset],
                   uint64_t(header[FeatureCount]) * FeatureEntrySize, fileSize);
    checkBlock("minimap block", header[MiniMapOffset], MinimapBlockSize, fileSize);
}

std::vector<int32_t> decodeTileMap(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    std::vector<int32_t> tiles(bytes.size() / TileMapEntrySize);
    for (auto& tile : tiles)
        tile = in.u16();
    return tiles;
}

void decodeAttributes(std::span<const uint8_t> bytes, std::vector<uint8_t>& heights,
                      std::vector<int16_t>& featureMap)
{
    const size_t cells = bytes.size() / AttributeRecordSize;
    heights.resize(cells);
    featureMap.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        const uint8_t* record = bytes.data() + i * AttributeRecordSize;
        heights[i] = record[0];
        featureMap[i] = int16_t(uint16_t(record[1] | (record[2] << 8)));
    }
}

std::vector<size_t> tileGraphicsPieces(int64_t tileCount)
{
    if (tileCount <= 0)
        return {};
    const uint64_t total = uint64_t(tileCount) * TileBytes;
    if (tileCount < PiecewiseTileCount)
        return { size_t(total) };
    std::vector<size_t> pieces(size_t(total / TilePieceSize), TilePieceSize);
    if (total % TilePieceSize)
        pieces.push_back(size_t(total % TilePieceSize));
    return pieces;
}

namespace {

std::vector<uint8_t> readBlock(BlockSource& source, int32_t offset, size_t length)
{
    std::vector<uint8_t> bytes(length);
    source.readExact(uint64_t(offset), bytes.data(), length);
    return bytes;
}

size_t countTilesPastCount(const std::vector<int32_t>& tileMap, const Header& header)
{
    return size_t(std::count_if(tileMap.begin(), tileMap.end(),
                                [&](int32_t tile) { return tile >= header[TileCount]; }));
}

void readTileGraphics(BlockSource& source, MapBlocks& map,
                      const std::function<void()>& betweenPieces)
{
    const Header& header = map.header;
    map.tileData.resize(size_t(header[TileCount]) * TileBytes);
    const bool piecewise = header[TileCount] >= PiecewiseTileCount;
    size_t done = 0;
    for (size_t piece : tileGraphicsPieces(header[TileCount])) {
        source.readExact(uint64_t(header[TileGraphicsOffset]) + done, map.tileData.data() + done,
                         piece);
        done += piece;
        if (piecewise && betweenPieces)
            betweenPieces();
    }
}

} // namespace

MapBlocks readMap(BlockSource& source, const std::function<void()>& betweenPieces)
{
    MapBlocks map;
    std::array<uint8_t, HeaderSize> head {};
    source.readExact(0, head.data(), head.size());
    map.header = decodeHeader(head);
    checkHeader(map.header, source.size());
    const Header& header = map.header;
    const size_t cells = size_t(header[Width]) * size_t(header[Height]);

    map.tileMap = decodeTileMap(readBlock(source, header[TileMapOffset], cells / 4 * 2));
    map.tilesPastCount = countTilesPastCount(map.tileMap, header);
    decodeAttributes(readBlock(source, header[AttributesOffset], cells * AttributeRecordSize),
                     map.heights, map.featureMap);
    readTileGraphics(source, map, betweenPieces);
    if (header[FeatureCount] > 0)
        map.featureBlock = readBlock(source, header[FeatureOffset],
                                     size_t(header[FeatureCount]) * FeatureEntrySize);
    else
        map.featureBlock.assign(1, 0);
    return map;
}

namespace {

size_t featureBlockSize(const MapContent& content)
{
    return content.featureNames.empty() ? 1 : content.featureNames.size() * FeatureEntrySize;
}

void checkContent(const MapContent& content)
{
    checkSide("width", content.width);
    checkSide("height", content.height);
    const size_t cells = size_t(content.width) * size_t(content.height);
    if (content.tileMap.size() != cells / 4 || content.heights.size() != cells
        || content.featureMap.size() != cells)
        throw FormatError("the map's grids do not match its size");
    if (content.minimapBlock.size() != MinimapBlockSize)
        throw FormatError("the minimap block is not 63512 bytes");
    for (int32_t tile : content.tileMap) {
        if (tile > MaxTileNumber)
            throw TooManyTilesError(tile);
        if (tile < 0)
            throw FormatError("negative tile number " + std::to_string(tile));
    }
}

std::vector<uint8_t> encodeHead(const MapContent& content, const Header& header)
{
    ByteWriter out;
    for (int32_t value : header)
        out.i32(value);
    for (int32_t tile : content.tileMap)
        out.u16(uint16_t(tile));
    for (size_t i = 0; i < content.heights.size(); ++i) {
        out.u8(content.heights[i]);
        out.i16(content.featureMap[i]);
        out.u8(0);
    }
    return std::move(out.buffer());
}

std::vector<uint8_t> encodeFeatures(const MapContent& content)
{
    ByteWriter out;
    if (content.featureNames.empty())
        out.u8(0);
    for (const auto& name : content.featureNames) {
        out.zeros(FeatureNameStart);
        out.fixedString(name, FeatureNameRoom);
    }
    return std::move(out.buffer());
}

} // namespace

Header layoutHeader(const MapContent& content)
{
    const int64_t cells = int64_t(content.width) * content.height;
    Header header {};
    header[Version] = TntVersion;
    header[Width] = content.width;
    header[Height] = content.height;
    header[TileMapOffset] = int32_t(HeaderSize);
    header[AttributesOffset] = int32_t(HeaderSize + TileMapEntrySize * content.tileMap.size());
    header[TileGraphicsOffset] = int32_t(header[AttributesOffset] + AttributeRecordSize * cells);
    header[TileCount] = int32_t(content.tileData.size() / TileBytes);
    header[FeatureCount] = int32_t(content.featureNames.size());
    header[FeatureOffset] = int32_t(header[TileGraphicsOffset] + int64_t(content.tileData.size()));
    header[SeaLevel] = content.seaLevel;
    header[MiniMapOffset] = int32_t(header[FeatureOffset] + int64_t(featureBlockSize(content)));
    header[Reserved11] = 1;
    return header;
}

Header writeMap(const MapContent& content, ByteSink& sink)
{
    checkContent(content);
    const uint64_t total = HeaderSize + TileMapEntrySize * content.tileMap.size()
        + AttributeRecordSize * content.heights.size() + content.tileData.size()
        + featureBlockSize(content) + MinimapBlockSize;
    if (total > uint64_t(INT32_MAX))
        throw FormatError("the map is too large for a map file");
    const Header header = layoutHeader(content);
    const auto head = encodeHead(content, header);
    const auto features = encodeFeatures(content);
    sink.write(head.data(), head.size());
    sink.write(content.tileData.data(), content.tileData.size());
    sink.write(features.data(), features.size());
    sink.write(content.minimapBlock.data(), content.minimapBlock.size());
    return header;
}

std::vector<uint8_t> encodeMap(const MapContent& content)
{
    VectorSink sink;
    writeMap(content, sink);
    return std::move(sink.bytes);
}

} // namespace tnt
