// The grammar of a settings file: the tokens of its lines, the block tree and its writer.
#include "document/ota_tree.h"

#include "platform/text.h"

#include <algorithm>

namespace ota {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The lines of a text, without their ends; CR LF, LF and CR all end a line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

// One token of a line: a name in brackets, a brace, a key up to its ";", a comment to the end of
// the line, or other text. Its text holds the blanks before it.
struct Token
{
    enum Kind {
        Name,
        Open,
        Close,
        Key,
        Comment,
        Text,
    } kind;
    std::string_view text;
    // A name's text between its brackets.
    std::string_view name = {};
};

// Whether a key begins at a line's position: text up to an "=" with no ";", brace or bracket
// before it.
bool keyAt(std::string_view line, size_t at)
{
    const size_t end = line.find_first_of("=;{}[", at);
    return end != std::string_view::npos && line[end] == '=';
}

// Where a key token that begins at the line's position ends. Its value runs to a ";" that a
// brace, a name, a comment or another key follows; with no such ";" it runs to the end of the
// line, so that a value keeps a ";" and text after it, as the reader has always taken it.
size_t keyEnd(std::string_view line, size_t at)
{
    for (size_t semicolon = line.find(';', line.find('=', at)); semicolon != std::string_view::npos;
         semicolon = line.find(';', semicolon + 1)) {
        const size_t next = line.find_first_not_of(" \t", semicolon + 1);
        if (next == std::string_view::npos)
            return line.size();
        if (line[next] == '{' || line[next] == '}' || line[next] == '['
            || line.substr(next, 2) == "//" || keyAt(line, next))
            return semicolon + 1;
    }
    return line.size();
}

// The tokens of a line; blanks at its end stay with its last token.
std::vector<Token> tokens(std::string_view line)
{
    if (line.empty())
        return { Token { Token::Text, line } };
    std::vector<Token> out;
    size_t from = 0;
    while (from < line.size()) {
        size_t at = from;
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at == line.size()) {
            if (!out.empty())
                out.back().text = line.substr(out.back().text.data() - line.data());
            else
                out.push_back({ Token::Text, line });
            break;
        }
        Token token { Token::Text, {} };
        size_t end = at + 1;
        if (line.substr(at, 2) == "//") {
            token.kind = Token::Comment;
            end = line.size();
        } else if (line[at] == '[') {
            token.kind = Token::Name;
            const size_t close = line.find(']', at);
            end = close == std::string_view::npos ? line.size() : close + 1;
            token.name = line.substr(at + 1, close - at - 1);
        } else if (line[at] == '{' || line[at] == '}') {
            token.kind = line[at] == '{' ? Token::Open : Token::Close;
        } else if (keyAt(line, at)) {
            token.kind = Token::Key;
            end = keyEnd(line, at);
        } else {
            end = line.find_first_of(";{}[", at);
            end = end == std::string_view::npos ? line.size() : end + (line[end] == ';');
        }
        token.text = line.substr(from, end - from);
        out.push_back(token);
        from = end;
    }
    return out;
}

// Builds the tree of a text's tokens: "[name]" names the block the next "{" opens, "}" closes
// the innermost.
class TreeReader
{
public:
    TreeReader() { mOpen.push_back({ KeptBlock {}, 0, false }); }

    void readLine(std::string_view text)
    {
        ++mLine;
        mJoins = false;
        for (const Token& token : tokens(text))
            read(token);
    }

    KeptBlock finish()
    {
        mDeeper = 0;
        ++mLine;
        while (mOpen.size() > 1)
            close({});
        return std::move(mOpen.front().block);
    }

private:
    // Nesting past this is damage; its braces are counted, not kept, and its entries go to the
    // innermost block kept.
    static constexpr size_t MaxDepth = 16;

    struct Open
    {
        KeptBlock block;
        size_t line;
        bool sameLine;
        std::string head = {};
    };
    struct Pending
    {
        std::string name;
        std::string text;
        size_t line;
        bool sameLine;
    };

    // A token. What follows on its line is joined to it only where it is written where it stood:
    // a name, and a brace that opens or closes nothing, are not, so what follows them begins a
    // line of its own, and no text is joined to a key it was never part of.
    void read(const Token& token)
    {
        const std::string_view text = token.text;
        const bool sameLine = mJoins;
        mJoins = true;
        switch (token.kind) {
        case Token::Name:
            mPending = Pending { std::string(token.name), std::string(text), mLine, sameLine };
            mJoins = false;
            break;
        case Token::Open:
            mJoins = open(text, sameLine);
            break;
        case Token::Close:
            mJoins = close(text);
            break;
        case Token::Key:
            // A key right after a name: the brace that opened the block was lost.
            if (mPending && canOpen())
                open({}, sameLine);
            mPending.reset();
            add(KeptEntry::text(std::string(text), sameLine));
            break;
        case Token::Comment:
        case Token::Text:
            add(KeptEntry::text(std::string(text), sameLine));
            break;
        }
    }

