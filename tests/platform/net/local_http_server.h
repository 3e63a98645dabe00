#pragma once
// A real HTTP server on 127.0.0.1 for the tests, on a free port, served from its own thread.
// Handlers that must hang (time-outs, cancellation) wait on the gate, which the destructor opens so
// the server can always stop.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/main_thread_queue.h"

namespace el::test {

class LocalHttpServer {
public:
    LocalHttpServer() {
        server_.set_keep_alive_timeout(1);
        server_.set_tcp_nodelay(true);  // otherwise every reply waits out a delayed ACK
        port_ = server_.bind_to_any_port("127.0.0.1");
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server_; }
    // Call after the routes are in place. The socket listens from the constructor on.
    void Start() {
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void Stop() {
        OpenGate();
        if (thread_.joinable()) {
            // stop() is a no-op until the accept loop runs.
            for (int i = 0; i < 2000 && !server_.is_running(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server_.stop();
            thread_.join();
        }
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Blocks a handler until the gate opens or the wait ends; true when opened.
    bool WaitGate(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return gateChanged_.wait_for(lock, limit, [this] { return gateOpen_; });
    }
    void OpenGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        gateChanged_.notify_all();
    }
    bool GateOpen() {
        std::lock_guard lock(mutex_);
        return gateOpen_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = false;
};

// A loopback port that nothing listens on: bound once to get a free number, then closed.
inline int UnusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Drains the queue as a frame loop would, until done() or the limit; true when done.
inline bool DrainUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Drains for a while, for checks that something does NOT happen.
inline void DrainFor(MainThreadQueue& queue, std::chrono::milliseconds span) {
    auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace el::test
