// Program-wide state of the map documents and files subsystem.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class classTAMap;

// Starts the document state afresh (tests): the open maps.
void resetDocumentGlobals();

// --- Open maps ---
// The open map documents by slot; a slot is free while its document's MapLoaded is false.
// Slots are never removed, so an index names the same slot for the whole run.
extern std::vector<std::unique_ptr<classTAMap>> Maps;
// The slot of the map the commands act on; -1 while no map is loaded.
extern int32_t CurrentMap;
