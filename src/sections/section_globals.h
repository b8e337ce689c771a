// Program-wide state of the section library: the palette's choice, the clipboard, and the
// section settings the main window keeps.
#pragma once

#include "canvas/view_setting.h"

#include <cstdint>
#include <memory>
#include <string>

class classSection;

// The section picked in the palette; an empty Name means none. Never null.
extern std::shared_ptr<classSection> SelectedSection;
// The world and category the section palette shows (names as the library holds them, or their
// tab captions; compared ignoring case); empty while none is chosen.
extern std::string CurrentSectionWorld;
extern std::string CurrentSectionCategory;
// The clipboard of Edit Copy and Edit Paste, named "Clip". Never null.
extern std::shared_ptr<classSection> ClipboardSection;

// Added to section heights when they are pasted or read, -255..255; the floating block shows its
// heights with it, so a change records the whole view.
extern ViewSetting<int16_t> SectionHeightOffset;
// Whether lifting, loading and selecting a section takes its tiles and its heights (flags).
extern int16_t RegionTexturesFilter;
extern int16_t RegionHeightFilter;

// Starts the section state afresh (program start, tests).
void resetSectionGlobals();

// --- Section library ---
class classSections;
// The one section library of the program: worlds, categories and sections.
extern classSections SectionLibrary;
// Empties the library to one blank world, category and section (tests).
void resetSectionLibrary();
