// The map settings file: its keys, the defaults of a new map, and reading and writing its bytes.
#include "document/ota_file.h"

#include "platform/atomic_file.h"

#include <QFile>

namespace ota {

// Entries must stay in the order of SettingIndex, so that Keys[i] is the key written for setting
// i; entry 0 stays empty, matching the unused slot 0 of Settings.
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

void applyDefaults(Settings& settings, const std::string& sizeText)
{
    // Settings not listed here, such as MissionHint, Brief, the water and the meteor entries, keep
    // whatever the array already held.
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
    // The description comes from the size text: "2 x 2" gives "2 x 2 Map".
    settings[MissionDescription] = sizeText + " Map";
    settings[SizeIndex] = sizeText;
}

bool readFile(const std::string& path, std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = file.readAll();
    // A read that fails partway is caught here, before bytes is touched; on either failure bytes
    // keeps its old contents.
    if (file.error() != QFileDevice::NoError)
        return false;
    // The raw bytes are copied without decoding, so Windows-1252 text passes through unchanged.
    bytes.assign(all.constData(), size_t(all.size()));
    return true;
}

WriteResult writeFile(const std::string& path, const std::string& bytes)
{
    // QString::fromStdString takes the path as UTF-8.
    return writeFileAtomically(QString::fromStdString(path), bytes);
}

} // namespace ota
