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
// The desktop entry that opens one such file with the program at ExePath, showing the icon
// named IconName from the desktop's icon theme (none when empty).
QByteArray desktopEntry(const std::vector<FileType>& types, const QString& ExePath,
    const QString& ProgramId, const QString& Description, const QString& IconName = QString());
// A path as a desktop entry's Exec key holds it: quoted, with its special characters escaped.
QString execQuoted(const QString& path);

// What a registration did: whether every file is in place, and the files it wrote.
struct Registration
{
    bool Ok = false;
    QStringList Written;
};

// Writes the MIME package (DataHome/mime/packages/<id>.xml), the program's icon when Icon holds
// one (an SVG picture, DataHome/icons/hicolor/scalable/apps/<id>.svg, which the entry then
// names) and the desktop entry (DataHome/applications/<id>.desktop), each only when missing or
// different, each written beside and renamed into place; a symbolic link at any of these paths
// is replaced, never written through. When something was written and RunTools is set, the
// update tools found on the path are started, their failures ignored. The user's choice of a
// default application is never touched. An empty ProgramId becomes "Reg.Application", an empty
// Description "RegDescription".
Registration AssociateFileTypes(const QString& DataHome, const std::vector<FileType>& types,
    const QString& ExePath, QString ProgramId, QString Description, bool RunTools = true,
    const QByteArray& Icon = QByteArray());

// What the editor's desktop entry says the program is for.
inline const char* const EditorPurpose = "Create and edit maps for Total Annihilation";
// The name of the editor's files in a data folder ("quorvane.desktop", ...) and of its icon.
inline const char* const EditorFileName = "quorvane";

// The editor's icon: a scalable picture, as icon themes hold them.
QByteArray editorIcon();

// The editor's own registration into DataHome: its types, the program at ExePath, named
// "Quorvane", described by what it is for, with its icon. An installation writes its data
// folder the same way.
Registration registerEditorFileTypes(
    const QString& DataHome, const QString& ExePath, bool RunTools);
// Whether InstalledData, the data folder of the prefix the program at ExePath was installed
// into, holds the editor's MIME package and the very desktop entry registerEditorFileTypes
// would write for that program.
bool installedEntryServes(const QString& InstalledData, const QString& ExePath);
// The registration made at start: the editor's own into DataHome, unless the installed entry
// serves the program and the user has no entry of the editor's of their own. An installed
// program so leaves nothing in the user's folder that would outlive its removal; an entry the
// user has, written by a run from elsewhere, would hide the installed one and so is brought
// to this program. Served, nothing is written and the registration is Ok.
Registration registerAtStart(
    const QString& DataHome, const QString& ExePath, const QString& InstalledData, bool RunTools);
// The registration the editor makes at every start: its own executable, the user's data folder
// (XDG_DATA_HOME, else ~/.local/share), the data folder of the prefix it runs from. Failures
// are ignored.
void registerEditorFileTypes();

} // namespace file_types
