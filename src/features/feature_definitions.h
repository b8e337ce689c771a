// Filling the feature library from the game's TDF feature definitions in the archives.
#pragma once

#include "platform/ui/progress.h"

#include <cstdint>
#include <string>

// Empties the catalogue and FeatureLoads and reads every definition the index lists.
void LoadFeatureLibrary(const StartupUpdate& update = {});
// Adds the features of every file of the index's features group to the catalogue. A call made
// while one runs (from its event pump) does nothing.
void LoadFeatureFiles(const StartupUpdate& update = {});
// The same for the files the index holds of one archive (the path it was indexed by).
void LoadArchiveFeatures(const std::string& archivePath);
// Reads one definition member of an open archive into FeatureLoads and the catalogue.
void ReadFeatureTDF(int32_t archive, const std::string& memberPath);
