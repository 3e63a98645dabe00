// The client framework's settings file: the strict reader of its binary object stream.
#include "fuzz/fuzz_input.h"
#include "services/client/nrbf_settings_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    el::NrbfSettingsRead read = el::ReadNrbfSettings({data, size});
    // A refusal always says why; a read record never claims more text than the input held.
    el::fuzz::Check(read.kind == el::NrbfSettingsRead::Kind::Ok || !read.error.empty());
    if (read.kind == el::NrbfSettingsRead::Kind::Ok)
        el::fuzz::Check(read.config.notificationTitle.size() <= size * 3 &&
                        read.config.notificationDesc.size() <= size * 3);
    return 0;
}
