// The grammar of a settings file: its blocks, keys, comments and lines as the game's parser reads
// them, kept as a tree that is written back as it was read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ota {

struct KeptEntry;

// A feature entry a kept block's own lines list: its index in FoundFeatures, and the block's
// entries that make it, from the line that began it to its "zpos" line.
struct ListedFeature
{
    size_t index = 0;
    size_t first = 0;
    size_t last = 0;
};

// A block of a settings file, kept as read: its name, and its lines and inner blocks in the
// order read. A block read on one line ("[unit0] { Unitname=ARMCOM; XPos=200; }") is written on
// one line again, as it stood; the braces of any other are the writer's own, so a block whose
// braces were damaged is written whole and balanced, and reads back as it was written.
struct KeptBlock
{
    // The text between its "[" and "]"; nothing for a block opened without a name.
    std::optional<std::string> name;
    std::vector<KeptEntry> entries;
    // The feature entries its own lines list.
    std::vector<ListedFeature> features;
    // Of a block read on one line: its text up to its "{" (the blanks before it included), and
    // after its last entry up to its "}" and the blanks that ended the line.
    std::optional<std::string> head;
    std::string tail;
};

// One entry of a block: a key, comment or other text as read (the blanks before it included),
// or an inner block.
struct KeptEntry
{
    std::string line;
    // The inner block this entry is; none for a line.
    std::optional<KeptBlock> block;
    // It stood on the line of what came before it, after it.
    bool sameLine = false;

    static KeptEntry text(std::string line, bool sameLine = false)
    {
        return KeptEntry { std::move(line), std::nullopt, sameLine };
    }
    static KeptEntry of(KeptBlock block) { return KeptEntry { {}, std::move(block), false }; }
};

// The whole text as one block without a name. Braces, names in brackets, keys up to their ";"
// and comments are read wherever they stand on a line, with any line end; what is still open at
// the end is closed, so a text cut short keeps what it holds.
KeptBlock readTree(std::string_view text);

// The key reduced to its letters a to z only, in lower case, so indents, blanks, digits and
// punctuation in a key do not matter.
std::string lettersOnlyLower(std::string_view key);

// A comment: its first characters but blanks are "//".
bool isComment(std::string_view line);

// A key line split as the reader takes it: the key reduced to its letters in lower case, the key
// as written, and the value without its last character (normally the ";"), untrimmed.
struct KeyLine
{
    std::string key;
    std::string_view written;
    std::string_view value;
};
std::optional<KeyLine> keyLine(std::string_view line);

// A block's name as sections are told apart: its letters only, in lower case ("schema" for
// "[Schema 2]").
std::string sectionName(const KeptBlock& block);

// A value as it may stand in a line: line breaks and ";" become blanks.
std::string lineSafe(std::string value);

// The lines of a file being written, each ended with CR LF.
class TextWriter
{
public:
    void line(std::string_view indent, std::string_view content);
    // A kept block at its depth (its name's count of TABs): a block read on one line as it was
    // read; any other with its name, then its entries as read between braces of the writer's
    // own, one level deeper.
    void block(const KeptBlock& kept, size_t depth);
    // An entry on a line of its own, a block at the depth given.
    void entry(const KeptEntry& kept, size_t depth);
    // Key "=" value ";" with both made line safe.
    void key(std::string_view indent, std::string_view key, std::string_view value);

    const std::string& text() const { return mText; }

private:
    // An entry of a kept block, after what stood before it on its line where it stood so.
    void inner(const KeptEntry& kept, size_t depth);

    std::string mText;
};

} // namespace ota
