// Writes feature definition (TDF) texts.
#include "sample_game/tdf_writer.h"

namespace tdf {

std::string keyLine(const std::string& key, const std::string& value)
{
    // For example, keyLine("a", "1") gives "\ta=1;\r\n". The key and value go in as given, with no
    // escaping, so a value holding ';' or a line break ends up in the text unchanged.
    return "\t" + key + "=" + value + ";\r\n";
}

std::string sectionText(const std::string& name, const std::vector<std::string>& lines)
{
    std::string out = "[" + name + "]\r\n\t{\r\n";
    for (const std::string& line : lines)
        out += line;
    // The closing brace has its own tab and CR LF. An empty lines vector still gives "[name]"
    // followed by an empty pair of braces.
    return out + "\t}\r\n";
}

std::string definitionsText(const std::vector<FeatureDefinition>& definitions)
{
    std::string out;
    for (const FeatureDefinition& d : definitions) {
        std::vector<std::string> lines;
        // Keys are written in stored order, and a key that appears twice is written twice.
        for (const auto& [key, value] : d.keys)
            lines.push_back(keyLine(key, value));
        out += sectionText(d.name, lines);
    }
    return out;
}

} // namespace tdf
