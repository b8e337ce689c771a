// The reader of the editor's settings and start positions from a settings file's tree, and of
// what it keeps of the rest.
#include "document/ota_entries.h"
#include "document/ota_file.h"

#include "platform/modMisc.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace ota {

namespace {

// Where the keys of the global header and of the editor's schema are kept, with each kept key's
// place by its key as the reader compares keys.
class OtherKeyLists
{
public:
    explicit OtherKeyLists(OtherKeys* other)
        : mOther(other)
    {
        if (!other)
            return;
        for (size_t i = 0; i < other->global.size(); ++i)
            mGlobal.emplace(lettersOnlyLower(other->global[i].first), i);
        for (size_t i = 0; i < other->schema.size(); ++i)
            mSchema.emplace(lettersOnlyLower(other->schema[i].first), i);
    }

    // Keeps a key that is none of the editor's: the first time as written (as a line can hold
    // it, so that it reads back the same), later only a non-empty value replaces the one kept.
    // True when the key is kept, so that its line is written.
    bool keep(bool global, const KeyLine& line)
    {
        if (line.key.empty() || settingIndex(line.key) != 0 || isOwnKey(line.key))
            return false;
        if (!mOther)
            return true;
        auto& list = global ? mOther->global : mOther->schema;
        auto& index = global ? mGlobal : mSchema;
        const auto [at, added] = index.emplace(line.key, list.size());
        if (added)
            list.emplace_back(std::string(TrimBlanks(lineSafe(std::string(line.written)), " \t")),
                std::string(line.value));
        else if (!line.value.empty())
            list[at->second].second = std::string(line.value);
        return true;
    }

private:
    OtherKeys* mOther;
    std::unordered_map<std::string, size_t> mGlobal;
    std::unordered_map<std::string, size_t> mSchema;
};

// A line outside every block that is kept as it stands: one the editor does not read, neither
// blank nor a key of its own, whose value it writes in its own place.
bool keptBeside(std::string_view line)
{
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return false;
    const std::optional<KeyLine> key = keyLine(line);
    return !key || (settingIndex(key->key) == 0 && !isOwnKey(key->key));
}

// Where a kept item goes: one of the item lists, and the line of the editor's own it stands
// after.
class ItemPlaces
{
public:
    ItemPlaces(std::vector<KeptItem>* items, std::string_view after)
        : mItems(items)
        , mAfter(after)
    { }

    void after(std::string_view line) { mAfter = std::string(line); }
    // The list and index of the item kept, if kept.
    std::optional<std::pair<std::vector<KeptItem>*, size_t>> keep(const KeptEntry& entry)
    {
        if (!mItems)
            return std::nullopt;
        mItems->push_back(KeptItem { mAfter, entry });
        return std::pair(mItems, mItems->size() - 1);
    }
    void keep(KeptBlock block) { keep(KeptEntry::of(std::move(block))); }

private:
    std::vector<KeptItem>* mItems;
    std::string mAfter;
};

// Keys the editor writes in the global header and in its schema: their settings, and in the
// header the size and the schema count.
bool writtenInGlobalHeader(const std::string& key)
{
    const int index = settingIndex(key);
    return (index != 0 && index <= LastGlobalIndex) || key == "size" || key == "schemacount";
}

bool writtenInSchema(const std::string& key) { return settingIndex(key) > LastGlobalIndex; }

// The one walk over a block the editor reads: an inner block goes to onBlock, a comment is kept
// in its place, a key line goes to onKey; other text is the editor's to drop.
template <class OnBlock, class OnKey>
void walk(const KeptBlock& block, ItemPlaces& places, OnBlock&& onBlock, OnKey&& onKey)
{
    for (const KeptEntry& entry : block.entries) {
        if (entry.block)
            onBlock(*entry.block, entry);
        else if (isComment(entry.line))
            places.keep(entry);
        else if (const std::optional<KeyLine> line = keyLine(entry.line))
            onKey(*line, entry);
    }
}

// Reads the blocks of a file into the settings, start positions and kept blocks, in the order of
// the file's lines. Keys are read wherever they stand, except inside a kept block, which keeps
// its own.
class SettingsReader
{
public:
    SettingsReader(
        Settings& settings, StartPositions& startX, StartPositions& startZ, OtherKeys* other)
        : mSettings(settings)
        , mStartX(startX)
        , mStartZ(startZ)
        , mOther(other)
        , mOthers(other)
        , mEntries(mFound, &startX, &startZ)
    { }

