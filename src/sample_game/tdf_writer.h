// Writes feature definition (TDF) texts: one "[name]" section of "key=value;" lines a feature.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tdf {

using Keys = std::vector<std::pair<std::string, std::string>>;

struct FeatureDefinition
{
    std::string name;
    Keys keys; // written in this order
};

// One key line as the game's files lay it out: a tab, "key=value;", CR LF.
std::string keyLine(const std::string& key, const std::string& value);

// A section around lines that are already laid out: "[name]", then the lines between braces.
std::string sectionText(const std::string& name, const std::vector<std::string>& lines);

// The sections of the definitions, CR LF line ends.
std::string definitionsText(const std::vector<FeatureDefinition>& definitions);

} // namespace tdf
