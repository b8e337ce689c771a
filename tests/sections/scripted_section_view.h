// The section palette as the scripted window shows it: its chosen tab slots, and its record of
// redraws and scrolls. Installed for the lifetime of the object.
#pragma once

#include "support/scripted_window.h"

#include <cstdint>
#include <optional>
#include <vector>

class ScriptedSectionView : public ScriptedWindow
{
public:
    std::optional<int32_t>& world = tabs[Palette].world;
    std::optional<int32_t>& category = tabs[Palette].category;
    int& redraws = paletteRedraws[Palette];
    std::vector<int32_t>& scrolls = paletteScrolls[Palette];

private:
    static constexpr size_t Palette = size_t(ui::Surface::SectionPalette);
};
