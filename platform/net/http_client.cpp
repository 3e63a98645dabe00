// Sections, each marked "// == Name ==":
//   Requests; Curl handles and text helpers; Transfer callbacks: body, headers, progress;
//   Errors and responses; Worker thread; Worker: starting a transfer;
//   Worker: finishing and delivering a transfer; Client requests; Form encoding.
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_transfer_state.h"

namespace el {

// == Requests ==
struct HttpClient::Request {
    // Memory leaves the reply as received, Json asks for JSON and parses it, Download streams the
    // body to a file. Posting is a separate flag, so a Json request can be a GET or a POST.
    enum class Kind { Memory, Json, Download };
    Kind kind = Kind::Memory;
    bool post = false;
    std::string url;
    std::string body;
    std::string contentType;
    // Downloads only. The file appears under this name by a rename, after the whole body has
    // arrived.
    std::filesystem::path target;
    HttpOptions options;
    // Copied from the state before the request is submitted, so the worker need not look at
    // onProgress, which the delivery on the queue clears.
    bool wantsProgress = false;
    // Shared by the worker, the closures posted to the queue and the caller's HttpTransfer; it
    // outlives the request.
    std::shared_ptr<detail::HttpTransferState> state;
};

namespace {

// Counted over a whole transfer, so the header blocks of redirects add up.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// == Curl handles and text helpers ==
void InitCurlOnce() {
    // curl's global set-up has to come before its other calls and is not thread-safe in every
    // build, so several clients share one call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// unique_ptr skips its deleter for a null pointer, so fclose is not called for a transfer without
// a file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// ASCII letters only and independent of the locale, which is enough for header names; other bytes
// pass unchanged.
std::string ToLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// Returns a view into the caller's text, so it is valid only as long as that text. Line ends are
// cut at the back only.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A transfer is given up in two ways: through its state's flag or through the stop token in its
// options. Neither is reset here, so a true answer stays true.
bool Abandoned(const HttpClient::Request& request) {
    return request.state->cancelled.load(std::memory_order_relaxed) || request.options.stop.stop_requested();
}

// Decides the log level: these failures come from the connection or the server and are warnings,
// the rest are logged as errors.
bool IsTransportFailure(HttpError error) {
    return error == HttpError::Network || error == HttpError::Timeout || error == HttpError::Status;
}

// == Transfer callbacks: body, headers, progress ==
// One transfer while it runs on the worker.
struct Active {
    // Declared before `easy` and so destroyed after it: curl reads the post body straight from the
    // request.
    std::unique_ptr<HttpClient::Request> request;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    std::unique_ptr<std::FILE, FileCloser> file;
    // Not empty while a partial download may lie on disk. Classify clears it once the file is
    // renamed or removed.
    std::filesystem::path partPath;
    HttpResponse response;
    MainThreadQueue* queue = nullptr;
    std::size_t headerBytes = 0;
    // Set by the callbacks before they return 0. curl reports just a write error for that, and
    // Classify uses these two flags to tell the causes apart.
    bool tooLarge = false;
    bool fileFailed = false;
};

// Keeps at most one progress delivery waiting per transfer. A block that arrives while one is
// queued posts nothing, since the queued closure reads the newest counters when it runs.
void PostProgress(Active& active) {
    auto& state = *active.request->state;
    if (!active.request->wantsProgress || state.progressPosted.exchange(true))
        return;
    active.queue->Post([state = active.request->state] {
        // Cleared before the counters are read: bytes that arrive from here on post a new delivery
        // instead of being missed.
        state->progressPosted.store(false);
        if (state->cancelled.load() || state->finished || !state->onProgress)
            return;
        state->onProgress(state->received.load(), state->total.load());
    });
}

// Runs on the worker inside curl_multi_perform. Any return value other than `bytes` makes curl end
// the transfer with CURLE_WRITE_ERROR.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& active = *static_cast<Active*>(user);
    std::size_t bytes = size * count;
    if (Abandoned(*active.request))
        return 0;
    // Checked before the block is stored, so the limit also holds when the server announced no
    // size. With a limit of 100 and 60 received, 40 more bytes pass and 41 end the transfer.
    if (active.response.bytesReceived + bytes > active.request->options.maxBodyBytes) {
        active.tooLarge = true;
        return 0;
    }
    if (active.file) {
        if (std::fwrite(data, 1, bytes, active.file.get()) != bytes) {
            active.fileFailed = true;
            return 0;
        }
    } else {
        active.response.body.append(data, bytes);
    }
    auto& state = *active.request->state;
    // Zero stands for an unknown total.
    if (state.total.load() == 0) {
        // The announced size is known once the headers are in, which may be before curl's next
        // progress report: take it here so the first progress delivery already has it.
        curl_off_t length = -1;
        curl_easy_getinfo(active.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length > 0)
            state.total.store(static_cast<std::uint64_t>(length));
    }
    active.response.bytesReceived += bytes;
    state.received.store(active.response.bytesReceived);
    PostProgress(active);
    return bytes;
}

// curl calls this once for each complete header line, including the status line and the blank line
// that ends the block.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& active = *static_cast<Active*>(user);
    std::size_t bytes = size * count;
    active.headerBytes += bytes;
    if (active.headerBytes > kMaxHeaderBytes) {
        active.tooLarge = true;
        return 0;
    }
    // "Content-Type: text/html" with its line end is stored as "content-type" with the value
    // "text/html". Lines without a colon, such as the blank one, are skipped.
    std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
        active.response.headers.clear();  // a new response (after a redirect or a 100 Continue)
        return bytes;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return bytes;
    // A repeated header replaces the earlier one, so the last value stays.
    active.response.headers[ToLower(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
    return bytes;
}

// curl calls this regularly even when no data flows, so a silent transfer can be given up too. A
// non-zero return aborts it, and Finish then discards it without a delivery.
int OnTransferInfo(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
    auto& active = *static_cast<Active*>(user);
    auto& state = *active.request->state;
    if (Abandoned(*active.request))
        return 1;
    // curl passes 0 while the size is unknown; that must not overwrite a total OnBody has already
    // found.
    if (downloadTotal > 0 && static_cast<std::uint64_t>(downloadTotal) != state.total.load()) {
        state.total.store(static_cast<std::uint64_t>(downloadTotal));
        PostProgress(active);
    }
    return 0;
}

void LogFailure(const HttpOptions& options, const HttpResponse& response) {
    std::string line = options.tag + " failed: " + response.message;
    if (IsTransportFailure(response.error))
        Log::Warning(line);
    else
        Log::Error(line);
}

std::string CurlMessage(CURLcode code) {
    return curl_easy_strerror(code);
}

}  // namespace

// == Errors and responses ==
std::string_view HttpErrorName(HttpError error) {
    // Without a default case a compiler can warn when a new error has no name here; the return
    // below serves values outside the enum.
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::InvalidRequest:
            return "invalid request";
        case HttpError::Network:
            return "network";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Status:
            return "status";
        case HttpError::TooLarge:
            return "too large";
        case HttpError::Truncated:
            return "truncated";
        case HttpError::BadJson:
            return "bad json";
        case HttpError::File:
            return "file";
    }
    return "unknown";
}

// The name may be in any case, since the keys are stored in lower case. The view points into this
// response and must not outlive it; an absent header and an empty one look the same.
std::string_view HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(ToLower(name));
    return it == headers.end() ? std::string_view{} : std::string_view(it->second);
}

