// libFuzzer target for the archive reader: any bytes as an archive, every member read whole and
// in a few ranges. Faults must end in FormatError, never in a crash or an over-read.
#include "platform/format_error.h"
#include "platform/hpi/hpi_archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    try {
        auto archive = std::make_shared<const hpi::HpiArchive>(hpi::memorySource(std::move(bytes)));
        for (const auto& entry : archive->files()) {
            archive->find(entry.path);
            try {
                hpi::HpiMember member(archive, entry);
                std::vector<uint8_t> out(std::min<uint32_t>(member.size(), 1u << 22));
                member.read(0, out.data(), out.size());
                member.read(member.size() / 2, out.data(), std::min<size_t>(out.size(), 70000));
                member.read(member.size(), out.data(), out.size());
            } catch (const FormatError&) { }
        }
    } catch (const FormatError&) { }
    return 0;
}
