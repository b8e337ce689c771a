// One group of the game archive index: member paths and the archives that hold them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Two parallel lists from slot 0: the member path as the archive lists it (case kept) and the
// archive path it came from. After Initialize each holds one empty slot, which the first entry
// takes; later entries are appended in indexing order.
class classHPIGroup
{
public:
    classHPIGroup();

    void Initialize();
    void AddEntry(const std::string& archivePath, std::string memberPath);
    // The same with the copy of the archive's path and the member's file-name key (what
    // nameKey gives for it) made ahead.
    void AddEntry(std::string archivePath, std::string memberPath, std::string key);
    // The lower-cased text after the last "\" of a member path: what FindFile looks names up by.
    static std::string nameKey(std::string_view path);
    // Replaces both lists of the caller by copies of the group's.
    void CopyArrays(std::vector<std::string>& HPIDest, std::vector<std::string>& FilesDest) const;
    // The first slot whose member path ends with SearchFile (ignoring case) sets both outputs;
    // with none they keep what the caller put in them. A search holding a "\" looks only at the
    // slots whose file name is the search's own.
    void FindFile(const std::string& SearchFile, std::string& HPIFile, std::string& Filename) const;

    const std::vector<std::string>& filenames() const { return Filenames; }
    const std::vector<std::string>& hpiFiles() const { return HPIFiles; }

private:
    void indexSlot(size_t slot, std::string key);

    std::vector<std::string> Filenames;
    std::vector<std::string> HPIFiles;
    // Slots whose member path is blank; only these need looking at when an entry is added.
    int32_t mBlankSlots = 0;
    // The first and last slot of each lower-cased file name (the path's last part); the slots
    // of one name follow each other through mNextSame in slot order. Blank slots are left out.
    struct NameSlots
    {
        size_t first;
        size_t last;
    };
    static constexpr size_t NoSlot = SIZE_MAX;
    std::unordered_map<std::string, NameSlots> mByName;
    // Beside Filenames: the next slot of the same file name, or NoSlot.
    std::vector<size_t> mNextSame;
};
