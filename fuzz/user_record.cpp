// The player's record (the "UserData" value of the save store) as its stored JSON text.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "platform/store/save_value.h"
#include "shell/state/user_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Codec = el::SaveCodec<el::UserData>;
    auto record = Codec::Decode(std::string(el::fuzz::Text(data, size)));
    if (!record)
        return 0;
    record->CheckNullableObject();
    (void)record->HasElement("B");
    for (const auto& theme : record->unlockedExploreDatas)
        record->AddExploreElement(theme.themeID, "Zz");
    // A record read back after saving is the same record.
    auto again = Codec::Decode(Codec::Encode(*record));
    el::fuzz::Check(again.has_value());
    again->CheckNullableObject();
    el::fuzz::Check(*again == *record);
    return 0;
}
