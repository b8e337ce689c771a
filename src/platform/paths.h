// Paths on disk: the native counterparts of the member-path helpers, and case-blind look-ups
// for files that come from Windows.
#pragma once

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

// The real name of the entry of folder whose name equals name ignoring ASCII case; an exact
// match wins. Nothing when the folder has none.
std::optional<std::string> findFileIgnoringCase(const std::string& folder, const std::string& name);
// The path of the file beside path whose name is name, matched ignoring case.
std::optional<std::string> findSiblingIgnoringCase(const std::string& path, const std::string& name);

} // namespace paths
