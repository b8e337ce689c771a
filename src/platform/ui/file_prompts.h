// The file names the commands ask for: an open or save dialog with a filter, a default
// extension and the question before a file is replaced; and the folders the exports open in.
#pragma once

#include "platform/ui/settings.h"
#include "platform/ui/ui.h"

#include <QString>

namespace ui {

// A kind of file an export writes: its extension (its dot included) and the key that keeps
// where files of the kind last went, per user. Kinds that share an extension keep a folder each:
// a map maker keeps map pictures, height maps, minimaps and section pictures apart.
struct ExportKind
{
    const char* Extension;
    FolderSetting Folder;
};
inline constexpr ExportKind MapExport { ".tnt", { "Locations", "InitExportMapDir" } };
inline constexpr ExportKind MapPictureExport { ".bmp", { "Locations", "InitExportMapBitmapDir" } };
inline constexpr ExportKind HeightmapExport { ".bmp", { "Locations", "InitExportHeightmapDir" } };
inline constexpr ExportKind MinimapExport { ".bmp", { "Locations", "InitExportMinimapDir" } };
inline constexpr ExportKind SectionPictureExport { ".bmp", { "Locations", "InitExportBitmapDir" } };
inline constexpr ExportKind SectionExport { ".sct", { "Locations", "InitExportSectionDir" } };
inline constexpr ExportKind TilesetExport { ".hpi", { "Locations", "InitExportTilesetDir" } };

// The kind an export of extension writes when only its extension is given: the one kind of
// ".tnt", ".sct" or ".hpi", and section pictures for ".bmp"; nothing for another extension.
const ExportKind* ExportKindOf(const QString& extension);

// The folder the export dialog of kind opens in: where that kind of file last went, or the
// game's folder while none went anywhere yet or that folder is gone; empty when neither is there.
QString ExportStartFolder(const ExportKind& kind);

// Who asks before an export writes over a file that is there: the prompt, plainly, or the export
// itself, which says what it replaces.
enum class ReplaceQuestion { Plain, ByTheExport };

// The file chosen in an open dialog; empty when it was cancelled.
QString AskOpenName(const QString& filter, const QString& initDir = QString());
// The file an export of kind writes, chosen in a save dialog that opens in ExportStartFolder:
// the name typed, always ending in the kind's extension, so that typing the name of a file of
// another kind (a map the dialog's filter hides) never writes over it; the dialog asks nothing
// about the name typed, the question is about that file. A name ExportTarget refuses or keeps
// brings the dialog back, holding the name typed. Empty when the dialog was cancelled.
QString AskExportName(const QString& filter, const ExportKind& kind, const QString& title,
    ReplaceQuestion question = ReplaceQuestion::Plain);
// The same for the kind ExportKindOf gives for extension, as the section exports name theirs.
QString AskExportName(const QString& filter, const QString& extension, const QString& title,
    ReplaceQuestion question = ReplaceQuestion::Plain);
// The file an export of kind writes for chosen, the name taken in its save dialog: empty when
// Windows cannot hold its name (the user is told under title, by NameRefusal naming what was
// typed) or when it is an existing file that the user keeps (asked here only when question is
// Plain). Otherwise its folder is remembered as where that kind of file last went.
QString ExportTarget(const QString& chosen, const ExportKind& kind, const QString& title,
    ReplaceQuestion question = ReplaceQuestion::Plain);
QString ExportTarget(const QString& chosen, const QString& extension, const QString& title,
    ReplaceQuestion question = ReplaceQuestion::Plain);
// The save dialog asked about the name as typed; a file the extension turned it into is asked
// about here. False when the user keeps the existing file.
bool MayReplace(const QString& chosen, const QString& written, const QString& title);
// Asks before written, an existing file, is replaced; false when the user keeps it, which is
// what Enter answers.
bool MayReplaceWritten(const QString& written, const QString& title);

// The request of a save dialog shown again after the name typed was refused or its file kept:
// it opens where that name was typed, holding it in its file name box.
FileDialogRequest HoldingTyped(FileDialogRequest request, const QString& typed);

} // namespace ui
