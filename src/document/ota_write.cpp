// The writer of a settings file: the editor's own blocks with what was kept among and beside
// them.
#include "document/ota_entries.h"
#include "document/ota_file.h"

#include "platform/text.h"

#include <set>

namespace ota {

namespace {

// Writes the kept items of one of the editor's blocks after the lines they stood after, its
// blocks at the depth of the block's lines.
class ItemWriter
{
public:
    ItemWriter(TextWriter& out, const std::vector<KeptItem>& items, size_t depth)
        : mOut(out)
        , mItems(items)
        , mDepth(depth)
    { }

    // The items that stood after this line.
    void after(std::string_view line)
    {
        mWritten.emplace(line);
        for (const KeptItem& item : mItems) {
            if (item.after == line)
                mOut.entry(item.entry, mDepth);
        }
    }
    // The items after a line the editor did not write, last in the block rather than lost.
    void rest()
    {
        for (const KeptItem& item : mItems) {
            if (!mWritten.count(item.after))
                mOut.entry(item.entry, mDepth);
        }
    }

private:
    TextWriter& mOut;
    const std::vector<KeptItem>& mItems;
    size_t mDepth;
    std::set<std::string, std::less<>> mWritten;
};

// One of the editor's own blocks at its depth: its name and opening brace, the items kept before
// its first line, its lines as body(items, indent) writes them, each followed by the items that
// stood after it, the items after lines it did not write, and its closing brace.
template <class Body>
void ownBlock(TextWriter& out, size_t depth, const std::string& name,
    const std::vector<KeptItem>& kept, Body&& body)
{
    const std::string indent(depth, '\t');
    ItemWriter items(out, kept, depth + 1);
    out.line(indent, "[" + name + "]");
    out.line(indent + '\t', "{");
    items.after("");
    body(items, indent + '\t');
    items.rest();
    out.line(indent + '\t', "}");
}

// The editor's settings from..to, each followed by what stood after it, then the keys it does
// not know.
void settingLines(TextWriter& out, ItemWriter& items, const std::string& indent, int from, int to,
    const Settings& settings, const std::vector<std::pair<std::string, std::string>>& others)
{
    for (int i = from; i <= to; ++i) {
        out.key(indent, Keys[size_t(i)], settings[size_t(i)]);
        items.after(lettersOnlyLower(Keys[size_t(i)]));
    }
    for (const auto& [key, value] : others) {
        out.key(indent, key, value);
        items.after(lettersOnlyLower(key));
    }
}

// The name a player's start position is written under.
std::string startBlockName(int player) { return "special" + std::to_string(player - 1); }

// A block name as names are told apart: blanks dropped, in lower case.
std::string nameKey(std::string_view name)
{
    std::string key;
    for (char c : name) {
        if (c != ' ' && c != '\t')
            key.push_back(text::asciiLower(c));
    }
    return key;
}

// Gives a kept block another name, in the text of a block read on one line too.
void renameBlock(KeptBlock& block, const std::string& name)
{
    if (block.head) {
        const size_t open = block.head->find('[');
        const size_t close = block.head->find(']', open);
        if (open != std::string::npos && close != std::string::npos)
            block.head->replace(open + 1, close - open - 1, name);
        else
            block.head.reset();
    }
    block.name = name;
}

// The kept special blocks as they are written with the start positions. Each keeps its name,
// unless a start position or a block before it is written under that name: it then takes the
// lowest free "special" number, so that no two entries of the file share a name.
std::vector<KeptBlock> namedSpecials(
    const std::vector<KeptBlock>& kept, const StartPositions& startX, const StartPositions& startZ)
{
    std::set<std::string> used;
    for (int i = 1; i <= 10; ++i) {
        if (startSet(startX, startZ, i))
            used.insert(startBlockName(i));
    }
    std::set<std::string> taken = used;
    for (const KeptBlock& block : kept) {
        if (block.name)
            taken.insert(nameKey(*block.name));
    }
    std::vector<KeptBlock> out = kept;
    int next = 0;
    for (KeptBlock& block : out) {
        if (!block.name)
            continue;
        std::string key = nameKey(*block.name);
        if (used.count(key)) {
            while (taken.count("special" + std::to_string(next)))
                ++next;
            key = "special" + std::to_string(next);
            renameBlock(block, key);
            taken.insert(key);
        }
        used.insert(key);
    }
    return out;
}

// The items kept beside the global header as they are written, so that they read back as the
// editor's settings and start positions: of a setting's lines there, the last after the header
// takes the editor's value, or every one an empty value the editor holds; of a start
// coordinate's lines, the last after the header, or the last of all when the editor writes no
// position for the player. Lines that already read so stay as read.
std::vector<KeptItem> besideAsWritten(std::vector<KeptItem> items, const Settings& settings,
    const StartPositions& startX, const StartPositions& startZ)
{
    struct Found
    {
        KeptEntry* entry;
        SideLine line;
        std::string value;
        bool afterHeader;
    };
    std::vector<Found> found;
    for (KeptItem& item : items) {
        if (!item.entry.block)
            continue;
        const bool afterHeader = !item.after.empty();
        forEachSideLine(*item.entry.block, [&](KeptEntry& entry, const SideLine& line) {
            found.push_back({ &entry, line, std::string(line.value), afterHeader });
        });
    }
    auto rewrite = [](Found& line, const std::string& value) {
        line.entry->line
            = line.entry->line.substr(0, line.entry->line.find('=') + 1) + lineSafe(value) + ";";
    };
    for (int i = 1; i <= SettingCount; ++i) {
        const std::string& value = settings[size_t(i)];
        Found* last = nullptr;
        for (Found& line : found) {
            if (line.line.setting != i)
                continue;
            if (value.empty())
                rewrite(line, value);
            else if (line.afterHeader)
                last = &line;
        }
        if (last && last->value != value)
            rewrite(*last, value);
    }
    for (int player = 1; player <= 10; ++player) {
        const bool written = startSet(startX, startZ, player);
        for (const bool isX : { true, false }) {
            const int32_t value = (isX ? startX : startZ)[size_t(player)];
            Found* last = nullptr;
            for (Found& line : found) {
                if (line.line.player == player && line.line.isX == isX
                    && (line.afterHeader || !written))
                    last = &line;
            }
            if (last && coordinate(last->value) != value)
                rewrite(*last, std::to_string(value));
        }
    }
    return items;
}

class SettingsWriter
{
public:
    SettingsWriter(const Settings& settings, const StartPositions& startX,
        const StartPositions& startZ, const OtherKeys& kept)
        : mSettings(settings)
        , mStartX(startX)
        , mStartZ(startZ)
        , mKept(kept)
    { }

