// Program-wide state of the game archive index.
#include "archive_index/index_globals.h"

classHPI HPIIndex;
std::vector<std::string> HPIArchives(1);
std::vector<std::string> TADirectories(2);
std::vector<std::string> AIProfiles(1);
std::vector<std::string> FeatureExcludes(1);

// Restores each list to the size it starts with: one empty slot, or two for TADirectories' game
// and program folders.
void resetIndexGlobals()
{
    HPIIndex.Initialize();
    HPIArchives.assign(1, std::string());
    TADirectories.assign(2, std::string());
    AIProfiles.assign(1, std::string());
    FeatureExcludes.assign(1, std::string());
}
