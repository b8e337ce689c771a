// Reads a feature picture out of the game's GAF sprite files: the first frame of a named sequence.
#pragma once

#include "features/feature_image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gaf {

// The version word at the start of every sprite file of the game's 8-bit palette.
constexpr uint32_t GafVersion = 0x00010100;
// The version word of the later truecolour sprite files (frames of zlib-packed RGBA pixels),
// which the editor does not read.
constexpr uint32_t GafTruecolourVersion = 0x00010101;

// The data begins with the truecolour version word.
bool isTruecolour(std::span<const uint8_t> data);

// Sizes of the fixed records, in bytes.
constexpr size_t GafHeaderSize = 12;
constexpr size_t GafEntryHeaderSize = 40; // frame count, two unused values, the name
constexpr size_t GafNameSize = 32;
constexpr size_t GafFrameEntrySize = 8;
constexpr size_t GafFrameHeaderSize = 24;

// Frame compression codes.
constexpr uint8_t GafRaw = 0;
constexpr uint8_t GafRunLength = 1;

// Larger frames are taken as damage: no sprite of the game comes near this.
constexpr int32_t MaxFramePixels = 4096 * 4096;

// The three words at the start of the file.
struct GAFHeader
{
    uint32_t Version = 0;
    int32_t Entries = 0;
    int32_t Unused = 0;
};

struct GAFFrameEntry
{
    int32_t FrameHeaderOffset = 0;
    int32_t Unused = 0;
};

// One sequence of the file: its name and its frames.
struct GAFEntry
{
    int16_t Frames = 0;
    int16_t Unused1 = 0;
    int32_t Unused2 = 0;
    std::string Name; // the 32-byte field as stored, NULs included
    std::vector<GAFFrameEntry> FrameEntries;
    size_t Position = 0; // where the entry starts in the file
};

// The 24-byte header of one frame.
struct GAFFrameHeader
{
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t HotX = 0;
    int16_t HotY = 0;
    uint8_t Unused1 = 0;
    uint8_t Compression = 0;
    uint8_t Subframes = 0;
    uint8_t Unused2 = 0;
    int32_t Unused3 = 0;
    int32_t DataOffset = 0;
    int32_t Unused4 = 0;
};

// True when the 32-byte name field holds exactly seqName, letter case aside.
bool nameMatches(const std::string& nameField, const std::string& seqName);

// What the search of a file's directory for a sequence came to.
enum class SequenceSearch : uint8_t {
    Found,
    // The directory was read whole and holds no sequence of that name with a frame.
    Missing,
    // The file ends before its header, its entry table or an entry the table points to.
    CutShort,
    // Not the 8-bit version word, a negative entry count, an entry the table points to nowhere
    // or one with a negative frame count.
    Damaged,
};

// The first sequence of that name with at least one frame; its frame list is not read yet. Nothing
// when the file is not a sprite file, the directory is damaged or no sequence matches; search,
// when given, says which. A match found before the damage is found all the same.
std::optional<GAFEntry> findSequence(
    std::span<const uint8_t> data, const std::string& seqName, SequenceSearch* search = nullptr);

// Decodes the first frame of a sequence found by findSequence; throws FormatError when the frame
// list or the frame is damaged.
FeatureImage ReadGAFFrame(std::span<const uint8_t> data, const GAFEntry& entry);

// The first frame of sequence seqName. Nothing when there is no such sequence (search, when
// given, says why, as findSequence does); a damaged frame also gives nothing and, when error is
// given, its description there.
std::optional<FeatureImage> readGafImage(std::span<const uint8_t> data, const std::string& seqName,
    std::string* error = nullptr, SequenceSearch* search = nullptr);

} // namespace gaf
