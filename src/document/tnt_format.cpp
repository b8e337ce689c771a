// The TNT map file on disk: header checks, block decoding and the byte-exact writer.
#include "document/tnt_format.h"

#include "platform/byte_reader.h"
#include "platform/large_arrays.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace tnt {

// Wraps readAt for callers that need every byte: any short read, including an offset at or past
// the end, becomes a FormatError that carries the offset asked for.
void BlockSource::readExact(uint64_t offset, void* destination, size_t count)
{
    if (readAt(offset, destination, count) != count)
        throw FormatError("the map file ends early", offset);
}

// Reads from an in-memory copy of the file. An offset at or past the end yields 0 bytes; a range
// that runs past the end is cut to what is left. For example, with 10 bytes held, offset 8 and
// count 5 copy 2.
size_t BufferSource::readAt(uint64_t offset, void* destination, size_t count)
{
    if (offset >= mData.size())
        return 0;
    size_t n = std::min<uint64_t>(count, mData.size() - offset);
    if (n)
        std::memcpy(destination, mData.data() + offset, n);
    return n;
}

// Appends the bytes in order, so successive writes build the file front to back.
void VectorSink::write(const void* data, size_t count)
{
    auto p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
}

// Fills every header field in declaration order, one i32 each, from the start of the given bytes.
Header decodeHeader(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    Header header {};
    for (auto& value : header)
        value = in.i32();
    return header;
}

namespace {

// The length is compared with fileSize minus offset rather than offset plus length being compared
// with fileSize, so a huge length cannot wrap around. For example, offset 100 in a 150-byte file
// allows at most 50 bytes.
void checkBlock(const char* name, int32_t offset, uint64_t length, uint64_t fileSize)
{
    if (offset < 0 || uint64_t(offset) > fileSize || length > fileSize - uint64_t(offset))
        throw FormatError(
            std::string("the ") + name + " lies outside the file", uint64_t(uint32_t(offset)));
}

// Both sides must be even, so width times height divides by 4 and the tile map's cells/4 entries
// are exact.
void checkSide(const char* name, int32_t cells)
{
    if (cells <= 0 || cells % 2 != 0 || cells > MaxMapSide)
        throw FormatError(std::string("the map ") + name + " of " + std::to_string(cells)
            + " cells is not a positive even number up to " + std::to_string(MaxMapSide));
}

} // namespace

// The order matters: each block length below is built from width, height or a count that an
// earlier line has already checked. The product is taken in 64 bits so it cannot overflow.
void checkHeader(const Header& header, uint64_t fileSize)
{
    if (header[Version] != TntVersion)
        throw VersionError(header[Version]);
    checkSide("width", header[Width]);
    checkSide("height", header[Height]);
    const uint64_t cells = uint64_t(header[Width]) * uint64_t(header[Height]);
    checkBlock("tile map block", header[TileMapOffset], cells / 4 * TileMapEntrySize, fileSize);
    checkBlock("attribute block", header[AttributesOffset], cells * AttributeRecordSize, fileSize);
    if (header[TileCount] <= 0)
        throw FormatError("the map holds no tiles", fieldOffset(TileCount));
    checkBlock("tile graphics block", header[TileGraphicsOffset],
        uint64_t(header[TileCount]) * TileBytes, fileSize);
    if (header[FeatureCount] < 0)
        throw FormatError("the feature count is negative", fieldOffset(FeatureCount));
    // With no features there is no block to check; the reader then substitutes a single zero byte.
    if (header[FeatureCount] > 0)
        checkBlock("feature block", header[FeatureOffset],
            uint64_t(header[FeatureCount]) * FeatureEntrySize, fileSize);
    checkBlock("minimap block", header[MiniMapOffset], MinimapBlockSize, fileSize);
}

