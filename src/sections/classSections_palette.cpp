// The section palette: its world and category tabs, its column of thumbnails and the choice
// made in it.
#include "sections/classSections.h"

#include "platform/modMisc.h"
#include "platform/parallel.h"
#include "platform/text.h"
#include "platform/ui/library_tabs.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_globals.h"

#include <QImage>

#include <cmath>

namespace {

constexpr ui::Surface Palette = ui::Surface::SectionPalette;
// The scroll bar's page is the picture height divided by this: a 640-pixel picture gives a page of
// 4 entries.
constexpr int32_t EntryHeight = 158;
constexpr int16_t EntryLeft = 4;

// Null when the window has no palette picture or it holds no image, so callers draw nothing rather
// than into an empty image.
QImage* palettePicture()
{
    QImage* picture = ui::window().picture(Palette);
    return picture && !picture->isNull() ? picture : nullptr;
}

// The palette's picture back to plain white, shown at once.
void clearPicture()
{
    if (QImage* picture = palettePicture()) {
        picture->fill(Qt::white);
        ui::window().pictureChanged(Palette, picture->rect());
    }
}

} // namespace

// --- Category ---

void classSectionCategory::CreatePalette()
{
    QImage* picture = palettePicture();
    if (!picture)
        return;
    ui::Window& window = ui::window();
    // Entries start below the tab strip, 4 pixels down, whatever the scroll position.
    int16_t x = EntryLeft;
    int16_t y = int16_t(window.paletteTabHeight(Palette) + 4);
    picture->fill(Qt::white);
    const int32_t scaleHeight = picture->height();
    // The scroll value counts named sections, not slots, so blank slots never take a row or a
    // scroll step.
    const int32_t first = window.paletteScrollValue(Palette);
    int32_t n = 0;
    for (const auto& section : Sections) {
        if (section->Name.empty())
            continue;
        // Sections above the scroll position are counted but not drawn.
        if (y < scaleHeight && n >= first)
            section->CreatePalette(x, y, SameName(section->Name, SelectedSection->Name), *picture);
        ++n;
    }
    window.pictureChanged(Palette, picture->rect());

    // With 10 named sections and a page of 4, the range is 0 to 9 and the bar is shown. With 3
    // sections the range is 0 and the bar is hidden. The page is kept at least 1 when the picture
    // is shorter than one entry.
    const int32_t page = scaleHeight / EntryHeight;
    window.setPaletteScrollRange(Palette, n - 1 > 0 && page < n ? n - 1 : 0, std::max(page, 1));
    window.showPaletteScrollBar(Palette, n - 1 > 0 && page < n);
}

void classSectionCategory::ClearMemory()
{
    // Every slot is freed, blank ones included, so no thumbnail outlives its category being shown.
    for (const auto& section : Sections)
        section->FreeMini();
}

void classSectionCategory::LoadMemory()
{
    // Each section reads its own member's thumbnail, so a category's are read side by side.
    parallel::WorkerPool::shared().run(
        Sections.size(), parallel::threadCount(), [this](size_t i) { Sections[i]->LoadMini(); });
}

void classSectionCategory::SelectSection(int16_t Index)
{
    // Index counts named sections in the same order CreatePalette draws them, so a row of the
    // palette maps to the same section here.
    int32_t n = 0;
    for (const auto& section : Sections) {
        if (section->Name.empty())
            continue;
        if (n++ != Index)
            continue;
        // A section whose file cannot be read would give the tools a section without tiles.
        if (!section->LoadSection()) {
            ui::MsgBox(QStringLiteral("There was an error loading the section %1.")
                           .arg(text::fromCp1252(section->Name)),
                ui::vbExclamation);
            return;
        }
        // The previous choice is only replaced once loading succeeds, so a failed load keeps the
        // old section chosen.
        SelectedSection = section;
        // The newly chosen section takes the region filters in force now.
        section->RegionTiles = RegionTexturesFilter;
        section->RegionHeight = RegionHeightFilter;
        return;
    }
}

// --- World ---

void classSectionWorld::CreateTabs()
{
    addLibraryTabs(Palette, ui::PaletteTabs::Category, Categories, CurrentSectionCategory);
}

void classSectionWorld::CreatePalette()
{
    // Each category whose name matches the shown category's, by SameName, is drawn; nothing is
    // drawn when none matches.
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentSectionCategory))
            category->CreatePalette();
}

void classSectionWorld::ClearMemory()
{
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentSectionCategory))
            category->ClearMemory();
}

void classSectionWorld::LoadMemory()
{
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentSectionCategory))
            category->LoadMemory();
}

void classSectionWorld::SelectSection(int16_t Index)
{
    // The tab's slot is checked against the list bounds. Without a tab, or with one past the end,
    // the palette is cleared and its bar hidden instead of indexing out of range.
    const std::optional<int32_t> slot = ui::window().selectedCategorySlot(Palette);
    if (!slot || *slot < 0 || size_t(*slot) >= Categories.size()) {
        clearPicture();
        ui::window().showPaletteScrollBar(Palette, false);
        return;
    }
    Categories[size_t(*slot)]->SelectSection(Index);
}

// --- Root ---

void classSections::CreateTabs()
{
    // The click handling runs library code in the middle of the walk; the tree stays as it is.
    ui::OperationGuard walking(*this);
    // Both strips are emptied first, so no category tab of the previous world survives when no
    // named world is left.
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::World);
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::Category);
    addLibraryTabs(Palette, ui::PaletteTabs::World, Worlds, CurrentSectionWorld);
}

void classSections::CreateCategoryTabs()
{
    ui::OperationGuard walking(*this);
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::Category);
    for (const auto& world : Worlds) {
        takeFirstName(CurrentSectionWorld, world->Name);
        // A world whose name is only spaces gets no tabs.
        if (!TrimSpaces(world->Name).empty() && SameName(world->Name, CurrentSectionWorld))
            world->CreateTabs();
    }
}

void classSections::CreatePalette()
{
    // Until both a world and a category are shown there is nothing to draw, free or load.
    if (CurrentSectionWorld.empty() || CurrentSectionCategory.empty())
        return;
    for (const auto& world : Worlds)
        if (SameName(world->Name, CurrentSectionWorld))
            world->CreatePalette();
}

void classSections::ClearMemory()
{
    if (CurrentSectionWorld.empty() || CurrentSectionCategory.empty())
        return;
    for (const auto& world : Worlds)
        if (SameName(world->Name, CurrentSectionWorld))
            world->ClearMemory();
}

void classSections::LoadMemory()
{
    if (CurrentSectionWorld.empty() || CurrentSectionCategory.empty())
        return;
    for (const auto& world : Worlds)
        if (SameName(world->Name, CurrentSectionWorld))
            world->LoadMemory();
}

void classSections::SelectSection(int16_t Index)
{
    // The choice follows the selected world tab, not the shown world's name; an out-of-range slot
    // does nothing.
    const std::optional<int32_t> slot = ui::window().selectedWorldSlot(Palette);
    if (!slot || *slot < 0 || size_t(*slot) >= Worlds.size())
        return;
    Worlds[size_t(*slot)]->SelectSection(Index);
}
