// File-type registration with the desktop: the editor's map and archive types open in it from
// the file manager. Per user, the freedesktop way: a MIME package and a desktop entry below the
// user's data folder, then the desktop's update tools when they are installed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace file_types {

// One file type: its extension with the dot, its MIME type, a description, and how its first
// bytes are told, as the MIME database's match types and values write it (none when empty).
struct FileType
{
    QString Extension;
    QString MimeType;
    QString Description;
    QString MagicType;
    QString MagicValue;
};

// The extension with a dot in front ("tnt" and ".tnt" give ".tnt").
QString dottedExtension(const QString& Extension);
// The map and archive types of the game: ".ufo", ".hpi", ".ccx", ".gpf", ".gp3" and ".tnt".
const std::vector<FileType>& editorFileTypes();

// The MIME package naming the types, with their globs and magic.
QByteArray mimePackage(const std::vector<FileType>& types);
// The desktop entry that opens one such file with the program at ExePath.
QByteArray desktopEntry(const std::vector<FileType>& types, const QString& ExePath,
    const QString& ProgramId, const QString& Description);
// A path as a desktop entry's Exec key holds it: quoted, with its special characters escaped.
QString execQuoted(const QString& path);

// What a registration did: whether every file is in place, and the files it wrote.
struct Registration
{
    bool Ok = false;
    QStringList Written;
};

// Writes the MIME package (DataHome/mime/packages/<id>.xml) and the desktop entry
// (DataHome/applications/<id>.desktop), each only when missing or different, each written
// beside and renamed into place; a symbolic link at either path is replaced, never written
// through. When something was written and RunTools is set, the update tools found on the path
// are started, their failures ignored. The user's choice of a default application is never
// touched. An empty ProgramId becomes "Reg.Application", an empty
// Description "RegDescription".
Registration AssociateFileTypes(const QString& DataHome, const std::vector<FileType>& types,
    const QString& ExePath, QString ProgramId, QString Description, bool RunTools = true);

// What the editor's desktop entry says the program is for.
inline const char* const EditorPurpose = "Create and edit maps for Total Annihilation";

// The editor's own registration into DataHome: its types, the program at ExePath, named
// "Quorvane" and described by what it is for.
Registration registerEditorFileTypes(
    const QString& DataHome, const QString& ExePath, bool RunTools);
// The registration the editor makes at every start: its own executable, the user's data folder
// (XDG_DATA_HOME, else ~/.local/share). Failures are ignored.
void registerEditorFileTypes();

} // namespace file_types
