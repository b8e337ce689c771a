// The feature palette: its world and category tabs, its column of feature cells, the images of
// the category on show and the choice of features made in it.
#include "features/classFeatures.h"

#include "features/feature_globals.h"
#include "features/feature_image_loader.h"
#include "platform/modMisc.h"
#include "platform/text.h"
#include "platform/ui/library_tabs.h"
#include "platform/ui/progress.h"
#include "platform/ui/ui.h"
#include "platform/ui/window.h"

#include <QImage>

namespace {

constexpr ui::Surface Palette = ui::Surface::FeaturePalette;
constexpr int16_t CellLeft = 2;
// A cell is its picture's height plus the caption and the separator below it.
constexpr int32_t CellExtra = 30;

// Framed in the palette: a chosen feature of that name, letter case aside.
bool chosen(const classFeature& feature)
{
    if (feature.Name.empty())
        return false;
    for (const auto& entry : SelectedFeatures)
        if (entry && SameName(entry->Name, feature.Name))
            return true;
    return false;
}

// Another button than the left adds the feature, or takes it out while others stay chosen.
// The names compare with their letter case here.
void toggleChoice(const std::shared_ptr<classFeature>& feature)
{
    for (size_t j = 0; j < SelectedFeatures.size(); ++j) {
        if (SelectedFeatures[j] && SelectedFeatures[j]->Name == feature->Name) {
            if (SelectedFeatures.size() > 1)
                SelectedFeatures.erase(SelectedFeatures.begin() + ptrdiff_t(j));
            return;
        }
    }
    SelectedFeatures.push_back(feature);
}

} // namespace

// --- Category ---

void classFeatureCategory::CreatePalette()
{
    ui::Window& window = ui::window();
    const int32_t highest = int32_t(Features.size()) - 1;
    window.setPaletteScrollRange(Palette, highest < 1 ? 0 : highest, 0);
    window.showPaletteScrollBar(Palette, highest >= 1);
    QImage* picture = window.picture(Palette);
    if (!picture || picture->isNull())
        return;
    int16_t y = int16_t(window.paletteTabHeight(Palette) + 2);
    picture->fill(Qt::white);
    for (int32_t i = window.paletteScrollValue(Palette); i <= highest; ++i) {
        if (i < 0)
            continue;
        classFeature& feature = *Features[size_t(i)];
        feature.CreatePalette(CellLeft, y, chosen(feature));
        if (y > picture->height())
            break;
    }
    window.pictureChanged(Palette, picture->rect());
}

void classFeatureCategory::ClearMemory()
{
    for (const auto& feature : Features)
        feature->ClearMemory();
}

void classFeatureCategory::LoadMemory()
{
    ProgressSession progress(QStringLiteral("Initializing..."), QStringLiteral("Loading features"));
    // Features sharing a sprite file read it once.
    FeatureImageReadings readings;
    // Copied first: the progress window lets events run after every feature.
    const std::vector<std::shared_ptr<classFeature>> features = Features;
    const int32_t n = int32_t(features.size()) - 1;
    // The window follows about 30 times a second, and shows the last feature, so the bar ends
    // full: each report repaints it, and an image loads in far less time.
    ui::EventPace pace;
    for (int32_t i = 0; i <= n; ++i) {
        classFeature& feature = *features[size_t(i)];
        if (pace.due() || i == n) {
            progress.window().Captions(
                QStringLiteral("Loading %1...").arg(text::fromCp1252(feature.Name)), QString());
            progress.window().Update(i, n);
        }
        feature.LoadImage();
    }
}

void classFeatureCategory::SelectFeature(int32_t, int32_t y, int16_t Button)
{
    ui::Window& window = ui::window();
    int32_t top = window.paletteTabHeight(Palette) + 2;
    const int32_t highest = int32_t(Features.size()) - 1;
    for (int32_t i = std::max(window.paletteScrollValue(Palette), 0); i <= highest; ++i) {
        const std::shared_ptr<classFeature>& feature = Features[size_t(i)];
        const int32_t bottom = top + feature->Height + CellExtra;
        if (y < top || y >= bottom) {
            top = bottom;
            continue;
        }
        if (Button == 1)
            SelectedFeatures.assign(1, feature);
        else if (Button > 1)
            toggleChoice(feature);
        window.showFeatureOptions(SelectedFeatures.size() > 1);
        break;
    }
    window.layOutWindow();
}

// --- World ---

void classFeatureWorld::CreateTabs()
{
    addLibraryTabs(Palette, ui::PaletteTabs::Category, Categories, CurrentFeatureCategory);
}

void classFeatureWorld::CreatePalette()
{
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentFeatureCategory))
            category->CreatePalette();
}

void classFeatureWorld::ClearMemory()
{
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentFeatureCategory))
            category->ClearMemory();
}

void classFeatureWorld::LoadMemory()
{
    for (const auto& category : Categories)
        if (SameName(category->Name, CurrentFeatureCategory))
            category->LoadMemory();
}

void classFeatureWorld::SelectFeature(int32_t x, int32_t y, int16_t Button)
{
    const std::optional<int32_t> slot = ui::window().selectedCategorySlot(Palette);
    if (slot && *slot >= 0 && size_t(*slot) < Categories.size())
        Categories[size_t(*slot)]->SelectFeature(x, y, Button);
}

// --- Root ---

void classFeatures::CreateTabs()
{
    // The click handling loads images under the progress window, which lets events run.
    ui::OperationGuard walking(*this);
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::World);
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::Category);
    addLibraryTabs(Palette, ui::PaletteTabs::World, Worlds, CurrentFeatureWorld);
}

void classFeatures::CreateCategoryTabs()
{
    ui::OperationGuard walking(*this);
    ui::window().clearPaletteTabs(Palette, ui::PaletteTabs::Category);
    for (size_t i = 0; i < Worlds.size(); ++i) {
        const std::string& name = Worlds[i]->Name;
        takeFirstName(CurrentFeatureWorld, name);
        if (!TrimSpaces(name).empty() && SameName(name, CurrentFeatureWorld))
            Worlds[i]->CreateTabs();
    }
}

void classFeatures::CreatePalette()
{
    if (CurrentFeatureWorld.empty() || CurrentFeatureCategory.empty())
        return;
    for (const auto& world : Worlds)
        if (SameName(world->Name, CurrentFeatureWorld))
            world->CreatePalette();
}

void classFeatures::ClearMemory()
{
    if (CurrentFeatureWorld.empty() || CurrentFeatureCategory.empty())
        return;
    for (const auto& world : Worlds)
        if (SameName(world->Name, CurrentFeatureWorld))
            world->ClearMemory();
}

void classFeatures::LoadMemory()
{
    if (CurrentFeatureWorld.empty() || CurrentFeatureCategory.empty())
        return;
    // Frozen while the progress window lets events run.
    ui::OperationGuard loading(*this);
    for (size_t i = 0; i < Worlds.size(); ++i)
        if (SameName(Worlds[i]->Name, CurrentFeatureWorld))
            Worlds[i]->LoadMemory();
}

void classFeatures::SelectFeature(int32_t x, int32_t y, int16_t Button)
{
    const std::optional<int32_t> slot = ui::window().selectedWorldSlot(Palette);
    if (slot && *slot >= 0 && size_t(*slot) < Worlds.size())
        Worlds[size_t(*slot)]->SelectFeature(x, y, Button);
}
