// Map settings texts for tests.
#include "support/ota_fixture.h"

namespace fixture {

namespace {

// Each pair becomes one key=value; line at that indent, in list order; an empty value still writes
// key=;.
void keys(std::string& out, const std::string& indent, const OtaKeys& list)
{
    for (const auto& [key, value] : list)
        out += indent + key + "=" + value + ";\r\n";
}

} // namespace

std::string otaText(const OtaFields& fields)
{
    // Braces stand one tab deeper than the name of their section, and every line ends with CR LF.
    std::string out = "[GlobalHeader]\r\n\t{\r\n";
    keys(out, "\t", fields.global);
    // The count is always the number of schemas given, written after the global keys.
    out += "\tSCHEMACOUNT=" + std::to_string(fields.schemas.size()) + ";\r\n";
    for (size_t i = 0; i < fields.schemas.size(); ++i) {
        const OtaSchema& schema = fields.schemas[i];
        out += "\t[Schema " + std::to_string(i) + "]\r\n\t\t{\r\n";
        keys(out, "\t\t", schema.keys);
        // A specials block is written for every schema, empty when it has none.
        out += "\t\t[specials]\r\n\t\t\t{\r\n";
        for (size_t s = 0; s < schema.specials.size(); ++s) {
            // Names come from specialNames where it is long enough, else from special and the
            // index: with two names given, the third special is special2.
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
    // The thirteen keys every schema here shares; only the type, the surface metal and the energy
    // given to both sides differ.
    auto schemaKeys
        = [](const std::string& type, const std::string& metal, const std::string& energy) {
              return OtaKeys { { "Type", type }, { "aiprofile", "DEFAULT" },
                  { "SurfaceMetal", metal }, { "MohoMetal", "30" }, { "HumanMetal", "1000" },
                  { "ComputerMetal", "1000" }, { "HumanEnergy", energy },
                  { "ComputerEnergy", energy }, { "MeteorWeapon", "" }, { "MeteorRadius", "0" },
                  { "MeteorDensity", "0" }, { "MeteorDuration", "0" }, { "MeteorInterval", "0" } };
          };
    // A start position: player 1 gives specialwhat=StartPos1, with its X and Z.
    auto start = [](int player, int x, int z) {
        return OtaKeys { { "specialwhat", "StartPos" + std::to_string(player) },
            { "XPos", std::to_string(x) }, { "ZPos", std::to_string(z) } };
    };
    OtaSchema network { schemaKeys("Network 1", "3", "1000"), {} };
    // Only Network 1 and Medium carry a key past the shared thirteen: StartEnergy here, StartMetal
    // there.
    network.keys.push_back({ "StartEnergy", "500" });
    // Feature specials use lower-case keys and the others capitalised keys; only the first carries
    // an ident.
    network.specials
        = { { { "featurename", "Tree01" }, { "ident", "t1" }, { "xpos", "3" }, { "zpos", "2" } },
              { { "specialwhat", "MetalSpot" }, { "XPos", "64" }, { "ZPos", "80" } },
              { { "featurename", "NoSuchRock" }, { "xpos", "1" }, { "zpos", "1" } },
              start(1, 512, 608), start(2, 1200, 96) };
    // Names out of written order: the two start positions, written last, are named special0 and
    // special1, so section names and file order disagree.
    network.specialNames = { "special2", "special3", "special4", "special0", "special1" };
    fields.schemas.push_back(network);
    // No names are given, so its one special is named special0.
    fields.schemas.push_back({ schemaKeys("Easy", "5", "2000"), { start(1, 300, 400) } });
    OtaSchema medium { schemaKeys("Medium", "4", "1500"), { start(1, 320, 420) } };
    medium.keys.push_back({ "StartMetal", "700" });
    fields.schemas.push_back(medium);
    // Hard has starts for players 1 and 3 and none for player 2.
    fields.schemas.push_back(
        { schemaKeys("Hard", "2", "800"), { start(1, 340, 440), start(3, 900, 900) } });
    return fields;
}

namespace {

// Every line, the last included, ends with CR LF.
std::string lines(std::initializer_list<const char*> all)
{
    std::string out;
    for (const char* line : all)
        out += std::string(line) + "\r\n";
    return out;
}

} // namespace

std::string campaignText()
{
    // Unlike otaText, this holds comment lines, a triggers section before SCHEMACOUNT, feature,
    // units and other sections, a value starting with a dot, and a second schema with no aiprofile
    // or specials block.
    return lines({ "[GlobalHeader]", "\t{", "\t// Made for the second campaign",
        "\tmissionname=Core Incursion;", "\tmissiondescription=Hold the ridge;",
        "\tplanet=Green Planet;", "\tmissionhint=;", "\tbrief=arm01.txt;", "\tnarration=arm01.wav;",
        "\tglamour=;", "\t// Seen from the start", "\tlineofsight=1;", "\tmapping=1;",
        "\ttidalstrength=0;", "\tsolarstrength=20;", "\tlavaworld=0;", "\tkillmul=50;",
        "\ttimemul=0;", "\tminwindspeed=0;", "\tmaxwindspeed=3000;", "\tgravity=112;",
        "\twaterdoesdamage=0;", "\twaterdamage=0;", "\tnumplayers=1;", "\tsize=1 x 1;",
        "\tmemory=16 mb;", "\tuseonlyunits=;", "\tDestroyAllUnits=1;", "\tAllUnitsKilled=1;",
        "\t[triggers]", "\t\t{", "\t\t[trigger0]", "\t\t\t{", "\t\t\tType=Timer;",
        "\t\t\tSeconds=300;", "\t\t\t}", "\t\t}", "\tSCHEMACOUNT=2;", "\t[Schema 0]", "\t\t{",
        "\t\tType=Easy;", "\t\taiprofile=DEFAULT;", "\t\tSurfaceMetal=3;", "\t\tMohoMetal=30;",
        "\t\tHumanMetal=1000;", "\t\tComputerMetal=1000;", "\t\tHumanEnergy=1000;",
        "\t\tComputerEnergy=1000;", "\t\tMeteorWeapon=METEOR;", "\t\tMeteorRadius=10000;",
        "\t\tMeteorDensity=.4;", "\t\tMeteorDuration=475;", "\t\tMeteorInterval=60;",
        "\t\t[feature0]", "\t\t\t{", "\t\t\tFeaturename=Rock01;", "\t\t\tXPos=2;", "\t\t\tZPos=1;",
        "\t\t\t}", "\t\t[specials]", "\t\t\t{", "\t\t\t[special0]", "\t\t\t\t{",
        "\t\t\t\t// Where the commander lands", "\t\t\t\tspecialwhat=StartPos1;",
        "\t\t\t\tXPos=512;", "\t\t\t\tZPos=608;", "\t\t\t\t}", "\t\t\t}", "\t\t[units]", "\t\t\t{",
        "\t\t\t[unit0]", "\t\t\t\t{", "\t\t\t\tUnitname=ARMSOLAR;", "\t\t\t\tXPos=1200;",
        "\t\t\t\tZPos=2400;", "\t\t\t\tPlayer=1;", "\t\t\t\tHealthPercentage=80;",
        "\t\t\t\tAngle=180;", "\t\t\t\tInitialMission=w 10,p 1000 900;", "\t\t\t\t}", "\t\t\t}",
        "\t\t[other]", "\t\t\t{", "\t\t\tMusic=arm3;", "\t\t\t}", "\t\t}", "\t[Schema 1]", "\t\t{",
        "\t\tType=Hard;", "\t\tSurfaceMetal=2;", "\t\t[units]", "\t\t\t{", "\t\t\t[unit0]",
        "\t\t\t\t{", "\t\t\t\tUnitname=CORAK;", "\t\t\t\tXPos=900;", "\t\t\t\tZPos=100;",
        "\t\t\t\tPlayer=2;", "\t\t\t\tInitialMission=w 10,o 0 2;", "\t\t\t\t}", "\t\t\t}", "\t\t}",
        "\t}" });
}

std::string campaignTextWithBracesAfterValues()
{
    std::string text = campaignText();
    for (const char* last :
        { "InitialMission=w 10,p 1000 900;", "InitialMission=w 10,o 0 2;", "Seconds=300;" }) {
        // The brace lines after the key move up onto it, tabs and all.
        const size_t at = text.find(last);
        const size_t lineEnd = text.find("\r\n", at);
        size_t braces = lineEnd;
        // Takes in each following line whose first non-tab character is a closing brace, stopping
        // at a line that starts otherwise or at the text's last line end.
        while (braces + 2 < text.size()
            && text.find_first_not_of('\t', braces + 2) == text.find('}', braces + 2))
            braces = text.find("\r\n", braces + 2);
        // For the first key this spans the unit's brace line and the units block's brace line;
        // without CR and LF, the key's line then ends with four tabs, a brace, three tabs and a
        // brace.
        std::string moved = text.substr(lineEnd, braces - lineEnd);
        std::erase(moved, '\r');
        std::erase(moved, '\n');
        // The line break at braces stays, so the text still ends with CR LF after the last key,
        // whose four closing braces all move up.
        text.replace(lineEnd, braces - lineEnd, moved);
    }
    return text;
}

} // namespace fixture
