/*
 * Chooses a probe address by culture prefix and starts one GET with tight limits; the caller
 * judges the reply.
 */
#include "services/client/connection_handler.h"

#include <chrono>

#include "platform/net/http_async.h"
#include "platform/sdk/settings.h"

namespace el::ConnectionHandler {

std::string ProbeEndpoint(const Settings& settings, const std::string& culture) {
    const char* which = "other";
    // Only the prefix counts, so "fa-IR" selects "fa", while an empty culture keeps "other".
    if (culture.starts_with("fa"))
        which = "fa";
    else if (culture.starts_with("zh"))
        which = "zh";
    return settings.GetString(std::string("client_framework.probe_endpoints.") + which);
}

Async<HttpResponse> CheckForInternetConnection(HttpClient& http, int timeoutMs, const std::string& url) {
    HttpOptions options;
    options.timeout = std::chrono::milliseconds(timeoutMs);
    options.connectTimeout = std::chrono::milliseconds(timeoutMs);
    options.keepAlive = false;
    // Caps the body at 262144 bytes, since a probe needs the status, not the content.
    options.maxBodyBytes = 256 * 1024;
    options.tag = "Connectivity probe";
    return GetAsync(http, url, std::move(options));
}

}  // namespace el::ConnectionHandler
