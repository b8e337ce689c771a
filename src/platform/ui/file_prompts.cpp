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

QString AskExportName(const QString& filter, const QString& extension, const QString& title)
{
    FileDialogRequest request;
    request.Filter = filter;
    // The question is about the file written, which need not be the one typed.
    request.OverwritePrompt = false;
    const FileDialogResult chosen = ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    const QString path = paths::exportedPath(chosen.FileName, extension);
    // The game and the maps' other tools run on Windows, where the file must open again.
    if (const std::optional<QString> why = paths::writtenNameProblem(path, extension)) {
        MsgBox(QStringLiteral("\"%1\" cannot be written: its name %2.")
                   .arg(path.mid(path.lastIndexOf('/') + 1), *why),
            vbExclamation, title);
        return QString();
    }
    return MayReplaceWritten(path, title) ? path : QString();
}

bool MayReplace(const QString& chosen, const QString& written, const QString& title)
{
    return written == chosen || MayReplaceWritten(written, title);
}

bool MayReplaceWritten(const QString& written, const QString& title)
{
    if (!QFileInfo::exists(written))
        return true;
    return MsgBox(QString("%1 already exists.\nDo you want to replace it?").arg(written),
               vbYesNo | vbExclamation, title)
        == vbYes;
}

} // namespace ui
