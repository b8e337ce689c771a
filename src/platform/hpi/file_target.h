// Where a save really writes, and whether it may: the checks every file written over another
// goes through, for archives and for the editor's other files alike.
#pragma once

#include <string>

namespace hpi {

// The file a save to a path replaces, and why it may not.
struct FileTarget
{
    // The path itself, or the file its symbolic links lead to: a link is written through,
    // never replaced by a plain file.
    std::string path;
    // Empty when the save may go ahead; else the reason it may not: the path names a folder, a
    // file the user may not write (a read-only file, for root too), or links without end.
    std::string error;
};

FileTarget resolveFileTarget(const std::string& path);

} // namespace hpi
