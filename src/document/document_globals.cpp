// Program-wide state of the map documents and files subsystem.
#include "document/document_globals.h"

#include "document/classTAMap.h"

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
