// The tabs a library's palette shows for its worlds or its categories: one per named item, in
// the library's order, with the item shown before (or else the first named one) selected.
#pragma once

#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/window.h"

#include <string>

// Takes the first named item's name when nothing is shown yet.
inline void takeFirstName(std::string& shown, const std::string& name)
{
    if (shown.empty())
        shown = TrimSpaces(name);
}

// Adds a tab per named item (items hold pointers to things with a Name) and selects the one
// named shown; the window's click handling for it runs before the next tab is added.
template <class Items>
void addLibraryTabs(
    ui::Surface palette, ui::PaletteTabs which, const Items& items, std::string& shown)
{
    ui::Window& window = ui::window();
    int32_t count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& name = items[i]->Name;
        takeFirstName(shown, name);
        if (TrimSpaces(name).empty())
            continue;
        ++count;
        window.addPaletteTab(palette, which, int32_t(i), text::fromCp1252(ProperCase(name)));
        if (SameName(name, shown))
            window.selectPaletteTab(palette, which, int32_t(i));
    }
    window.showPalette(palette, which, count > 0);
}
