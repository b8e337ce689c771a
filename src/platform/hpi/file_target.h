// Where a save really writes, and whether it may: the checks every file written over another
// goes through, for archives and for the editor's other files alike.
#pragma once

#include <string>

#include <sys/types.h>

namespace hpi {

// What a save does with a symbolic link standing at its path.
enum class LinkAtPath {
    // The link is followed and the file it leads to is replaced; the link stays.
    WriteThrough,
    // The new file takes the link's own place; whatever it led to is left alone.
    Replace,
};

// The file a save to a path replaces, and why it may not.
struct FileTarget
{
    // The path itself, or, when links are written through, the file its symbolic links lead
    // to.
    std::string path;
    // Empty when the save may go ahead; else the reason it may not: the path names a folder, a
    // file the user may not write (a read-only file, for root too), or links without end.
    std::string error;
};

FileTarget resolveFileTarget(const std::string& path, LinkAtPath links = LinkAtPath::WriteThrough);

// The mode a new file at path gets: that of the plain file it replaces (reached as links say),
// else the usual one for a new file.
mode_t newFileMode(const std::string& path, LinkAtPath links = LinkAtPath::WriteThrough);

} // namespace hpi
