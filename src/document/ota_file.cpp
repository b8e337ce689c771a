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

// The bracketed sections a line stands in, from the outermost: "[GlobalHeader]" names the
// section the next "{" opens, "}" closes the innermost. Names are kept as letters only, in
// lower case ("schema" for "[Schema 2]"). The schemas of the global header are counted as they
// open: the first is the editor's, the others are kept as they stand.
class SectionPath
{
public:
    void readLine(std::string_view line)
    {
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '[') {
                const size_t close = line.find(']', i);
                mPending = lettersOnlyLower(line.substr(i + 1, close - i - 1));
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
    bool inGlobalHeader() const { return mOpen.size() == 1 && mOpen[0] == "globalheader"; }
    bool inSchema() const { return mOpen.size() == 2 && schemaOpen(); }
    // The place (from 2) of a schema after the editor's that is open here or named next; 0
    // when there is none.
    int keptSchema() const
    {
        if (schemaOpen() && mOpenSchema > 1)
            return mOpenSchema;
        if (inGlobalHeader() && mPending == "schema" && mSchemas >= 1)
            return mSchemas + 1;
        return 0;
    }
    // A block of the editor's schema's [specials] is open here or named next.
    bool inEditorSpecial() const
    {
        if (mOpen.size() < 3 || !schemaOpen() || mOpenSchema != 1 || mOpen[2] != "specials")
            return false;
        return mOpen.size() > 3 || !mPending.empty();
    }

private:
    // Nesting past this is damage; it is counted, not kept.
    static constexpr size_t MaxDepth = 16;
    bool schemaOpen() const
    {
        return mOpen.size() >= 2 && mOpen[0] == "globalheader" && mOpen[1] == "schema";
    }
    void open()
    {
        if (mOpen.size() < MaxDepth && mDeeper == 0) {
            if (inGlobalHeader() && mPending == "schema")
                mOpenSchema = ++mSchemas;
            mOpen.push_back(mPending);
        } else {
            ++mDeeper;
        }
        mPending.clear();
    }
    // A name followed by a closing brace names nothing.
    void close()
    {
        if (mDeeper > 0)
            --mDeeper;
        else if (!mOpen.empty())
            mOpen.pop_back();
        mPending.clear();
    }
    std::vector<std::string> mOpen;
    std::string mPending;
    size_t mDeeper = 0;
    // Schemas opened in the global header so far, and the place of the last one.
    int mSchemas = 0;
    int mOpenSchema = 0;
};

// Where the keys of the global header and of the schemas are kept, with each kept key's place
// by its key as the reader compares keys.
class OtherKeyLists
{
public:
    explicit OtherKeyLists(OtherKeys* other) : mOther(other)
    {
        if (!other)
            return;
        for (size_t i = 0; i < other->global.size(); ++i)
            mGlobal.emplace(lettersOnlyLower(other->global[i].first), i);
        for (size_t i = 0; i < other->schema.size(); ++i)
            mSchema.emplace(lettersOnlyLower(other->schema[i].first), i);
    }

