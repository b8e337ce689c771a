// Program-wide state of the map documents and files subsystem.
#include "document/document_globals.h"

#include "document/classTAMap.h"

// --- Game archive index ---
classHPI HPIIndex;
std::vector<std::string> HPIArchives(1);
std::vector<std::string> TADirectories(2);
std::vector<std::string> AIProfiles(1);
std::vector<std::string> FeatureExcludes(1);

void resetIndexGlobals()
{
    HPIIndex.Initialize();
    HPIArchives.assign(1, std::string());
    TADirectories.assign(2, std::string());
    AIProfiles.assign(1, std::string());
    FeatureExcludes.assign(1, std::string());
}

// --- BMP files ---
std::vector<uint8_t> BmpData;
pixels::BitmapInfoHeader BmpHeader;
std::array<uint8_t, 1024> BmpPalette {};

// --- Open maps ---
std::vector<std::unique_ptr<classTAMap>> Maps;
int32_t CurrentMap = -1;

void resetDocumentGlobals()
{
    BmpData.clear();
    BmpHeader = pixels::BitmapInfoHeader();
    BmpPalette.fill(0);
    Maps.clear();
    CurrentMap = -1;
}
