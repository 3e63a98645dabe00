// The remote configuration's outside data: a fetch reply (parsed as the HTTP client parses JSON
// replies), its Retry-After header, and the kept state file remote_config.json.
#include <chrono>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_input.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/sdk_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    el::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using el::RemoteConfigService;
    using namespace std::chrono_literals;
    const std::string_view text = el::fuzz::Text(data, size);
    const auto now = std::chrono::system_clock::from_time_t(1777000000);

    // A header value is one line of the reply.
    (void)RemoteConfigService::ThrottleEnd(now, text.substr(0, text.find('\n')), 60s);
    (void)el::ParseUtcText(text);

    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
        return 0;
    if (const auto values = RemoteConfigService::ReplyValues(json)) {
        for (const auto& [key, value] : *values) {
            const el::RemoteConfigValue read{value, el::RemoteValueSource::Remote};
            (void)read.AsBool();
            (void)read.AsDouble();
            (void)read.AsLong();
        }
    }
    if (const auto state = RemoteConfigService::ReadState(json)) {
        // What was read is written back as the service saves it.
        for (const auto time : state->recentFetches)
            (void)el::UtcText(time);
        (void)el::UtcText(state->fetchTime);
        (void)el::UtcText(state->throttledEndTime);
    }
    return 0;
}
