// The map settings file: its keys, the tolerant line reader, the exact writer and the defaults.
// Text stays Windows-1252 bytes throughout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct WriteResult;

namespace ota {

constexpr int SettingCount = 38;
// Settings by index 1..38; entry 0 is never read or written.
using Settings = std::array<std::string, SettingCount + 1>;
// Start positions of players 1..10; entry 0 unused, 0 means not set.
using StartPositions = std::array<int32_t, 11>;

// Index of the size entry, recomputed on every write and never read.
constexpr int SizeIndex = 21;
// Entries 1..25 belong to the global header, 26..38 to the first schema.
constexpr int LastGlobalIndex = 25;

// Each setting's key as written, by index (entry 0 empty).
extern const std::array<const char*, SettingCount + 1> Keys;

// Feature entries a file from another editor may carry; lists from index 1 (entry 0 unused).
struct FoundFeatures
{
    std::vector<std::string> Names { std::string() };
    std::vector<int32_t> XPos { 0 };
    std::vector<int32_t> ZPos { 0 };
    size_t count() const { return Names.size() - 1; }
};

// Keys of a file that are none of the editor's (a unit limit of a later game version, say),
// kept so that saving gives them back: those of the global header and those of its schemas.
// Each key (as written) once, in the order first met, with its last non-empty value.
struct OtherKeys
{
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::pair<std::string, std::string>> schema;
    bool empty() const { return global.empty() && schema.empty(); }
};

// Reads the lines of a settings file into settings and start positions, and the keys it does
// not know into other. Only keys found with a non-empty value change their entry; everything
// else keeps what it held.
FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other = nullptr);

// The file's text: TAB indents, CR LF line ends; the other keys follow the known ones of their
// section. A line break or ";" inside a key or value is written as a blank, so no value can add
// keys of its own.
std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other = nullptr);

// Stores the defaults of a new map; sizeText is "<w> x <h>" in 512-pixel units.
void applyDefaults(Settings& settings, const std::string& sizeText);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& bytes);
// Writes the bytes beside the file and renames them into place; on failure the old file is kept.
WriteResult writeFile(const std::string& path, const std::string& bytes);

} // namespace ota
