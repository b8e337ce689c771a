// Program-wide state of the map documents and files subsystem.
#include "document/document_globals.h"

#include "document/classTAMap.h"

// --- Open maps ---
std::vector<std::unique_ptr<classTAMap>> Maps;
int32_t CurrentMap = -1;

void resetDocumentGlobals()
{
    Maps.clear();
    CurrentMap = -1;
}
