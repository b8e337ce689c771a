// The file names the commands ask for, and the folders the exports open in.
#include "platform/ui/file_prompts.h"

#include "platform/hpi/hpiutil.h"
#include "platform/paths.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

namespace ui {

namespace {

// The game's folder as the archive library reports it, or empty when that name is empty or no
// folder is there, so a start folder is never a path that is missing.
QString gameFolder()
{
    const QString folder = QString::fromStdString(hpi::GetTADirectory());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

// With no slash, lastIndexOf gives -1 and mid(0) keeps the whole path. For example, "maps/a.tnt"
// gives "a.tnt". Only forward slashes are split on.
QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Runs use with the kind of extension; an extension of no kind is a kind that keeps no folder.
template <typename Use> QString byExtension(const QString& extension, Use use)
{
    if (const ExportKind* kind = ExportKindOf(extension))
        return use(*kind);
    // An extension of no kind gets a kind built here with an empty folder name. ExportStartFolder
    // then opens in the game's folder, and ExportTarget remembers nothing. Its Extension points
    // into bytes, which lives until use returns.
    const QByteArray bytes = extension.toLatin1();
    return use(ExportKind { bytes.constData(), { "", "" } });
}

} // namespace

const ExportKind* ExportKindOf(const QString& extension)
{
    // ".bmp" is shared by four kinds, but only section pictures are in this list, so that is the
    // kind found for ".bmp". Case is ignored, so ".TNT" finds MapExport.
    for (const ExportKind* kind :
        { &MapExport, &SectionPictureExport, &SectionExport, &TilesetExport }) {
        if (extension.compare(QLatin1String(kind->Extension), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return nullptr;
}

QString ExportStartFolder(const ExportKind& kind)
{
    // A folder name whose first character is the terminator marks a kind that keeps no folder.
    return *kind.Folder.Name ? kind.Folder.read(gameFolder()) : gameFolder();
}

QString AskOpenName(const QString& filter, const QString& initDir)
{
    FileDialogRequest request;
    request.Filter = filter;
    request.InitDir = initDir;
    const FileDialogResult chosen = ShowOpen(request);
    // A cancelled dialog gives an empty name, whatever its file name box held.
    return chosen.Accepted ? chosen.FileName : QString();
}

QString AskExportName(
    const QString& filter, const ExportKind& kind, const QString& title, ReplaceQuestion question)
{
    FileDialogRequest request;
    request.Filter = filter;
    request.InitDir = ExportStartFolder(kind);
    // The question is about the file written, which need not be the one typed.
    request.OverwritePrompt = false;
    // Only a cancel or a name ExportTarget accepts ends the loop. Each refusal shows the dialog
    // again where the name was typed.
    for (;;) {
        const FileDialogResult chosen = ShowSave(request);
        // An accepted dialog with no name counts as cancelled.
        if (!chosen.Accepted || chosen.FileName.isEmpty())
            return QString();
        const QString path = ExportTarget(chosen.FileName, kind, title, question);
        if (!path.isEmpty())
            return path;
        request = HoldingTyped(request, chosen.FileName);
    }
}

QString AskExportName(
    const QString& filter, const QString& extension, const QString& title, ReplaceQuestion question)
{
    return byExtension(extension,
        [&](const ExportKind& kind) { return AskExportName(filter, kind, title, question); });
}

QString ExportTarget(
    const QString& chosen, const ExportKind& kind, const QString& title, ReplaceQuestion question)
{
    const QString extension = QLatin1String(kind.Extension);
    const QString path = paths::exportedPath(chosen, extension);
    // The game and the maps' other tools run on Windows, where the file must open again.
    if (const std::optional<QString> why = paths::writtenNameProblem(path, extension)) {
        MsgBox(paths::nameRefusal(paths::typedName(chosen, extension), *why), vbExclamation, title);
        return QString();
    }
    // Under ByTheExport, nothing is asked here: the export asks before it replaces the file.
    if (question == ReplaceQuestion::Plain && !MayReplaceWritten(path, title))
        return QString();
    // The folder is stored, with a trailing slash, only after both checks pass. A refused or kept
    // name leaves the remembered folder as it was.
    if (*kind.Folder.Name)
        kind.Folder.write(QFileInfo(path).absolutePath() + '/');
    return path;
}

QString ExportTarget(
    const QString& chosen, const QString& extension, const QString& title, ReplaceQuestion question)
{
    return byExtension(extension,
        [&](const ExportKind& kind) { return ExportTarget(chosen, kind, title, question); });
}

bool MayReplace(const QString& chosen, const QString& written, const QString& title)
{
    // When the extension left the name as typed, no second question is asked.
    return written == chosen || MayReplaceWritten(written, title);
}

bool MayReplaceWritten(const QString& written, const QString& title)
{
    // With no file there, nothing is replaced, so there is nothing to ask.
    if (!QFileInfo::exists(written))
        return true;
    // No is the default: one Enter keeps the file.
    return MsgBox(QString("%1 already exists.\nDo you want to replace it?").arg(written),
               vbYesNo | vbExclamation | vbDefaultButton2, title)
        == vbYes;
}

FileDialogRequest HoldingTyped(FileDialogRequest request, const QString& typed)
{
    // The request is a copy: its filter and its other fields carry over, and only the folder and
    // the name change.
    request.InitDir = paths::folderOf(typed);
    request.FileName = fileNameOf(typed);
    return request;
}

} // namespace ui
