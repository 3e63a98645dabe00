#pragma once
// What a caller of the HTTP client hands in and gets back. No curl here: game code includes this.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace el {

enum class HttpError {
    None,
    InvalidRequest,  // malformed address or a scheme other than http/https
    Network,         // no connection, refused, reset, name not resolved
    Timeout,
    Status,     // the server answered with a status outside 200..299
    TooLarge,   // the body passed the request's size limit
    Truncated,  // the connection closed before the announced body was complete
    BadJson,    // a JSON reply that does not parse
    File,       // the download could not be written or moved into place
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;   // 0 when no reply came
    std::string body;  // in-memory transfers (bytes, not necessarily text); empty for downloads
    std::map<std::string, std::string> headers;  // names lower-cased; the last response after redirects
    nlohmann::json json;                         // JSON transfers: the parsed reply
    std::string message;                         // why it failed, for logs; never holds the address
    std::uint64_t bytesReceived = 0;

    bool Ok() const { return error == HttpError::None; }
    // The header's value, or "" when the reply did not carry it. Name in any letter case.
    std::string_view Header(std::string_view name) const;
};

struct HttpOptions {
    std::chrono::milliseconds timeout{30000};  // whole transfer; 0 means none (stalls still end it)
    std::chrono::milliseconds connectTimeout{10000};
    bool keepAlive = true;  // false: a fresh connection that is closed after the reply
    std::size_t maxBodyBytes = std::size_t{16} << 20;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string tag = "HTTP request";  // names the request in log lines, in place of its address
    std::stop_token stop;              // a stop request cancels the transfer like HttpTransfer::Cancel
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;
using HttpCallback = std::function<void(const HttpResponse&)>;
// Bytes so far and the announced total (0 when the server did not say).
using HttpProgressCallback = std::function<void(std::uint64_t received, std::uint64_t total)>;

}  // namespace el