    // Keeps a key that is none of the editor's: the first time as written, later only a
    // non-empty value replaces the one kept.
    void keep(const SectionPath& sections, const std::string& key, std::string_view written,
        std::string_view value)
    {
        if (!mOther || key.empty() || settingIndex(key) != 0 || isOwnKey(key))
            return;
        const bool global = sections.inGlobalHeader();
        if (!global && !sections.inSchema())
            return;
        auto& list = global ? mOther->global : mOther->schema;
        auto& index = global ? mGlobal : mSchema;
        const auto [at, added] = index.emplace(key, list.size());
        if (added)
            list.emplace_back(std::string(TrimBlanks(written, " \t")), std::string(value));
        else if (!value.empty())
            list[at->second].second = std::string(value);
    }

private:
    OtherKeys* mOther;
    std::unordered_map<std::string, size_t> mGlobal;
    std::unordered_map<std::string, size_t> mSchema;
};

// What the reader remembers from one line to the next.
struct ReaderState
{
    explicit ReaderState(OtherKeys* other)
        : others(other)
        , kept(other)
    { }
    int startNumber = 0;
    bool startMode = false;
    bool featureMode = false;
    std::string pendingName;
    int32_t pendingX = 0;
    int32_t pendingZ = 0;
    SectionPath sections;
    OtherKeyLists others;
    OtherKeys* kept;
    // The special block of the editor's schema being read, and whether it names a player's
    // start position.
    std::optional<KeptSpecial> special;
    bool specialIsStart = false;
    // The place of the kept schema that the last kept line belongs to.
    int keptSchema = 0;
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

void readPosition(bool isX, std::string_view value, ReaderState& state, StartPositions& startX,
    StartPositions& startZ, FoundFeatures& found)
{
    std::optional<int32_t> number = toInt32(text::leadingNumber(value));
    if (state.startMode) {
        if (number && state.startNumber >= 1 && state.startNumber <= 10)
            (isX ? startX : startZ)[size_t(state.startNumber)] = *number;
        return;
    }
    if (!state.featureMode)
        return;
    if (isX) {
        if (number)
            state.pendingX = *number;
        return;
    }
    if (number)
        state.pendingZ = *number;
    if (!state.pendingName.empty()) {
        found.Names.push_back(state.pendingName);
        found.XPos.push_back(state.pendingX);
        found.ZPos.push_back(state.pendingZ);
        if (state.special)
            state.special->features.push_back(found.count());
    }
    state.pendingName.clear();
    state.pendingX = 0;
    state.pendingZ = 0;
    state.featureMode = false;
}

void readKey(std::string_view line, size_t equals, ReaderState& state, Settings& settings,
    StartPositions& startX, StartPositions& startZ, FoundFeatures& found)
{
    std::string key = lettersOnlyLower(line.substr(0, equals));
    std::string_view value = line.substr(equals + 1);
    // The last character goes, whatever it is (normally the ";"); the rest is kept untrimmed.
    if (!value.empty())
        value.remove_suffix(1);
    state.others.keep(state.sections, key, line.substr(0, equals), value);
    if (value.empty())
        return;

    if (int index = settingIndex(key)) {
        settings[size_t(index)] = std::string(value);
    } else if (key == "specialwhat") {
        state.startNumber = startNumberOf(value);
        state.startMode = true;
        state.featureMode = false;
        if (state.special && state.startNumber >= 1 && state.startNumber <= 10)
            state.specialIsStart = true;
    } else if (key == "xpos" || key == "zpos") {
        readPosition(key == "xpos", value, state, startX, startZ, found);
    } else if (key == "featurename") {
        state.featureMode = true;
        state.startMode = false;
        state.pendingName = std::string(value);
    }
}

// A line of a schema after the editor's goes to that schema's kept lines, a new one for each
// schema named.
void keepSchemaLine(ReaderState& state, int place, std::string_view line)
{
    if (!state.kept)
        return;
    if (place != state.keptSchema || state.kept->schemas.empty())
        state.kept->schemas.emplace_back();
    state.keptSchema = place;
    state.kept->schemas.back().emplace_back(line);
}

// The special block just read is kept unless it is a start position alone, which the editor
// writes from its own table.
void finishSpecial(ReaderState& state)
{
    if (!state.special)
        return;
    KeptSpecial block = std::move(*state.special);
    state.special.reset();
    const bool startPosition = std::exchange(state.specialIsStart, false);
    if (state.kept && (!startPosition || !block.features.empty()))
        state.kept->specials.push_back(std::move(block));
}

void readLine(std::string_view line, ReaderState& state, Settings& settings, StartPositions& startX,
    StartPositions& startZ, FoundFeatures& found)
{
    const size_t equals = line.find('=');
    const int keptBefore = state.sections.keptSchema();
    const bool specialBefore = state.sections.inEditorSpecial();
    if (equals == std::string_view::npos)
        state.sections.readLine(line);
    const int keptAfter = state.sections.keptSchema();
    if (keptBefore || keptAfter) {
        keepSchemaLine(state, keptAfter ? keptAfter : keptBefore, line);
        return;
    }
    const bool specialAfter = state.sections.inEditorSpecial();
    if (specialBefore || specialAfter) {
        if (!state.special)
            state.special.emplace();
        state.special->lines.emplace_back(line);
    }
    if (equals != std::string_view::npos)
        readKey(line, equals, state, settings, startX, startZ, found);
    if (!specialAfter)
        finishSpecial(state);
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
    // Lines kept as read.
    void lines(const std::vector<std::string>& kept)
    {
        for (const std::string& l : kept)
            line("", l);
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

// Where a kept block's name stands: its line, and the text between "[" and "]".
struct NamePlace
{
    size_t line = 0;
    size_t from = 0;
    size_t length = 0;
};

std::optional<NamePlace> namePlace(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t open = lines[i].find('[');
        const size_t close = lines[i].find(']', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && close != std::string::npos)
            return NamePlace { i, open + 1, close - open - 1 };
    }
    return std::nullopt;
}

std::string_view nameAt(const std::vector<std::string>& lines, const NamePlace& place)
{
    return std::string_view(lines[place.line]).substr(place.from, place.length);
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

// The kept special blocks as they follow the start positions. Each keeps its name, unless a
// start position or a block before it is written under that name: it then takes the lowest
// free "special" number, so that no two entries of the file share a name.
std::vector<std::vector<std::string>> keptSpecialLines(const std::vector<KeptSpecial>& kept,
    const StartPositions& startX, const StartPositions& startZ)
{
    std::set<std::string> used;
    for (int i = 1; i <= 10; ++i) {
        if (startSet(startX, startZ, i))
            used.insert(startBlockName(i));
    }
    std::set<std::string> taken = used;
    for (const KeptSpecial& block : kept) {
        if (const auto place = namePlace(block.lines))
            taken.insert(nameKey(nameAt(block.lines, *place)));
    }
    std::vector<std::vector<std::string>> out;
    int next = 0;
    for (const KeptSpecial& block : kept) {
        std::vector<std::string> lines = block.lines;
        if (const auto place = namePlace(lines)) {
            std::string key = nameKey(nameAt(lines, *place));
            if (used.count(key)) {
                while (taken.count("special" + std::to_string(next)))
                    ++next;
                key = "special" + std::to_string(next);
                lines[place->line].replace(place->from, place->length, key);
                taken.insert(key);
            }
            used.insert(key);
        }
        out.push_back(std::move(lines));
    }
    return out;
}

} // namespace

FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other)
{
    FoundFeatures found;
    // The blocks kept are this file's; keys are merged as they are met.
    if (other) {
        other->specials.clear();
        other->schemas.clear();
    }
    ReaderState state(other);
    for (std::string_view line : splitLines(text))
        readLine(line, state, settings, startX, startZ, found);
    finishSpecial(state);
    return found;
}

void dropPlacedFeatures(OtherKeys& other, const std::vector<bool>& placed)
{
    std::erase_if(other.specials, [&placed](const KeptSpecial& block) {
        return !block.features.empty()
            && std::all_of(block.features.begin(), block.features.end(),
                [&placed](size_t i) { return i < placed.size() && placed[i]; });
    });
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
    out.line("\t\t", "[specials]");
    out.line("\t\t\t", "{");
    writeStartPositions(out, startX, startZ);
    for (const std::vector<std::string>& block : keptSpecialLines(kept.specials, startX, startZ))
        out.lines(block);
    out.line("\t\t\t", "}");
    out.line("\t\t", "}");
    for (const std::vector<std::string>& schema : kept.schemas)
        out.lines(schema);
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
