// The cells of a map's selected features.
#include "document/feature_cell_list.h"

FeatureCellList& FeatureCellList::operator=(std::initializer_list<int32_t> entries)
{
    reset();
    bool first = true;
    for (int32_t cell : entries) {
        // The first value stands for entry 0 and is skipped; the rest go through add, so {0, 5, 5}
        // leaves entries 0 and 5.
        if (!first)
            add(cell);
        first = false;
    }
    return *this;
}

void FeatureCellList::reset()
{
    mEntries.assign(1, 0);
    mHeld.clear();
}

bool FeatureCellList::add(int32_t cell)
{
    if (!mHeld.insert(cell).second)
        return false;
    mEntries.push_back(cell);
    return true;
}
