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

    void Initialize();
    // Indexes the members of one archive; an archive that cannot be opened leaves no trace.
    void LoadHPI(const std::string& archivePath);
    // Indexes one more archive ahead of what the index holds, so its members are found first
    // and the archives indexed before stay searchable; entries the index had of that same
    // archive go. False, with the index as it was, when the archive cannot be opened.
    bool LoadHPIFirst(const std::string& archivePath);
    void CopyArrays(int16_t HPIGroup, std::vector<std::string>& HPIDest,
                    std::vector<std::string>& FilesDest);
    void FindFile(int16_t HPIGroup, const std::string& SearchFile, std::string& HPIFile,
                  std::string& Filename);

    // True while an archive's members are being walked (window events run meanwhile).
    bool walking() const { return mWalking; }

private:
    classHPIGroup* group(int16_t number);
    // Files the members of the open archive into the index, keeping those listed before a
    // listing breaks off, and closes the archive.
    void IndexArchive(int32_t archive, const std::string& archivePath);
    void indexMember(const std::string& archivePath, std::string member);

    std::array<std::unique_ptr<classHPIGroup>, GroupCount> Groups;
    bool mWalking = false;
};
