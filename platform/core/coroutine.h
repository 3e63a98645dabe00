#pragma once
// Coroutines that run on the frame loop. A routine is started on a component (Component::StartCoroutine),
// runs its first step at once, and is resumed by the engine when what it waits for is over. It stops when
// its owner is disabled or destroyed. A Co<T> can co_await another Co<U> and gets its result.
//
//   el::Co<> Blink() {
//       co_await el::WaitSeconds{0.5};
//       co_await el::NextFrame{};
//       bool ok = co_await LoadSomething();   // Co<bool>
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "platform/core/time.h"

namespace el {

// What the innermost running coroutine of a routine waits for.
struct Wait {
    enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0;             // Seconds: scaled time; Realtime: unscaled time
    std::int64_t frame = 0;       // NextFrame: the frame in which it suspended
    std::function<bool()> ready;  // Until: tested once a frame
};

// Shared by every coroutine frame of one started routine.
struct RoutineRoot {
    const Time* time = nullptr;    // the engine's clock
    std::coroutine_handle<> leaf;  // the frame to resume
    Wait wait;
    bool done = false;
};

namespace detail {

struct PromiseBase {
    RoutineRoot* root = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            PromiseBase& promise = self.promise();
            if (promise.continuation) {
                if (promise.root)
                    promise.root->leaf = promise.continuation;
                return promise.continuation;
            }
            if (promise.root)
                promise.root->done = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

// Records the wait on the routine's root; the engine resumes the leaf when it is over.
template <class P>
RoutineRoot& RootOf(std::coroutine_handle<P> handle) {
    return *static_cast<PromiseBase&>(handle.promise()).root;
}

}  // namespace detail

namespace detail {

template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() { return std::move(*value); }
};

template <>
struct ValuePromise<void> : PromiseBase {
    void return_void() {}
    void Take() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Co {
public:
    struct promise_type : detail::ValuePromise<T> {
        Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle handle) : handle_(handle) {}
    Co(Co&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Co& operator=(Co&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Co(const Co&) = delete;
    Co& operator=(const Co&) = delete;
    ~Co() { Reset(); }

    // Awaiting a Co runs it inside the awaiting routine: it becomes the routine's innermost frame
    // until it returns, then the parent resumes with its result.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            auto& promise = child.promise();
            promise.root = static_cast<detail::PromiseBase&>(parent.promise()).root;
            promise.continuation = parent;
            promise.root->leaf = child;
            return child;
        }
        T await_resume() {
            auto& promise = child.promise();
            if (promise.error)
                std::rethrow_exception(promise.error);
            return promise.Take();
        }
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }
    Awaiter operator co_await() & { return Awaiter{handle_}; }

    Handle handle() const { return handle_; }

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// --- What a routine can wait for -------------------------------------------------------------

// Seconds of scaled time: stands still while the time scale is 0.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& root = detail::RootOf(h);
        root.wait = Wait{Wait::Kind::Seconds, root.time->time + seconds};
    }
    void await_resume() const noexcept {}
};

// Seconds of real (unscaled) time.
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& root = detail::RootOf(h);
        root.wait = Wait{Wait::Kind::Realtime, root.time->unscaledTime + seconds};
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& root = detail::RootOf(h);
        root.wait = Wait{Wait::Kind::NextFrame, 0, root.time->frameCount};
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame was drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::RootOf(h).wait = Wait{Wait::Kind::EndOfFrame};
    }
    void await_resume() const noexcept {}
};

// Tested once a frame from the next frame on; passes at once when already true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::RootOf(h).wait = Wait{Wait::Kind::Until, 0, 0, condition};
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto c = condition;
        detail::RootOf(h).wait = Wait{Wait::Kind::Until, 0, 0, [c] { return !c(); }};
    }
    void await_resume() const noexcept {}
};

// Handle to a started routine, for StopCoroutine. Zero means none.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

}  // namespace el