// Each tile map entry is two bytes, low byte first, widened to int32. For example, bytes 0x34 0x12
// give 0x1234.
void decodeTileMap(std::span<const uint8_t> bytes, int32_t* tiles)
{
    for (size_t i = 0; i < bytes.size() / TileMapEntrySize; ++i)
        tiles[i] = int32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void decodeAttributes(std::span<const uint8_t> bytes, uint8_t* heights, int16_t* featureMap)
{
    for (size_t i = 0; i < bytes.size() / AttributeRecordSize; ++i) {
        const uint8_t* record = bytes.data() + i * AttributeRecordSize;
        heights[i] = record[0];
        // Bytes 1 and 2 form a 16-bit value, low byte first, read as signed through uint16_t, so
        // 0xFF 0xFF gives -1.
        featureMap[i] = int16_t(uint16_t(record[1] | (record[2] << 8)));
    }
}

// Below PiecewiseTileCount the whole block is one piece. Otherwise it is split into TilePieceSize
// runs, with a shorter last run for any remainder, so the pieces always add up to tileCount *
// TileBytes.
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

// Blocks are read and decoded in pieces of about this size, so that no raw copy of a large
// block is ever held; large enough that an archive member decodes many chunks at once.
constexpr size_t BlockPieceSize = 2u << 20;

std::vector<uint8_t> readBlock(BlockSource& source, int32_t offset, size_t length)
{
    std::vector<uint8_t> bytes(length);
    source.readExact(uint64_t(offset), bytes.data(), length);
    return bytes;
}

// Reads the block of records of recordSize bytes at offset in pieces of whole records, handing
// each piece and the number of its first record to decode.
template <class Decode>
void readInPieces(
    BlockSource& source, int32_t offset, size_t records, size_t recordSize, Decode decode)
{
    // perPiece is at least 1, so a record larger than BlockPieceSize still moves the loop forward.
    // The buffer holds no more than the whole block, so a small block gets a small buffer. For
    // example, 4-byte records give 524288 records per piece.
    const size_t perPiece = std::max<size_t>(1, BlockPieceSize / recordSize);
    std::vector<uint8_t> piece(std::min(records, perPiece) * recordSize);
    for (size_t first = 0; first < records; first += perPiece) {
        // The last piece may be shorter; only its n records are handed to decode, never stale
        // bytes from an earlier piece.
        const size_t n = std::min(perPiece, records - first);
        source.readExact(uint64_t(offset) + first * recordSize, piece.data(), n * recordSize);
        decode(first, std::span<const uint8_t>(piece.data(), n * recordSize));
    }
}

// Counts tile map entries that name a tile at or beyond the header's TileCount, that is, tiles the
// graphics block does not hold.
size_t countTilesPastCount(const std::vector<int32_t>& tileMap, const Header& header)
{
    return size_t(std::count_if(
        tileMap.begin(), tileMap.end(), [&](int32_t tile) { return tile >= header[TileCount]; }));
}

void readTileMap(BlockSource& source, MapBlocks& map, size_t entries)
{
    // The tile map is sized before decoding, since each piece is decoded straight into place at
    // its first entry.
    large_arrays::resize(map.tileMap, entries);
    readInPieces(source, map.header[TileMapOffset], entries, TileMapEntrySize,
        [&](size_t first, std::span<const uint8_t> bytes) {
            decodeTileMap(bytes, map.tileMap.data() + first);
        });
}

void readAttributes(BlockSource& source, MapBlocks& map, size_t cells)
{
    large_arrays::resize(map.heights, cells);
    large_arrays::resize(map.featureMap, cells);
    readInPieces(source, map.header[AttributesOffset], cells, AttributeRecordSize,
        [&](size_t first, std::span<const uint8_t> bytes) {
            decodeAttributes(bytes, map.heights.data() + first, map.featureMap.data() + first);
        });
}

// Straight into the tile array: in one read, or in pieces with betweenPieces run after each
// when the tiles are many and there is something to run.
void readTileGraphics(
    BlockSource& source, MapBlocks& map, const std::function<void()>& betweenPieces)
{
    const Header& header = map.header;
    // The tile count was checked to be positive by checkHeader, so this size is never negative.
    large_arrays::resize(map.tileData, size_t(header[TileCount]) * TileBytes);
    // Piecewise reading needs both a large count and a callback. Without a callback, even a large
    // block is read in one call.
    const bool piecewise = header[TileCount] >= PiecewiseTileCount && betweenPieces;
    if (!piecewise) {
        source.readExact(
            uint64_t(header[TileGraphicsOffset]), map.tileData.data(), map.tileData.size());
        return;
    }
    size_t done = 0;
    for (size_t piece : tileGraphicsPieces(header[TileCount])) {
        source.readExact(
            uint64_t(header[TileGraphicsOffset]) + done, map.tileData.data() + done, piece);
        done += piece;
        // Runs after each piece has landed in tileData, so the callback never sees a partly read
        // piece.
        betweenPieces();
    }
}

} // namespace

