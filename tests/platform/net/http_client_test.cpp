/*
 * Exercises the HTTP client against a real local server: replies, failures, size limits, form and
 * JSON bodies, file downloads and cancellation. Results wait in a queue until the test drains it,
 * so completion callbacks run on the test's own thread and can write to plain locals. Server
 * handlers run on other threads, so what they record for the test is guarded by a mutex. The usual
 * path is to add routes, start the server, start a transfer, keep its handle and drain until the
 * answer lands in an optional. Dropping or cancelling the handle stops delivery.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "tests/platform/net/local_http_server.h"
#include "tests/support/files.h"

namespace el {
namespace {

using namespace std::chrono_literals;
using test::DrainFor;
using test::DrainUntil;
using test::LocalHttpServer;

// The text repeats a to z, so index 26 is 'a' again and 27 is 'b'. A lost or doubled piece shows
// up in a comparison unless its length is a multiple of 26.
std::string Pattern(std::size_t bytes) {
    std::string text(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

using test::ReadFile;

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // The test's name is part of the path, so tests in this class do not share a folder and
        // can count the files in it.
        folder_ = std::filesystem::temp_directory_path() /
                  ("el_http_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was interrupted may have left files here, which would upset the file
        // counts.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Many tests provoke failures that get logged. The switch is global, so the destructor
        // turns it back on for other tests; LogCapture still sees the lines meanwhile.
        Log::SetConsoleEnabled(false);
    }
    ~HttpClientTest() override {
        Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(folder_);
    }

    // Waits for the one answer of a transfer.
    HttpResponse Await(HttpTransfer& transfer, std::optional<HttpResponse>& slot) {
        // The slot is filled by the completion callback, which runs while the queue drains. If
        // nothing arrives within the limit the expectation fails and a default response is
        // returned, so the caller never reads an empty optional.
        EXPECT_TRUE(DrainUntil(queue_, [&] { return slot.has_value(); }));
        EXPECT_TRUE(transfer.Finished());
        return slot.value_or(HttpResponse{});
    }

    // Counts direct entries only, and a subfolder counts as one. Tests that rely on it download
    // straight into folder_, so a leftover part file is counted as well.
    std::size_t FilesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder_))
            ++count;
        return count;
    }

    // A test's HttpClient is a local that refers to this queue. It is destroyed before the
    // fixture's members, so the queue outlives it.
    MainThreadQueue queue_;
    LocalHttpServer server_;
    std::filesystem::path folder_;
};

TEST_F(HttpClientTest, GetDeliversBodyOnTheCallingThreadDuringDrain) {
    server_.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Token", "abc");
        res.set_content("hello there", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    std::optional<HttpResponse> answer;
    std::thread::id deliveredOn;
    auto transfer = http.Get(server_.Url("/hello"), {}, [&](const HttpResponse& r) {
        deliveredOn = std::this_thread::get_id();
        answer = r;
    });
    // Nothing has been drained yet, so the answer cannot have been delivered, however fast the
    // server was.
    EXPECT_TRUE(transfer.Pending());
    auto r = Await(transfer, answer);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello there");
    // The server sent "X-Token"; header lookup ignores case.
    EXPECT_EQ(r.Header("x-TOKEN"), "abc");
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(transfer.Progress(), 1.0f);
}

TEST_F(HttpClientTest, BinaryBodiesArriveIntact) {
    // The explicit length is needed because the data holds zero bytes; without it the string would
    // end at the first one. The same bytes show whether the client treats a body as text.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server_.Routes().Get("/icon.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    server_.Start();
    HttpClient http(queue_);
    std::optional<HttpResponse> answer;
    auto transfer = http.Get(server_.Url("/icon.png"), {}, [&](const HttpResponse& r) { answer = r; });
    EXPECT_EQ(Await(transfer, answer).body, png);
}

TEST_F(HttpClientTest, ErrorStatusesFailWithTheStatusAndAWarning) {
    server_.Routes().Get("/missing",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    for (auto [path, status] : {std::pair{"/missing", 404L}, std::pair{"/broken", 500L}}) {
        // A fresh capture for each path, so the warning from the first failure cannot satisfy the
        // check for the second.
        LogCapture log;
        std::optional<HttpResponse> answer;
        HttpOptions options;
        // The tag opens the log line, which is how a reader can tell what failed without the
        // address.
        options.tag = "Language file download";
        auto transfer = http.Get(server_.Url(path), options, [&](const HttpResponse& r) { answer = r; });
        auto r = Await(transfer, answer);
        EXPECT_EQ(r.error, HttpError::Status) << path;
        EXPECT_EQ(r.status, status) << path;
        EXPECT_TRUE(log.Contains(
            "Language file download failed: server answered with status " + std::to_string(status),
            LogLevel::Warning));
        EXPECT_FALSE(log.Contains("127.0.0.1")) << "addresses stay out of the log";
    }
}

TEST_F(HttpClientTest, TimeOutEndsAHangingRequestWithKeepAliveOff) {
    std::string connectionHeader;
    std::mutex mutex;
    server_.Routes().Get("/hang", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // The lock covers only the write and is released before the handler waits on the gate,
            // so the mutex is not held while the request hangs.
            std::lock_guard lock(mutex);
            connectionHeader = req.get_header_value("Connection");
        }
        server_.WaitGate();
        res.set_content("late", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    std::optional<HttpResponse> answer;
    HttpOptions options;
    options.timeout = 300ms;
    options.keepAlive = false;
    auto transfer = http.Get(server_.Url("/hang"), options, [&](const HttpResponse& r) { answer = r; });
    auto r = Await(transfer, answer);
    EXPECT_EQ(r.error, HttpError::Timeout);
    // The handler never got as far as replying, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    // Lets the waiting handler go at once, instead of leaving it blocked until the server is torn
    // down.
    server_.OpenGate();
    std::lock_guard lock(mutex);
    EXPECT_EQ(connectionHeader, "close");
}

TEST_F(HttpClientTest, RefusedConnectionAndForbiddenSchemesFailCleanly) {
    // The port was bound once and closed again, so a connection to it is refused. The server
    // itself is not started in this test.
    int closedPort = test::UnusedLoopbackPort();
    HttpClient http(queue_);
    struct Case {
        std::string url;
        HttpError expected;
    };
    // The first address is well formed and fails on the network. The others must be turned down as
    // requests, and still answer through the same callback, so callers need only one failure path.
    for (const auto& c : {Case{"http://127.0.0.1:" + std::to_string(closedPort) + "/x", HttpError::Network},
                          Case{"file:///etc/hostname", HttpError::InvalidRequest},
                          Case{"ftp://127.0.0.1/x", HttpError::InvalidRequest},
                          Case{"not a url", HttpError::InvalidRequest}}) {
        std::optional<HttpResponse> answer;
        auto transfer = http.Get(c.url, {}, [&](const HttpResponse& r) { answer = r; });
        auto r = Await(transfer, answer);
        EXPECT_EQ(r.error, c.expected) << c.url << ": " << r.message;
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(HttpClientTest, OversizeBodiesAreRefusedWithOrWithoutALength) {
    std::string big = Pattern(300000);
    // This reply announces its length, so the excess can be known before the body arrives. The
    // chunked one below has no length, so the limit can only be applied to the bytes as they come
    // in.
    server_.Routes().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "text/plain");
    });
    server_.Routes().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            // The offset is the number of bytes already sent. 300000 bytes go out as 18 pieces of
            // 16384 and a last one of 5088; the next call finds the offset at the end and finishes
            // the body.
            sink.write(big.data() + offset, std::min<std::size_t>(16384, big.size() - offset));
            return true;
        });
    });
    server_.Start();
    HttpClient http(queue_);
    for (const char* path : {"/sized", "/chunked"}) {
        LogCapture log;
        std::optional<HttpResponse> answer;
        HttpOptions options;
        options.maxBodyBytes = 100000;
        auto transfer = http.Get(server_.Url(path), options, [&](const HttpResponse& r) { answer = r; });
        auto r = Await(transfer, answer);
        EXPECT_EQ(r.error, HttpError::TooLarge) << path;
        // The body handed back must stay within the limit too, whichever way the excess was found.
        EXPECT_LE(r.body.size(), 100000u) << path;
        EXPECT_TRUE(log.Contains("larger than the limit", LogLevel::Error)) << path;
    }
    // The same body under a roomy limit arrives whole.
    std::optional<HttpResponse> answer;
    // Default options are used here, so the default limit has to be above 300000 bytes. It also
    // shows that the chunked route is sound and that only the limit made it fail.
    auto transfer = http.Get(server_.Url("/chunked"), {}, [&](const HttpResponse& r) { answer = r; });
    EXPECT_EQ(Await(transfer, answer).body, big);
}

TEST_F(HttpClientTest, PostFormSendsEncodedFields) {
    std::string body, contentType, entry;
    std::mutex mutex;
    server_.Routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        entry = req.get_param_value("entry.42");
        res.set_content("ok", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    std::optional<HttpResponse> answer;
    // Mixes two-byte UTF-8, a line break, the form separators and a plus sign, which would be
    // damaged or split the field if sent unescaped.
    const std::string text = "2 - 2024-05-01 14:03:09 - \xc3\xa9\n&=+ x";
    auto transfer = http.PostForm(server_.Url("/form"), {{"entry.42", text}}, {},
                                  [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(Await(transfer, answer).Ok());
    std::lock_guard lock(mutex);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // Spaces must become %20 and a literal plus %2B, since a form decoder reads a bare plus as a
    // space. The two bytes of the accented letter are escaped one by one as %C3%A9.
    EXPECT_EQ(body, "entry.42=2%20-%202024-05-01%2014%3A03%3A09%20-%20%C3%A9%0A%26%3D%2B%20x");
    // The server's own parser has decoded this value, so the text survives the round trip.
    EXPECT_EQ(entry, text);
}

TEST_F(HttpClientTest, PostJsonParsesTheReply) {
    nlohmann::json received;
    std::mutex mutex;
    server_.Routes().Post("/game-ads", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // With the last argument false, a malformed body gives a discarded value instead of an
        // exception on the server's thread; the comparison at the end would then fail.
        received = nlohmann::json::parse(req.body, nullptr, false);
        res.set_content(R"({"code":200,"data":{"version_code":7}})", "application/json");
    });
    server_.Start();
    HttpClient http(queue_);
    std::optional<HttpResponse> answer;
    nlohmann::json body = {{"package_name", "com.example.game"}, {"platform_name", "Android"}};
    auto transfer =
        http.PostJson(server_.Url("/game-ads"), body, {}, [&](const HttpResponse& r) { answer = r; });
    auto r = Await(transfer, answer);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.json["code"], 200);
    EXPECT_EQ(r.json["data"]["version_code"], 7);
    std::lock_guard lock(mutex);
    // Compared as parsed values, so key order and spacing in the sent text do not matter.
    EXPECT_EQ(received, body);
}

TEST_F(HttpClientTest, DamagedJsonRepliesFailWithAnErrorLine) {
    // In order: cut off in the middle, empty, not JSON at all, and a string that is not valid
    // UTF-8. All are sent with a success status, so only the parsing can fail.
    const std::vector<std::string> replies = {R"({"code":200,"data":{"version_code":)", "",
                                              "<html>busy</html>", std::string("{\"a\":\"\xff\xfe\"}")};
    std::size_t next = 0;
    std::mutex mutex;
    server_.Routes().Post("/json", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // Hands out the replies in order, one per request. This works because the loop waits for
        // an answer before it sends the next request, and it relies on a single request per call.
        res.set_content(replies[next++], "application/json");
    });
    server_.Start();
    HttpClient http(queue_);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        LogCapture log;
        std::optional<HttpResponse> answer;
        auto transfer = http.PostJson(server_.Url("/json"), nlohmann::json::object(), {},
                                      [&](const HttpResponse& r) { answer = r; });
        auto r = Await(transfer, answer);
        EXPECT_EQ(r.error, HttpError::BadJson) << i;
        EXPECT_TRUE(r.json.is_null()) << i;
        EXPECT_TRUE(log.Contains("not valid JSON", LogLevel::Error)) << i;
    }
}

TEST_F(HttpClientTest, DownloadWritesTheFileAndReportsProgressOnTheMainThread) {
    std::string content = Pattern(200000);
    server_.Routes().Get("/fr.txt", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(content, "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    // The fixture does not create "lang", so the download has to make the missing folder itself.
    auto target = folder_ / "lang" / "fr.txt";
    std::optional<HttpResponse> answer;
    std::vector<std::uint64_t> seen;
    bool offThread = false;
    const auto mainThread = std::this_thread::get_id();
    auto transfer = http.Download(
        server_.Url("/fr.txt"), target, {},
        [&](std::uint64_t received, std::uint64_t total) {
            // Once set, the flag stays set, so a single call on the wrong thread is enough to fail
            // the test.
            offThread |= std::this_thread::get_id() != mainThread;
            seen.push_back(received);
            EXPECT_EQ(total, content.size());
        },
        [&](const HttpResponse& r) { answer = r; });
    auto r = Await(transfer, answer);
    ASSERT_TRUE(r.Ok()) << r.message;
    // The content went to the file, so the response carries no second copy; bytesReceived still
    // gives its size.
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_EQ(r.bytesReceived, content.size());
    EXPECT_FALSE(seen.empty());
    EXPECT_FALSE(offThread);
    // Progress may repeat a value but must not go backwards.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()), {}), 1)
        << "no temporary file is left";
}

TEST_F(HttpClientTest, InterruptedOrRefusedDownloadLeavesNoFile) {
    std::string content = Pattern(100000);
    server_.Routes().Get("/cut", [&](const httplib::Request&, httplib::Response& res) {
        // Announces the whole length, sends half, then drops the connection.
        res.set_content_provider(content.size(), "text/plain",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // Of the 100000 bytes announced, the first call sends 50000.
                                     // The second sees offset 50000 and returns false, which ends
                                     // the reply short.
                                     if (offset >= content.size() / 2)
                                         return false;
                                     sink.write(content.data() + offset, content.size() / 2);
                                     return true;
                                 });
    });
    server_.Routes().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    struct Case {
        const char* path;
        HttpError expected;
    };
    for (auto c : {Case{"/cut", HttpError::Truncated}, Case{"/gone", HttpError::Status}}) {
        // Both cases use the same target, so a file left by the cut transfer would also show up in
        // the second case.
        auto target = folder_ / "de.txt";
        std::optional<HttpResponse> answer;
        auto transfer = http.Download(server_.Url(c.path), target, {}, nullptr,
                                      [&](const HttpResponse& r) { answer = r; });
        auto r = Await(transfer, answer);
        EXPECT_EQ(r.error, c.expected) << c.path << ": " << r.message;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.path;
        // Checked straight after the answer with no more draining, so the part file has to be gone
        // by the time the answer is delivered.
        EXPECT_EQ(FilesInFolder(), 0u) << c.path;
    }
}

TEST_F(HttpClientTest, FailedDownloadKeepsAnEarlierCompleteFile) {
    server_.Routes().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    server_.Start();
    HttpClient http(queue_);
    auto target = folder_ / "es.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // download starts.
    std::ofstream(target) << "complete earlier copy";
    std::optional<HttpResponse> answer;
    auto transfer =
        http.Download(server_.Url("/gone"), target, {}, nullptr, [&](const HttpResponse& r) { answer = r; });
    EXPECT_EQ(Await(transfer, answer).error, HttpError::Status);
    // The target is not touched by a failing download, so a user of the old copy can carry on with
    // it.
    EXPECT_EQ(ReadFile(target), "complete earlier copy");
}

// A body that trickles until the gate opens, so a test can cancel mid-transfer.
void AddTrickle(LocalHttpServer& server) {
    // The handler keeps a reference to the server for its gate, so the server must outlive the
    // route. Stopping the server opens the gate, which is what ends an abandoned body.
    server.Routes().Get("/trickle", [&server](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&server](std::size_t, httplib::DataSink& sink) {
            if (server.GateOpen()) {
                sink.done();
                return true;
            }
            std::string chunk(4096, 'x');
            sink.write(chunk.data(), chunk.size());
            std::this_thread::sleep_for(5ms);
            return true;
        });
    });
}

TEST_F(HttpClientTest, CancelledDownloadNeverDeliversAndRemovesItsPart) {
    AddTrickle(server_);
    server_.Start();
    HttpClient http(queue_);
    auto target = folder_ / "ja.txt";
    bool done = false;
    int progressCalls = 0;
    auto transfer = http.Download(
        server_.Url("/trickle"), target, {}, [&](std::uint64_t, std::uint64_t) { ++progressCalls; },
        [&](const HttpResponse&) { done = true; });
    // Chunks are 4096 bytes, so it takes five of them, 20480 bytes, to pass this mark. By then the
    // transfer is well under way and its part file exists.
    ASSERT_TRUE(DrainUntil(queue_, [&] { return transfer.BytesReceived() > 20000; }));
    EXPECT_GT(FilesInFolder(), 0u) << "the part file exists while the download runs";
    transfer.Cancel();
    EXPECT_FALSE(transfer.Pending());
    // Progress calls may still be waiting in the queue when Cancel returns. The count is taken now
    // to show that none of them runs later.
    int progressAtCancel = progressCalls;
    // The part file need not be gone when Cancel returns, so its removal is waited for.
    EXPECT_TRUE(DrainUntil(queue_, [&] { return FilesInFolder() == 0; }));
    DrainFor(queue_, 100ms);
    EXPECT_FALSE(done);
    EXPECT_EQ(progressCalls, progressAtCancel);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(HttpClientTest, DroppingTheHandleStopsDeliveryEvenWhenTheAnswerIsQueued) {
    server_.Routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fast", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    bool delivered = false;
    {
        auto transfer = http.Get(server_.Url("/fast"), {}, [&](const HttpResponse&) { delivered = true; });
        // Let the answer reach the queue without draining it.
        auto end = std::chrono::steady_clock::now() + 10s;
        // Only looks at the queue and never drains it, so the answer is posted but not delivered
        // when the handle goes out of scope.
        while (queue_.Empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(queue_.Empty());
    }
    // Draining now reaches the queued answer after its handle is gone; it must be dropped without
    // calling back. delivered lives outside the block, so the callback would have a valid target
    // if it did run.
    DrainFor(queue_, 50ms);
    EXPECT_FALSE(delivered);
}

TEST_F(HttpClientTest, DetachedTransferStillDelivers) {
    server_.Routes().Post("/feedback", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("thanks", "text/plain");
    });
    server_.Start();
    HttpClient http(queue_);
    bool delivered = false;
    // The handle is a temporary that dies at the end of this statement, which would stop delivery.
    // Detach gives up that control, so the answer still arrives.
    http.PostForm(server_.Url("/feedback"), {{"f", "v"}}, {},
                  [&](const HttpResponse& r) { delivered = r.Ok(); })
        .Detach();
    EXPECT_TRUE(DrainUntil(queue_, [&] { return delivered; }));
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferDeliversNothing) {
    AddTrickle(server_);
    server_.Start();
    bool done = false;
    auto target = folder_ / "ko.txt";
    // Declared outside the block so that the handle outlives the client.
    HttpTransfer transfer;
    {
        HttpClient http(queue_);
        transfer = http.Download(server_.Url("/trickle"), target, {}, nullptr,
                                 [&](const HttpResponse&) { done = true; });
        ASSERT_TRUE(DrainUntil(queue_, [&] { return transfer.BytesReceived() > 0; }));
    }
    // The client is already destroyed, so this drains whatever it had posted; none of it may reach
    // the callback.
    DrainFor(queue_, 50ms);
    EXPECT_FALSE(done);
    EXPECT_EQ(FilesInFolder(), 0u);
    transfer.Cancel();  // harmless after the client is gone
}

TEST(HttpFormEncoding, EncodesEveryReservedByte) {
    EXPECT_EQ(HttpClient::EncodeForm({}), "");
    // Names are escaped as well as values, and the fields keep the order in which they were given.
    EXPECT_EQ(HttpClient::EncodeForm({{"a", "1"}, {"b c", "x/y?z"}}), "a=1&b%20c=x%2Fy%3Fz");
    // Letters, digits and the marks - _ . ~ pass through unchanged.
    EXPECT_EQ(HttpClient::EncodeForm({{"k", "A-z_0.9~"}}), "k=A-z_0.9~");
}

}  // namespace
}  // namespace el