    FoundFeatures read(const KeptBlock& file)
    {
        ItemPlaces places(items(&OtherKeys::fileItems), std::string_view());
        for (const KeptEntry& entry : file.entries) {
            if (entry.block && sectionName(*entry.block) == "globalheader") {
                readGlobalHeader(*entry.block);
                places.after(AfterGlobalHeader);
            } else if (entry.block) {
                places.keep(readBeside(*entry.block));
            } else if (isComment(entry.line) || keptBeside(entry.line)) {
                places.keep(entry);
            } else if (const std::optional<KeyLine> line = keyLine(entry.line)) {
                readKey(*line, entry, places);
            }
        }
        return std::move(mFound);
    }

private:
    std::vector<KeptItem>* items(std::vector<KeptItem> OtherKeys::*list)
    {
        return mOther ? &(mOther->*list) : nullptr;
    }

    // The global header: its first schema is the editor's; the other blocks are kept, and
    // after the editor's schema everything kept stands after it.
    void readGlobalHeader(const KeptBlock& block)
    {
        ItemPlaces places(items(&OtherKeys::globalItems),
            mEditorSchemaRead ? AfterEditorSchema : std::string_view());
        walk(
            block, places,
            [&](const KeptBlock& inner, const KeptEntry&) {
                if (!mEditorSchemaRead && sectionName(inner) == "schema") {
                    mEditorSchemaRead = true;
                    readEditorSchema(inner);
                    places.after(AfterEditorSchema);
                } else {
                    places.keep(keptBlock(inner));
                }
            },
            [&](const KeyLine& line, const KeptEntry& entry) {
                const bool kept = mOthers.keep(true, line);
                readKey(line, entry, places);
                if (!mEditorSchemaRead && (kept || writtenInGlobalHeader(line.key)))
                    places.after(line.key);
            });
    }

    void readEditorSchema(const KeptBlock& block)
    {
        ItemPlaces places(items(&OtherKeys::schemaItems), std::string_view());
        walk(
            block, places,
            [&](const KeptBlock& inner, const KeptEntry&) {
                const std::string name = sectionName(inner);
                if (name == "specials") {
                    readSpecials(inner);
                    places.after(AfterSpecials);
                } else if (name == "features") {
                    KeptBlock kept = keptBlock(inner);
                    if (mOther)
                        mOther->featureBlocks.push_back(std::move(kept));
                    places.after(AfterFeatures);
                } else {
                    places.keep(keptBlock(inner));
                }
            },
            [&](const KeyLine& line, const KeptEntry& entry) {
                const bool kept = mOthers.keep(false, line);
                readKey(line, entry, places);
                if (kept || writtenInSchema(line.key))
                    places.after(line.key);
            });
    }

    void readSpecials(const KeptBlock& block)
    {
        ItemPlaces places(items(&OtherKeys::specialsItems), std::string_view());
        walk(
            block, places,
            [&](const KeptBlock& inner, const KeptEntry&) { places.after(readSpecial(inner)); },
            [&](const KeyLine& line, const KeptEntry& entry) { readKey(line, entry, places); });
    }

    // A player's start position: its position lines go to the table; its comments, the keys the
    // editor does not know and its inner blocks stay with the player, after the last of its
    // position lines, in the order the editor writes them, that they stood after. A feature's
    // line goes after all three, so that it cannot take the position lines written after it.
    void readStartBlock(const KeptBlock& block, int player)
    {
        static constexpr std::string_view order[] = { "", "specialwhat", "xpos", "zpos" };
        size_t place = 0;
        ItemPlaces places(
            mOther ? &mOther->startItems[size_t(player)] : nullptr, std::string_view());
        walk(
            block, places, [&](const KeptBlock&, const KeptEntry& entry) { places.keep(entry); },
            [&](const KeyLine& line, const KeptEntry& entry) {
                const size_t at = size_t(
                    std::find(std::begin(order), std::end(order), line.key) - std::begin(order));
                if (line.key == "featurename")
                    place = std::size(order) - 1;
                else if (at < std::size(order))
                    place = std::max(place, at);
                places.after(order[place]);
                if (isEntryKey(line.key) || settingIndex(line.key) != 0)
                    readKey(line, entry, places);
                else
                    places.keep(entry);
            });
    }

    // A block beside the global header: kept as read, with the feature entries it lists, and
    // its settings and start positions read, at every depth.
    KeptBlock readBeside(const KeptBlock& block)
    {
        KeptBlock kept = keptBlock(block);
        forEachSideLine(kept, [this](const KeptEntry&, const SideLine& line) {
            if (line.setting != 0)
                mSettings[size_t(line.setting)] = std::string(line.value);
            else
                (line.isX ? mStartX : mStartZ)[size_t(line.player)] = *coordinate(line.value);
        });
        return kept;
    }

