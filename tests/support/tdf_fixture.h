// Writes feature definition (TDF) texts in code for tests, in the editor's packed layout or in
// the layout many community files use: blanks and tabs around "=", keys in any letter case.
#pragma once

#include <string>
#include <vector>

namespace fixture {

struct TdfFeature
{
    std::string name;
    std::string category;
    int footprintX = 1;
    int footprintZ = 1;
    std::string filename;
    std::string seqname;
    std::string object;
};

enum class TdfLayout {
    Packed, // "\tcategory=trees;"
    Spaced, // "\tCategory = trees ;", "footprintx\t=\t1;", a tab after some lines
};

// The sections of the features, CR LF line ends.
std::string tdfText(const std::vector<TdfFeature>& features, TdfLayout layout);

} // namespace fixture
