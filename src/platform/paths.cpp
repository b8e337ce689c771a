// Paths on disk: the native counterparts of the member-path helpers, and case-blind look-ups.
#include "platform/paths.h"

#include "platform/text.h"

#include <QStringList>

#include <filesystem>
#include <system_error>

namespace paths {

std::string nativeFilePath(const std::string& path)
{
    auto at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(0, at);
}

std::string nativeFileName(const std::string& path)
{
    auto at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string baseName(const std::string& path)
{
    std::string name = nativeFileName(path);
    auto dot = name.rfind('.');
    // A dot at position 0 marks a hidden name such as ".ota", which is kept whole; "a.b.tnt" gives
    // "a.b".
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

std::string replaceExtension(const std::string& path, const std::string& extension)
{
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so the extension is added instead of
    // replacing anything: "dir.v2/map" gives "dir.v2/map.tnt".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

std::string withTrailingSlash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

QString folderOf(const QString& path)
{
    return QString::fromStdString(withTrailingSlash(nativeFilePath(path.toStdString())));
}

QString withExtension(const QString& path, const QString& extension)
{
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

QString exportedPath(const QString& chosen, const QString& extension)
{
    if (chosen.endsWith(extension, Qt::CaseInsensitive))
        return chosen;
    const std::string name = chosen.toStdString();
    // The first listed type the name ends in is cut, provided some file name is left. ".ufo" alone
    // is no longer than the type, and "dir/.ufo" leaves "dir/", so both fall through to have the
    // extension added.
    for (const char* otherType : { ".ota", ".ufo", ".tnt", ".bmp" }) {
        const std::string cut = withoutExtension(name, otherType);
        if (cut != name && !nativeFileName(cut).empty())
            return QString::fromStdString(cut) + extension;
    }
    // A trailing dot is dropped so that the result does not end up with two dots before the
    // extension.
    return chosen.endsWith('.') ? chosen.chopped(1) + extension : chosen + extension;
}

std::optional<QString> windowsNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("is only an extension, with no name before it");
    for (const QChar c : name) {
        if (c.unicode() < 32)
            return QStringLiteral(
                "holds a control character (code %1), which Windows file names cannot hold")
                .arg(c.unicode());
        if (QStringLiteral("<>:\"/\\|?*").contains(c))
            return QStringLiteral(
                "holds the character \"%1\", which Windows file names cannot hold")
                .arg(c);
    }
    // The all-dots test comes before the trailing-dot test, so "..." is reported as dots alone and
    // not as ending in a dot.
    if (!name.isEmpty() && name.count('.') == name.size())
        return QStringLiteral("is made of dots alone, which Windows cannot hold as a file name");
    if (name.endsWith('.'))
        return QStringLiteral("ends in a dot, which Windows drops from file names");
    if (name.endsWith(' '))
        return QStringLiteral("ends in a blank, which Windows drops from file names");
    // ".ufo" typed alone: Windows reads it as an extension, and elsewhere the file is hidden.
    if (name.startsWith('.') && !name.mid(1).contains('.'))
        return QStringLiteral("is only an extension, with no name before it");
    // With no dot, indexOf gives -1 and left(-1) gives the whole name. So "nul.txt" and "NUL" both
    // test as "NUL".
    const QString device = name.left(name.indexOf('.')).toUpper();
    // The list is built once, on the first call, and shared by every later call.
    static const QStringList devices = [] {
        QStringList all { "CON", "PRN", "AUX", "NUL", "CLOCK$" };
        // Windows counts the superscript digits one to three as digits here too.
        const QString digits = QStringLiteral("0123456789\u00B9\u00B2\u00B3");
        for (const QChar n : digits)
            all << QStringLiteral("COM") + n << QStringLiteral("LPT") + n;
        return all;
    }();
    if (devices.contains(device))
        return QStringLiteral("is %1, a name Windows keeps for a device").arg(device);
    return std::nullopt;
}

std::optional<QString> writtenNameProblem(const QString& path, const QString& extension)
{
    // With no slash, lastIndexOf gives -1 and mid(0) keeps the whole path.
    QString file = path.mid(path.lastIndexOf('/') + 1);
    // The extension is cut even when nothing is left, so a file named ".tnt" gives an empty name,
    // which is reported as an extension alone.
    if (file.endsWith(extension, Qt::CaseInsensitive))
        file.chop(extension.size());
    return windowsNameProblem(file);
}

QString typedName(const QString& chosen, const QString& extension)
{
    const QString file = chosen.mid(chosen.lastIndexOf('/') + 1);
    // Unlike writtenNameProblem, a file that is only the extension keeps it, so the message still
    // has something to name.
    if (file.size() > extension.size() && file.endsWith(extension, Qt::CaseInsensitive))
        return file.chopped(extension.size());
    return file;
}

QString nameRefusal(const QString& name, const QString& why)
{
    return QStringLiteral("The name \"%1\" %2.").arg(name, why);
}

std::string withoutExtension(const std::string& path, const std::string& extension)
{
    if (path.size() > extension.size() && text::endsWithIgnoreCase(path, extension))
        return path.substr(0, path.size() - extension.size());
    return path;
}

std::string withoutShortExtension(const std::string& path)
{
    // Fewer than four characters gives an empty string; the last four are cut without checking for
    // a dot.
    return path.substr(0, path.size() < 4 ? 0 : path.size() - 4);
}

std::string settingsPathOf(const std::string& mapPath)
{
    // "map.tnt" gives "map.ota". Any three last characters are replaced, dot or not.
    return mapPath.substr(0, mapPath.size() < 3 ? 0 : mapPath.size() - 3) + "ota";
}

std::optional<std::string> findFileIgnoringCase(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    // An exact match is returned without listing the folder. An error from exists counts as not
    // found, and the listing is tried next.
    if (fs::exists(dir / name, ec))
        return name;
    std::optional<std::string> found;
    // An unreadable folder sets ec, which ends the loop, and nothing is returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (text::equalsIgnoreCase(entry, name)) {
            // Of several case variants take the first in byte order, so the choice is stable.
            if (!found || entry < *found)
                found = entry;
        }
    }
    return found;
}

std::optional<std::string> findSiblingIgnoringCase(const std::string& path, const std::string& name)
{
    auto slash = path.rfind('/');
    // The folder keeps its trailing "/" so the found name can be appended directly. A path with no
    // slash is searched in the current folder, and the bare name is returned.
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    auto found = findFileIgnoringCase(folder.empty() ? "." : folder, name);
    if (!found)
        return std::nullopt;
    return folder + *found;
}

} // namespace paths
