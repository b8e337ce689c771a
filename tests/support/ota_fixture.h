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

// A mission's settings file as the game's campaign maps lay one out, with the editor's own keys in
// the editor's order, so that the editor writes it back byte for byte: comments in the global
// header, a "[triggers]" block there, the first schema's "[units]" (after its [specials]), a
// "[feature0]" block outside any "[features]" block (Rock01 at cell 2, 1), an "[other]" block, a
// commented start position of player 1 at (512, 608), meteors of radius 10000 and density .4,
// and a second schema with units of its own.
std::string campaignText();

// The same file as some of the game's own files close their blocks: on the line of the block's
// last key, after its ";".
std::string campaignTextWithBracesAfterValues();

} // namespace fixture
