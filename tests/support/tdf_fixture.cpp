// Feature definition texts for tests, in two layouts.
#include "support/tdf_fixture.h"

#include "sample_game/tdf_writer.h"

namespace fixture {

namespace {

// One key line; the spaced layout varies its spacing and case from key to key, as hand-written
// files do.
std::string keyLine(const std::string& key, const std::string& value, TdfLayout layout, int n)
{
    if (layout == TdfLayout::Packed)
        return tdf::keyLine(key, value);
    std::string shown = key;
    if (n % 2 == 0 && !shown.empty())
        shown[0] = char(shown[0] - 'a' + 'A');
    switch (n % 3) {
    case 0:
        return "\t" + shown + " = " + value + ";\r\n";
    case 1:
        return "\t" + shown + "\t=\t" + value + " ;\t\r\n";
    default:
        return "  " + shown + "  =" + value + ";  \r\n";
    }
}

} // namespace

std::string tdfText(const std::vector<TdfFeature>& features, TdfLayout layout)
{
    std::string out;
    for (const TdfFeature& f : features) {
        std::vector<std::string> lines;
        auto add = [&](const std::string& key, const std::string& value) {
            if (!value.empty())
                lines.push_back(keyLine(key, value, layout, int(lines.size())));
        };
        add("world", "ignored");
        add("category", f.category);
        add("footprintx", std::to_string(f.footprintX));
        add("footprintz", std::to_string(f.footprintZ));
        add("filename", f.filename);
        add("seqname", f.seqname);
        add("object", f.object);
        out += tdf::sectionText(f.name, lines);
    }
    return out;
}

} // namespace fixture
