// Filling the feature library from the game's TDF feature definitions, and two string routines
// the archive listings share.
#pragma once

#include "document/hpi_index.h"
#include "features/classFeatures.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tdf {

// Reads the feature sections of one TDF text (Windows-1252 bytes) and hands each complete one
// to store, World set to world. Lines end at a carriage return (a line feed after it is
// skipped); a line feed alone does not end a line, so a file of bare line feeds is one line.
void readFeatureSections(std::string_view text, const std::string& world,
                         const std::function<void(const classFeatureLoad&)>& store);

} // namespace tdf

// Empties the catalogue and FeatureLoads and reads every definition the index lists.
void LoadFeatureLibrary(const StartupUpdate& update = {});
// Adds the features of every file of the index's features group to the catalogue. A call made
// while one runs (from its event pump) does nothing.
void LoadFeatureFiles(const StartupUpdate& update = {});
// Reads one definition member of an open archive into FeatureLoads and the catalogue.
void ReadFeatureTDF(int32_t archive, const std::string& memberPath);

// Keeps only the ASCII letters of text.
void LettersOnly(std::string& text);
// Returns the part of path before its first "\" and leaves the rest in path; without a "\" the
// whole path is returned and path stays.
std::string SplitFirstFolder(std::string& path);
