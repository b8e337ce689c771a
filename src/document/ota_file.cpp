// The map settings file: keys, reader, writer and defaults.
#include "document/ota_file.h"

#include "document/modMisc.h"
#include "platform/atomic_file.h"
#include "platform/text.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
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
// lower case ("schema" for "[Schema 2]").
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
    bool inSchema() const
    {
        return mOpen.size() == 2 && mOpen[0] == "globalheader" && mOpen[1] == "schema";
    }

private:
    // Nesting past this is damage; it is counted, not kept.
    static constexpr size_t MaxDepth = 16;
    void open()
    {
        if (mOpen.size() < MaxDepth && mDeeper == 0)
            mOpen.push_back(mPending);
        else
            ++mDeeper;
        mPending.clear();
    }
    void close()
    {
        if (mDeeper > 0)
            --mDeeper;
        else if (!mOpen.empty())
            mOpen.pop_back();
    }
    std::vector<std::string> mOpen;
    std::string mPending;
    size_t mDeeper = 0;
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
    explicit ReaderState(OtherKeys* other) : others(other) { }
    int startNumber = 0;
    bool startMode = false;
    bool featureMode = false;
    std::string pendingName;
    int32_t pendingX = 0;
    int32_t pendingZ = 0;
    SectionPath sections;
    OtherKeyLists others;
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
    }
    state.pendingName.clear();
    state.pendingX = 0;
    state.pendingZ = 0;
    state.featureMode = false;
}

void readLine(std::string_view line, ReaderState& state, Settings& settings, StartPositions& startX,
    StartPositions& startZ, FoundFeatures& found)
{
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        state.sections.readLine(line);
        return;
    }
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
    } else if (key == "xpos" || key == "zpos") {
        readPosition(key == "xpos", value, state, startX, startZ, found);
    } else if (key == "featurename") {
        state.featureMode = true;
        state.startMode = false;
        state.pendingName = std::string(value);
    }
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

} // namespace

FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other)
{
    FoundFeatures found;
    ReaderState state(other);
    for (std::string_view line : splitLines(text))
        readLine(line, state, settings, startX, startZ, found);
    return found;
}

std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other)
{
    std::string out;
    auto line = [&out](const std::string& indent, const std::string& content) {
        out += indent;
        out += content;
        out += "\r\n";
    };
    auto value = [&](const std::string& indent, int i) {
        line(indent, std::string(Keys[size_t(i)]) + "=" + lineSafe(settings[size_t(i)]) + ";");
    };
    line("", "[GlobalHeader]");
    line("\t", "{");
    auto others = [&](const std::string& indent, bool global) {
        if (!other)
            return;
        for (const auto& [key, kept] : global ? other->global : other->schema)
            line(indent, lineSafe(key) + "=" + lineSafe(kept) + ";");
    };
    for (int i = 1; i <= LastGlobalIndex; ++i)
        value("\t", i);
    others("\t", true);
    line("\t", "SCHEMACOUNT=1;");
    line("\t", "[Schema 0]");
    line("\t\t", "{");
    for (int i = LastGlobalIndex + 1; i <= SettingCount; ++i)
        value("\t\t", i);
    others("\t\t", false);
    line("\t\t", "[specials]");
    line("\t\t\t", "{");
    for (int i = 1; i <= 10; ++i) {
        if (startX[size_t(i)] <= 0 || startZ[size_t(i)] <= 0)
            continue;
        line("\t\t\t", "[special" + std::to_string(i - 1) + "]");
        line("\t\t\t\t", "{");
        line("\t\t\t\t", "specialwhat=StartPos" + std::to_string(i) + ";");
        line("\t\t\t\t", "XPos=" + std::to_string(startX[size_t(i)]) + ";");
        line("\t\t\t\t", "ZPos=" + std::to_string(startZ[size_t(i)]) + ";");
        line("\t\t\t\t", "}");
    }
    line("\t\t\t", "}");
    line("\t\t", "}");
    line("\t", "}");
    return out;
}

void applyDefaults(Settings& settings, const std::string& sizeText)
{
    static const std::pair<int, const char*> fixed[] = {
        { 1, "Untitled Map" },
        { 3, "" },
        { 8, "0" },
        { 9, "0" },
        { 10, "10" },
        { 11, "20" },
        { 12, "0" },
        { 13, "50" },
        { 14, "0" },
        { 15, "0" },
        { 16, "3000" },
        { 17, "112" },
        { 20, "2" },
        { 22, "16 mb" },
        { 24, "1" },
        { 25, "1" },
        { 26, "Network 1" },
        { 27, "DEFAULT" },
        { 28, "3" },
        { 29, "30" },
        { 30, "1000" },
        { 31, "1000" },
        { 32, "1000" },
        { 33, "1000" },
    };
    for (const auto& [index, value] : fixed)
        settings[size_t(index)] = value;
    settings[2] = sizeText + " Map";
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
