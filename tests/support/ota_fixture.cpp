// Map settings texts for tests.
#include "support/ota_fixture.h"

namespace fixture {

namespace {

void keys(std::string& out, const std::string& indent, const OtaKeys& list)
{
    for (const auto& [key, value] : list)
        out += indent + key + "=" + value + ";\r\n";
}

} // namespace

std::string otaText(const OtaFields& fields)
{
    std::string out = "[GlobalHeader]\r\n\t{\r\n";
    keys(out, "\t", fields.global);
    out += "\tSCHEMACOUNT=" + std::to_string(fields.schemas.size()) + ";\r\n";
    for (size_t i = 0; i < fields.schemas.size(); ++i) {
        const OtaSchema& schema = fields.schemas[i];
        out += "\t[Schema " + std::to_string(i) + "]\r\n\t\t{\r\n";
        keys(out, "\t\t", schema.keys);
        out += "\t\t[specials]\r\n\t\t\t{\r\n";
        for (size_t s = 0; s < schema.specials.size(); ++s) {
            const std::string name = s < schema.specialNames.size() ? schema.specialNames[s]
                                                                    : "special" + std::to_string(s);
            out += "\t\t\t[" + name + "]\r\n\t\t\t\t{\r\n";
            keys(out, "\t\t\t\t", schema.specials[s]);
            out += "\t\t\t\t}\r\n";
        }
        out += "\t\t\t}\r\n\t\t}\r\n";
    }
    out += "\t}\r\n";
    return out;
}

OtaFields fourSchemas(const std::string& sizeText)
{
    OtaFields fields;
    fields.global = { { "missionname", "Four Seasons" }, { "missiondescription", "4 schemas" },
        { "planet", "Lush" }, { "missionhint", "" }, { "brief", "" }, { "narration", "" },
        { "glamour", "" }, { "lineofsight", "0" }, { "mapping", "0" }, { "tidalstrength", "20" },
        { "solarstrength", "30" }, { "lavaworld", "0" }, { "killmul", "50" }, { "timemul", "0" },
        { "minwindspeed", "100" }, { "maxwindspeed", "2500" }, { "gravity", "112" },
        { "waterdoesdamage", "0" }, { "waterdamage", "100" }, { "numplayers", "2, 4" },
        { "size", sizeText }, { "memory", "32 mb" }, { "useonlyunits", "" },
        { "DestroyAllUnits", "1" }, { "AllUnitsKilled", "1" }, { "glamoursound", "birds" },
        { "maxunits", "250" } };
    auto schemaKeys
        = [](const std::string& type, const std::string& metal, const std::string& energy) {
              return OtaKeys { { "Type", type }, { "aiprofile", "DEFAULT" },
                  { "SurfaceMetal", metal }, { "MohoMetal", "30" }, { "HumanMetal", "1000" },
                  { "ComputerMetal", "1000" }, { "HumanEnergy", energy },
                  { "ComputerEnergy", energy }, { "MeteorWeapon", "" }, { "MeteorRadius", "0" },
                  { "MeteorDensity", "0" }, { "MeteorDuration", "0" }, { "MeteorInterval", "0" } };
          };
    auto start = [](int player, int x, int z) {
        return OtaKeys { { "specialwhat", "StartPos" + std::to_string(player) },
            { "XPos", std::to_string(x) }, { "ZPos", std::to_string(z) } };
    };
    OtaSchema network { schemaKeys("Network 1", "3", "1000"), {} };
    network.keys.push_back({ "StartEnergy", "500" });
    network.specials
        = { { { "featurename", "Tree01" }, { "ident", "t1" }, { "xpos", "3" }, { "zpos", "2" } },
              { { "specialwhat", "MetalSpot" }, { "XPos", "64" }, { "ZPos", "80" } },
              { { "featurename", "NoSuchRock" }, { "xpos", "1" }, { "zpos", "1" } },
              start(1, 512, 608), start(2, 1200, 96) };
    network.specialNames = { "special2", "special3", "special4", "special0", "special1" };
    fields.schemas.push_back(network);
    fields.schemas.push_back({ schemaKeys("Easy", "5", "2000"), { start(1, 300, 400) } });
    OtaSchema medium { schemaKeys("Medium", "4", "1500"), { start(1, 320, 420) } };
    medium.keys.push_back({ "StartMetal", "700" });
    fields.schemas.push_back(medium);
    fields.schemas.push_back(
        { schemaKeys("Hard", "2", "800"), { start(1, 340, 440), start(3, 900, 900) } });
    return fields;
}

} // namespace fixture
