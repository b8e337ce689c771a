// The map settings file: keys, reader, writer and defaults.
#include "document/ota_file.h"

#include "platform/atomic_file.h"
#include "platform/modMisc.h"
#include "platform/text.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

namespace ota {

const std::array<const char*, SettingCount + 1> Keys = {
    "",
    "missionname",
    "missiondescription",
    "planet",
    "missionhint",
    "brief",
    "narration",
    "glamour",
    "lineofsight",
    "mapping",
    "tidalstrength",
    "solarstrength",
    "lavaworld",
    "killmul",
    "timemul",
    "minwindspeed",
    "maxwindspeed",
    "gravity",
    "waterdoesdamage",
    "waterdamage",
    "numplayers",
    "size",
    "memory",
    "useonlyunits",
    "DestroyAllUnits",
    "AllUnitsKilled",
    "Type",
    "aiprofile",
    "SurfaceMetal",
    "MohoMetal",
    "HumanMetal",
    "ComputerMetal",
    "HumanEnergy",
    "ComputerEnergy",
    "MeteorWeapon",
    "MeteorRadius",
    "MeteorDensity",
    "MeteorDuration",
    "MeteorInterval",
};

namespace {

// The key of a line: its letters a to z only, in lower case, so indents, blanks, digits and
// punctuation in a key do not matter.
std::string lettersOnlyLower(std::string_view key)
{
    std::string out;
    for (char c : key) {
        char lower = text::asciiLower(c);
        if (lower >= 'a' && lower <= 'z')
            out.push_back(lower);
    }
    return out;
}

// The setting index of a key as the reader compares it; 0 when it is no setting. The size entry
// is never read: it is recomputed on every write.
int settingIndex(const std::string& key)
{
    for (int i = 1; i <= SettingCount; ++i) {
        if (i != SizeIndex && key == text::toLowerAscii(Keys[size_t(i)]))
            return i;
    }
    return 0;
}

// A number rounded half to even into 32 bits; nothing when it does not fit.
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

// The lines of a text, without their ends; CR LF, LF and CR all end a line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// Keys the reader takes as its own without storing them as settings: the size and time entries
// the writer makes, the schema count, start positions and feature entries.
bool isOwnKey(const std::string& key)
{
    static const char* const own[]
        = { "size", "timemul", "schemacount", "specialwhat", "xpos", "zpos", "featurename" };
    return std::find(std::begin(own), std::end(own), key) != std::end(own);
}

// A comment line: its first characters but blanks are "//". The game passes over such a line
// whatever it holds, so it is neither a key nor names and braces.
bool isComment(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line.substr(first, 2) == "//";
}

// A key line split as the reader takes it: the key reduced to its letters in lower case, the key
// as written, and the value without its last character (normally the ";"), untrimmed.
struct KeyLine
{
    std::string key;
    std::string_view written;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || isComment(line))
        return std::nullopt;
    std::string_view value = line.substr(equals + 1);
    if (!value.empty())
        value.remove_suffix(1);
    return KeyLine { lettersOnlyLower(line.substr(0, equals)), line.substr(0, equals), value };
}

// Where the braces after a key line's last ";" begin, when nothing but braces and blanks follows
// it: "InitialMission=w 10,o 0 2;\t\t}" closes its block, as the game reads it.
std::optional<size_t> bracesAfterValue(std::string_view line)
{
    const size_t semicolon = line.rfind(';');
    if (semicolon == std::string_view::npos || semicolon < line.find('='))
        return std::nullopt;
    const std::string_view rest = line.substr(semicolon + 1);
    if (rest.find_first_of("{}") == std::string_view::npos
        || rest.find_first_not_of(" \t{}") != std::string_view::npos)
        return std::nullopt;
    return semicolon + 1;
}

// The blocks of a text as its names and braces make them: "[name]" names the block the next "{"
// opens, "}" closes the innermost. A line with an "=" is a key line, whatever else it holds but
// braces after its value; a comment line is kept as it stands, and so is a line with neither
// names nor braces.
class BlockReader
{
public:
    BlockReader() { mOpen.emplace_back(); }