MapBlocks readMap(BlockSource& source, const std::function<void()>& betweenPieces)
{
    MapBlocks map;
    std::array<uint8_t, HeaderSize> head {};
    // The fixed-size header is read first; a file shorter than it fails here, before any field is
    // used.
    source.readExact(0, head.data(), head.size());
    map.header = decodeHeader(head);
    // Every block offset and length used below was bounded by checkHeader against source.size().
    checkHeader(map.header, source.size());
    const Header& header = map.header;
    const size_t cells = size_t(header[Width]) * size_t(header[Height]);

    // Tile map first, then its past-count tally, which reads the tile map just filled, then
    // attributes, tiles and features.
    readTileMap(source, map, cells / 4);
    map.tilesPastCount = countTilesPastCount(map.tileMap, header);
    readAttributes(source, map, cells);
    readTileGraphics(source, map, betweenPieces);
    if (header[FeatureCount] > 0)
        map.featureBlock = readBlock(
            source, header[FeatureOffset], size_t(header[FeatureCount]) * FeatureEntrySize);
    else
        map.featureBlock.assign(1, 0);
    return map;
}

namespace {

// One byte when there are no names, matching encodeFeatures; otherwise FeatureEntrySize bytes per
// name.
size_t featureBlockSize(const MapContent& content)
{
    return content.featureNames.empty() ? 1 : content.featureNames.size() * FeatureEntrySize;
}

// Checks the content before any layout, so a grid of the wrong size or a bad tile number raises an
// error rather than producing a file whose offsets disagree with its blocks.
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

std::vector<uint8_t> encodeFeatures(const MapContent& content)
{
    ByteWriter out;
    if (content.featureNames.empty())
        out.u8(0);
    for (const auto& name : content.featureNames) {
        // Each entry is FeatureNameStart zero bytes, then the name written into FeatureNameRoom
        // bytes.
        out.zeros(FeatureNameStart);
        out.fixedString(name, FeatureNameRoom);
    }
    return std::move(out.buffer());
}

} // namespace

// Places the blocks back to back in file order: header, tile map, attributes, tile graphics,
// features, minimap. The int32 casts fit because the MapFileBytes constructor rejects files over
// INT32_MAX before it calls this.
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

MapFileBytes::MapFileBytes(const MapContent& content)
    : mTileMap(content.tileMap)
    , mHeights(content.heights)
    , mFeatureMap(content.featureMap)
    , mTileData(content.tileData)
    , mMinimap(content.minimapBlock.begin(), content.minimapBlock.end())
{
    // Offsets are computed here with the same arithmetic as layoutHeader, and copy() relies on
    // both sets agreeing.
    checkContent(content);
    mTileMapAt = HeaderSize;
    mAttributesAt = mTileMapAt + TileMapEntrySize * mTileMap.size();
    mTilesAt = mAttributesAt + AttributeRecordSize * mHeights.size();
    mFeaturesAt = mTilesAt + mTileData.size();
    mMinimapAt = mFeaturesAt + featureBlockSize(content);
    mSize = mMinimapAt + MinimapBlockSize;
    // Every header offset is an int32, so a file that could not be addressed by them is refused
    // here.
    if (mSize > uint64_t(INT32_MAX))
        throw FormatError("the map is too large for a map file");
    mHeader = layoutHeader(content);
    ByteWriter head;
    for (int32_t value : mHeader)
        head.i32(value);
    // The header is serialized once and served from mHead by copyBlock case 0.
    std::memcpy(mHead.data(), head.buffer().data(), HeaderSize);
    mFeatures = encodeFeatures(content);
}

namespace {

// Writes records recordSize bytes long, record i made by make(i, bytes), for the file bytes
// [from, from + count) of a block of them starting at blockAt; records cut by either end are
// made whole and only their part inside is copied.
template <size_t RecordSize, class Make>
void copyRecords(uint64_t blockAt, uint64_t from, size_t count, uint8_t* out, Make make)
{
    // rel is the position within the block. For example, with RecordSize 2, a rel of 3 and a count
    // of 4: record 1 is made and its byte 1 copied; record 2 is made straight into out; record 3
    // is made and its byte 0 copied.
    uint64_t rel = from - blockAt;
    size_t done = 0;
    while (done < count) {
        const size_t record = size_t(rel / RecordSize), within = size_t(rel % RecordSize);
        // Whole records that start aligned are made directly in the destination, skipping the
        // temporary buffer.
        if (within == 0 && count - done >= RecordSize) {
            const size_t whole = (count - done) / RecordSize;
            for (size_t i = 0; i < whole; ++i)
                make(record + i, out + done + i * RecordSize);
            done += whole * RecordSize;
            rel += whole * RecordSize;
            continue;
        }
        uint8_t bytes[RecordSize];
        make(record, bytes);
        const size_t take = std::min(RecordSize - within, count - done);
        std::memcpy(out + done, bytes + within, take);
        done += take;
        rel += take;
    }
}

} // namespace

