// libFuzzer target for the section file reader: any bytes as a section file, read whole and as
// the library's header-and-thumbnail pass does. Bad input must end in FormatError.
#include "platform/format_error.h"
#include "sections/sct_format.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    try {
        sct::Header header = sct::readHeader(bytes);
        sct::checkHeader(header);
        sct::neededBytes(header);
        sct::readThumbnail(header, bytes);
    } catch (const FormatError&) { }
    try {
        sct::readContents(bytes);
    } catch (const FormatError&) { }
    return 0;
}