    bool canOpen() const { return mOpen.size() <= MaxDepth && mDeeper == 0; }
    void add(KeptEntry entry) { mOpen.back().block.entries.push_back(std::move(entry)); }

    // Whether the brace opened a block.
    bool open(std::string_view brace, bool sameLine)
    {
        if (!canOpen()) {
            ++mDeeper;
            mPending.reset();
            return false;
        }
        Open block { KeptBlock {}, mLine, sameLine };
        // A name on this line begins the block's text; one on a line before names it alone.
        if (mPending) {
            block.block.name = std::move(mPending->name);
            if (mPending->line == mLine) {
                block.head = std::move(mPending->text);
                block.sameLine = mPending->sameLine;
            } else {
                block.line = 0;
            }
        }
        block.head += brace;
        mPending.reset();
        mOpen.push_back(std::move(block));
        return true;
    }

    // Whether the brace closed a block. A name followed by a closing brace names nothing.
    bool close(std::string_view brace)
    {
        mPending.reset();
        if (mDeeper > 0) {
            --mDeeper;
            return false;
        }
        if (mOpen.size() < 2)
            return false;
        Open open = std::move(mOpen.back());
        mOpen.pop_back();
        KeptEntry entry = KeptEntry::of(std::move(open.block));
        // A block stays on one line only where all it holds followed its "{" there unbroken.
        const auto& entries = entry.block->entries;
        const bool unbroken = entries.empty()
            || std::all_of(
                entries.begin() + 1, entries.end(), [](const KeptEntry& e) { return e.sameLine; });
        if (open.line == mLine && unbroken) {
            entry.block->head = std::move(open.head);
            entry.block->tail = std::string(brace);
            entry.sameLine = open.sameLine;
        }
        add(std::move(entry));
        return true;
    }

    std::vector<Open> mOpen;
    std::optional<Pending> mPending;
    size_t mDeeper = 0;
    size_t mLine = 0;
    // The last token of the line so far is written where it stood.
    bool mJoins = false;
};

} // namespace

KeptBlock readTree(std::string_view text)
{
    TreeReader reader;
    for (std::string_view line : splitLines(text))
        reader.readLine(line);
    return reader.finish();
}

std::string lettersOnlyLower(std::string_view key)
{
    std::string out;
    for (char c : key) {
        char lower = text::asciiLower(c);
        if (lower >= 'a' && lower <= 'z')
            out.push_back(lower);
    }
    return out;
}

bool isComment(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line.substr(first, 2) == "//";
}

std::optional<KeyLine> keyLine(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || isComment(line))
        return std::nullopt;
    std::string_view value = line.substr(equals + 1);
    if (!value.empty())
        value.remove_suffix(1);
    return KeyLine { lettersOnlyLower(line.substr(0, equals)), line.substr(0, equals), value };
}

std::string sectionName(const KeptBlock& block)
{
    return block.name ? lettersOnlyLower(*block.name) : std::string();
}

std::string lineSafe(std::string value)
{
    for (char& c : value) {
        if (c == '\r' || c == '\n' || c == ';')
            c = ' ';
    }
    return value;
}

void TextWriter::line(std::string_view indent, std::string_view content)
{
    mText += indent;
    mText += content;
    mText += "\r\n";
}

void TextWriter::block(const KeptBlock& kept, size_t depth)
{
    if (kept.head) {
        std::string text = *kept.head;
        TextWriter inner;
        for (const KeptEntry& entry : kept.entries)
            inner.inner(entry, depth + 1);
        // The entries of a block on one line are all on that line.
        text += std::string_view(inner.mText)
                    .substr(0, inner.mText.size() - 2 * !inner.mText.empty());
        text += kept.tail;
        line({}, text);
        return;
    }
    const std::string indent(depth, '\t');
    if (kept.name)
        line(indent, "[" + *kept.name + "]");
    line(indent + '\t', "{");
    for (const KeptEntry& entry : kept.entries)
        inner(entry, depth + 1);
    line(indent + '\t', "}");
}

void TextWriter::inner(const KeptEntry& kept, size_t depth)
{
    const size_t before = mText.size();
    entry(kept, depth);
    if (kept.sameLine && before >= 2) {
        // Joined to the line before: the line break written before it goes.
        mText.erase(before - 2, 2);
    }
}

void TextWriter::entry(const KeptEntry& kept, size_t depth)
{
    if (kept.block)
        block(*kept.block, depth);
    else
        line({}, kept.line);
}

void TextWriter::key(std::string_view indent, std::string_view key, std::string_view value)
{
    line(indent, lineSafe(std::string(key)) + "=" + lineSafe(std::string(value)) + ";");
}

} // namespace ota
