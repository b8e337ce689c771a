// One group of the game archive index.
#include "archive_index/classHPIGroup.h"

#include "platform/modMisc.h"
#include "platform/text.h"

#include <utility>

// A path with no "\" is its own key, lower-cased whole: "Anims\ArmCom.gaf" and "armcom.GAF" both
// give "armcom.gaf".
std::string classHPIGroup::nameKey(std::string_view path)
{
    const size_t sep = path.rfind('\\');
    const size_t start = sep == std::string_view::npos ? 0 : sep + 1;
    return text::toLowerAscii(path.substr(start));
}

classHPIGroup::classHPIGroup() { Initialize(); }

void classHPIGroup::Initialize()
{
    // Slot 0 starts blank and is counted in mBlankSlots, so the first AddEntry fills it rather
    // than appending.
    Filenames.assign(1, std::string());
    HPIFiles.assign(1, std::string());
    mNextSame.assign(1, NoSlot);
    mBlankSlots = 1;
    mByName.clear();
}

void classHPIGroup::indexSlot(size_t slot, std::string key)
{
    // Blank slots get no key, so they never join a name's chain.
    if (IsBlank(Filenames[slot]))
        return;
    const auto [found, added] = mByName.try_emplace(std::move(key), NameSlots { slot, slot });
    if (added)
        return;
    NameSlots& same = found->second;
    // Keeps each chain in slot order: a later slot goes on the end, an earlier one at the front.
    if (slot > same.last) {
        mNextSame[same.last] = slot;
        same.last = slot;
        return;
    }
    if (slot < same.first) {
        mNextSame[slot] = same.first;
        same.first = slot;
        return;
    }
    // Otherwise the slot falls between first and last; e.g. chain 2→5 taking 3 stops the walk at
    // 2, giving 2→3→5.
    size_t before = same.first;
    while (mNextSame[before] < slot)
        before = mNextSame[before];
    mNextSame[slot] = mNextSame[before];
    mNextSame[before] = slot;
}

void classHPIGroup::AddEntry(const std::string& archivePath, std::string memberPath)
{
    std::string key = nameKey(memberPath);
    AddEntry(std::string(archivePath), std::move(memberPath), std::move(key));
}

void classHPIGroup::AddEntry(std::string archivePath, std::string memberPath, std::string key)
{
    // Every blank slot takes this entry, and the count drops to 0 unless the entry is blank
    // itself; after Initialize the first entry fills slot 0 and the second is appended as slot 1.
    if (mBlankSlots > 0) {
        for (size_t i = 0; i < Filenames.size(); ++i) {
            if (!IsBlank(Filenames[i]))
                continue;
            Filenames[i] = memberPath;
            HPIFiles[i] = archivePath;
            indexSlot(i, key);
        }
        if (!IsBlank(memberPath))
            mBlankSlots = 0;
        return;
    }
    // An appended blank entry leaves a blank slot for the next AddEntry to fill.
    if (IsBlank(memberPath))
        mBlankSlots = 1;
    Filenames.push_back(std::move(memberPath));
    HPIFiles.push_back(std::move(archivePath));
    mNextSame.push_back(NoSlot);
    indexSlot(Filenames.size() - 1, std::move(key));
}

void classHPIGroup::CopyArrays(
    std::vector<std::string>& HPIDest, std::vector<std::string>& FilesDest) const
{
    HPIDest = HPIFiles;
    FilesDest = Filenames;
}

void classHPIGroup::FindFile(
    const std::string& SearchFile, std::string& HPIFile, std::string& Filename) const
{
    auto take = [&](size_t i) {
        HPIFile = HPIFiles[i];
        Filename = Filenames[i];
    };
    // A path that ends with "...\name" has name as its own last part, so only slots of that
    // file name can match; text without a separator may match any end, so all are looked at.
    const size_t sep = SearchFile.rfind('\\');
    // A search ending in "\" has no name after it, so it takes the full scan below.
    if (sep != std::string::npos && sep + 1 < SearchFile.size()) {
        const auto found = mByName.find(nameKey(SearchFile));
        if (found == mByName.end())
            return;
        // The chain runs in slot order, so the first match is the lowest slot, the same one the
        // full scan would find.
        for (size_t i = found->second.first; i != NoSlot; i = mNextSame[i]) {
            if (text::endsWithIgnoreCase(Filenames[i], SearchFile))
                return take(i);
        }
        return;
    }
    for (size_t i = 0; i < Filenames.size(); ++i) {
        if (text::endsWithIgnoreCase(Filenames[i], SearchFile))
            return take(i);
    }
}
