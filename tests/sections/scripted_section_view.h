// A stand-in for the section palette: chosen tab slots, and a record of redraws and scrolls.
// Installed for the lifetime of the object.
#pragma once

#include "sections/section_library_view.h"

#include <vector>

class ScriptedSectionView : public SectionLibraryView
{
public:
    ScriptedSectionView()
        : mPrevious(setSectionLibraryView(this))
    { }
    ~ScriptedSectionView() override { setSectionLibraryView(mPrevious); }

    std::optional<int32_t> world;
    std::optional<int32_t> category;
    int redraws = 0;
    std::vector<int32_t> scrolls;

    std::optional<int32_t> selectedWorldSlot() const override { return world; }
    std::optional<int32_t> selectedCategorySlot() const override { return category; }
    void redrawPalette() override { ++redraws; }
    void scrollPaletteTo(int32_t value) override { scrolls.push_back(value); }

private:
    SectionLibraryView* mPrevious;
};
