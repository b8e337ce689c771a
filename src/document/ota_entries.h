// The lines of a settings file that the reader and the writer both know: settings, start
// positions and feature entries, and the places of the items kept among the editor's own lines.
#pragma once

#include "document/ota_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ota {

// The setting index of a key as the reader compares it; 0 when it is no setting. The size entry
// is never read: it is recomputed on every write.
int settingIndex(const std::string& key);

// A number rounded half to even into 32 bits; nothing when it does not fit.
std::optional<int32_t> toInt32(double value);

// A line's value as a start coordinate; nothing when it is none.
std::optional<int32_t> coordinate(std::string_view value);

// Keys the reader takes as its own without storing them as settings: the size and time entries
// the writer makes, the schema count, start positions and feature entries.
bool isOwnKey(const std::string& key);

bool isEntryKey(const std::string& key);

// A player's start position is written only when both its coordinates are set.
bool startSet(const StartPositions& startX, const StartPositions& startZ, int player);

// The places in [specials] of a player's start position and of a kept entry, by its index.
std::string startPlace(int player);
std::string keptSpecialPlace(size_t index);

// The lines of feature entries and start positions. "featurename" begins a feature entry, "xpos"
// gives its x, "zpos" its z and ends it; an entry begun again keeps the x it had. "specialwhat"
// names the player whose position the "xpos" and "zpos" lines after it give, up to the next
// "featurename". Start positions are stored only where they count: a kept block's lines list
// its feature entries alone.
class EntryLines
{
public:
    // Start positions count when the tables are given.
    EntryLines(FoundFeatures& found, StartPositions* startX, StartPositions* startZ);

    // Reads a line of one of those keys with a non-empty value, entry at of its block; the
    // feature entry it ends, if any, now the last of found.
    std::optional<ListedFeature> read(const KeyLine& line, size_t at);

    // The player whose start position the line last read names or gives, 0 for none.
    int startPlayer() const { return mStartLine ? mStartNumber : 0; }
    // The line last read is one of a feature entry's.
    bool featureLine() const { return mFeatureLine; }

private:
    std::optional<ListedFeature> readPosition(bool isX, std::string_view value, size_t at);

    FoundFeatures& mFound;
    StartPositions* mStartX;
    StartPositions* mStartZ;
    bool mFeatureOpen = false;
    std::string mName;
    int32_t mX = 0;
    size_t mFeatureFrom = 0;
    bool mStartMode = false;
    int mStartNumber = 0;
    bool mStartLine = false;
    bool mFeatureLine = false;
};

// Reads the feature entries a kept block and its inner blocks list; each block's entries are
// made of its own lines. Gives the first player its own lines name, 0 for none.
int readKeptEntries(KeptBlock& block, FoundFeatures& found);

// What a key line of a block beside the global header gives the editor: a setting, or a
// player's start coordinate, with the value read; nothing for any other line. Each block's lines
// are read in order, on their own: "specialwhat" names the player whose coordinates the "xpos"
// and "zpos" lines after it give, up to a "featurename", as elsewhere.
struct SideLine
{
    int setting = 0;
    int player = 0;
    bool isX = false;
    std::string_view value;
};

class SideLines
{
public:
    SideLine read(const KeyLine& line);

private:
    // The feature entries these lines list are not the editor's to place.
    FoundFeatures mUnplaced;
    EntryLines mEntries { mUnplaced, nullptr, nullptr };
};

// Calls what(entry, line) for each line of the block and of its inner blocks that gives a
// setting or a start coordinate.
template <class What> void forEachSideLine(KeptBlock& block, What&& what)
{
    SideLines lines;
    for (KeptEntry& entry : block.entries) {
        if (entry.block) {
            forEachSideLine(*entry.block, what);
            continue;
        }
        const std::optional<KeyLine> key = keyLine(entry.line);
        if (!key)
            continue;
        const SideLine side = lines.read(*key);
        if (side.setting != 0 || side.player != 0)
            what(entry, side);
    }
}

} // namespace ota
