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
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view value = line.substr(equals + 1);
    if (!value.empty())
        value.remove_suffix(1);
    return KeyLine { lettersOnlyLower(line.substr(0, equals)), line.substr(0, equals), value };
}

// The blocks of a text as its names and braces make them: "[name]" names the block the next "{"
// opens, "}" closes the innermost. A line with an "=" is a key line, whatever else it holds; a
// line without one holds names and braces, or is kept as it stands when it has neither.
class BlockReader
{
public:
    BlockReader() { mOpen.emplace_back(); }

    void readLine(std::string_view line)
    {
        if (line.find('=') != std::string_view::npos) {
            // A key line right after a name: the brace that opened the block was lost.
            if (mPending && canOpen())
                open();
            mPending.reset();
            add(KeptEntry { std::string(line), {} });
            return;
        }
        if (line.find_first_of("[{}") == std::string_view::npos) {
            add(KeptEntry { std::string(line), {} });
            return;
        }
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

    // The whole text as one block without a name; what is still open is closed.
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
    void keep(bool global, const KeyLine& line)
    {
        if (!mOther || line.key.empty() || settingIndex(line.key) != 0 || isOwnKey(line.key))
            return;
        auto& list = global ? mOther->global : mOther->schema;
        auto& index = global ? mGlobal : mSchema;
        const auto [at, added] = index.emplace(line.key, list.size());
        if (added)
            list.emplace_back(std::string(TrimBlanks(lineSafe(std::string(line.written)), " \t")),
                std::string(line.value));
        else if (!line.value.empty())
            list[at->second].second = std::string(line.value);
    }

private:
    OtherKeys* mOther;
    std::unordered_map<std::string, size_t> mGlobal;
    std::unordered_map<std::string, size_t> mSchema;
};

// The player a "specialwhat" value names: the number its last two characters make
// ("StartPos10", "StartPos11"), else its last digit ("StartPos1"). Taking the single digit
// first would read "StartPos11" as player 1 and move that player.
int startNumberOf(std::string_view value)
{
    int two = int(text::leadingNumber(value.substr(value.size() >= 2 ? value.size() - 2 : 0)));
    if (two != 0)
        return two;
    return int(text::leadingNumber(value.substr(value.size() - 1)));
}

bool isPlayer(int number) { return number >= 1 && number <= 10; }

// A feature entry being read: "featurename" begins it, "xpos" gives its x, "zpos" its z and
// ends it. An entry ended without a name adds nothing; one begun again keeps the x it had.
struct PendingFeature
{
    bool open = false;
    std::string name;
    int32_t x = 0;
    int32_t z = 0;

    void begin(std::string_view value)
    {
        open = true;
        name = std::string(value);
    }
    void readX(std::string_view value) { x = toInt32(text::leadingNumber(value)).value_or(x); }
    // True when the entry named a feature, now the last of found.
    bool end(std::string_view value, FoundFeatures& found)
    {
        z = toInt32(text::leadingNumber(value)).value_or(z);
        const bool named = !name.empty();
        if (named) {
            found.Names.push_back(name);
            found.XPos.push_back(x);
            found.ZPos.push_back(z);
        }
        *this = PendingFeature();
        return named;
    }
};

// The feature entries a kept block lists, read as the settings reader reads them but apart from
// its start positions; "specialwhat" ends an entry begun, as it does there.
struct FeatureEntries
{
    PendingFeature pending;
    // A "specialwhat" naming a player was met.
    bool namesPlayer = false;

    void read(KeptBlock& block, FoundFeatures& found)
    {
        for (KeptEntry& entry : block.entries) {
            if (!entry.block.empty()) {
                read(entry.block.front(), found);
                continue;
            }
            const std::optional<KeyLine> line = keyLine(entry.line);
            if (line && !line->value.empty())
                readKey(*line, block, found);
        }
    }

private:
    void readKey(const KeyLine& line, KeptBlock& block, FoundFeatures& found)
    {
        if (line.key == "featurename") {
            pending.begin(line.value);
        } else if (line.key == "specialwhat") {
            pending.open = false;
            namesPlayer = namesPlayer || isPlayer(startNumberOf(line.value));
        } else if (pending.open && line.key == "xpos") {
            pending.readX(line.value);
        } else if (pending.open && line.key == "zpos") {
            if (pending.end(line.value, found))
                block.features.push_back(found.count());
        }
    }
};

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
    { }

    FoundFeatures read(const KeptBlock& file)
    {
        for (const KeptEntry& entry : file.entries) {
            if (entry.block.empty())
                readLine(entry.line, Level::Elsewhere);
            else if (sectionName(entry.block.front()) == "globalheader")
                read(entry.block.front(), Level::GlobalHeader);
            else
                read(entry.block.front(), Level::Elsewhere);
        }
        return std::move(mFound);
    }

private:
    // Where a block stands: the global header (at the top of the file), the editor's schema (the
    // first schema of the global header), that schema's [specials], or anywhere else.
    enum class Level {
        Elsewhere,
        GlobalHeader,
        EditorSchema,
        Specials,
    };

