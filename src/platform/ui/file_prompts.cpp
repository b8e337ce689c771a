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

namespace {

// Asks for a name to save under and turns it into the file written, asking before that file is
// replaced.
template <typename Written>
QString askWrittenName(const QString& filter, const QString& title, Written written)
{
    FileDialogRequest request;
    request.Filter = filter;
    const FileDialogResult chosen = ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    const QString path = written(chosen.FileName);
    return MayReplace(chosen.FileName, path, title) ? path : QString();
}

} // namespace

QString AskSaveName(const QString& filter, const QString& extension, const QString& title)
{
    return askWrittenName(filter, title,
        [&](const QString& name) { return paths::withDefaultExtension(name, extension); });
}

QString AskExportName(const QString& filter, const QString& extension, const QString& title)
{
    return askWrittenName(
        filter, title, [&](const QString& name) { return paths::exportedPath(name, extension); });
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
