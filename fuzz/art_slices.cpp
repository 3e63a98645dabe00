// The art's nine-slice borders (art/slices.json).
#include <cmath>

#include "fuzz/fuzz_input.h"
#include "shell/helpers/ui_art.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto slices = el::UiArt::ParseSlices(el::fuzz::Text(data, size));
    // Refused text is a normal end of the run; only borders that were accepted have to pass the
    // check.
    if (!slices)
        return 0;
    for (const auto& [name, border] : *slices) {
        // Infinity would pass the sign test alone, hence the finiteness test; a side of 0 is
        // allowed.
        for (const float side : {border.left, border.top, border.right, border.bottom})
            el::fuzz::Check(std::isfinite(side) && side >= 0);
    }
    return 0;
}
