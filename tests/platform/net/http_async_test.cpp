/*
 * Sends HTTP requests to a local server and waits for the replies on the engine's frame loop,
 * either in a coroutine that awaits the reply or by polling a pending result. The client is built
 * on the engine's main queue, so a test has to keep stepping the engine until its condition holds.
 * Stopping the coroutine must end the transfer too.
 */
#include "platform/net/http_async.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/platform/net/local_http_server.h"

namespace el {
namespace {

using namespace std::chrono_literals;

class Prober : public Component {};

struct ProbeResult {
    bool done = false;
    bool online = false;
    long status = 0;
};

// The connectivity probe's shape: a GET with a time-out and keep-alive off, awaited on the frame loop.
Co<> Probe(HttpClient* http, std::string url, ProbeResult* result) {
    // url is taken by value so that the coroutine keeps its own copy; the callers pass a
    // temporary. http and result are plain pointers and must outlive the routine.
    HttpOptions options;
    options.timeout = 10s;
    options.keepAlive = false;
    auto pending = GetAsync(*http, std::move(url), options);
    // If the routine is stopped while it waits here, nothing below runs and done stays false.
    HttpResponse reply = co_await pending;
    result->online = reply.Ok();
    result->status = reply.status;
    result->done = true;
}

class HttpAsyncTest : public ::testing::Test {
protected:
    // The sleep gives the network real time between simulated frames. Running out of steps is not
    // reported, so the caller has to check its condition again.
    void StepUntil(const std::function<bool()>& done, int maxSteps = 5000) {
        for (int i = 0; i < maxSteps && !done(); ++i) {
            engine_.Step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
    }
    // server_ is declared after the engine and so destroyed before it, which ends the handlers
    // first.
    Engine engine_{EngineOptions{2}};
    test::LocalHttpServer server_;
};

TEST_F(HttpAsyncTest, CoroutineResumesWithTheReply) {
    server_.Routes().Get("/generate_204",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server_.Start();
    HttpClient http(engine_.mainQueue());
    auto& prober = engine_.activeScene().CreateObject("Prober").AddComponent<Prober>();
    ProbeResult result;
    prober.StartCoroutine(Probe(&http, server_.Url("/generate_204"), &result));
    StepUntil([&] { return result.done; });
    EXPECT_TRUE(result.done);
    EXPECT_TRUE(result.online);
    EXPECT_EQ(result.status, 204);
}

TEST_F(HttpAsyncTest, StoppedRoutineCancelsItsTransfer) {
    std::atomic<bool> clientGone{false};
    server_.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink& sink) {
            // The body ends when the client has closed the connection or when the gate opens at
            // teardown; only the first counts as a cancelled transfer.
            if (!sink.is_writable() || server_.GateOpen()) {
                clientGone = !sink.is_writable();
                return false;
            }
            sink.write("x", 1);
            std::this_thread::sleep_for(10ms);
            return true;
        });
    });
    server_.Start();
    HttpClient http(engine_.mainQueue());
    auto& prober = engine_.activeScene().CreateObject("Prober").AddComponent<Prober>();
    ProbeResult result;
    prober.StartCoroutine(Probe(&http, server_.Url("/slow"), &result));
    // The condition never holds, so this simply runs 30 steps to let the request get under way.
    StepUntil([] { return false; }, 30);
    prober.StopAllCoroutines();
    StepUntil([&] { return clientGone.load(); });
    EXPECT_TRUE(clientGone.load());
    EXPECT_FALSE(result.done);
}

TEST_F(HttpAsyncTest, PostJsonAsyncGivesTheParsedReply) {
    server_.Routes().Post("/game-ads", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":200})", "application/json");
    });
    server_.Start();
    HttpClient http(engine_.mainQueue());
    auto pending = PostJsonAsync(http, server_.Url("/game-ads"), {{"package_name", "p"}});
    StepUntil([&] { return pending.ready(); });
    ASSERT_TRUE(pending.ready());
    EXPECT_EQ(pending.value().json["code"], 200);
}

}  // namespace
}  // namespace el
