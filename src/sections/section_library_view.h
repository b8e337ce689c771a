// What the section library asks of the section palette: the selected tabs, redrawing and
// scrolling. The palette implements it; tests install a scripted one.
#pragma once

#include <cstdint>
#include <optional>

class SectionLibraryView
{
public:
    virtual ~SectionLibraryView() = default;
    // The slot index the key of the selected world tab names; nothing when no tab is selected.
    virtual std::optional<int32_t> selectedWorldSlot() const = 0;
    // The same for the category tab strip.
    virtual std::optional<int32_t> selectedCategorySlot() const = 0;
    // Redraws the palette of the current world and category.
    virtual void redrawPalette() = 0;
    // Sets the palette's scroll position; a value above the bar's range leaves it as it was.
    virtual void scrollPaletteTo(int32_t value) = 0;
};

// Installs the view the library talks to; returns the previous one. nullptr restores the
// default, which has no tabs and draws nothing.
SectionLibraryView* setSectionLibraryView(SectionLibraryView* view);
SectionLibraryView& sectionLibraryView();
