// Writes map settings files in code for tests, as other editors and later game versions write
// them: any keys in the global header and in each schema, and start positions.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fixture {

using OtaKeys = std::vector<std::pair<std::string, std::string>>;

struct OtaSchema
{
    OtaKeys keys;
    // Lines of the schema's [specials] block, each "key=value;" written as given.
    std::vector<OtaKeys> specials;
};

struct OtaFields
{
    OtaKeys global;
    std::vector<OtaSchema> schemas;
};

// The whole text: TAB indents, CR LF line ends, "SCHEMACOUNT" after the global keys.
std::string otaText(const OtaFields& fields);

} // namespace fixture
