// The build's settings file (settings/settings.json): parse, then read every value by its dotted
// path as each type, as the services do.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "platform/sdk/settings.h"

namespace {

void ReadAll(const el::Settings& settings, const nlohmann::json& node, const std::string& path, int depth) {
    if (!path.empty()) {
        (void)settings.Has(path);
        (void)settings.GetString(path, "fallback");
        (void)settings.GetBool(path, true);
        (void)settings.GetInt(path, 7);
        (void)settings.GetDouble(path, 0.5);
        (void)settings.GetStrings(path);
    }
    if (!node.is_object() || depth > 8)
        return;
    for (const auto& [key, value] : node.items())
        ReadAll(settings, value, path.empty() ? key : path + "." + key, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const el::Settings settings = el::Settings::FromText(el::fuzz::Text(data, size));
    el::fuzz::Check(settings.Root().is_object());
    ReadAll(settings, settings.Root(), "", 0);
    // Paths the file does not spell out: empty parts, a trailing dot.
    for (const char* path : {"", ".", "remote_config.", ".endpoint", "a..b", "consent.test_device_ids"})
        (void)settings.GetString(path);
    return 0;
}
