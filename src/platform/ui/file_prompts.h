// The file names the commands ask for: an open or save dialog with a filter, a default
// extension and the question before a file is replaced; and the folders the exports open in.
#pragma once

#include "platform/ui/settings.h"

#include <QString>

namespace ui {

// Where each kind of exported file last went, kept per user: the export dialogs of that kind
// open there, or in the game's folder while none went anywhere yet or that folder is gone.
inline constexpr FolderSetting MapExportFolder { "Locations", "InitExportMapDir" };
inline constexpr FolderSetting BitmapExportFolder { "Locations", "InitExportBitmapDir" };
inline constexpr FolderSetting SectionExportFolder { "Locations", "InitExportSectionDir" };
inline constexpr FolderSetting TilesetExportFolder { "Locations", "InitExportTilesetDir" };

// The folder the export dialog of extension (its dot included: ".tnt", ".bmp", ".sct", ".hpi")
// opens in, as above; empty when neither is there.
QString ExportStartFolder(const QString& extension);

// Who asks before an export writes over a file that is there: the prompt, plainly, or the export
// itself, which says what it replaces.
enum class ReplaceQuestion { Plain, ByTheExport };

// The file chosen in an open dialog; empty when it was cancelled.
QString AskOpenName(const QString& filter, const QString& initDir = QString());
// The file an export of extension (its dot included) writes, chosen in a save dialog that opens
// in ExportStartFolder: the name typed, always ending in extension, so that typing the name of
// a file of another kind (a map the dialog's filter hides) never writes over it; the dialog
// asks nothing about the name typed, the question is about that file. Empty when the dialog was
// cancelled, or when ExportTarget gives nothing.
QString AskExportName(const QString& filter, const QString& extension, const QString& title,
    ReplaceQuestion question = ReplaceQuestion::Plain);
// The file an export of extension writes for chosen, the name taken in its save dialog: empty
// when Windows cannot hold its name (the user is told under title, by refusal with "%1" for the
// file's name and "%2" for why) or when it is an existing file that the user keeps. Otherwise
// its folder is remembered as where that kind of file last went.
QString ExportTarget(const QString& chosen, const QString& extension, const QString& title,
    const QString& refusal = QStringLiteral("\"%1\" cannot be written: its name %2."),
    ReplaceQuestion question = ReplaceQuestion::Plain);
// The save dialog asked about the name as typed; a file the extension turned it into is asked
// about here. False when the user keeps the existing file.
bool MayReplace(const QString& chosen, const QString& written, const QString& title);
// Asks before written, an existing file, is replaced; false when the user keeps it.
bool MayReplaceWritten(const QString& written, const QString& title);

} // namespace ui
