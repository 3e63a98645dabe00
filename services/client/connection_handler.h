#pragma once
// The framework's internet probe: a GET that counts as online only when a reply within the time-out
// is a success; a time-out, an error status or any failure is offline. No connection is reused.
#include <string>

#include "platform/core/task.h"
#include "platform/net/http_types.h"

namespace el {

class HttpClient;
class Settings;

namespace ConnectionHandler {

// The probe address for a user-interface culture: "fa..." the first, "zh..." the second, anything
// else (or none) the third of the settings' client_framework.probe_endpoints.
std::string ProbeEndpoint(const Settings& settings, const std::string& culture);

// Online exactly when the reply is Ok().
Async<HttpResponse> CheckForInternetConnection(HttpClient& http, int timeoutMs, const std::string& url);

}  // namespace ConnectionHandler
}  // namespace el
