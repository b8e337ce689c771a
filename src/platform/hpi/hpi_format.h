// The on-disk layout of the game's archives: markers, sizes and field offsets.
#pragma once

#include <cstdint>

namespace hpi {

// Header, 20 bytes at offset 0, never enciphered:
//   0 marker "HAPI", 4 version, 8 DirectorySize (absolute end of the directory block),
//   12 HeaderKey (low byte counts), 16 Start (absolute offset of the root directory node).
constexpr uint32_t HpiMarker = 0x49504148; // "HAPI"
constexpr uint32_t HpiVersion = 0x00010000;
constexpr uint32_t HpiHeaderSize = 20;

// Directory node: u32 count, u32 entriesOffset. Entry: u32 nameOffset, u32 dataOffset, u8 flag.
// File record: u32 fileDataOffset, u32 size, u8 compression.
constexpr uint32_t HpiNodeSize = 8;
constexpr uint32_t HpiEntrySize = 9;
constexpr uint32_t HpiFileRecordSize = 9;
constexpr uint8_t HpiFolderFlag = 0x01;

constexpr uint8_t HpiStored = 0;
constexpr uint8_t HpiLz77 = 1;
constexpr uint8_t HpiZlib = 2;

// Compressed members are cut into chunks of this many bytes (the last one may be shorter).
constexpr uint32_t HpiChunkSize = 65536;

// Chunk header, 19 bytes: 0 marker "SQSH", 4 packer byte (2), 5 method, 6 obfuscated flag,
// 7 compressedSize, 11 decompressedSize, 15 checksum of the stored payload.
constexpr uint32_t HpiChunkMarker = 0x48535153; // "SQSH"
constexpr uint32_t HpiChunkHeaderSize = 19;
constexpr uint8_t HpiChunkPackerByte = 2;

// Header keys the game's packers use per method.
constexpr uint8_t HpiLz77HeaderKey = 0x7D;
constexpr uint8_t HpiZlibHeaderKey = 0x00;

// Folder nesting deeper than this is taken for a corrupted directory.
constexpr int HpiMaxDepth = 64;

// The game refuses an archive whose last 36 bytes are not such a line.
constexpr char HpiTrailer[] = "\r\nPacked by Quorvane.\r\nCopyright 2026 Cavedog Entertainment";

} // namespace hpi
