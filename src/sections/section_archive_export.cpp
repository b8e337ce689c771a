// The section commands that write files.
#include "sections/section_archive_export.h"

#include "platform/paths.h"
#include "platform/ui/operation_guard.h"
#include "platform/ui/ui.h"
#include "sections/classSections.h"
#include "sections/section_globals.h"


namespace {

// The name chosen in a save dialog; empty when it was cancelled.
QString askSaveName(const QString& filter, const QString& extension)
{
    ui::FileDialogRequest request;
    request.Filter = filter;
    const ui::FileDialogResult chosen = ui::ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    return paths::withDefaultExtension(chosen.FileName, extension);
}

} // namespace

void ExportSectionTileset()
{
    if (ui::OperationRunning())
        return;
    const QString name = askSaveName(QStringLiteral("HPI files (*.hpi)|*.hpi"), "hpi");
    if (name.isEmpty())
        return;
    ui::BusyPointer busy;
    SectionLibrary.ExportHPI(name);
}

void SaveSelectedSection()
{
    if (ui::OperationRunning() || SelectedSection->Name.empty())
        return;
    const QString name = askSaveName(QStringLiteral("SCT files (*.sct)|*.sct"), "sct");
    if (name.isEmpty())
        return;
    // The palette's choice may change while the file is written; keep this one alive.
    std::shared_ptr<classSection> section = SelectedSection;
    ui::BusyPointer busy;
    section->ExportSCT(name);
}
