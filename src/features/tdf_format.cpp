// The game's TDF feature definitions: the sections of one text, read into load records.
#include "features/tdf_format.h"

#include "platform/modMisc.h"
#include "platform/text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace tdf {

namespace {

// A key line as the game's own readers take it: blanks and tabs around the key and the value
// do not count, so "category = trees ;" reads as "category=trees;". Lines without "=" stay.
// Written into out, whose room is kept from line to line; false for a line without "=".
bool tidyAssignment(std::string_view line, std::string& out)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        out.assign(line);
        return false;
    }
    out.assign(TrimBlanks(line.substr(0, equals), " \t"));
    out += '=';
    std::string_view value = TrimBlanks(line.substr(equals + 1), " \t");
    // A blank before the closing ";" belongs to neither.
    if (value.size() >= 2 && value.back() == ';') {
        out += TrimBlanks(value.substr(0, value.size() - 1), " \t");
        out += ';';
    } else {
        out += value;
    }
    return true;
}

// The values of the section being read; they live for one file.
struct Pending
{
    std::string world;
    std::string category;
    std::string feature;
    std::string filename;
    std::string seqname;
    std::string objectname;
    int16_t footprintX = 0;
    int16_t footprintY = 0;

    bool complete() const
    {
        return !feature.empty() && !world.empty() && !category.empty() && footprintX != 0
            && footprintY != 0;
    }
    void clearSection()
    {
        std::string keep = std::move(world);
        *this = Pending {};
        world = std::move(keep);
    }
    // The record of the section; its texts move out, since the section is cleared next.
    classFeatureLoad takeRecord()
    {
        classFeatureLoad r;
        r.Used = true;
        r.World = world;
        r.Category = std::move(category);
        r.Feature = std::move(feature);
        r.Filename = std::move(filename);
        r.Seqname = std::move(seqname);
        r.FootprintX = footprintX;
        r.FootprintY = footprintY;
        r.Objectname = std::move(objectname);
        return r;
    }
};

// The tidied line and where its "=" signs are, kept from line to line so that a line is not
// copied into new strings of its own.
struct LineBuffers
{
    std::string tidy;
    std::vector<size_t> equals;
};

// The value after key in line: the rest of the line less its last character (normally ";").
// Nothing when the key is missing or nothing follows it. A key ends in its only "=", so its
// first place in the line (ignoring case) ends at the first of the line's "=" signs, equals,
// that it stands before.
std::optional<std::string_view> keyValue(
    std::string_view line, const std::vector<size_t>& equals, std::string_view key)
{
    for (size_t end : equals) {
        const size_t start = end + 1;
        if (start < key.size())
            continue;
        // The key's letters before its "=", lower case; most keys differ in the first one.
        const char* at = line.data() + (start - key.size());
        size_t same = 0;
        while (same + 1 < key.size() && text::asciiLower(at[same]) == key[same])
            ++same;
        if (same + 1 < key.size())
            continue;
        if (start >= line.size())
            return std::nullopt;
        return line.substr(start, line.size() - start - 1);
    }
    return std::nullopt;
}

void readFootprint(std::string_view line, const std::vector<size_t>& equals, std::string_view key,
    int16_t& footprint)
{
    std::optional<std::string_view> value = keyValue(line, equals, key);
    if (!value)
        return;
    double number = text::leadingNumber(*value, text::Blanks::Anywhere);
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return;
    int64_t rounded = text::roundHalfEven(number);
    if (rounded < std::numeric_limits<int16_t>::min()
        || rounded > std::numeric_limits<int16_t>::max())
        return;
    footprint = int16_t(rounded);
}

void readLine(std::string_view line, Pending& p, LineBuffers& buffers,
    const std::function<void(classFeatureLoad&&)>& store)
{
    if (line.find('}') != std::string_view::npos && p.complete()) {
        store(p.takeRecord());
        p.clearSection();
    }
    if (!line.empty() && line.front() == '[') {
        size_t close = line.find(']');
        if (close != std::string_view::npos)
            p.feature = std::string(line.substr(1, close - 1));
    }
    // Every key ends in "=": a line without one sets nothing.
    if (!tidyAssignment(line, buffers.tidy))
        return;
    const std::string_view tidy = buffers.tidy;
    std::vector<size_t>& equals = buffers.equals;
    equals.clear();
    for (size_t at = tidy.find('='); at != std::string_view::npos; at = tidy.find('=', at + 1))
        equals.push_back(at);
    auto setText = [&](std::string_view key, std::string& target) {
        if (std::optional<std::string_view> value = keyValue(tidy, equals, key))
            target.assign(*value);
    };
    setText("category=", p.category);
    readFootprint(tidy, equals, "footprintx=", p.footprintX);
    readFootprint(tidy, equals, "footprintz=", p.footprintY);
    setText("filename=", p.filename);
    setText("seqname=", p.seqname);
    setText("object=", p.objectname);
}

} // namespace

void readFeatureSections(std::string_view text, const std::string& world,
    const std::function<void(classFeatureLoad&&)>& store)
{
    Pending pending;
    pending.world = world;
    LineBuffers buffers;
    // A line ends at a NUL; most files hold none, and their lines need no search for one.
    const bool nulls = text.find('\0') != std::string_view::npos;
    size_t pos = 0;
    while (pos < text.size()) {
        // Files kept by other tools end their lines with a line feed alone; the game reads
        // those as well as CR LF and a carriage return alone.
        size_t brk = text.find_first_of("\r\n", pos);
        size_t end = brk == std::string_view::npos ? text.size() : brk;
        std::string_view line = TrimBlanks(text.substr(pos, end - pos), " ");
        if (nulls)
            line = line.substr(0, line.find('\0'));
        readLine(line, pending, buffers, store);
        pos = end + 1;
        if (brk != std::string_view::npos && text[brk] == '\r' && pos < text.size()
            && text[pos] == '\n')
            ++pos;
    }
}

} // namespace tdf
