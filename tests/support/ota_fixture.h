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
    // The specials' names, in order; past its end a special is named "special" and its place.
    std::vector<std::string> specialNames = {};
};

struct OtaFields
{
    OtaKeys global;
    std::vector<OtaSchema> schemas;
};

// The whole text: TAB indents, CR LF line ends, "SCHEMACOUNT" after the global keys.
std::string otaText(const OtaFields& fields);

// A file laid out as the editor writes one (its own keys in their order, the specials it keeps
// before the start positions of players 1 and 2), with what the game's and older editors' files
// carry besides: keys the editor does not know, two feature entries and a special of another
// kind in the first schema,
// and the schemas "Easy", "Medium" and "Hard" with their own metal, energy, start positions and
// keys. sizeText is the map's "<w> x <h>".
OtaFields fourSchemas(const std::string& sizeText);

} // namespace fixture
