// Writes small game archives in code for tests: named members with the given bytes; and lists
// the members of one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fixture {

// Member path ("\"-separated) and its bytes.
using ArchiveMember = std::pair<std::string, std::string>;

// Writes an archive of those members at path with the archive library; false when it fails.
bool writeGameArchive(
    const std::string& path, const std::vector<ArchiveMember>& members, int method = 2);

// Writes an archive of those members, stored and unenciphered, whose folders keep each path's
// own spelling: names that differ only in case make folders of their own, as other packers may
// leave them (the editor's packer folds them into one). False when it cannot be written.
bool writeGameArchiveKeepingCase(
    const std::string& path, const std::vector<ArchiveMember>& members);

// Every member path of the archive at path, in listing order; none when it does not open.
std::vector<std::string> archiveMembers(const std::string& path);

// Writes bytes to a plain file; false when it fails.
bool writePlainFile(const std::string& path, const std::string& bytes);

} // namespace fixture
