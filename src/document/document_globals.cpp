// Program-wide state of the map documents and their files.
#include "document/document_globals.h"

MapViewHooks ViewHooks;

void resetDocumentGlobals()
{
    ViewHooks = MapViewHooks {};
}
