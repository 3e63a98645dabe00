#pragma once
// An event with two kinds of listener, as scene data and code use them: persistent listeners (wired
// by the scene builder, the way a scene file would) and runtime listeners (added by code).
// RemoveAllListeners drops the runtime ones only. Persistent listeners run first.
#include <functional>

#include "platform/core/event.h"

namespace el {

template <class... Args>
class SceneEvent {
public:
    using Id = typename Event<Args...>::Id;
    using Handler = std::function<void(Args...)>;

    Id AddListener(Handler handler) { return runtime_.Add(std::move(handler)); }
    template <class Owner>
    Id AddListener(const std::shared_ptr<Owner>& owner, Handler handler) {
        return runtime_.Add(owner, std::move(handler));
    }
    void RemoveListener(Id id) { runtime_.Remove(id); }
    void RemoveAllListeners() { runtime_.Clear(); }

    Id AddPersistentListener(Handler handler) { return persistent_.Add(std::move(handler)); }
    void RemovePersistentListener(Id id) { persistent_.Remove(id); }

    void Invoke(Args... args) {
        persistent_.Invoke(args...);
        runtime_.Invoke(args...);
    }

    std::size_t RuntimeListenerCount() const { return runtime_.Count(); }
    std::size_t PersistentListenerCount() const { return persistent_.Count(); }

private:
    Event<Args...> persistent_;
    Event<Args...> runtime_;
};

}  // namespace el
