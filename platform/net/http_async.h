#pragma once
// The HTTP client's transfers as awaitable results for coroutines on the frame loop:
//
//   el::Async<el::HttpResponse> probe = el::GetAsync(http, url, options);
//   el::HttpResponse reply = co_await probe;
//
// Dropping the last copy of the result (its routine died with its owner) cancels the transfer.
#include <string>

#include "platform/core/task.h"
#include "platform/net/http_client.h"

namespace el {

Async<HttpResponse> GetAsync(HttpClient& http, std::string url, HttpOptions options = {});
Async<HttpResponse> GetJsonAsync(HttpClient& http, std::string url, HttpOptions options = {});
Async<HttpResponse> PostFormAsync(HttpClient& http, std::string url, HttpFields fields,
                                  HttpOptions options = {});
Async<HttpResponse> PostJsonAsync(HttpClient& http, std::string url, const nlohmann::json& body,
                                  HttpOptions options = {});

}  // namespace el
