// The file names the commands ask for.
#include "platform/ui/file_prompts.h"

#include "platform/paths.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

namespace ui {

QString AskOpenName(const QString& filter, const QString& initDir)
{
    FileDialogRequest request;
    request.Filter = filter;
    request.InitDir = initDir;
    const FileDialogResult chosen = ShowOpen(request);
    return chosen.Accepted ? chosen.FileName : QString();
}

QString AskSaveName(const QString& filter, const QString& extension, const QString& title)
{
    FileDialogRequest request;
    request.Filter = filter;
    const FileDialogResult chosen = ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    const QString written = paths::withDefaultExtension(chosen.FileName, extension);
    return MayReplace(chosen.FileName, written, title) ? written : QString();
}

QString AskExportName(const QString& filter, const QString& extension, const QString& title)
{
    FileDialogRequest request;
    request.Filter = filter;
    const FileDialogResult chosen = ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    const QString written = paths::exportedPath(chosen.FileName, extension);
    return MayReplace(chosen.FileName, written, title) ? written : QString();
}

bool MayReplace(const QString& chosen, const QString& written, const QString& title)
{
    if (written == chosen || !QFileInfo::exists(written))
        return true;
    return MsgBox(QString("%1 already exists.\nDo you want to replace it?").arg(written),
               vbYesNo | vbExclamation, title)
        == vbYes;
}

} // namespace ui
