// The section palette: its world and category tabs and its column of sections.
#include "sections/classSections.h"

void classSections::CreateTabs()
{
    // Not built yet: the section palette's tabs.
}
