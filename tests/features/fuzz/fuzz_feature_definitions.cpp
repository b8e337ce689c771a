// libFuzzer target for the feature definition parser: any bytes as the text of a definition
// file; every section it hands over must be a complete one.
#include "features/tdf_format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tdf::readFeatureSections(text, "world", [](const classFeatureLoad& r) {
        if (r.Feature.empty() || r.Category.empty() || r.FootprintX == 0 || r.FootprintY == 0)
            __builtin_trap();
    });
    return 0;
}
