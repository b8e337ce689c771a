// Building the section library from the archive index.
#pragma once

#include "archive_index/hpi_index.h"

#include <string>

// Empties the library and files every section the index lists, each name of a category once.
void LoadSectionLibrary(const StartupUpdate& update = {});
// Files every (archive, member) pair of the index's sections group into the library, except
// those whose category already holds a section of the same name, reporting each item to update
// (the start-up window's) before it is filed. A member path that several archives hold, letter
// case aside, is filed once, where it first stands, from the archive written last. A call made
// while one runs (from its event pump) does nothing.
void AddSectionsFromHPI(const StartupUpdate& update = {});
// Files the sections of the index's sections group that come from that one archive, except
// those whose category already holds a section of the same name.
void AddSectionsFromArchive(const std::string& archive);
// Sections > Import HPI Tileset: asks for an archive, indexes it ahead of the archives indexed
// before, files its sections into the library (which keeps what it had) and rebuilds the
// palette's tabs. Refused while a long operation runs, and one itself while it runs.
void ImportSectionTileset();
