#pragma once
// HTTP on libcurl. Every transfer runs on the client's worker thread; results come back through the
// main-thread queue, so callbacks run on the main thread during a drain. Nothing here blocks the caller.
//
//   auto transfer = http.Get(url, options, [](const el::HttpResponse& r) { if (r.Ok()) Use(r.body); });
//
// Keep the returned handle for as long as the answer is wanted: dropping it cancels the transfer.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/main_thread_queue.h"
#include "platform/net/http_transfer.h"
#include "platform/net/http_types.h"

namespace el {

class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    // Stops the worker; transfers still running are cancelled without delivery.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET into memory (texts, images as bytes).
    [[nodiscard]] HttpTransfer Get(std::string url, HttpOptions options, HttpCallback done);
    // GET whose 2xx reply must be JSON; the parsed value is in HttpResponse::json.
    [[nodiscard]] HttpTransfer GetJson(std::string url, HttpOptions options, HttpCallback done);
    // GET to a file: written as "<target>.part-<n>" and renamed onto target only when complete, so a
    // failed or cancelled download never leaves a half-written file. Progress runs on the main thread.
    [[nodiscard]] HttpTransfer Download(std::string url, std::filesystem::path target, HttpOptions options,
                                        HttpProgressCallback progress, HttpCallback done);
    // POST of an application/x-www-form-urlencoded body.
    [[nodiscard]] HttpTransfer PostForm(std::string url, HttpFields fields, HttpOptions options,
                                        HttpCallback done);
    // POST of a JSON body; the 2xx reply must be JSON and arrives parsed in HttpResponse::json.
    [[nodiscard]] HttpTransfer PostJson(std::string url, const nlohmann::json& body, HttpOptions options,
                                        HttpCallback done);

    // "a=1&b=x%20y": each name and value percent-encoded.
    static std::string EncodeForm(const HttpFields& fields);

    struct Request;
    class Worker;

private:
    HttpTransfer Start(std::unique_ptr<Request> request, HttpCallback done, HttpProgressCallback progress);

    std::unique_ptr<Worker> worker_;
};

}  // namespace el
