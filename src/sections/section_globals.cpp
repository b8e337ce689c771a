// Program-wide state of the section library.
#include "sections/section_globals.h"

#include "sections/classSection.h"
#include "sections/classSections.h"
#include "sections/section_library_view.h"

std::shared_ptr<classSection> SelectedSection = std::make_shared<classSection>();
std::shared_ptr<classSection> ClipboardSection = std::make_shared<classSection>();
int16_t SectionHeightOffset = 0;
int16_t RegionTexturesFilter = -1;
int16_t RegionHeightFilter = -1;
std::function<void()> SectionStatusRefresh;
classSections SectionLibrary;

namespace {

class NoSectionTabs : public SectionLibraryView
{
public:
    std::optional<int32_t> selectedWorldSlot() const override { return std::nullopt; }
    std::optional<int32_t> selectedCategorySlot() const override { return std::nullopt; }
    void redrawPalette() override { }
    void scrollPaletteTo(int32_t) override { }
};

NoSectionTabs noSectionTabs;
SectionLibraryView* currentView = &noSectionTabs;

} // namespace

SectionLibraryView* setSectionLibraryView(SectionLibraryView* view)
{
    SectionLibraryView* previous = currentView;
    currentView = view ? view : &noSectionTabs;
    return previous == &noSectionTabs ? nullptr : previous;
}

SectionLibraryView& sectionLibraryView() { return *currentView; }

void resetSectionLibrary()
{
    SectionLibrary.freeze(false);
    SectionLibrary.Initialize();
}

void resetSectionGlobals()
{
    SelectedSection = std::make_shared<classSection>();
    ClipboardSection = std::make_shared<classSection>();
    SectionHeightOffset = 0;
    RegionTexturesFilter = -1;
    RegionHeightFilter = -1;
    SectionStatusRefresh = nullptr;
    resetSectionLibrary();
}