    void read(const KeptBlock& block, Level level)
    {
        for (const KeptEntry& entry : block.entries) {
            if (entry.block.empty())
                readLine(entry.line, level);
            else
                readInner(entry.block.front(), level);
        }
    }

    void readInner(const KeptBlock& inner, Level level)
    {
        const std::string name = sectionName(inner);
        if (level == Level::GlobalHeader && name == "schema") {
            if (++mSchemas == 1)
                return read(inner, Level::EditorSchema);
            if (mOther)
                mOther->schemas.push_back(inner);
            return;
        }
        if (level == Level::EditorSchema && name == "specials")
            return read(inner, Level::Specials);
        if (level == Level::EditorSchema && name == "features")
            return keepFeatureBlock(inner);
        if (level == Level::Specials)
            return readSpecial(inner);
        read(inner, Level::Elsewhere);
    }

    void readLine(std::string_view text, Level level)
    {
        const std::optional<KeyLine> line = keyLine(text);
        if (!line)
            return;
        if (level == Level::GlobalHeader || level == Level::EditorSchema)
            mOthers.keep(level == Level::GlobalHeader, *line);
        if (!line->value.empty())
            readKey(*line);
    }

    // A special block that names a player and lists no feature is a start position, which the
    // editor writes from its own table; any other is kept, its keys with it. A player's block
    // that also lists features (an older editor's) gives its position to the table and is kept
    // for its features alone, so that the kept block cannot move the player when read again.
    void readSpecial(const KeptBlock& block)
    {
        KeptBlock kept = block;
        FeatureEntries entries;
        const size_t before = mFound.count();
        entries.read(kept, mFound);
        if (entries.namesPlayer && mFound.count() == before) {
            read(block, Level::Elsewhere);
            return;
        }
        if (entries.namesPlayer)
            takeStartPosition(kept);
        if (mOther)
            mOther->specials.push_back(std::move(kept));
    }

    // Moves a block's own start-position lines (a "specialwhat" naming a player and the
    // positions after it, up to a feature's name) into the table.
    void takeStartPosition(KeptBlock& block)
    {
        int player = 0;
        std::erase_if(block.entries, [&](const KeptEntry& entry) {
            const std::optional<KeyLine> line
                = entry.block.empty() ? keyLine(entry.line) : std::nullopt;
            if (!line)
                return false;
            if (line->key == "specialwhat") {
                player = startNumberOf(line->value);
                return isPlayer(player);
            }
            if (line->key == "featurename")
                player = 0;
            if (!isPlayer(player) || (line->key != "xpos" && line->key != "zpos"))
                return false;
            if (const std::optional<int32_t> number = toInt32(text::leadingNumber(line->value)))
                (line->key == "xpos" ? mStartX : mStartZ)[size_t(player)] = *number;
            return true;
        });
    }

    void keepFeatureBlock(const KeptBlock& block)
    {
        KeptBlock kept = block;
        FeatureEntries().read(kept, mFound);
        if (mOther)
            mOther->featureBlocks.push_back(std::move(kept));
    }

    void readKey(const KeyLine& line)
    {
        if (int index = settingIndex(line.key)) {
            mSettings[size_t(index)] = std::string(line.value);
        } else if (line.key == "specialwhat") {
            mStartNumber = startNumberOf(line.value);
            mStartMode = true;
            mFeature.open = false;
        } else if (line.key == "xpos" || line.key == "zpos") {
            readPosition(line.key == "xpos", line.value);
        } else if (line.key == "featurename") {
            mFeature.begin(line.value);
            mStartMode = false;
        }
    }

    void readPosition(bool isX, std::string_view value)
    {
        if (mStartMode) {
            const std::optional<int32_t> number = toInt32(text::leadingNumber(value));
            if (number && isPlayer(mStartNumber))
                (isX ? mStartX : mStartZ)[size_t(mStartNumber)] = *number;
        } else if (mFeature.open && isX) {
            mFeature.readX(value);
        } else if (mFeature.open) {
            mFeature.end(value, mFound);
        }
    }

