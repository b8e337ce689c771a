// The file names the commands ask for, and the folders the exports open in.
#include "platform/ui/file_prompts.h"

#include "platform/hpi/hpiutil.h"
#include "platform/paths.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

namespace ui {

namespace {

// The key that keeps where files of extension last went; none for a kind no export writes.
const FolderSetting* exportFolderKey(const QString& extension)
{
    const std::pair<const char*, const FolderSetting*> kinds[]
        = { { ".tnt", &MapExportFolder }, { ".bmp", &BitmapExportFolder },
              { ".sct", &SectionExportFolder }, { ".hpi", &TilesetExportFolder } };
    for (const auto& [kind, key] : kinds) {
        if (extension.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return key;
    }
    return nullptr;
}

QString gameFolder()
{
    const QString folder = QString::fromStdString(hpi::GetTADirectory());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

} // namespace

QString ExportStartFolder(const QString& extension)
{
    const FolderSetting* key = exportFolderKey(extension);
    return key ? key->read(gameFolder()) : gameFolder();
}

QString AskOpenName(const QString& filter, const QString& initDir)
{
    FileDialogRequest request;
    request.Filter = filter;
    request.InitDir = initDir;
    const FileDialogResult chosen = ShowOpen(request);
    return chosen.Accepted ? chosen.FileName : QString();
}

QString AskExportName(
    const QString& filter, const QString& extension, const QString& title, ReplaceQuestion question)
{
    FileDialogRequest request;
    request.Filter = filter;
    request.InitDir = ExportStartFolder(extension);
    // The question is about the file written, which need not be the one typed.
    request.OverwritePrompt = false;
    const FileDialogResult chosen = ShowSave(request);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return QString();
    return ExportTarget(chosen.FileName, extension, title,
        QStringLiteral("\"%1\" cannot be written: its name %2."), question);
}

QString ExportTarget(const QString& chosen, const QString& extension, const QString& title,
    const QString& refusal, ReplaceQuestion question)
{
    const QString path = paths::exportedPath(chosen, extension);
    // The game and the maps' other tools run on Windows, where the file must open again.
    if (const std::optional<QString> why = paths::writtenNameProblem(path, extension)) {
        MsgBox(refusal.arg(path.mid(path.lastIndexOf('/') + 1), *why), vbExclamation, title);
        return QString();
    }
    if (question == ReplaceQuestion::Plain && !MayReplaceWritten(path, title))
        return QString();
    if (const FolderSetting* key = exportFolderKey(extension))
        key->write(QFileInfo(path).absolutePath() + '/');
    return path;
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
