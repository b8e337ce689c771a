// libFuzzer target for the map settings reader: any bytes as a settings file, read, written
// again and the written text read back.
#include "document/ota_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Each feature entry a kept block lists is one of those found, made of the block's own lines.
void checkListed(const ota::KeptBlock& block, const ota::FoundFeatures& found)
{
    for (const ota::ListedFeature& listed : block.features) {
        if (listed.index == 0 || listed.index > found.count() || listed.first > listed.last
            || listed.last >= block.entries.size())
            __builtin_trap();
    }
    for (const ota::KeptEntry& entry : block.entries) {
        if (entry.block)
            checkListed(*entry.block, found);
    }
}

void checkListed(const std::vector<ota::KeptItem>& items, const ota::FoundFeatures& found)
{
    for (const ota::KeptItem& item : items) {
        if (item.feature > found.count())
            __builtin_trap();
        if (item.entry.block)
            checkListed(*item.entry.block, found);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ota::Settings settings;
    ota::StartPositions startX {}, startZ {};
    ota::OtherKeys kept;
    const auto found = ota::readText(std::string_view(reinterpret_cast<const char*>(data), size),
        settings, startX, startZ, &kept);
    if (found.Names.size() != found.XPos.size() || found.Names.size() != found.ZPos.size())
        __builtin_trap();
    for (const ota::KeptBlock& block : kept.specials)
        checkListed(block, found);
    for (const ota::KeptBlock& block : kept.featureBlocks)
        checkListed(block, found);
    for (const auto* items :
        { &kept.fileItems, &kept.globalItems, &kept.schemaItems, &kept.specialsItems })
        checkListed(*items, found);
    for (const auto& items : kept.startItems)
        checkListed(items, found);
    const std::string written = ota::writeText(settings, startX, startZ, &kept);
    ota::Settings again;
    ota::StartPositions againX {}, againZ {};
    ota::readText(written, again, againX, againZ);
    return 0;
}