// == Worker thread ==
class HttpClient::Worker {
public:
    explicit Worker(MainThreadQueue& queue)
        : queue_(queue), multi_(curl_multi_init()), waker_(std::make_shared<detail::HttpWaker>()) {
        // The waker is shared with the transfer states and may outlive the worker, so it holds the
        // bare multi handle only until the destructor clears it.
        waker_->wake = [multi = multi_.get()] { curl_multi_wakeup(multi); };
        // Started last, when the members Run uses are in place.
        thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    // The wake-up ends a poll in progress, so the join need not wait for the poll's time-out.
    // After the join no other thread drives the multi handle.
    ~Worker() {
        thread_.request_stop();
        curl_multi_wakeup(multi_.get());
        thread_.join();
        // The lock keeps the waker from being changed under a thread that holds it; wake must be
        // empty before multi_ is destroyed.
        std::lock_guard lock(waker_->mutex);
        waker_->wake = nullptr;
    }

    void Submit(std::unique_ptr<Request> request) {
        request->state->waker = waker_;
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(request));
        }
        // curl_multi_wakeup is the one multi call allowed from another thread. If the worker is
        // not polling yet, its next poll returns at once, so the request does not wait.
        curl_multi_wakeup(multi_.get());
    }

private:
    void Run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            // Swapped out under the lock and begun outside it, so Submit is not held up by file
            // and curl set-up.
            std::vector<std::unique_ptr<Request>> incoming;
            {
                std::lock_guard lock(mutex_);
                incoming.swap(incoming_);
            }
            for (auto& request : incoming)
                Begin(std::move(request));
            // Runs after the new requests have begun and before curl works, so given-up transfers
            // get no further callbacks.
            DropCancelled();
            int running = 0;
            // Moves every transfer as far as it can go without blocking; the body, header and
            // progress callbacks run in here.
            curl_multi_perform(multi_.get(), &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
                // Handle and result are passed by value because Finish removes the handle, after
                // which the message is no longer valid.
                if (message->msg == CURLMSG_DONE)
                    Finish(message->easy_handle, message->data.result);
            }
            // Sleeps until a socket is ready, a wake-up comes or 250 ms pass. The time limit also
            // bounds how long a stop request that wakes nobody stays unseen.
            curl_multi_poll(multi_.get(), nullptr, 0, 250, nullptr);
        }
        // Shutting down: nothing more is delivered.
        for (auto& active : active_)
            Discard(*active);
        active_.clear();
        std::lock_guard lock(mutex_);
        // These requests never began; the flag tells whoever still holds their state that they are
        // over.
        for (auto& request : incoming_)
            request->state->cancelled.store(true);
        incoming_.clear();
    }

    // == Worker: starting a transfer ==
    void Begin(std::unique_ptr<Request> request) {
        if (Abandoned(*request))
            return;
        // On the heap because Configure gives curl its address. Moving the pointer into active_
        // leaves that address unchanged.
        auto active = std::make_unique<Active>();
        active->request = std::move(request);
        active->queue = &queue_;
        if (!Configure(*active)) {
            Deliver(*active);
            return;
        }
        curl_multi_add_handle(multi_.get(), active->easy.get());
        active_.push_back(std::move(active));
    }

    // Prepares everything the transfer needs before it joins the multi handle. Returns false with
    // the response's error filled in when the file or the curl handle cannot be made.
    bool Configure(Active& active) {
        auto& request = *active.request;
        auto& options = request.options;
        if (request.kind == Request::Kind::Download) {
            // Shared by all clients in the process, so two downloads to one target write separate
            // files: "map.bin" gives "map.bin.part-1", then "map.bin.part-2".
            static std::atomic<unsigned> counter{0};
            std::error_code error;
            if (request.target.has_parent_path())
                std::filesystem::create_directories(request.target.parent_path(), error);
            active.partPath = request.target;
            active.partPath += ".part-" + std::to_string(++counter);
            active.file.reset(std::fopen(active.partPath.c_str(), "wb"));
            if (!active.file) {
                active.response.error = HttpError::File;
                active.response.message = "cannot create the download file";
                return false;
            }
        }
        active.easy.reset(curl_easy_init());
        if (!active.easy) {
            active.response.error = HttpError::Network;
            active.response.message = "cannot create a transfer";
            return false;
        }
        CURL* easy = active.easy.get();
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // Applies to the first address and, with the next option, to redirects. Another scheme
        // ends in InvalidRequest.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for time-outs, which would not be safe on a worker thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "elementaria");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        // A stalled server ends the transfer even when no overall time-out is set.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Under 1 byte per second for 60 seconds counts as stalled, and curl reports it as a
        // time-out.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
        // Lets curl refuse a reply by its announced size before any body arrives; OnBody covers
        // replies that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &active);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &active);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &active);
        // curl calls the transfer-info function only with its "no progress" option off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &active);

        curl_slist* headers = nullptr;
        auto add = [&headers](const std::string& line) {
            headers = curl_slist_append(headers, line.c_str());
        };
        if (!options.keepAlive) {
            curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
            add("Connection: close");
        }
        if (request.kind == Request::Kind::Json)
            add("Accept: application/json");
        if (request.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes. curl does not copy the data
            // behind POSTFIELDS, so the request must live as long as the transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            add("Content-Type: " + request.contentType);
            add("Expect:");  // no 100-continue round trip for larger bodies
        }
        // Added after the built-in lines; a header of the same name does not replace them in the
        // list.
        for (auto& [name, value] : options.headers)
            add(name + ": " + value);
        // curl keeps only the pointer, so Active owns the list until the transfer is over.
        active.headers.reset(headers);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }

    // Takes given-up transfers out of curl first and then discards them, which also removes their
    // partial files.
    void DropCancelled() {
        std::erase_if(active_, [this](std::unique_ptr<Active>& active) {
            if (!Abandoned(*active->request))
                return false;
            curl_multi_remove_handle(multi_.get(), active->easy.get());
            Discard(*active);
            return true;
        });
    }

    // == Worker: finishing and delivering a transfer ==
    void Finish(CURL* easy, CURLcode code) {
        auto it = std::find_if(active_.begin(), active_.end(), [easy](const std::unique_ptr<Active>& active) {
            return active->easy.get() == easy;
        });
        if (it == active_.end())
            return;
        // Moved out of the list before the erase, so request and response stay alive for Classify
        // and Deliver.
        std::unique_ptr<Active> active = std::move(*it);
        active_.erase(it);
        curl_multi_remove_handle(multi_.get(), easy);
        // A request may have been given up during the last step; an abort from OnBody or
        // OnTransferInfo arrives here as an ordinary curl error.
        if (Abandoned(*active->request)) {
            Discard(*active);
            return;
        }
        Classify(*active, code);
        Deliver(*active);
    }

    // Turns curl's result, the HTTP status and the callbacks' flags into one error and message,
    // then settles the download file. It must run before Deliver, which moves the response away.
    void Classify(Active& active, CURLcode code) {
        auto& request = *active.request;
        auto& response = active.response;
        curl_easy_getinfo(active.easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
        if (active.file) {
            // Closing writes out what is still buffered, so a full disk may show only here.
            // release() keeps the deleter from closing the file a second time.
            if (std::fclose(active.file.release()) != 0)
                active.fileFailed = true;
        }
        switch (code) {
            case CURLE_OK:
                // CURLE_OK says only that the exchange completed; a 404 is CURLE_OK as well. The
                // status is checked before the file and the JSON, so an error page is not taken
                // for the wanted content.
                if (response.status < 200 || response.status > 299) {
                    response.error = HttpError::Status;
                    response.message = "server answered with status " + std::to_string(response.status);
                    if (request.kind == Request::Kind::Json) {
                        // An error reply may still explain itself in JSON; keep it when it parses.
                        auto json = nlohmann::json::parse(response.body, nullptr, false);
                        if (!json.is_discarded())
                            response.json = std::move(json);
                    }
                } else if (active.fileFailed) {
                    response.error = HttpError::File;
                    response.message = "cannot write the download file";
                } else if (request.kind == Request::Kind::Json) {
                    // The last argument turns exceptions off: bad text gives a discarded value
                    // instead of a throw on the worker thread.
                    auto json = nlohmann::json::parse(response.body, nullptr, false);
                    if (json.is_discarded()) {
                        response.error = HttpError::BadJson;
                        response.message =
                            "reply is not valid JSON (" + std::to_string(response.body.size()) + " bytes)";
                    } else {
                        response.json = std::move(json);
                    }
                }
                break;
            case CURLE_WRITE_ERROR:
            case CURLE_FILESIZE_EXCEEDED:
                // A failed write is looked at first. A write error with neither flag set is left
                // as a network error.
                if (active.fileFailed) {
                    response.error = HttpError::File;
                    response.message = "cannot write the download file";
                } else if (active.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                    response.error = HttpError::TooLarge;
                    response.message = "reply is larger than the limit of " +
                                       std::to_string(request.options.maxBodyBytes) + " bytes";
                } else {
                    response.error = HttpError::Network;
                    response.message = CurlMessage(code);
                }
                break;
            case CURLE_OPERATION_TIMEDOUT:
                response.error = HttpError::Timeout;
                response.message =
                    "no answer within " + std::to_string(request.options.timeout.count()) + " ms";
                break;
            // The server announced more bytes than it sent before closing.
            case CURLE_PARTIAL_FILE:
                response.error = HttpError::Truncated;
                response.message =
                    "connection closed after " + std::to_string(response.bytesReceived) + " bytes";
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT:
                response.error = HttpError::InvalidRequest;
                response.message = CurlMessage(code);
                break;
            default:
                response.error = HttpError::Network;
                response.message = CurlMessage(code);
                break;
        }
        if (request.kind == Request::Kind::Download && !active.partPath.empty()) {
            std::error_code error;
            if (response.Ok()) {
                // The partial file lies beside the target, so this is a rename within one
                // directory and the target name does not show a half-written file.
                std::filesystem::rename(active.partPath, request.target, error);
                if (error) {
                    response.error = HttpError::File;
                    response.message = "cannot move the download into place: " + error.message();
                }
            }
            // Tested again because the rename itself may have failed.
            if (!response.Ok())
                std::filesystem::remove(active.partPath, error);
            active.partPath.clear();
        }
        if (!response.Ok())
            response.json = nullptr;
    }

    // Forget a transfer without a word to its owner; a partial download goes too.
    void Discard(Active& active) {
        // Closures already posted for this transfer see the flag when they run and do nothing.
        active.request->state->cancelled.store(true);
        active.file.reset();
        if (!active.partPath.empty()) {
            std::error_code error;
            std::filesystem::remove(active.partPath, error);
        }
    }

    void Deliver(Active& active) {
        if (!active.partPath.empty())
            Discard(active);
        // The closure holds its own copies of what it needs, because Active is destroyed on the
        // worker, perhaps before the queue runs it.
        queue_.Post([state = active.request->state, options = active.request->options,
                     response = std::move(active.response)] {
            // Checked again on the queue's side, since the owner may have given up between the
            // post and this moment.
            if (state->cancelled.load() || state->finished || options.stop.stop_requested())
                return;
            // Set before the callback runs, so progress deliveries still in the queue are dropped.
            state->finished = true;
            state->onProgress = nullptr;
            // Moved out and cleared first: the state no longer holds what the callback captured,
            // and the callback cannot run a second time.
            auto done = std::move(state->onDone);
            state->onDone = nullptr;
            if (!response.Ok())
                LogFailure(options, response);
            if (done)
                done(response);
        });
    }

    MainThreadQueue& queue_;
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    std::shared_ptr<detail::HttpWaker> waker_;
    // Guards incoming_, the only list that callers' threads and the worker both touch.
    std::mutex mutex_;
    std::vector<std::unique_ptr<Request>> incoming_;
    std::vector<std::unique_ptr<Active>> active_;  // worker thread only
    // Must stay the last member: it is started once the others exist and destroyed before them.
    std::jthread thread_;
};