    std::string write()
    {
        const std::vector<KeptItem> beside
            = besideAsWritten(mKept.fileItems, mSettings, mStartX, mStartZ);
        ItemWriter fileItems(mOut, beside, 0);
        fileItems.after("");
        ownBlock(mOut, 0, "GlobalHeader", mKept.globalItems,
            [this](ItemWriter& items, const std::string& indent) {
                settingLines(mOut, items, indent, 1, LastGlobalIndex, mSettings, mKept.global);
                mOut.key(indent, "SCHEMACOUNT", std::to_string(1 + mKept.laterSchemas()));
                items.after("schemacount");
                editorSchema();
                items.after(AfterEditorSchema);
            });
        fileItems.after(AfterGlobalHeader);
        fileItems.rest();
        return mOut.text();
    }

private:
    void editorSchema()
    {
        ownBlock(mOut, 1, "Schema 0", mKept.schemaItems,
            [this](ItemWriter& items, const std::string& indent) {
                settingLines(mOut, items, indent, LastGlobalIndex + 1, SettingCount, mSettings,
                    mKept.schema);
                for (const KeptBlock& block : mKept.featureBlocks)
                    mOut.block(block, 2);
                items.after(AfterFeatures);
                specials();
                items.after(AfterSpecials);
            });
    }

    void specials()
    {
        ownBlock(mOut, 2, "specials", mKept.specialsItems,
            [this](ItemWriter& items, const std::string&) {
                const std::vector<KeptBlock> specials
                    = namedSpecials(mKept.specials, mStartX, mStartZ);
                for (size_t i = 0; i < specials.size(); ++i) {
                    mOut.block(specials[i], 3);
                    items.after(keptSpecialPlace(i));
                }
                for (int player = 1; player <= 10; ++player) {
                    if (!startSet(mStartX, mStartZ, player))
                        continue;
                    startPosition(player);
                    items.after(startPlace(player));
                }
            });
    }

    void startPosition(int player)
    {
        ownBlock(mOut, 3, startBlockName(player), mKept.startItems[size_t(player)],
            [this, player](ItemWriter& items, const std::string& indent) {
                mOut.key(indent, "specialwhat", "StartPos" + std::to_string(player));
                items.after("specialwhat");
                mOut.key(indent, "XPos", std::to_string(mStartX[size_t(player)]));
                items.after("xpos");
                mOut.key(indent, "ZPos", std::to_string(mStartZ[size_t(player)]));
                items.after("zpos");
            });
    }

    const Settings& mSettings;
    const StartPositions& mStartX;
    const StartPositions& mStartZ;
    const OtherKeys& mKept;
    TextWriter mOut;
};

} // namespace

std::string writeText(const Settings& settings, const StartPositions& startX,
    const StartPositions& startZ, const OtherKeys* other)
{
    const OtherKeys none;
    return SettingsWriter(settings, startX, startZ, other ? *other : none).write();
}

} // namespace ota