    void readLine(std::string_view line)
    {
        if (isComment(line)) {
            add(KeptEntry { std::string(line), {} });
            return;
        }
        if (line.find('=') != std::string_view::npos) {
            // A key line right after a name: the brace that opened the block was lost.
            if (mPending && canOpen())
                open();
            mPending.reset();
            const size_t keyEnd = bracesAfterValue(line).value_or(line.size());
            add(KeptEntry { std::string(line.substr(0, keyEnd)), {} });
            readNamesAndBraces(line.substr(keyEnd));
            return;
        }
        if (line.find_first_of("[{}") == std::string_view::npos) {
            add(KeptEntry { std::string(line), {} });
            return;
        }
        readNamesAndBraces(line);
    }

    // The whole text as one block without a name; what is still open is closed, so a file cut
    // short keeps what it holds.
    KeptBlock finish()
    {
        mDeeper = 0;
        while (mOpen.size() > 1)
            close();
        return std::move(mOpen.front());
    }

private:
    // Nesting past this is damage; its braces are counted, not kept, and its lines go to the
    // innermost block kept.
    static constexpr size_t MaxDepth = 16;

    void readNamesAndBraces(std::string_view line)
    {
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '[') {
                const size_t close = line.find(']', i);
                mPending = std::string(line.substr(i + 1, close - i - 1));
                if (close == std::string_view::npos)
                    return;
                i = close;
            } else if (line[i] == '{') {
                open();
            } else if (line[i] == '}') {
                close();
            }
        }
    }
    bool canOpen() const { return mOpen.size() <= MaxDepth && mDeeper == 0; }
    void add(KeptEntry entry) { mOpen.back().entries.push_back(std::move(entry)); }
    void open()
    {
        if (canOpen())
            mOpen.push_back(KeptBlock { std::move(mPending), {}, {} });
        else
            ++mDeeper;
        mPending.reset();
    }
    // A name followed by a closing brace names nothing.
    void close()
    {
        mPending.reset();
        if (mDeeper > 0) {
            --mDeeper;
            return;
        }
        if (mOpen.size() < 2)
            return;
        KeptBlock block = std::move(mOpen.back());
        mOpen.pop_back();
        add(KeptEntry { std::string(), { std::move(block) } });
    }

    std::vector<KeptBlock> mOpen;
    std::optional<std::string> mPending;
    size_t mDeeper = 0;
};

// A block's name as sections are told apart: its letters only, in lower case ("schema" for
// "[Schema 2]").
std::string sectionName(const KeptBlock& block)
{
    return block.name ? lettersOnlyLower(*block.name) : std::string();
}

// A value as it may stand in a line: line breaks and ";" become blanks.
std::string lineSafe(const std::string& value)
{
    std::string out = value;
    for (char& c : out) {
        if (c == '\r' || c == '\n' || c == ';')
            c = ' ';
    }
    return out;
}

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

// The lines of feature entries and start positions. "featurename" begins a feature entry, "xpos"
// gives its x, "zpos" its z and ends it; an entry begun again keeps the x it had. "specialwhat"
// names the player whose position the "xpos" and "zpos" lines after it give, up to the next
// "featurename". Start positions are stored only where they count: a kept block's lines list
// its feature entries alone.
class EntryLines
{
public:
    // Start positions count when the tables are given.
    EntryLines(FoundFeatures& found, StartPositions* startX, StartPositions* startZ)
        : mFound(found)
        , mStartX(startX)
        , mStartZ(startZ)
    { }

    static bool isEntryKey(const std::string& key)
    {
        return key == "featurename" || key == "specialwhat" || key == "xpos" || key == "zpos";
    }

