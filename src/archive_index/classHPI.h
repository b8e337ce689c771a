// The game archive index: every member of the game's archives filed into four groups.
#pragma once

#include "archive_index/classHPIGroup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The index of the game's archives by top folder: group 0 sections, 1 features, 2 anims,
// 3 objects3d. It also collects the AI profile names it meets into AIProfiles. Lives in memory
// only; rebuilt by Initialize and LoadHPI.
class classHPI
{
public:
    enum GroupNumber : int16_t { Sections = 0, Features = 1, Anims = 2, Objects3d = 3 };
    static constexpr int16_t GroupCount = 4;

    // A member as listed ahead of indexing: the group it goes to (or NotIndexed, AIProfile),
    // and for those it is kept for, its path cut at the first NUL; for the groups also its
    // file-name key and the archive's path, the copies each slot of a group keeps.
    static constexpr int16_t NotIndexed = -1;
    static constexpr int16_t AIProfile = -2;
    struct ListedMember
    {
        int16_t target = NotIndexed;
        std::string path;
        std::string key;
        std::string archive;
    };
    // An archive's members in listing order, read and sorted without touching the index.
    struct ListedArchive
    {
        bool opened = false;
        std::vector<ListedMember> members;
    };
    // The lower-cased "\name\" texts of FeatureExcludes that ListArchive leaves out.
    static std::vector<std::string> featureExcludeTexts();
    // Opens, lists and closes one archive; members after a listing that breaks off are not
    // there. Touches nothing shared but the archive library, so runs on several threads at once.
    static ListedArchive ListArchive(
        const std::string& archivePath, const std::vector<std::string>& excludeTexts);

    void Initialize();
    // Indexes the members of one archive; an archive that cannot be opened leaves no trace.
    // Only tests call it: the start-up lists the archives on several threads (ListArchive) and
    // indexes each with LoadListed.
    void LoadHPI(const std::string& archivePath);
    // Indexes one more archive ahead of what the index holds, so its members are found first
    // and the archives indexed before stay searchable; entries the index had of that same
    // archive go. False, with the index as it was, when the archive cannot be opened.
    bool LoadHPIFirst(const std::string& archivePath);
    // Indexes an archive that ListArchive read, as LoadHPI does.
    void LoadListed(ListedArchive listed);
    void CopyArrays(
        int16_t HPIGroup, std::vector<std::string>& HPIDest, std::vector<std::string>& FilesDest);
    // A group's slots as the index holds them, for a walk that only reads them; they stay valid
    // while changes() stays the same. Nothing for a group number out of range.
    const classHPIGroup* groupSlots(int16_t HPIGroup) const;
    // How many times the index has been emptied or added to.
    uint64_t changes() const { return mChanges; }
    void FindFile(int16_t HPIGroup, const std::string& SearchFile, std::string& HPIFile,
        std::string& Filename);

    // True while an archive's members are being walked (window events run meanwhile).
    bool walking() const { return mWalking; }

private:
    classHPIGroup* group(int16_t number);
    // Files the listed members into the index, keeping those filed before a walk breaks off.
    void IndexArchive(ListedArchive& listed);
    void indexMember(ListedMember& member);

    std::array<std::unique_ptr<classHPIGroup>, GroupCount> Groups;
    bool mWalking = false;
    uint64_t mChanges = 0;
};
