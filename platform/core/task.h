#pragma once
// Awaitable results of work that finishes later: on a worker thread (RunInBackground), through a
// callback-based platform layer (MakePending + Resolve), or several at once (WhenAll). A result is
// always set on the main thread, so awaiting code never races it. When every handle of a pending
// result is gone (its awaiting routine died with its owner), the work is asked to stop.
#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

#include "platform/core/engine.h"

namespace el {

template <class T>
class Async {
public:
    struct State {
        std::optional<T> value;
        std::stop_source stop;
    };

    Async() = default;
    bool ready() const { return state_ && state_->value.has_value(); }
    bool valid() const { return static_cast<bool>(state_); }
    const T& value() const { return *state_->value; }
    T& value() { return *state_->value; }
    void Cancel() {
        if (state_)
            state_->stop.request_stop();
    }
    std::stop_token stopToken() const { return state_->stop.get_token(); }

    // Sets the result; call on the main thread. Later calls are ignored.
    void Resolve(T v) const {
        if (state_ && !state_->value)
            state_->value.emplace(std::move(v));
    }

    static Async MakePending() {
        Async a;
        a.state_ = std::make_shared<State>();
        a.guard_ = std::shared_ptr<Guard>(new Guard{a.state_});
        return a;
    }
    static Async FromValue(T v) {
        Async a = MakePending();
        a.Resolve(std::move(v));
        return a;
    }

    // The awaiting side: resumes in the frame after the result arrived (or at once when ready).
    bool await_ready() const { return ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto state = state_;
        detail::RootOf(h).wait = Wait{Wait::Kind::Until, 0, 0, [state] { return state->value.has_value(); }};
    }
    T await_resume() { return *state_->value; }

    const std::shared_ptr<State>& state() const { return state_; }

private:
    struct Guard {
        std::shared_ptr<State> state;
        ~Guard() {
            if (state && !state->value)
                state->stop.request_stop();
        }
    };
    std::shared_ptr<State> state_;
    std::shared_ptr<Guard> guard_;  // shared by the copies held on the main thread only
};

namespace detail {
template <class F, bool TakesToken>
struct JobResult {
    using type = std::invoke_result_t<F>;
};
template <class F>
struct JobResult<F, true> {
    using type = std::invoke_result_t<F, std::stop_token>;
};
}  // namespace detail

// Runs fn(std::stop_token) (or fn()) on the engine's pool; the result is set on the main thread.
template <class F>
auto RunInBackground(Engine& engine, F fn) {
    using R = typename detail::JobResult<F, std::is_invocable_v<F, std::stop_token>>::type;
    auto result = Async<R>::MakePending();
    auto state = result.state();
    MainThreadQueue* queue = &engine.mainQueue();
    engine.pool().Submit([state, queue, fn = std::move(fn)](std::stop_token poolStop) mutable {
        if (poolStop.stop_requested() || state->stop.stop_requested())
            return;
        std::stop_token token = state->stop.get_token();
        std::optional<R> value;
        if constexpr (std::is_invocable_v<F, std::stop_token>)
            value.emplace(fn(token));
        else
            value.emplace(fn());
        queue->Post([state, v = std::move(*value)]() mutable {
            if (!state->value)
                state->value.emplace(std::move(v));
        });
    });
    return result;
}

// Waits for every result; gives their values in order. Keep it in a named variable before co_await:
// GCC 12 destroys a temporary awaiter of a co_await expression twice.
template <class T>
struct WhenAll {
    std::vector<Async<T>> parts;
    bool Ready() const {
        for (auto& p : parts)
            if (!p.ready())
                return false;
        return true;
    }
    bool await_ready() const { return Ready(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto copy = parts;
        detail::RootOf(h).wait = Wait{Wait::Kind::Until, 0, 0, [copy] {
                                          for (auto& p : copy)
                                              if (!p.ready())
                                                  return false;
                                          return true;
                                      }};
    }
    std::vector<T> await_resume() {
        std::vector<T> out;
        out.reserve(parts.size());
        for (auto& p : parts)
            out.push_back(p.value());
        return out;
    }
};

}  // namespace el
