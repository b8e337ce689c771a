// The cells of a map's selected features: a list in the order they were selected, each cell held
// once, with a set beside it so the drawing asks "is this one selected" without walking it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_set>
#include <vector>

// Entry 0 is a placeholder that names no cell; entries 1..n are the cells. Adding a cell that is
// held already changes nothing, so a brush dragged over the same cells keeps the list short.
class FeatureCellList
{
public:
    FeatureCellList() = default;
    // The cells after entry 0 of the list given, which names no cell.
    FeatureCellList& operator=(std::initializer_list<int32_t> entries);

    // Only entry 0 left.
    void reset();
    // Appends the cell unless it is held; true when it was appended.
    bool add(int32_t cell);
    bool contains(int32_t cell) const { return mHeld.count(cell) != 0; }
    // Entries, entry 0 included.
    size_t size() const { return mEntries.size(); }
    int32_t operator[](size_t i) const { return mEntries[i]; }
    // Whether no cell is held.
    bool none() const { return mEntries.size() <= 1; }
    const std::vector<int32_t>& entries() const { return mEntries; }

    bool operator==(const std::vector<int32_t>& entries) const { return mEntries == entries; }

private:
    std::vector<int32_t> mEntries { 0 };
    std::unordered_set<int32_t> mHeld;
};
