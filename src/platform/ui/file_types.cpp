// File-type registration with the desktop: a MIME package and a desktop entry per user.
#include "platform/ui/file_types.h"

#include "platform/atomic_file.h"
#include "platform/install_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <string_view>

// The icon's resource is in the core library, a static one, whose resource the linker keeps only
// when it is asked for; outside the namespace, as the macro needs.
static void loadEditorIcon() { Q_INIT_RESOURCE(editor_icon); }

namespace file_types {

namespace {

// Archives of the game and its expansion all begin with the marker "HAPI"; a map file begins
// with its version, 0x2000, as a 32-bit little-endian number.
const char* const ArchiveMagic = "HAPI";
const char* const MapVersion = "0x2000";

// Whether the plain file at path holds exactly bytes. A link is never read through: it is to be
// replaced whatever it leads to.
bool holdsExactly(const QString& path, const QByteArray& bytes)
{
    const QFileInfo at(path);
    if (at.isSymLink() || !at.isFile() || at.size() != bytes.size())
        return false;
    QFile existing(path);
    return existing.open(QIODevice::ReadOnly) && existing.read(bytes.size() + 1) == bytes;
}

// Writes bytes at path unless the file already holds exactly them; beside and renamed, and in
// place of a link found there, so that a link planted in the data folder never makes the
// registration write a file elsewhere. False when the file could not be written.
bool writeWhenDifferent(const QString& path, const QByteArray& bytes, QStringList& written)
{
    if (holdsExactly(path, bytes))
        return true;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    if (!writeFileAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())),
            AtomicFile::LinkAtPath::Replace))
        return false;
    written << path;
    return true;
}

// Starts a tool when it is installed; whatever it does or fails to do is not waited for.
void startTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (!program.isEmpty())
        QProcess::startDetached(program, arguments);
}

} // namespace

QString dottedExtension(const QString& Extension)
{
    return Extension.contains('.') ? Extension : "." + Extension;
}

const std::vector<FileType>& editorFileTypes()
{
    static const std::vector<FileType> types {
        { ".ufo", "application/x-quorvane-ufo", "Total Annihilation map archive", "string",
            ArchiveMagic },
        { ".hpi", "application/x-quorvane-hpi", "Total Annihilation archive", "string",
            ArchiveMagic },
        { ".ccx", "application/x-quorvane-ccx", "Total Annihilation expansion archive", "string",
            ArchiveMagic },
        { ".gpf", "application/x-quorvane-gpf", "Total Annihilation archive", "string",
            ArchiveMagic },
        { ".gp3", "application/x-quorvane-gp3", "Total Annihilation archive", "string",
            ArchiveMagic },
        { ".tnt", "application/x-quorvane-tnt", "Total Annihilation map", "little32", MapVersion },
    };
    return types;
}

QByteArray mimePackage(const std::vector<FileType>& types)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("mime-info");
    xml.writeDefaultNamespace("http://www.freedesktop.org/standards/shared-mime-info");
    for (const FileType& type : types) {
        xml.writeStartElement("mime-type");
        xml.writeAttribute("type", type.MimeType);
        xml.writeTextElement("comment", type.Description);
        xml.writeEmptyElement("glob");
        xml.writeAttribute("pattern", "*" + dottedExtension(type.Extension));
        if (!type.MagicType.isEmpty()) {
            xml.writeStartElement("magic");
            xml.writeAttribute("priority", "50");
            xml.writeEmptyElement("match");
            xml.writeAttribute("type", type.MagicType);
            xml.writeAttribute("offset", "0");
            xml.writeAttribute("value", type.MagicValue);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QString execQuoted(const QString& path)
{
    // Inside the quotes these four are escaped with a backslash, and then every backslash is
    // doubled for the entry's own string escapes; "%" is doubled for the field codes.
    QString quoted;
    for (QChar c : path) {
        if (c == '\\')
            quoted += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\" + QString(c);
        else if (c == '%')
            quoted += "%%";
        else
            quoted += c;
    }
    return "\"" + quoted + "\"";
}

QByteArray desktopEntry(const std::vector<FileType>& types, const QString& ExePath,
    const QString& ProgramId, const QString& Description, const QString& IconName)
{
    QStringList mimeTypes;
    for (const FileType& type : types)
        mimeTypes << type.MimeType;
    QString entry;
    entry += "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += "Name=" + ProgramId + "\n";
    entry += "GenericName=Map Editor\n";
    entry += "Comment=" + Description + "\n";
    entry += "Exec=" + execQuoted(ExePath) + " %f\n";
    if (!IconName.isEmpty())
        entry += "Icon=" + IconName + "\n";
    entry += "Terminal=false\n";
    entry += "Categories=Game;\n";
    entry += "MimeType=" + mimeTypes.join(';') + ";\n";
    return entry.toUtf8();
}

Registration AssociateFileTypes(const QString& DataHome, const std::vector<FileType>& types,
    const QString& ExePath, QString ProgramId, QString Description, bool RunTools,
    const QByteArray& Icon)
{
    if (ProgramId.isEmpty())
        ProgramId = "Reg.Application";
    if (Description.isEmpty())
        Description = "RegDescription";
    Registration result;
    if (DataHome.isEmpty())
        return result;
    const QString base = ProgramId.toLower();
    const QString mimeFolder = DataHome + "/mime";
    const QString appFolder = DataHome + "/applications";
    const bool mimeOk = writeWhenDifferent(
        mimeFolder + "/packages/" + base + ".xml", mimePackage(types), result.Written);
    // The icon is in place before the entry that names it.
    const bool iconOk = mimeOk
        && (Icon.isEmpty()
            || writeWhenDifferent(
                DataHome + "/icons/hicolor/scalable/apps/" + base + ".svg", Icon, result.Written));
    const bool entryOk = iconOk
        && writeWhenDifferent(appFolder + "/" + base + ".desktop",
            desktopEntry(types, ExePath, ProgramId, Description, Icon.isEmpty() ? "" : base),
            result.Written);
    result.Ok = entryOk;
    if (RunTools && !result.Written.isEmpty()) {
        startTool("update-mime-database", { mimeFolder });
        startTool("update-desktop-database", { appFolder });
    }
    return result;
}

QByteArray editorIcon()
{
    loadEditorIcon();
    QFile icon(":/icon/quorvane.svg");
    return icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
}

Registration registerEditorFileTypes(const QString& DataHome, const QString& ExePath, bool RunTools)
{
    return AssociateFileTypes(
        DataHome, editorFileTypes(), ExePath, "Quorvane", EditorPurpose, RunTools, editorIcon());
}

bool installedEntryServes(const QString& InstalledData, const QString& ExePath)
{
    const QString base = QString(EditorFileName);
    return QFileInfo(InstalledData + "/mime/packages/" + base + ".xml").isFile()
        && holdsExactly(InstalledData + "/applications/" + base + ".desktop",
            desktopEntry(editorFileTypes(), ExePath, "Quorvane", EditorPurpose, base));
}

Registration registerAtStart(
    const QString& DataHome, const QString& ExePath, const QString& InstalledData, bool RunTools)
{
    const bool ownEntry
        = QFileInfo::exists(DataHome + "/applications/" + QString(EditorFileName) + ".desktop");
    if (!ownEntry && installedEntryServes(InstalledData, ExePath))
        return Registration { true, {} };
    return registerEditorFileTypes(DataHome, ExePath, RunTools);
}

void registerEditorFileTypes()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString installed
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + DataFolderFromProgram);
    registerAtStart(dataHome, QCoreApplication::applicationFilePath(), installed, true);
}

} // namespace file_types
