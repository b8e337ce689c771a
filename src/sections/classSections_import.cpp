// Importing a bitmap, with an optional height map, as a new section of the palette's category.
#include "sections/classSections.h"

#include "platform/ui/ui.h"
#include "platform/ui/window.h"
#include "sections/section_globals.h"
#include "sections/section_names.h"

int32_t classSectionCategory::ImportBMP(const QString& Filename, const QString& Greyscale)
{
    // Built aside and filed only when whole, so a file that fails leaves no blank slot.
    auto section = std::make_shared<classSection>();
    section->Initialize();
    if (!section->ImportBMP(Filename)) {
        ui::MsgBox(QStringLiteral("The bitmap file you selected was an invalid format.  "
                                  "Imported bitmaps must be 256 colors."),
            ui::vbInformation, QStringLiteral("Import BMP"));
        return -1;
    }
    // The height map reports its own failure.
    if (!Greyscale.isEmpty() && !section->ImportHeight(Greyscale))
        return -1;
    section->RegionTiles = -1;
    section->RegionHeight = -1;
    // New sections go last; blank slots are not reused.
    section->Name = newSectionName(section->Name, std::nullopt);
    Sections.push_back(section);
    SelectedSection->FreeSection();
    SelectedSection = section;
    return int32_t(Sections.size()) - 1;
}

bool classSectionWorld::ImportBMP(const QString& Filename, const QString& Greyscale)
{
    classSectionCategory* category = selectedCategory();
    if (!category)
        return false;
    if (const std::optional<QString> problem
        = sectionPathProblem(Name, category->Name, classSection::importedName(Filename))) {
        ui::MsgBox(*problem, ui::vbInformation, QStringLiteral("Import BMP"));
        return false;
    }
    const int32_t slot = category->ImportBMP(Filename, Greyscale);
    if (slot < 0)
        return false;
    ui::Window& window = ui::window();
    window.redrawPalette(ui::Surface::SectionPalette);
    window.scrollPaletteTo(ui::Surface::SectionPalette, slot);
    return true;
}

bool classSections::ImportBMP(const QString& Filename, const QString& Greyscale)
{
    if (mFrozen)
        return false;
    classSectionWorld* w = selectedWorld();
    return w && w->ImportBMP(Filename, Greyscale);
}
