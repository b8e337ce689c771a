// Program-wide variables of the map documents and files.
#include "document/document_globals.h"

std::vector<uint8_t> BmpData;
pixels::BitmapInfoHeader BmpHeader;
std::array<uint8_t, 1024> BmpPalette {};

void resetDocumentGlobals()
{
    BmpData.clear();
    BmpHeader = pixels::BitmapInfoHeader();
    BmpPalette.fill(0);
}