    // Reads a line of one of those keys with a non-empty value, entry at of its block; the
    // feature entry it ends, if any, now the last of found.
    std::optional<ListedFeature> read(const KeyLine& line, size_t at)
    {
        mStartLine = false;
        if (line.key == "featurename") {
            if (!mFeatureOpen)
                mFeatureFrom = at;
            mFeatureOpen = true;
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

    // The player whose start position the line last read names or gives, 0 for none.
    int startPlayer() const { return mStartLine ? mStartNumber : 0; }

private:
    std::optional<ListedFeature> readPosition(bool isX, std::string_view value, size_t at)
    {
        const std::optional<int32_t> number = toInt32(text::leadingNumber(value));
        if (mStartMode) {
            mStartLine = isPlayer(mStartNumber);
            if (mStartX && number && isPlayer(mStartNumber))
                (isX ? *mStartX : *mStartZ)[size_t(mStartNumber)] = *number;
            return std::nullopt;
        }
        if (!mFeatureOpen)
            return std::nullopt;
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
};

// Reads the feature entries a kept block and its inner blocks list; each block's entries are
// made of its own lines. Gives the first player its own lines name, 0 for none.
int readKeptEntries(KeptBlock& block, FoundFeatures& found)
{
    EntryLines entries(found, nullptr, nullptr);
    int player = 0;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        KeptEntry& entry = block.entries[i];
        if (!entry.block.empty()) {
            readKeptEntries(entry.block.front(), found);
            continue;
        }
        const std::optional<KeyLine> line = keyLine(entry.line);
        if (!line || line->value.empty() || !EntryLines::isEntryKey(line->key))
            continue;
        if (const std::optional<ListedFeature> listed = entries.read(*line, i))
            block.features.push_back(*listed);
        if (player == 0)
            player = entries.startPlayer();
    }
    return player;
}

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
    SideLine read(const KeyLine& line)
    {
        if (line.value.empty())
            return {};
        if (const int index = settingIndex(line.key))
            return { index, 0, false, line.value };
        if (!EntryLines::isEntryKey(line.key))
            return {};
        mEntries.read(line, 0);
        const int player = mEntries.startPlayer();
        if (player != 0 && (line.key == "xpos" || line.key == "zpos")
            && toInt32(text::leadingNumber(line.value)))
            return { 0, player, line.key == "xpos", line.value };
        return {};
    }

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
        if (!entry.block.empty()) {
            forEachSideLine(entry.block.front(), what);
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

// A line outside every block that is kept as it stands: one the editor does not read, neither
// blank nor a key of its own, whose value it writes in its own place.
bool keptBeside(std::string_view line)
{
    if (line.find_first_not_of(" \t") == std::string_view::npos)
        return false;
    const std::optional<KeyLine> key = keyLine(line);
    return !key || (settingIndex(key->key) == 0 && !isOwnKey(key->key));
}

// The items kept from one of the editor's blocks, each with the line of the editor's own it
// stood after.
class ItemPlaces
{
public:
    ItemPlaces(std::vector<KeptItem>* items, std::string_view after)
        : mItems(items)
        , mAfter(after)
    { }

    void after(std::string_view line) { mAfter = std::string(line); }
    void keep(const KeptEntry& entry)
    {
        if (mItems)
            mItems->push_back(KeptItem { mAfter, entry });
    }
    void keep(const KeptBlock& block) { keep(KeptEntry { std::string(), { block } }); }

private:
    std::vector<KeptItem>* mItems;
    std::string mAfter;
};

// The places in [specials] of a player's start position and of a kept entry, by its index.
std::string startPlace(int player) { return "startpos" + std::to_string(player); }
std::string keptSpecialPlace(size_t index) { return "kept" + std::to_string(index); }

// Keys the editor writes in the global header and in its schema: their settings, and in the
// header the size and the schema count.
bool writtenInGlobalHeader(const std::string& key)
{
    const int index = settingIndex(key);
    return (index != 0 && index <= LastGlobalIndex) || key == "size" || key == "schemacount";
}

bool writtenInSchema(const std::string& key) { return settingIndex(key) > LastGlobalIndex; }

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
            if (!entry.block.empty() && sectionName(entry.block.front()) == "globalheader") {
                readGlobalHeader(entry.block.front());
                places.after(AfterGlobalHeader);
            } else if (!entry.block.empty()) {
                places.keep(readBeside(entry.block.front()));
            } else if (isComment(entry.line) || keptBeside(entry.line)) {
                places.keep(entry);
            } else {
                readKey(entry.line);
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
        for (const KeptEntry& entry : block.entries) {
            if (!entry.block.empty()) {
                const KeptBlock& inner = entry.block.front();
                if (!mEditorSchemaRead && sectionName(inner) == "schema") {
                    mEditorSchemaRead = true;
                    readEditorSchema(inner);
                    places.after(AfterEditorSchema);
                } else {
                    places.keep(keptBlock(inner));
                }
            } else if (isComment(entry.line)) {
                places.keep(entry);
            } else if (const std::optional<KeyLine> line = keyLine(entry.line)) {
                const bool kept = mOthers.keep(true, *line);
                readKey(*line);
                if (!mEditorSchemaRead && (kept || writtenInGlobalHeader(line->key)))
                    places.after(line->key);
            }
        }
    }

    void readEditorSchema(const KeptBlock& block)
    {
        ItemPlaces places(items(&OtherKeys::schemaItems), std::string_view());
        for (const KeptEntry& entry : block.entries) {
            if (!entry.block.empty()) {
                const KeptBlock& inner = entry.block.front();
                const std::string name = sectionName(inner);
                if (name == "specials") {
                    readSpecials(inner);
                    places.after(AfterSpecials);
                } else if (name == "features") {
                    keepFeatureBlock(inner);
                    places.after(AfterFeatures);
                } else {
                    places.keep(keptBlock(inner));
                }
            } else if (isComment(entry.line)) {
                places.keep(entry);
            } else if (const std::optional<KeyLine> line = keyLine(entry.line)) {
                const bool kept = mOthers.keep(false, *line);
                readKey(*line);
                if (kept || writtenInSchema(line->key))
                    places.after(line->key);
            }
        }
    }

    void readSpecials(const KeptBlock& block)
    {
        ItemPlaces places(items(&OtherKeys::specialsItems), std::string_view());
        for (const KeptEntry& entry : block.entries) {
            if (!entry.block.empty())
                places.after(readSpecial(entry.block.front()));
            else if (isComment(entry.line))
                places.keep(entry);
            else
                readKey(entry.line);
        }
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
                (line.isX ? mStartX : mStartZ)[size_t(line.player)]
                    = *toInt32(text::leadingNumber(line.value));
        });
        return kept;
    }