    Settings& mSettings;
    StartPositions& mStartX;
    StartPositions& mStartZ;
    OtherKeys* mOther;
    OtherKeyLists mOthers;
    FoundFeatures mFound;
    // Schemas opened in the global header so far.
    int mSchemas = 0;
    int mStartNumber = 0;
    bool mStartMode = false;
    PendingFeature mFeature;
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
        for (const KeptEntry& entry : kept.entries) {
            if (entry.block.empty())
                line("", entry.line);
            else
                block(entry.block.front(), depth + 1);
        }
        line(indent + '\t', "}");
    }
    void setting(std::string_view indent, int i, const Settings& settings)
    {
        line(indent, std::string(Keys[size_t(i)]) + "=" + lineSafe(settings[size_t(i)]) + ";");
    }
    void keys(std::string_view indent, const std::vector<std::pair<std::string, std::string>>& kept)
    {
        for (const auto& [key, value] : kept)
            line(indent, lineSafe(key) + "=" + lineSafe(value) + ";");
    }
};

// A player's start position is written only when both its coordinates are set.
bool startSet(const StartPositions& startX, const StartPositions& startZ, int player)
{
    return startX[size_t(player)] > 0 && startZ[size_t(player)] > 0;
}

// The name a player's start position is written under.
std::string startBlockName(int player) { return "special" + std::to_string(player - 1); }

void writeStartPositions(
    TextWriter& out, const StartPositions& startX, const StartPositions& startZ)
{
    for (int i = 1; i <= 10; ++i) {
        if (!startSet(startX, startZ, i))
            continue;
        out.line("\t\t\t", "[" + startBlockName(i) + "]");
        out.line("\t\t\t\t", "{");
        out.line("\t\t\t\t", "specialwhat=StartPos" + std::to_string(i) + ";");
        out.line("\t\t\t\t", "XPos=" + std::to_string(startX[size_t(i)]) + ";");
        out.line("\t\t\t\t", "ZPos=" + std::to_string(startZ[size_t(i)]) + ";");
        out.line("\t\t\t\t", "}");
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

// The features a block lists, its inner blocks' too; whether it lists any and all were placed.
bool allPlaced(const KeptBlock& block, const std::vector<bool>& placed, bool& any)
{
    for (size_t i : block.features) {
        any = true;
        if (i >= placed.size() || !placed[i])
            return false;
    }
    for (const KeptEntry& entry : block.entries) {
        if (!entry.block.empty() && !allPlaced(entry.block.front(), placed, any))
            return false;
    }
    return true;
}

bool placedWhole(const KeptBlock& block, const std::vector<bool>& placed)
{
    bool any = false;
    return allPlaced(block, placed, any) && any;
}

// Drops the inner blocks whose features were all placed, at every depth.
void dropPlacedEntries(KeptBlock& block, const std::vector<bool>& placed)
{
    std::erase_if(block.entries, [&placed](const KeptEntry& entry) {
        return !entry.block.empty() && placedWhole(entry.block.front(), placed);
    });
    for (KeptEntry& entry : block.entries) {
        if (!entry.block.empty())
            dropPlacedEntries(entry.block.front(), placed);
    }
}

} // namespace

FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other)
{
    // The blocks kept are this file's; keys are merged as they are met.
    if (other) {
        other->specials.clear();
        other->featureBlocks.clear();
        other->schemas.clear();
    }
    BlockReader blocks;
    for (std::string_view line : splitLines(text))
        blocks.readLine(line);
    return SettingsReader(settings, startX, startZ, other).read(blocks.finish());
}

void dropPlacedFeatures(OtherKeys& other, const std::vector<bool>& placed)
{
    for (std::vector<KeptBlock>* kept : { &other.specials, &other.featureBlocks }) {
        std::erase_if(
            *kept, [&placed](const KeptBlock& block) { return placedWhole(block, placed); });
        for (KeptBlock& block : *kept)
            dropPlacedEntries(block, placed);
    }
}

std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other)
{
    const OtherKeys none;
    const OtherKeys& kept = other ? *other : none;
    TextWriter out;
    out.line("", "[GlobalHeader]");
    out.line("\t", "{");
    for (int i = 1; i <= LastGlobalIndex; ++i)
        out.setting("\t", i, settings);
    out.keys("\t", kept.global);
    out.line("\t", "SCHEMACOUNT=" + std::to_string(1 + kept.schemas.size()) + ";");
    out.line("\t", "[Schema 0]");
    out.line("\t\t", "{");
    for (int i = LastGlobalIndex + 1; i <= SettingCount; ++i)
        out.setting("\t\t", i, settings);
    out.keys("\t\t", kept.schema);
    for (const KeptBlock& block : kept.featureBlocks)
        out.block(block, 2);
    out.line("\t\t", "[specials]");
    out.line("\t\t\t", "{");
    for (const KeptBlock& block : namedSpecials(kept.specials, startX, startZ))
        out.block(block, 3);
    writeStartPositions(out, startX, startZ);
    out.line("\t\t\t", "}");
    out.line("\t\t", "}");
    for (const KeptBlock& schema : kept.schemas)
        out.block(schema, 1);
    out.line("\t", "}");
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
