/*
 * Turns the HTTP client's callback transfers into pending Async results. Awaitable makes the
 * result and the callback that fills it, and each public function adds a lambda that starts its
 * kind of transfer. Those lambdas capture by reference, which holds because Awaitable calls them
 * before it returns. A failed transfer also fills the result, with the response's error set.
 */
#include "platform/net/http_async.h"

namespace el {
namespace {

// The callback holds the result's state, not a handle, so abandoning the result is seen (its stop
// source fires) and the transfer stops through the options' stop token.
template <class StartFn>
Async<HttpResponse> Awaitable(HttpOptions options, StartFn start) {
    auto result = Async<HttpResponse>::MakePending();
    // Replaces any stop token the caller put into the options.
    options.stop = result.stopToken();
    auto state = result.state();
    start(std::move(options), [state](const HttpResponse& response) {
        if (!state->value)
            state->value.emplace(response);
    }).Detach();
    return result;
}

}  // namespace

Async<HttpResponse> GetAsync(HttpClient& http, std::string url, HttpOptions options) {
    return Awaitable(std::move(options), [&](HttpOptions o, HttpCallback done) {
        return http.Get(std::move(url), std::move(o), std::move(done));
    });
}

Async<HttpResponse> GetJsonAsync(HttpClient& http, std::string url, HttpOptions options) {
    return Awaitable(std::move(options), [&](HttpOptions o, HttpCallback done) {
        return http.GetJson(std::move(url), std::move(o), std::move(done));
    });
}

Async<HttpResponse> PostFormAsync(HttpClient& http, std::string url, HttpFields fields, HttpOptions options) {
    return Awaitable(std::move(options), [&](HttpOptions o, HttpCallback done) {
        return http.PostForm(std::move(url), std::move(fields), std::move(o), std::move(done));
    });
}

Async<HttpResponse> PostJsonAsync(HttpClient& http, std::string url, const nlohmann::json& body,
                                  HttpOptions options) {
    // PostJson dumps the body to text before it returns, so `body` need not outlive this call.
    return Awaitable(std::move(options), [&](HttpOptions o, HttpCallback done) {
        return http.PostJson(std::move(url), body, std::move(o), std::move(done));
    });
}

}  // namespace el