    // A special block whose own lines name a player and that lists no feature is a start
    // position, which the editor writes from its own table; any other is kept, its keys with
    // it. A player's block that also lists features (an older editor's) gives its position to
    // the table and is kept for its features alone, so that the kept block cannot move the
    // player when read again. Gives the block's place among those the editor writes.
    std::string readSpecial(const KeptBlock& block)
    {
        KeptBlock kept = block;
        FoundFeatures scratch;
        const int player = readKeptEntries(kept, scratch);
        if (player != 0 && scratch.count() == 0) {
            readStartBlock(block, player);
            return startPlace(player);
        }
        kept = block;
        if (player != 0)
            takeStartPosition(kept);
        readKeptEntries(kept, mFound);
        if (mOther)
            mOther->specials.push_back(std::move(kept));
        return keptSpecialPlace(mKeptSpecials++);
    }

    // A player's start position: its position lines go to the table; its comments, the keys the
    // editor does not know and its inner blocks stay with the player, after the position line
    // they stood after.
    void readStartBlock(const KeptBlock& block, int player)
    {
        ItemPlaces places(
            mOther ? &mOther->startItems[size_t(player)] : nullptr, std::string_view());
        for (const KeptEntry& entry : block.entries) {
            if (!entry.block.empty() || isComment(entry.line)) {
                places.keep(entry);
                continue;
            }
            const std::optional<KeyLine> line = keyLine(entry.line);
            if (!line)
                continue;
            if (EntryLines::isEntryKey(line->key) || settingIndex(line->key) != 0)
                readKey(*line);
            else
                places.keep(entry);
            if (line->key == "specialwhat" || line->key == "xpos" || line->key == "zpos")
                places.after(line->key);
        }
    }

    // Moves a block's own start-position lines (a "specialwhat" naming a player and the
    // positions after it, up to a feature's name) into the table.
    void takeStartPosition(KeptBlock& block)
    {
        FoundFeatures features;
        EntryLines lines(features, &mStartX, &mStartZ);
        std::erase_if(block.entries, [&](const KeptEntry& entry) {
            const std::optional<KeyLine> line
                = entry.block.empty() ? keyLine(entry.line) : std::nullopt;
            if (!line || line->value.empty() || !EntryLines::isEntryKey(line->key))
                return false;
            lines.read(*line, 0);
            return lines.startPlayer() != 0;
        });
    }

    void keepFeatureBlock(const KeptBlock& block)
    {
        KeptBlock kept = block;
        readKeptEntries(kept, mFound);
        if (mOther)
            mOther->featureBlocks.push_back(std::move(kept));
    }

    // A block kept as read, with the feature entries it lists.
    KeptBlock keptBlock(const KeptBlock& block)
    {
        KeptBlock kept = block;
        readKeptEntries(kept, mFound);
        return kept;
    }

    void readKey(std::string_view text)
    {
        if (const std::optional<KeyLine> line = keyLine(text))
            readKey(*line);
    }

