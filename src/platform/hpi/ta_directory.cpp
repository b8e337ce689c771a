// Finding the game's folder: the environment, else the install entry in the Wine prefix.
#include "platform/hpi/hpiutil.h"

#include "platform/hpi/hpi_names.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace hpi {

namespace {

namespace fs = std::filesystem;

std::string withSlash(std::string folder)
{
    // An empty folder stays empty, so "" still means not found.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void appendUtf8(std::string& out, unsigned cp)
{
    // Code points come from at most four hex digits, so they stay below 0x10000 and three bytes
    // suffice; 0xE9, for one, becomes 0xC3 0xA9.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A quoted text of the registry file starting at text[at] == '"', escapes undone; at ends past
// the closing quote. Nothing when the quote is not closed.
std::optional<std::string> quoted(const std::string& text, size_t& at)
{
    std::string out;
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return out;
        }
        // A backslash that is the last character is kept as itself.
        if (c != '\\' || at + 1 >= text.size()) {
            out += c;
            continue;
        }
        char e = text[++at];
        // An x escape reads up to four hex digits, so x41 gives A; with no digit at all it appends
        // a zero byte.
        if (e == 'x') {
            unsigned cp = 0;
            int digits = 0;
            while (digits < 4 && at + 1 < text.size() && std::isxdigit(uint8_t(text[at + 1]))) {
                char h = char(std::tolower(uint8_t(text[++at])));
                cp = cp * 16 + unsigned(h <= '9' ? h - '0' : h - 'a' + 10);
                ++digits;
            }
            appendUtf8(out, cp);
            continue;
        }
        // Other escapes give the character itself, so a doubled backslash or an escaped quote
        // becomes one plain character.
        out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == '0' ? '\0' : e;
    }
    return std::nullopt;
}

// The key name of a section line "[Software\\Maker\\Game] 1234", escapes undone.
std::optional<std::string> sectionName(const std::string& line)
{
    // rfind lets text after the closing bracket, such as the trailing number, be ignored.
    size_t close = line.rfind(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos)
        return std::nullopt;
    std::string name;
    for (size_t i = 1; i < close; ++i) {
        // Each backslash is dropped and the character after it kept, so the file's doubled
        // separators become single ones.
        if (line[i] == '\\' && i + 1 < close)
            ++i;
        name += line[i];
    }
    return name;
}

bool isGameSection(const std::string& name)
{
    // Folded to lower case, so the section matches however its case is written; the Wow6432Node
    // form is accepted too.
    std::string key = foldCase(name);
    return key == "software\\cavedog entertainment\\total annihilation"
        || key == "software\\wow6432node\\cavedog entertainment\\total annihilation";
}

// The "Dir" value of the game's install entry in a registry file of the prefix.
std::optional<std::string> registryGameDir(const std::string& regFile)
{
    std::ifstream in(regFile, std::ios::binary);
    std::string line;
    bool inGame = false;
    while (std::getline(in, line)) {
        // Stripping a carriage return lets files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (auto section = sectionName(line)) {
            // Every section line resets inGame, so only values inside the game's own section
            // count.
            inGame = isGameSection(*section);
            continue;
        }
        if (!inGame || line.empty() || line[0] != '"')
            continue;
        size_t at = 0;
        auto name = quoted(line, at);
        // Only a string value written exactly as "Dir"="..." is taken; a space around = or a typed
        // value such as dword: is passed over.
        if (!name || !sameName(*name, "Dir") || line.compare(at, 2, "=\"") != 0)
            continue;
        // at is moved onto the value's opening quote, where quoted must start.
        ++at;
        if (auto value = quoted(line, at))
            return value;
    }
    return std::nullopt;
}

// The entry of folder whose name matches name ignoring ASCII case; an exact match wins.
std::optional<fs::path> entryIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    // The exact name is tried first; a failing directory scan ends the search quietly with
    // nothing.
    if (fs::exists(folder / name, ec))
        return folder / name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (sameName(it->path().filename().string(), name))
            return it->path();
    }
    return std::nullopt;
}

// A Windows path such as "C:\CAVEDOG\TOTALA" inside the prefix, matched ignoring case as
// Windows would.
std::optional<std::string> prefixPath(const std::string& prefix, const std::string& windowsPath)
{
    // Only paths starting with a drive letter and a colon are accepted.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(uint8_t(windowsPath[0])))
        return std::nullopt;
    std::string drive(1, char(std::tolower(uint8_t(windowsPath[0]))));
    std::error_code ec;
    fs::path folder = fs::path(prefix) / "dosdevices" / (drive + ":");
    // Each drive is its dosdevices link; if that is missing, only C falls back to drive_c.
    if (!fs::is_directory(folder, ec)) {
        if (drive != "c")
            return std::nullopt;
        folder = fs::path(prefix) / "drive_c";
    }
    size_t from = 2;
    while (from <= windowsPath.size()) {
        size_t sep = windowsPath.find('\\', from);
        if (sep == std::string::npos)
            sep = windowsPath.size();
        std::string part = windowsPath.substr(from, sep - from);
        from = sep + 1;
        // Empty and dot parts are skipped, so doubled or trailing backslashes do no harm.
        if (part.empty() || part == ".")
            continue;
        auto next = entryIgnoringCase(folder, part);
        if (!next)
            return std::nullopt;
        folder = *next;
    }
    if (!fs::is_directory(folder, ec))
        return std::nullopt;
    return folder.string();
}

} // namespace

std::string GetTADirectory()
{
    // A set variable wins and is used as given, without checking that the folder exists.
    std::string configured = environment("QUORVANE_GAME_DIR");
    if (!configured.empty())
        return withSlash(configured);
    std::string prefix = environment("WINEPREFIX");
    // Without WINEPREFIX the default prefix under HOME is used.
    if (prefix.empty()) {
        std::string home = environment("HOME");
        if (home.empty())
            return std::string();
        prefix = home + "/.wine";
    }
    // Filesystem calls may throw; any failure gives "" like a missing entry.
    try {
        auto dir = registryGameDir(prefix + "/system.reg");
        if (!dir)
            return std::string();
        auto path = prefixPath(prefix, *dir);
        return path ? withSlash(*path) : std::string();
    } catch (const std::exception&) {
        return std::string();
    }
}

} // namespace hpi
