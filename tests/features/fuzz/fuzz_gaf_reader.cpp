// libFuzzer target for the sprite reader: any bytes as a sprite file, asked for the sequence that
// its first entry names and for a fixed one. Faults must end in "no picture", never in a crash.
#include "features/gaf_reader.h"

#include "platform/byte_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// The name in the first entry's name field, when the bytes reach that far.
std::string firstEntryName(std::span<const uint8_t> data)
{
    try {
        ByteReader in(data);
        in.seek(gaf::GafHeaderSize);
        const int32_t offset = in.i32();
        if (offset < 0)
            return {};
        in.seek(size_t(offset) + 8);
        return in.fixedString(gaf::GafNameSize);
    } catch (const FormatError&) {
        return {};
    }
}

void readNamed(std::span<const uint8_t> data, const std::string& name)
{
    std::string error;
    const auto image = gaf::readGafImage(data, name, &error);
    if (image && image->Pixels.size() != size_t(image->Width) * size_t(image->Height))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    readNamed(bytes, firstEntryName(bytes));
    readNamed(bytes, "tree");
    return 0;
}