// == Client requests ==
HttpClient::HttpClient(MainThreadQueue& queue) {
    InitCurlOnce();
    worker_ = std::make_unique<Worker>(queue);
}

// Defined here because the header does not know Worker, and unique_ptr needs the complete type to
// destroy it.
HttpClient::~HttpClient() = default;

// Shared by all request kinds. The state is filled before Submit because the worker may begin the
// request at once.
HttpTransfer HttpClient::Start(std::unique_ptr<Request> request, HttpCallback done,
                               HttpProgressCallback progress) {
    auto state = std::make_shared<detail::HttpTransferState>();
    state->onDone = std::move(done);
    state->onProgress = std::move(progress);
    request->wantsProgress = static_cast<bool>(state->onProgress);
    request->state = state;
    worker_->Submit(std::move(request));
    return HttpTransfer(std::move(state));
}

HttpTransfer HttpClient::Get(std::string url, HttpOptions options, HttpCallback done) {
    auto request = std::make_unique<Request>();
    request->url = std::move(url);
    request->options = std::move(options);
    return Start(std::move(request), std::move(done), nullptr);
}

HttpTransfer HttpClient::GetJson(std::string url, HttpOptions options, HttpCallback done) {
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Json;
    request->url = std::move(url);
    request->options = std::move(options);
    return Start(std::move(request), std::move(done), nullptr);
}

