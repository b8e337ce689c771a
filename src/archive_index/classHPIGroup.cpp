// One group of the game archive index.
#include "archive_index/classHPIGroup.h"

#include "platform/modMisc.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace {

// The lower-cased text after the last "\".
std::string fileNameKey(const std::string& path)
{
    const size_t sep = path.rfind('\\');
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    return text::toLowerAscii(std::string_view(path).substr(start));
}

} // namespace

classHPIGroup::classHPIGroup() { Initialize(); }

void classHPIGroup::Initialize()
{
    Filenames.assign(1, std::string());
    HPIFiles.assign(1, std::string());
    mBlankSlots = 1;
    mByName.clear();
}

void classHPIGroup::indexSlot(size_t slot)
{
    if (IsBlank(Filenames[slot]))
        return;
    std::vector<size_t>& same = mByName[fileNameKey(Filenames[slot])];
    same.insert(std::lower_bound(same.begin(), same.end(), slot), slot);
}

void classHPIGroup::AddEntry(const std::string& archivePath, std::string memberPath)
{
    if (mBlankSlots > 0) {
        for (size_t i = 0; i < Filenames.size(); ++i) {
            if (!IsBlank(Filenames[i]))
                continue;
            Filenames[i] = memberPath;
            HPIFiles[i] = archivePath;
            indexSlot(i);
        }
        if (!IsBlank(memberPath))
            mBlankSlots = 0;
        return;
    }
    if (IsBlank(memberPath))
        mBlankSlots = 1;
    Filenames.push_back(std::move(memberPath));
    HPIFiles.push_back(archivePath);
    indexSlot(Filenames.size() - 1);
}

void classHPIGroup::CopyArrays(std::vector<std::string>& HPIDest,
                               std::vector<std::string>& FilesDest) const
{
    HPIDest = HPIFiles;
    FilesDest = Filenames;
}

void classHPIGroup::FindFile(const std::string& SearchFile, std::string& HPIFile,
                             std::string& Filename) const
{
    auto take = [&](size_t i) {
        HPIFile = HPIFiles[i];
        Filename = Filenames[i];
    };
    // A path that ends with "...\name" has name as its own last part, so only slots of that
    // file name can match; text without a separator may match any end, so all are looked at.
    const size_t sep = SearchFile.rfind('\\');
    if (sep != std::string::npos && sep + 1 < SearchFile.size()) {
        const auto found = mByName.find(fileNameKey(SearchFile));
        if (found == mByName.end())
            return;
        for (size_t i : found->second) {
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
