// Program-wide state of the section library.
#include "sections/section_globals.h"

#include "sections/classSection.h"
#include "sections/classSections.h"

// Both start as blank sections rather than null, so callers can read Name without a null check.
std::shared_ptr<classSection> SelectedSection = std::make_shared<classSection>();
std::shared_ptr<classSection> ClipboardSection = std::make_shared<classSection>();
std::string CurrentSectionWorld;
std::string CurrentSectionCategory;
ViewSetting<int16_t> SectionHeightOffset = int16_t(0);
int16_t RegionTexturesFilter = -1;
int16_t RegionHeightFilter = -1;
classSections SectionLibrary;

void resetSectionLibrary()
{
    SectionLibrary.freeze(false);
    SectionLibrary.Initialize();
}

void resetSectionGlobals()
{
    // New objects are made instead of clearing the old ones, so any other holder of the old
    // pointer keeps its own section unchanged.
    SelectedSection = std::make_shared<classSection>();
    ClipboardSection = std::make_shared<classSection>();
    CurrentSectionWorld.clear();
    CurrentSectionCategory.clear();
    SectionHeightOffset = 0;
    RegionTexturesFilter = -1;
    RegionHeightFilter = -1;
    // The library is reset last: its freeze is lifted before Initialize empties it.
    resetSectionLibrary();
}
