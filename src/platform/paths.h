// Paths on disk: the native counterparts of the member-path helpers, and case-blind look-ups
// for files that come from Windows.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace paths {

// Everything before the last "/", without it; the whole path when it has none.
std::string nativeFilePath(const std::string& path);
// Everything after the last "/"; the whole path when it has none.
std::string nativeFileName(const std::string& path);
// The file name without its last extension ("island.tnt" -> "island").
std::string baseName(const std::string& path);
// The path with its last extension replaced (the extension includes its dot).
std::string replaceExtension(const std::string& path, const std::string& extension);
// A folder path that ends in "/" ("" stays "").
std::string withTrailingSlash(const std::string& folder);
// The folder of a file, ending in "/" (a start folder for the next file dialog).
QString folderOf(const QString& path);

// The path ending in extension (its dot included): as it is when it ends so, ignoring case,
// else with extension added.
QString withExtension(const QString& path, const QString& extension);
// The path without extension (its dot included) when it ends so, ignoring case, and has more
// before it; else the path as it is.
std::string withoutExtension(const std::string& path, const std::string& extension);
// The file an export writes for the name chosen, so that it never lands on a file of another
// kind: the name as it is when it ends in extension (its dot included, ignoring case); else a
// map's own file type or a bitmap's typed with it (".ufo", ".tnt", ".ota", ".bmp") gives way to
// extension ("s5.ufo" gives "s5.bmp"), and any other name gets extension added ("v1.2" gives
// "v1.2.bmp", "dot." gives "dot.bmp").
QString exportedPath(const QString& chosen, const QString& extension);
// Why name, a file name without the extension the command gives it, cannot be a file name in a
// Windows folder, where the game and its maps live, as the end of a sentence about it ("holds
// the character ...", "is ..."); nothing when it can. An empty name, or a dot and a word with
// no other dot (".ufo", whose file would be ".ufo.tnt"), is an extension alone. Windows
// refuses < > : " / \ | ? * and control characters, drops a trailing dot or blank, and keeps
// the device names CON, PRN, AUX, NUL, CLOCK$, COM0 to COM9 and LPT0 to LPT9 (also with the
// superscript digits 1 to 3) with any extension.
std::optional<QString> windowsNameProblem(const QString& name);
// The same for the file written at path, which ends in extension (its dot included): its file
// name without that extension.
std::optional<QString> writtenNameProblem(const QString& path, const QString& extension);
// The name the user typed, as a message about it names it: the file name of chosen, the path a
// save dialog gave, less extension (its dot included) when it ends so and more is left.
QString typedName(const QString& chosen, const QString& extension);
// The message refusing name, the name the user typed (or a map's own name when nothing was
// typed), for why, the end of a sentence as the problems above give it: one wording for every
// command that refuses a name ("The name "trail." ends in a dot, ...").
QString nameRefusal(const QString& name, const QString& why);
// The path without its last four characters (a three-letter extension and its dot).
std::string withoutShortExtension(const std::string& path);
// The path of the settings file of a map file: its last three characters replaced by "ota",
// as the game's tools find it.
std::string settingsPathOf(const std::string& mapPath);

// The real name of the entry of folder whose name equals name ignoring ASCII case; an exact
// match wins. Nothing when the folder has none.
std::optional<std::string> findFileIgnoringCase(const std::string& folder, const std::string& name);
// The path of the file beside path whose name is name, matched ignoring case.
std::optional<std::string> findSiblingIgnoringCase(
    const std::string& path, const std::string& name);

} // namespace paths
