// The section commands that write files.
#include "sections/section_archive_export.h"

#include "platform/ui/file_prompts.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"

void ExportSectionTileset()
{
    if (ui::OperationRunning())
        return;
    const QString name
        = ui::AskSaveName(QStringLiteral("HPI files (*.hpi)|*.hpi"), "hpi", "Export HPI Tileset");
    if (name.isEmpty())
        return;
    ui::BusyPointer busy;
    SectionLibrary.ExportHPI(name);
}

void SaveSelectedSection()
{
    if (ui::OperationRunning() || SelectedSection->Name.empty())
        return;
    const QString name
        = ui::AskSaveName(QStringLiteral("SCT files (*.sct)|*.sct"), "sct", "Save Section");
    if (name.isEmpty())
        return;
    // The palette's choice may change while the file is written; keep this one alive.
    std::shared_ptr<classSection> section = SelectedSection;
    ui::BusyPointer busy;
    section->ExportSCT(name);
}

void ExportSelectedSectionBMP()
{
    if (ui::OperationRunning() || SelectedSection->Name.empty())
        return;
    const QString name
        = ui::AskSaveName(QStringLiteral("Bitmap files (*.bmp)|*.bmp"), "bmp", "Export BMP");
    if (name.isEmpty())
        return;
    std::shared_ptr<classSection> section = SelectedSection;
    ui::BusyPointer busy;
    section->ExportBMP(name);
}
