#pragma once
// Events with any number of handlers. Dispatch works on a snapshot, so a handler may subscribe,
// unsubscribe or destroy objects while it runs: a handler removed mid-dispatch is not called, one
// added mid-dispatch waits for the next raise. A handler bound to an owner dies with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace el {

template <class... Args>
class Event;

// Removes its handler when destroyed (or on Disconnect). Safe to outlive the event.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Subscription(Subscription&& other) noexcept : disconnect_(std::move(other.disconnect_)) {
        other.disconnect_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::move(other.disconnect_);
            other.disconnect_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Disconnect(); }

    void Disconnect() {
        if (disconnect_) {
            auto fn = std::move(disconnect_);
            disconnect_ = nullptr;
            fn();
        }
    }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Plain handler; keep the id to remove it.
    Id Add(Handler handler) { return AddSlot(std::move(handler), {}, false); }
    // Handler bound to an owner: skipped and dropped once the owner is gone.
    template <class Owner>
    Id Add(const std::shared_ptr<Owner>& owner, Handler handler) {
        return AddSlot(std::move(handler), std::weak_ptr<const void>(owner), true);
    }
    void Remove(Id id) {
        for (auto& slot : state_->slots)
            if (slot->id == id)
                slot->removed = true;
        Compact();
    }
    // RAII form of Add.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        Id id = Add(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                for (auto& slot : state->slots)
                    if (slot->id == id)
                        slot->removed = true;
            }
        });
    }
    void Clear() {
        for (auto& slot : state_->slots)
            slot->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        auto state = state_;  // the event may be destroyed by a handler
        auto snapshot = state->slots;
        ++state->dispatching;
        for (auto& slot : snapshot) {
            if (slot->removed)
                continue;
            if (slot->bound && slot->owner.expired()) {
                slot->removed = true;
                continue;
            }
            slot->handler(args...);
        }
        --state->dispatching;
        CompactState(*state);
    }
    void operator()(Args... args) { Invoke(args...); }

    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots)
            if (!slot->removed && !(slot->bound && slot->owner.expired()))
                ++n;
        return n;
    }

private:
    struct Slot {
        Id id;
        Handler handler;
        std::weak_ptr<const void> owner;
        bool bound = false;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        Id nextId = 1;
        int dispatching = 0;
    };

    Id AddSlot(Handler handler, std::weak_ptr<const void> owner, bool bound) {
        auto slot = std::make_shared<Slot>();
        slot->id = state_->nextId++;
        slot->handler = std::move(handler);
        slot->owner = std::move(owner);
        slot->bound = bound;
        state_->slots.push_back(slot);
        return slot->id;
    }
    void Compact() { CompactState(*state_); }
    static void CompactState(State& state) {
        if (state.dispatching > 0)
            return;
        std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return s->removed; });
    }

    std::shared_ptr<State> state_;
};

}  // namespace el
