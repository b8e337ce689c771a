// Settings, start positions and feature entries among a settings file's lines, and the feature
// entries the map holds once placed.
#include "document/ota_entries.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_map>

namespace ota {

int settingIndex(const std::string& key)
{
    for (int i = 1; i <= SettingCount; ++i) {
        if (i != SizeIndex && key == text::toLowerAscii(Keys[size_t(i)]))
            return i;
    }
    return 0;
}

std::optional<int32_t> toInt32(double value)
{
    if (!std::isfinite(value) || value < -2147483648.5 || value > 2147483647.5)
        return std::nullopt;
    int64_t rounded = text::roundHalfEven(value);
    if (rounded < std::numeric_limits<int32_t>::min()
        || rounded > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(rounded);
}

std::optional<int32_t> coordinate(std::string_view value)
{
    return toInt32(text::leadingNumber(value));
}

bool isOwnKey(const std::string& key)
{
    static const char* const own[]
        = { "size", "timemul", "schemacount", "specialwhat", "xpos", "zpos", "featurename" };
    return std::find(std::begin(own), std::end(own), key) != std::end(own);
}

bool isEntryKey(const std::string& key)
{
    return key == "featurename" || key == "specialwhat" || key == "xpos" || key == "zpos";
}

bool startSet(const StartPositions& startX, const StartPositions& startZ, int player)
{
    return startX[size_t(player)] > 0 && startZ[size_t(player)] > 0;
}

std::string startPlace(int player) { return "startpos" + std::to_string(player); }
std::string keptSpecialPlace(size_t index) { return "kept" + std::to_string(index); }

namespace {

// The player a "specialwhat" value names: the number its last two characters make
// ("StartPos10", "StartPos11"), else its last digit ("StartPos1"); 0 for none. Taking the single
// digit first would read "StartPos11" as player 1 and move that player.
int startNumberOf(std::string_view value)
{
    if (value.empty())
        return 0;
    int two = int(text::leadingNumber(value.substr(value.size() >= 2 ? value.size() - 2 : 0)));
    if (two != 0)
        return two;
    return int(text::leadingNumber(value.substr(value.size() - 1)));
}

bool isPlayer(int number) { return number >= 1 && number <= 10; }

} // namespace

EntryLines::EntryLines(FoundFeatures& found, StartPositions* startX, StartPositions* startZ)
    : mFound(found)
    , mStartX(startX)
    , mStartZ(startZ)
{ }

std::optional<ListedFeature> EntryLines::read(const KeyLine& line, size_t at)
{
    mStartLine = false;
    mFeatureLine = false;
    if (line.key == "featurename") {
        if (!mFeatureOpen)
            mFeatureFrom = at;
        mFeatureOpen = true;
        mFeatureLine = true;
        mName = std::string(line.value);
        mStartMode = false;
    } else if (line.key == "specialwhat") {
        mStartNumber = startNumberOf(line.value);
        mStartMode = true;
        mFeatureOpen = false;
        mStartLine = isPlayer(mStartNumber);
    } else if (line.key == "xpos" || line.key == "zpos") {
        return readPosition(line.key == "xpos", line.value, at);
    }
    return std::nullopt;
}

std::optional<ListedFeature> EntryLines::readPosition(bool isX, std::string_view value, size_t at)
{
    const std::optional<int32_t> number = coordinate(value);
    if (mStartMode) {
        mStartLine = isPlayer(mStartNumber);
        if (mStartX && number && isPlayer(mStartNumber))
            (isX ? *mStartX : *mStartZ)[size_t(mStartNumber)] = *number;
        return std::nullopt;
    }
    if (!mFeatureOpen)
        return std::nullopt;
    mFeatureLine = true;
    if (isX) {
        mX = number.value_or(mX);
        return std::nullopt;
    }
    mFound.Names.push_back(std::move(mName));
    mFound.XPos.push_back(mX);
    mFound.ZPos.push_back(number.value_or(0));
    mFeatureOpen = false;
    mName.clear();
    mX = 0;
    return ListedFeature { mFound.count(), mFeatureFrom, at };
}

int readKeptEntries(KeptBlock& block, FoundFeatures& found)
{
    EntryLines entries(found, nullptr, nullptr);
    int player = 0;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        KeptEntry& entry = block.entries[i];
        if (entry.block) {
            readKeptEntries(*entry.block, found);
            continue;
        }
        const std::optional<KeyLine> line = keyLine(entry.line);
        if (!line || line->value.empty() || !isEntryKey(line->key))
            continue;
        if (const std::optional<ListedFeature> listed = entries.read(*line, i))
            block.features.push_back(*listed);
        if (player == 0)
            player = entries.startPlayer();
    }
    return player;
}

SideLine SideLines::read(const KeyLine& line)
{
    if (line.value.empty())
        return {};
    if (const int index = settingIndex(line.key))
        return { index, 0, false, line.value };
    if (!isEntryKey(line.key))
        return {};
    mEntries.read(line, 0);
    const int player = mEntries.startPlayer();
    if (player != 0 && (line.key == "xpos" || line.key == "zpos") && coordinate(line.value))
        return { 0, player, line.key == "xpos", line.value };
    return {};
}

namespace {

// What a block lists of feature entries, its inner blocks' included, once the placed ones are
// dropped: none, or some, with nothing left in the block, or with something left.
enum class Listing {
    Nothing,
    Emptied,
    Kept,
};

// A line that says nothing once a block's placed entries are gone: a blank one, or a feature
// entry's or start position's key left empty.
bool saysNothing(const KeptEntry& entry)
{
    if (entry.block)
        return false;
    const std::optional<KeyLine> line = keyLine(entry.line);
    return line ? line->value.empty() && isEntryKey(line->key)
                : entry.line.find_first_not_of(" \t") == std::string::npos;
}

// Drops the lines of the block's placed feature entries and its inner blocks left empty by
// that, at every depth; the entries left keep their lines, and so do the block's other lines.
Listing dropPlacedEntries(KeptBlock& block, const std::vector<bool>& placed)
{
    bool listed = !block.features.empty();
    std::vector<bool> drop(block.entries.size(), false);
    std::vector<ListedFeature> remaining;
    for (const ListedFeature& f : block.features) {
        if (f.index >= placed.size() || !placed[f.index]) {
            remaining.push_back(f);
            continue;
        }
        for (size_t i = f.first; i <= f.last && i < drop.size(); ++i)
            drop[i] = !block.entries[i].block;
    }
    for (size_t i = 0; i < block.entries.size(); ++i) {
        if (!block.entries[i].block)
            continue;
        const Listing inner = dropPlacedEntries(*block.entries[i].block, placed);
        listed = listed || inner != Listing::Nothing;
        drop[i] = inner == Listing::Emptied;
    }
    std::vector<size_t> moved(block.entries.size());
    std::vector<KeptEntry> entries;
    bool lineBegun = false;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        moved[i] = entries.size();
        // What stood after a dropped entry that began its line begins the line now.
        if (drop[i]) {
            lineBegun = lineBegun || !block.entries[i].sameLine;
            continue;
        }
        if (lineBegun && block.entries[i].sameLine)
            block.entries[i].sameLine = false;
        lineBegun = false;
        entries.push_back(std::move(block.entries[i]));
    }
    for (ListedFeature& f : remaining) {
        f.first = moved[f.first];
        f.last = moved[f.last];
    }
    block.entries = std::move(entries);
    block.features = std::move(remaining);
    if (!listed)
        return Listing::Nothing;
    return std::all_of(block.entries.begin(), block.entries.end(), saysNothing) ? Listing::Emptied
                                                                                : Listing::Kept;
}

bool droppedWhole(KeptBlock& block, const std::vector<bool>& placed)
{
    return dropPlacedEntries(block, placed) == Listing::Emptied;
}

bool isPlaced(size_t feature, const std::vector<bool>& placed)
{
    return feature != 0 && feature < placed.size() && placed[feature];
}

void dropPlacedItems(std::vector<KeptItem>& items, const std::vector<bool>& placed)
{
    std::erase_if(items, [&placed](KeptItem& item) {
        return item.entry.block ? droppedWhole(*item.entry.block, placed)
                                : isPlaced(item.feature, placed);
    });
}

} // namespace

void dropPlacedFeatures(OtherKeys& other, const std::vector<bool>& placed)
{
    std::erase_if(
        other.featureBlocks, [&placed](KeptBlock& block) { return droppedWhole(block, placed); });
    // The comments after a special entry that goes follow the entry before it.
    std::unordered_map<std::string, std::string> moved;
    std::string last;
    std::vector<KeptBlock> specials;
    for (size_t i = 0; i < other.specials.size(); ++i) {
        if (!droppedWhole(other.specials[i], placed)) {
            specials.push_back(std::move(other.specials[i]));
            last = keptSpecialPlace(specials.size() - 1);
        }
        moved.emplace(keptSpecialPlace(i), last);
    }
    other.specials = std::move(specials);
    for (KeptItem& item : other.specialsItems) {
        if (const auto found = moved.find(item.after); found != moved.end())
            item.after = found->second;
    }
    dropPlacedItems(other.specialsItems, placed);
    for (std::vector<KeptItem>& items : other.startItems)
        dropPlacedItems(items, placed);
    dropPlacedItems(other.fileItems, placed);
    dropPlacedItems(other.globalItems, placed);
    dropPlacedItems(other.schemaItems, placed);
}

} // namespace ota