    // An empty value ends the line: nothing is stored.
    void readKey(const KeyLine& line)
    {
        if (line.value.empty())
            return;
        if (int index = settingIndex(line.key))
            mSettings[size_t(index)] = std::string(line.value);
        else if (EntryLines::isEntryKey(line.key))
            mEntries.read(line, 0);
    }

    Settings& mSettings;
    StartPositions& mStartX;
    StartPositions& mStartZ;
    OtherKeys* mOther;
    OtherKeyLists mOthers;
    FoundFeatures mFound;
    // The lines read as keys; the feature entries they end are not kept with any block.
    EntryLines mEntries;
    bool mEditorSchemaRead = false;
    size_t mKeptSpecials = 0;
};

// The lines of a file being written, each ended with CR LF.
struct TextWriter
{
    std::string text;
    void line(std::string_view indent, std::string_view content)
    {
        text += indent;
        text += content;
        text += "\r\n";
    }
    // A kept block at its depth (its name's count of TABs): its name, then its lines as read
    // and its inner blocks between braces of the writer's own, one level deeper.
    void block(const KeptBlock& kept, size_t depth)
    {
        const std::string indent(depth, '\t');
        if (kept.name)
            line(indent, "[" + *kept.name + "]");
        line(indent + '\t', "{");
        for (const KeptEntry& entry : kept.entries)
            this->entry(entry, depth + 1);
        line(indent + '\t', "}");
    }
    void entry(const KeptEntry& kept, size_t depth)
    {
        if (kept.block.empty())
            line("", kept.line);
        else
            block(kept.block.front(), depth);
    }
    void setting(std::string_view indent, int i, const Settings& settings)
    {
        line(indent, std::string(Keys[size_t(i)]) + "=" + lineSafe(settings[size_t(i)]) + ";");
    }
};

// Writes the kept items of one of the editor's blocks after the lines they stood after, its
// blocks at the depth of the block's lines.
class ItemWriter
{
public:
    ItemWriter(TextWriter& out, const std::vector<KeptItem>& items, size_t depth)
        : mOut(out)
        , mItems(items)
        , mDepth(depth)
    { }

    // The items that stood after this line.
    void after(std::string_view line)
    {
        mWritten.emplace(line);
        for (const KeptItem& item : mItems) {
            if (item.after == line)
                mOut.entry(item.entry, mDepth);
        }
    }
    // The items after a line the editor did not write, last in the block rather than lost.
    void rest()
    {
        for (const KeptItem& item : mItems) {
            if (!mWritten.count(item.after))
                mOut.entry(item.entry, mDepth);
        }
    }
    void keysAfter(
        std::string_view indent, const std::vector<std::pair<std::string, std::string>>& kept)
    {
        for (const auto& [key, value] : kept) {
            mOut.line(indent, lineSafe(key) + "=" + lineSafe(value) + ";");
            after(lettersOnlyLower(key));
        }
    }

private:
    TextWriter& mOut;
    const std::vector<KeptItem>& mItems;
    size_t mDepth;
    std::set<std::string, std::less<>> mWritten;
};

// A setting's line as kept items name it.
std::string keyOf(int index) { return lettersOnlyLower(Keys[size_t(index)]); }

// A player's start position is written only when both its coordinates are set.
bool startSet(const StartPositions& startX, const StartPositions& startZ, int player)
{
    return startX[size_t(player)] > 0 && startZ[size_t(player)] > 0;
}

// The name a player's start position is written under.
std::string startBlockName(int player) { return "special" + std::to_string(player - 1); }

void writeStartPositions(TextWriter& out, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys& kept, ItemWriter& specialsItems)
{
    for (int i = 1; i <= 10; ++i) {
        if (!startSet(startX, startZ, i))
            continue;
        ItemWriter items(out, kept.startItems[size_t(i)], 4);
        out.line("\t\t\t", "[" + startBlockName(i) + "]");
        out.line("\t\t\t\t", "{");
        items.after("");
        out.line("\t\t\t\t", "specialwhat=StartPos" + std::to_string(i) + ";");
        items.after("specialwhat");
        out.line("\t\t\t\t", "XPos=" + std::to_string(startX[size_t(i)]) + ";");
        items.after("xpos");
        out.line("\t\t\t\t", "ZPos=" + std::to_string(startZ[size_t(i)]) + ";");
        items.after("zpos");
        items.rest();
        out.line("\t\t\t\t", "}");
        specialsItems.after(startPlace(i));
    }
}

