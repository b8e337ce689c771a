// libFuzzer target for a whole map load: any bytes as a map file on disk, loaded into a document
// (blocks, feature names, minimap and the checks that follow). A bad file must leave the
// document closed, never crash.
#include "support/fuzz_document_setup.h"
#include "support/fuzz_scratch_file.h"

#include "document/classTAMap.h"
#include "document/document_globals.h"

#include "support/scripted_ui.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string mapPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    mapPath = startFuzzDocument(argc, argv, QStringLiteral("fuzz.tnt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeScratchFile(mapPath, data, size))
        return 0;
    resetDocumentGlobals();
    ScriptedUi answers;
    classTAMap map;
    map.LoadMap(mapPath);
    if (map.MapLoaded)
        map.MapClose();
    return 0;
}