HttpTransfer HttpClient::Download(std::string url, std::filesystem::path target, HttpOptions options,
                                  HttpProgressCallback progress, HttpCallback done) {
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Download;
    request->url = std::move(url);
    request->target = std::move(target);
    request->options = std::move(options);
    return Start(std::move(request), std::move(done), std::move(progress));
}

HttpTransfer HttpClient::PostForm(std::string url, HttpFields fields, HttpOptions options,
                                  HttpCallback done) {
    auto request = std::make_unique<Request>();
    request->post = true;
    request->url = std::move(url);
    // Encoded right away on the calling thread; the worker gets finished text.
    request->body = EncodeForm(fields);
    request->contentType = "application/x-www-form-urlencoded";
    request->options = std::move(options);
    return Start(std::move(request), std::move(done), nullptr);
}

HttpTransfer HttpClient::PostJson(std::string url, const nlohmann::json& body, HttpOptions options,
                                  HttpCallback done) {
    auto request = std::make_unique<Request>();
    request->kind = Request::Kind::Json;
    request->post = true;
    request->url = std::move(url);
    request->body = body.dump();
    request->contentType = "application/json";
    request->options = std::move(options);
    return Start(std::move(request), std::move(done), nullptr);
}

// == Form encoding ==
std::string HttpClient::EncodeForm(const HttpFields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto encode = [](std::string& out, std::string_view text) {
        // Unsigned, so a byte of 0x80 or more still gives table indexes from 0 to 15. UTF-8 text
        // is encoded byte by byte: C3 A9 becomes %C3%A9.
        for (unsigned char c : text) {
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_' || c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string out;
    for (auto& [name, value] : fields) {
        // Even an empty name with an empty value writes '=', so an empty `out` means the first
        // field.
        if (!out.empty())
            out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

}  // namespace el
