// Member names of an archive compare ignoring ASCII case.
#pragma once

#include <string>

namespace hpi {

// Folding touches only ASCII A to Z, so every other byte must match exactly; foldCase makes a
// lookup key, and sameName compares two names by the same rule without copying either.
inline std::string foldCase(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

inline bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace hpi
