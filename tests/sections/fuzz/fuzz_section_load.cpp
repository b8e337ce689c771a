// libFuzzer target for a library section's loads: any bytes as the section member of a game
// archive, read as the library does (header and thumbnail first, then the whole section). A bad
// member must leave the section unloaded, never crash.
#include "support/fuzz_document_setup.h"

#include "sections/classSection.h"
#include "sections/section_globals.h"

#include "support/scripted_ui.h"
#include "support/sct_fixture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string archivePath;
const std::string Member = "sections/fuzz.sct";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    archivePath = startFuzzDocument(argc, argv, QStringLiteral("fuzz.hpi"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    if (!sctfixture::writeArchive(archivePath, { { Member, bytes } }))
        return 0;
    resetSectionGlobals();
    ScriptedUi answers;
    classSection section;
    section.Initialize();
    section.Name = "fuzz.sct";
    section.HPIName = archivePath;
    section.Filename = Member;
    section.LoadMini();
    if (section.LoadSection())
        section.FreeSection();
    section.FreeMini();
    return 0;
}
