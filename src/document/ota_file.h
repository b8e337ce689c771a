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

// Each setting's index, named by its key (see Keys).
enum SettingIndex : int {
    MissionName = 1,
    MissionDescription,
    Planet,
    MissionHint,
    Brief,
    Narration,
    Glamour,
    LineOfSight,
    Mapping,
    TidalStrength,
    SolarStrength,
    LavaWorld,
    KillMul,
    TimeMul,
    MinWindSpeed,
    MaxWindSpeed,
    Gravity,
    WaterDoesDamage,
    WaterDamage,
    NumPlayers,
    Size,
    Memory,
    UseOnlyUnits,
    DestroyAllUnits,
    AllUnitsKilled,
    Type,
    AIProfile,
    SurfaceMetal,
    MohoMetal,
    HumanMetal,
    ComputerMetal,
    HumanEnergy,
    ComputerEnergy,
    MeteorWeapon,
    MeteorRadius,
    MeteorDensity,
    MeteorDuration,
    MeteorInterval,
};
static_assert(MeteorInterval == SettingCount);

// Index of the size entry, recomputed on every write and never read.
constexpr int SizeIndex = Size;
// Entries 1..25 belong to the global header, 26..38 to the first schema.
constexpr int LastGlobalIndex = AllUnitsKilled;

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

// A block of the editor's schema's [specials] that the editor does not make itself (a feature
// entry of an older editor, or an entry of a kind it does not know), kept as read.
struct KeptSpecial
{
    // Its lines as read, without their ends, from the one naming it to its closing brace.
    std::vector<std::string> lines;
    // The feature entries it lists, by their index in FoundFeatures.
    std::vector<size_t> features;
};

// What a file holds besides the editor's own settings and start positions, kept so that saving
// gives it back. The first schema is the editor's; the schemas after it (the game's "Easy",
// "Medium" and "Hard", say) are kept whole, as read.
struct OtherKeys
{
    // Keys that are none of the editor's (a unit limit of a later game version, say), those of
    // the global header and those of the editor's schema: each key (as written) once, in the
    // order first met, with its last non-empty value.
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::pair<std::string, std::string>> schema;
    // The editor's schema's special entries other than start positions, in the order read.
    std::vector<KeptSpecial> specials;
    // The schemas after the editor's, each its lines as read, without their ends.
    std::vector<std::vector<std::string>> schemas;
    bool empty() const
    {
        return global.empty() && schema.empty() && specials.empty() && schemas.empty();
    }
};

// Reads the lines of a settings file into settings and start positions, and what the editor
// does not know into other. The schema settings and start positions come from the first
// schema alone. Only keys found with a non-empty value change their entry; everything else
// keeps what it held.
FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other = nullptr);

// Forgets the kept special entries whose features were all placed on the map (placed by
// FoundFeatures index): the map file holds them now. The others stay, to be written again.
void dropPlacedFeatures(OtherKeys& other, const std::vector<bool>& placed);

// The file's text: TAB indents, CR LF line ends; the other keys follow the known ones of their
// section, the kept special entries the start positions, and the kept schemas the editor's,
// counted in "SCHEMACOUNT". A line break or ";" inside a key or value is written as a blank, so
// no value can add keys of its own.
std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other = nullptr);

// Stores the defaults of a new map; sizeText is "<w> x <h>" in 512-pixel units.
void applyDefaults(Settings& settings, const std::string& sizeText);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& bytes);
// Writes the bytes beside the file and renames them into place; on failure the old file is kept.
WriteResult writeFile(const std::string& path, const std::string& bytes);

} // namespace ota