void MapFileBytes::copy(uint64_t offset, uint8_t* destination, size_t count) const
{
    // The check is written as count > mSize - offset so the sum cannot overflow; a zero count at
    // offset mSize is allowed.
    if (offset > mSize || count > mSize - offset)
        throw std::out_of_range("range past the end of the map file");
    // Each block in file order: [at, end) and how to make a run of its bytes.
    const uint64_t ends[] = { mTileMapAt, mAttributesAt, mTilesAt, mFeaturesAt, mMinimapAt, mSize };
    uint64_t at = 0;
    // at is the start of the current block, the previous block's end, or 0 for the header. A range
    // crossing blocks is served block by block, advancing offset, destination and count together.
    for (size_t block = 0; block < std::size(ends) && count > 0; at = ends[block++]) {
        if (offset >= ends[block])
            continue;
        const size_t n = size_t(std::min<uint64_t>(count, ends[block] - offset));
        copyBlock(block, at, offset, destination, n);
        offset += n;
        destination += n;
        count -= n;
    }
}

// Returns how many block starts are at or before offset: 0 for the header through 5 for the
// minimap, in the same numbering as copyBlock.
MapFileBytes::Block MapFileBytes::blockAt(uint64_t offset) const
{
    const uint64_t starts[] = { mTileMapAt, mAttributesAt, mTilesAt, mFeaturesAt, mMinimapAt };
    size_t block = 0;
    while (block < std::size(starts) && offset >= starts[block])
        ++block;
    return Block(block);
}

void MapFileBytes::copyBlock(
    size_t block, uint64_t at, uint64_t offset, uint8_t* out, size_t n) const
{
    const size_t within = size_t(offset - at);
    // Cases follow the order of ends in copy(): 0 header, 1 tile map, 2 attributes, 3 tile
    // graphics, 4 features, 5 minimap.
    switch (block) {
    case 0:
        std::memcpy(out, mHead.data() + within, n);
        break;
    case 1:
        copyRecords<TileMapEntrySize>(at, offset, n, out, [this](size_t i, uint8_t* r) {
            const uint32_t tile = uint32_t(mTileMap[i]);
            r[0] = uint8_t(tile);
            r[1] = uint8_t(tile >> 8);
        });
        break;
    case 2:
        copyRecords<AttributeRecordSize>(at, offset, n, out, [this](size_t i, uint8_t* r) {
            const uint16_t feature = uint16_t(mFeatureMap[i]);
            r[0] = mHeights[i];
            r[1] = uint8_t(feature);
            r[2] = uint8_t(feature >> 8);
            // The fourth byte of each attribute record is always written as zero; decodeAttributes
            // never reads it.
            r[3] = 0;
        });
        break;
    case 3:
        std::memcpy(out, mTileData.data() + within, n);
        break;
    case 4:
        std::memcpy(out, mFeatures.data() + within, n);
        break;
    default:
        std::memcpy(out, mMinimap.data() + within, n);
        break;
    }
}

Header writeMap(const MapContent& content, ByteSink& sink)
{
    const MapFileBytes file(content);
    // Streams the file through one buffer of at most BlockPieceSize, so the encoded file is never
    // held whole. The header alone keeps the file size above zero.
    std::vector<uint8_t> piece(std::min<uint64_t>(file.size(), BlockPieceSize));
    for (uint64_t at = 0; at < file.size(); at += piece.size()) {
        const size_t n = size_t(std::min<uint64_t>(piece.size(), file.size() - at));
        file.copy(at, piece.data(), n);
        sink.write(piece.data(), n);
    }
    // Returns the same header written at the start of the stream, which layoutHeader built.
    return file.header();
}

std::vector<uint8_t> encodeMap(const MapContent& content)
{
    // Builds the whole file in memory with a single copy call covering every byte, from 0 to
    // file.size().
    const MapFileBytes file(content);
    std::vector<uint8_t> bytes(file.size());
    file.copy(0, bytes.data(), bytes.size());
    return bytes;
}

} // namespace tnt
