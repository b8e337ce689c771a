// libFuzzer target for the model reader: any bytes as a model file, read whole and, when every
// object could be read, drawn as an outline on a surface of the feature palette's size.
#include "features/model3do_outline.h"

#include "canvas/classFastWin.h"
#include "canvas/fast_wins.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static classFastWin surface = [] {
        classFastWin s;
        const FastWinSize fit = FastWinSizes[3];
        if (!s.Initialize(fit.Width, fit.Height, nullptr))
            __builtin_trap();
        return s;
    }();
    const Model3DO model = read3DOModel(std::span<const uint8_t>(data, size));
    if (!model.Errors.empty())
        return 0;
    const auto image = Draw3DOOutline(model, surface);
    if (image && image->Pixels.size() != size_t(image->Width) * size_t(image->Height))
        __builtin_trap();
    return 0;
}
