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
    // The export asks itself before it writes into an archive that is there, saying what it
    // replaces and that it keeps the rest.
    const QString name = ui::AskExportName(QStringLiteral("HPI files (*.hpi)|*.hpi"), ".hpi",
        "Export HPI Tileset", ui::ReplaceQuestion::ByTheExport);
    if (name.isEmpty())
        return;
    // The export shows the busy pointer itself once its questions are answered.
    SectionLibrary.ExportHPI(name);
}

namespace {

// Asks for a file with ask and hands it to write with the palette's chosen section; nothing
// when none is chosen or the dialog was cancelled.
template <typename Ask, typename Write> void exportSelectedSection(Ask ask, Write write)
{
    if (ui::OperationRunning() || SelectedSection->Name.empty())
        return;
    const QString name = ask();
    if (name.isEmpty())
        return;
    // The palette's choice may change while the file is written; keep this one alive.
    std::shared_ptr<classSection> section = SelectedSection;
    ui::BusyPointer busy;
    write(*section, name);
}

} // namespace

void SaveSelectedSection()
{
    exportSelectedSection(
        [] {
            return ui::AskExportName(
                QStringLiteral("SCT files (*.sct)|*.sct"), ".sct", "Save Section");
        },
        [](classSection& section, const QString& name) { section.ExportSCT(name); });
}

void ExportSelectedSectionBMP()
{
    exportSelectedSection(
        [] {
            return ui::AskExportName(
                QStringLiteral("Bitmap files (*.bmp)|*.bmp"), ".bmp", "Export BMP");
        },
        [](classSection& section, const QString& name) { section.ExportBMP(name); });
}
