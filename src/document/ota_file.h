// The map settings file: its keys, the reader of the editor's settings and start positions, the
// exact writer and the defaults. Text stays Windows-1252 bytes throughout.
#pragma once

#include "document/ota_tree.h"

#include <array>
#include <cstdint>
#include <optional>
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

// A comment, key, feature entry's line or block inside or beside one of the editor's own blocks
// that the editor keeps where it stood: after the line of the editor's own that stood last
// before it.
struct KeptItem
{
    // That line: its key as the reader compares keys, one of the places below, or nothing for
    // the block's opening brace.
    std::string after;
    KeptEntry entry;
    // The feature entry (its index in FoundFeatures) whose line this is, 0 for none: a feature
    // entry written as lines among the editor's own stays where it stood until it is placed.
    size_t feature = 0;
};

// Places of a kept item that are no key line: after the global header, after the editor's
// schema in the global header, after the kept "[features]" blocks and after "[specials]" in the
// editor's schema. In [specials] the places are its start positions and kept entries.
inline constexpr std::string_view AfterGlobalHeader = "[globalheader]";
inline constexpr std::string_view AfterEditorSchema = "[schema]";
inline constexpr std::string_view AfterFeatures = "[features]";
inline constexpr std::string_view AfterSpecials = "[specials]";

// What a file holds besides the editor's own settings and start positions, kept so that saving
// gives it back. The first schema is the editor's; the blocks it does not read, the schemas
// after it among them (the game's "Easy", "Medium" and "Hard", say), are kept whole, as read,
// in their places among its own lines. The keys inside a kept block stay in it: none of them is
// read as a setting or a start position.
struct OtherKeys
{
    // What stands before and after the global header: comments, lines the editor does not read,
    // and blocks beside the header, kept as read. The keys of such a block are read as the
    // map's settings and start positions too, and a block's feature entries are listed with it.
    std::vector<KeptItem> fileItems;
    // Keys that are none of the editor's (a unit limit of a later game version, say), those of
    // the global header and those of the editor's schema: each key (as written) once, in the
    // order first met, with its last non-empty value.
    std::vector<std::pair<std::string, std::string>> global;
    std::vector<std::pair<std::string, std::string>> schema;
    // The global header's comments, feature entries' lines and blocks the editor does not read;
    // the schemas after the editor's stand after it.
    std::vector<KeptItem> globalItems;
    // The editor's schema's comments, feature entries' lines and blocks it does not read (the
    // units a mission places, its triggers, a feature entry of its own).
    std::vector<KeptItem> schemaItems;
    // Each player's start-position block's comments, keys and blocks besides its position, by
    // player (entry 0 unused).
    std::array<std::vector<KeptItem>, 11> startItems;
    // The comments and feature entries' lines between the blocks of [specials], after the start
    // position or the kept special entry they followed.
    std::vector<KeptItem> specialsItems;
    // The blocks of the editor's schema's [specials] other than start positions (a feature
    // entry of another editor, or an entry of a kind the editor does not know), in the order
    // read.
    std::vector<KeptBlock> specials;
    // The "[features]" blocks of the editor's schema, where an older editor lists the features
    // it placed.
    std::vector<KeptBlock> featureBlocks;

    // The schemas kept after the editor's.
    size_t laterSchemas() const;
    bool empty() const;
};

// Reads a settings file (its blocks, keys and comments wherever they stand on its lines) into
// settings and start positions, and what the editor does not know into other. A player's block
// that gives no whole position places no start and is kept as read. Inside the global header the
// schema settings and start positions come from the first schema alone; beside it, every block's
// keys are read, in the order of the file. Only keys found with a non-empty value change their
// entry; everything else keeps what it held. Any text gives what could be read of it.
FoundFeatures readText(std::string_view text, Settings& settings, StartPositions& startX,
    StartPositions& startZ, OtherKeys* other = nullptr);

// Forgets the feature entries that were placed on the map (placed by FoundFeatures index), with
// the lines that make them, in kept blocks and among the editor's own lines: the map file holds
// them now. A block keeps the entries not placed and its other lines and blocks; a block whose
// entries were all placed and that holds nothing else but blank lines goes, and one that lists
// none stays.
void dropPlacedFeatures(OtherKeys& other, const std::vector<bool>& placed);

// The file's text: TAB indents, CR LF line ends. The other keys follow the known ones of their
// section, and each kept item follows the line it stood after; the kept "[features]" blocks
// come before [specials] and the kept special entries before the start positions, so that no
// reader takes their coordinates for a player's; "SCHEMACOUNT" counts the kept schemas after
// the editor's. A line break or ";" inside a key or value is written as a blank, so no value
// can add keys of its own. A block kept beside the global header is written as read, but for
// the lines that would read back as another value than the editor's: a setting or a start
// position's last line there after the header takes the editor's value (or, where no line of
// the editor's own gives it, the last line of all), and every line of a setting left empty is
// written empty.
std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other = nullptr);

// Stores the defaults of a new map; sizeText is "<w> x <h>" in 512-pixel units.
void applyDefaults(Settings& settings, const std::string& sizeText);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool readFile(const std::string& path, std::string& bytes);
// Writes the bytes beside the file and renames them into place; on failure the old file is kept.
WriteResult writeFile(const std::string& path, const std::string& bytes);

} // namespace ota
