// The 7z block-layout reader (the directory of data.7z) on a whole archive in memory.
#include "platform/archive/seven_zip_layout.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto layout = el::sevenzip::ParseBlockLayout({data, size});
    if (layout)
        el::fuzz::Check(layout->streamsPerBlock.size() == layout->unpackedPerBlock.size());
    return 0;
}