// A block name as names are told apart: blanks dropped, in lower case.
std::string nameKey(std::string_view name)
{
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '\t')
            key.push_back(text::asciiLower(c));
    }
    return key;
}

// The kept special blocks as they are written with the start positions. Each keeps its name,
// unless a start position or a block before it is written under that name: it then takes the
// lowest free "special" number, so that no two entries of the file share a name.
std::vector<KeptBlock> namedSpecials(
    const std::vector<KeptBlock>& kept, const StartPositions& startX, const StartPositions& startZ)
{
    std::set<std::string> used;
    for (int i = 1; i <= 10; ++i) {
        if (startSet(startX, startZ, i))
            used.insert(startBlockName(i));
    }
    std::set<std::string> taken = used;
    for (const KeptBlock& block : kept) {
        if (block.name)
            taken.insert(nameKey(*block.name));
    }
    std::vector<KeptBlock> out = kept;
    int next = 0;
    for (KeptBlock& block : out) {
        if (!block.name)
            continue;
        std::string key = nameKey(*block.name);
        if (used.count(key)) {
            while (taken.count("special" + std::to_string(next)))
                ++next;
            key = "special" + std::to_string(next);
            block.name = key;
            taken.insert(key);
        }
        used.insert(key);
    }
    return out;
}

void writeEditorSchema(TextWriter& out, const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys& kept)
{
    ItemWriter items(out, kept.schemaItems, 2);
    out.line("\t", "[Schema 0]");
    out.line("\t\t", "{");
    items.after("");
    for (int i = LastGlobalIndex + 1; i <= SettingCount; ++i) {
        out.setting("\t\t", i, settings);
        items.after(keyOf(i));
    }
    items.keysAfter("\t\t", kept.schema);
    for (const KeptBlock& block : kept.featureBlocks)
        out.block(block, 2);
    items.after(AfterFeatures);
    ItemWriter specialsItems(out, kept.specialsItems, 3);
    out.line("\t\t", "[specials]");
    out.line("\t\t\t", "{");
    specialsItems.after("");
    const std::vector<KeptBlock> specials = namedSpecials(kept.specials, startX, startZ);
    for (size_t i = 0; i < specials.size(); ++i) {
        out.block(specials[i], 3);
        specialsItems.after(keptSpecialPlace(i));
    }
    writeStartPositions(out, startX, startZ, kept, specialsItems);
    specialsItems.rest();
    out.line("\t\t\t", "}");
    items.after(AfterSpecials);
    items.rest();
    out.line("\t\t", "}");
}

// The items kept beside the global header as they are written, so that they read back as the
// editor's settings and start positions: of a setting's lines there, the last after the header
// takes the editor's value, or every one an empty value the editor holds; of a start
// coordinate's lines, the last after the header, or the last of all when the editor writes no
// position for the player. Lines that already read so stay as read.
std::vector<KeptItem> besideAsWritten(std::vector<KeptItem> items, const Settings& settings,
    const StartPositions& startX, const StartPositions& startZ)
{
    struct Found
    {
        KeptEntry* entry;
        SideLine line;
        std::string value;
        bool afterHeader;
    };
    std::vector<Found> found;
    for (KeptItem& item : items) {
        if (item.entry.block.empty())
            continue;
        const bool afterHeader = !item.after.empty();
        forEachSideLine(item.entry.block.front(), [&](KeptEntry& entry, const SideLine& line) {
            found.push_back({ &entry, line, std::string(line.value), afterHeader });
        });
    }
    auto rewrite = [](Found& line, const std::string& value) {
        line.entry->line
            = line.entry->line.substr(0, line.entry->line.find('=') + 1) + lineSafe(value) + ";";
    };
    for (int i = 1; i <= SettingCount; ++i) {
        const std::string& value = settings[size_t(i)];
        Found* last = nullptr;
        for (Found& line : found) {
            if (line.line.setting != i)
                continue;
            if (value.empty())
                rewrite(line, value);
            else if (line.afterHeader)
                last = &line;
        }
        if (last && last->value != value)
            rewrite(*last, value);
    }
    for (int player = 1; player <= 10; ++player) {
        const bool written = startSet(startX, startZ, player);
        for (const bool isX : { true, false }) {
            const int32_t value = (isX ? startX : startZ)[size_t(player)];
            Found* last = nullptr;
            for (Found& line : found) {
                if (line.line.player == player && line.line.isX == isX
                    && (line.afterHeader || !written))
                    last = &line;
            }
            if (last && toInt32(text::leadingNumber(last->value)) != value)
                rewrite(*last, std::to_string(value));
        }
    }
    return items;
}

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
    if (!entry.block.empty())
        return false;
    const std::optional<KeyLine> line = keyLine(entry.line);
    return line ? line->value.empty() && EntryLines::isEntryKey(line->key)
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
            drop[i] = block.entries[i].block.empty();
    }
    for (size_t i = 0; i < block.entries.size(); ++i) {
        if (block.entries[i].block.empty())
            continue;
        const Listing inner = dropPlacedEntries(block.entries[i].block.front(), placed);
        listed = listed || inner != Listing::Nothing;
        drop[i] = inner == Listing::Emptied;
    }
    std::vector<size_t> moved(block.entries.size());
    std::vector<KeptEntry> entries;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        moved[i] = entries.size();
        if (!drop[i])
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

