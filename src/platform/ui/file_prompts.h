// The file names the commands ask for: an open or save dialog with a filter, a default
// extension and the question before a file is replaced.
#pragma once

#include <QString>

namespace ui {

// The file chosen in an open dialog; empty when it was cancelled.
QString AskOpenName(const QString& filter, const QString& initDir = QString());
// The file an export of extension (its dot included) writes, chosen in a save dialog: the name
// typed, always ending in extension, so that typing the name of a file of another kind (a map
// the dialog's filter hides) never writes over it; the dialog asks nothing about the name
// typed, the question is about that file. Empty when the dialog was cancelled, when Windows
// cannot hold that name (the user is told why, under title), or when that name is an existing
// file that the user keeps.
QString AskExportName(const QString& filter, const QString& extension, const QString& title);
// The save dialog asked about the name as typed; a file the extension turned it into is asked
// about here. False when the user keeps the existing file.
bool MayReplace(const QString& chosen, const QString& written, const QString& title);
// Asks before written, an existing file, is replaced; false when the user keeps it.
bool MayReplaceWritten(const QString& written, const QString& title);

} // namespace ui
