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
            out += "\t\t\t[special" + std::to_string(s) + "]\r\n\t\t\t\t{\r\n";
            keys(out, "\t\t\t\t", schema.specials[s]);
            out += "\t\t\t\t}\r\n";
        }
        out += "\t\t\t}\r\n\t\t}\r\n";
    }
    out += "\t}\r\n";
    return out;
}

} // namespace fixture