void dropPlacedItems(std::vector<KeptItem>& items, const std::vector<bool>& placed)
{
    std::erase_if(items, [&placed](KeptItem& item) {
        return !item.entry.block.empty() && droppedWhole(item.entry.block.front(), placed);
    });
}

} // namespace

size_t OtherKeys::laterSchemas() const
{
    return size_t(std::count_if(globalItems.begin(), globalItems.end(), [](const KeptItem& item) {
        return !item.entry.block.empty() && sectionName(item.entry.block.front()) == "schema";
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
    BlockReader blocks;
    for (std::string_view line : splitLines(text))
        blocks.readLine(line);
    return SettingsReader(settings, startX, startZ, other).read(blocks.finish());
}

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
    dropPlacedItems(other.fileItems, placed);
    dropPlacedItems(other.globalItems, placed);
    dropPlacedItems(other.schemaItems, placed);
}

std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other)
{
    const OtherKeys none;
    const OtherKeys& kept = other ? *other : none;
    TextWriter out;
    const std::vector<KeptItem> beside = besideAsWritten(kept.fileItems, settings, startX, startZ);
    ItemWriter fileItems(out, beside, 0);
    fileItems.after("");
    ItemWriter items(out, kept.globalItems, 1);
    out.line("", "[GlobalHeader]");
    out.line("\t", "{");
    items.after("");
    for (int i = 1; i <= LastGlobalIndex; ++i) {
        out.setting("\t", i, settings);
        items.after(keyOf(i));
    }
    items.keysAfter("\t", kept.global);
    out.line("\t", "SCHEMACOUNT=" + std::to_string(1 + kept.laterSchemas()) + ";");
    items.after("schemacount");
    writeEditorSchema(out, settings, startX, startZ, kept);
    items.after(AfterEditorSchema);
    items.rest();
    out.line("\t", "}");
    fileItems.after(AfterGlobalHeader);
    fileItems.rest();
    return out.text;
}

void applyDefaults(Settings& settings, const std::string& sizeText)
{
    static const std::pair<SettingIndex, const char*> fixed[] = {
        { MissionName, "Untitled Map" },
        { Planet, "" },
        { LineOfSight, "0" },
        { Mapping, "0" },
        { TidalStrength, "10" },
        { SolarStrength, "20" },
        { LavaWorld, "0" },
        { KillMul, "50" },
        { TimeMul, "0" },
        { MinWindSpeed, "0" },
        { MaxWindSpeed, "3000" },
        { Gravity, "112" },
        { NumPlayers, "2" },
        { Memory, "16 mb" },
        { DestroyAllUnits, "1" },
        { AllUnitsKilled, "1" },
        { Type, "Network 1" },
        { AIProfile, "DEFAULT" },
        { SurfaceMetal, "3" },
        { MohoMetal, "30" },
        { HumanMetal, "1000" },
        { ComputerMetal, "1000" },
        { HumanEnergy, "1000" },
        { ComputerEnergy, "1000" },
    };
    for (const auto& [index, value] : fixed)
        settings[size_t(index)] = value;
    settings[MissionDescription] = sizeText + " Map";
    settings[SizeIndex] = sizeText;
}

bool readFile(const std::string& path, std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes.assign(all.constData(), size_t(all.size()));
    return true;
}

WriteResult writeFile(const std::string& path, const std::string& bytes)
{
    return writeFileAtomically(QString::fromStdString(path), bytes);
}

} // namespace ota
