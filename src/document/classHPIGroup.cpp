// One group of the game archive index.
#include "document/classHPIGroup.h"

#include "platform/text.h"

namespace {

// True for an empty string or one of spaces only; tabs and other whitespace do not count as blank.
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

} // namespace

classHPIGroup::classHPIGroup() { Initialize(); }

void classHPIGroup::Initialize()
{
    // Both arrays start with one blank entry, and mBlankSlots records that it can be filled.
    Filenames.assign(1, std::string());
    HPIFiles.assign(1, std::string());
    mBlankSlots = 1;
}

void classHPIGroup::AddEntry(const std::string& archivePath, const std::string& memberPath)
{
    // While a blank slot exists, every blank entry takes the new pair (the loop never stops
    // early); e.g. a fresh group's entry 0 is filled and nothing is appended.
    if (mBlankSlots > 0) {
        for (size_t i = 0; i < Filenames.size(); ++i) {
            if (!isBlank(Filenames[i]))
                continue;
            Filenames[i] = memberPath;
            HPIFiles[i] = archivePath;
        }
        if (!isBlank(memberPath))
            mBlankSlots = 0;
        return;
    }
    Filenames.push_back(memberPath);
    HPIFiles.push_back(archivePath);
    // An appended blank name marks a blank slot again, so the next entry overwrites it.
    if (isBlank(memberPath))
        mBlankSlots = 1;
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
    for (size_t i = 0; i < Filenames.size(); ++i) {
        // The first name ending in SearchFile, ignoring case, wins; with no match both outputs
        // keep what they held.
        if (!text::endsWithIgnoreCase(Filenames[i], SearchFile))
            continue;
        HPIFile = HPIFiles[i];
        Filename = Filenames[i];
        return;
    }
}