    // A special block whose own lines name a player, give both its coordinates and list no
    // feature is a start position, which the editor writes from its own table; any other is
    // kept, its keys with it. A player's block that also lists features (an older editor's)
    // gives its position to the table and is kept for its features alone, so that the kept
    // block cannot move the player when read again; one that gives no whole position places no
    // start and is kept as read. Gives the block's place among those the editor writes.
    std::string readSpecial(const KeptBlock& block)
    {
        KeptBlock kept = block;
        FoundFeatures scratch;
        const int player = readKeptEntries(kept, scratch);
        if (player != 0 && scratch.count() == 0 && placesStart(block, player)) {
            readStartBlock(block, player);
            return startPlace(player);
        }
        kept = block;
        if (player != 0 && scratch.count() != 0)
            takeStartPosition(kept);
        readKeptEntries(kept, mFound);
        if (mOther)
            mOther->specials.push_back(std::move(kept));
        return keptSpecialPlace(mKeptSpecials++);
    }

    // Whether a block's own lines give the player a position the editor writes.
    static bool placesStart(const KeptBlock& block, int player)
    {
        FoundFeatures features;
        StartPositions x {}, z {};
        EntryLines lines(features, &x, &z);
        for (const KeptEntry& entry : block.entries) {
            const std::optional<KeyLine> line = entry.block ? std::nullopt : keyLine(entry.line);
            if (line && !line->value.empty() && isEntryKey(line->key))
                lines.read(*line, 0);
        }
        return startSet(x, z, player);
    }

    // Moves a block's own start-position lines (a "specialwhat" naming a player and the
    // positions after it, up to a feature's name) into the table.
    void takeStartPosition(KeptBlock& block)
    {
        FoundFeatures features;
        EntryLines lines(features, &mStartX, &mStartZ);
        std::erase_if(block.entries, [&](const KeptEntry& entry) {
            const std::optional<KeyLine> line = entry.block ? std::nullopt : keyLine(entry.line);
            if (!line || line->value.empty() || !isEntryKey(line->key))
                return false;
            lines.read(*line, 0);
            return lines.startPlayer() != 0;
        });
    }

    // A block kept as read, with the feature entries it lists.
    KeptBlock keptBlock(const KeptBlock& block)
    {
        KeptBlock kept = block;
        readKeptEntries(kept, mFound);
        return kept;
    }

    // A key line of the editor's own: an empty value ends the line, and nothing is stored. The
    // lines of a feature entry are kept where they stood, with the entry they make once it ends.
    void readKey(const KeyLine& line, const KeptEntry& entry, ItemPlaces& places)
    {
        if (line.value.empty())
            return;
        if (int index = settingIndex(line.key)) {
            mSettings[size_t(index)] = std::string(line.value);
            return;
        }
        if (!isEntryKey(line.key))
            return;
        const std::optional<ListedFeature> listed = mEntries.read(line, 0);
        if (!mEntries.featureLine()) {
            mFeatureLines.clear();
            return;
        }
        if (const auto kept = places.keep(entry))
            mFeatureLines.push_back(*kept);
        if (!listed)
            return;
        for (const auto& [items, index] : mFeatureLines)
            (*items)[index].feature = listed->index;
        mFeatureLines.clear();
    }

    Settings& mSettings;
    StartPositions& mStartX;
    StartPositions& mStartZ;
    OtherKeys* mOther;
    OtherKeyLists mOthers;
    FoundFeatures mFound;
    // The lines read as keys; the feature entries they end are kept as their lines.
    EntryLines mEntries;
    // The items kept of the lines of the feature entry begun and not yet ended.
    std::vector<std::pair<std::vector<KeptItem>*, size_t>> mFeatureLines;
    bool mEditorSchemaRead = false;
    size_t mKeptSpecials = 0;
};

} // namespace

size_t OtherKeys::laterSchemas() const
{
    return size_t(std::count_if(globalItems.begin(), globalItems.end(), [](const KeptItem& item) {
        return item.entry.block && sectionName(*item.entry.block) == "schema";
    }));
}

bool OtherKeys::empty() const
{
    return global.empty() && schema.empty() && fileItems.empty() && globalItems.empty()
        && schemaItems.empty() && specialsItems.empty()
        && std::all_of(startItems.begin(), startItems.end(),
            [](const std::vector<KeptItem>& items) { return items.empty(); })
        && specials.empty() && featureBlocks.empty();
}

FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other)
{
    // The blocks and items kept are this file's; keys are merged as they are met.
    if (other) {
        other->fileItems.clear();
        other->specialsItems.clear();
        other->globalItems.clear();
        other->schemaItems.clear();
        for (std::vector<KeptItem>& items : other->startItems)
            items.clear();
        other->specials.clear();
        other->featureBlocks.clear();
    }
    return SettingsReader(settings, startX, startZ, other).read(readTree(text));
}

} // namespace ota
