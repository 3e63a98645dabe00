#pragma once
// The engine system that advances every tween in the animate phase of the frame, and the entry points
// game code calls. Tweens created before the animate phase of a frame advance in that frame; tweens
// created by a tween's callback start in the next one.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kit/tween.h"

namespace el {

class TweenSystem final : public EngineSystem {
public:
    // Systems are made for one engine; this one needs nothing of it beyond the Animate calls.
    explicit TweenSystem(Engine&) {}

    // The engine's tween system, installed on first use.
    static TweenSystem& Of(Engine& engine);
    // The installed one or nullptr (for calls that must not install it, such as kills during shutdown).
    static TweenSystem* Find(Engine& engine);

    void Animate(Engine& engine) override;
    int Priority() const override { return SystemPriority::kAnimation; }

    // What Ease::Unset means for tweens made from now on.
    Ease defaultEase = Ease::OutQuad;

    // A value tween bound to `target` (nullptr: unbound; give it a SetLink then).
    template <class T>
    Tween To(const Component* target, std::function<T()> get, std::function<void(const T&)> set, T end,
             double duration);
    template <class T>
    Tween To(const GameObject* target, std::function<T()> get, std::function<void(const T&)> set, T end,
             double duration);
    Sequence NewSequence(const Component* target);
    Sequence NewSequence(const GameObject* target);

    // Stops the running tweens whose target is `target` (sequences included, not tweens nested in
    // them). complete: they jump to their end and raise their completion first. Returns how many.
    int Kill(const void* target, bool complete);
    // The same for every component and object of a subtree.
    int KillInTree(const GameObject& root, bool complete);
    int Count(const void* target) const;
    // Top-level tweens and sequences running or waiting.
    std::size_t ActiveCount() const;

    static const void* Key(const Component& c) { return &c; }
    static const void* Key(const GameObject& o) { return &o; }

private:
    void Bind(detail::TweenCore& core, const Component* target);
    void Bind(detail::TweenCore& core, const GameObject* target);
    Tween Adopt(std::shared_ptr<detail::TweenCore> core, double duration);
    void Advance(detail::TweenCore& core, double dt);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> incoming_;  // made while animating
    bool animating_ = false;
};

template <class T>
Tween TweenSystem::To(const Component* target, std::function<T()> get, std::function<void(const T&)> set,
                      T end, double duration) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), std::move(end));
    Bind(*core, target);
    return Adopt(std::move(core), duration);
}

template <class T>
Tween TweenSystem::To(const GameObject* target, std::function<T()> get, std::function<void(const T&)> set,
                      T end, double duration) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), std::move(end));
    Bind(*core, target);
    return Adopt(std::move(core), duration);
}

// --- what game code calls ----------------------------------------------------------------------

// A value of any type with + - and * float (or an Interpolate specialisation), read by `get` when the
// tween starts (after its delay) and written by `set` every frame. Dies with `target`.
template <class T>
Tween DOTo(Component& target, std::function<T()> get, std::function<void(const T&)> set, T end,
           double duration) {
    return TweenSystem::Of(target.engine())
        .To<T>(&target, std::move(get), std::move(set), std::move(end), duration);
}
template <class T>
Tween DOTo(GameObject& target, std::function<T()> get, std::function<void(const T&)> set, T end,
           double duration) {
    return TweenSystem::Of(target.engine())
        .To<T>(&target, std::move(get), std::move(set), std::move(end), duration);
}

// A float from `from` to `to` handed to `onValue` every frame; bound to `owner`.
Tween DOVirtualFloat(Component& owner, float from, float to, double duration,
                     std::function<void(float)> onValue);
// `call` after `delay` seconds (scaled unless ignoreTimeScale); dies with `owner`.
Tween DelayedCall(Component& owner, double delay, std::function<void()> call, bool ignoreTimeScale = false);

Sequence NewSequence(Component& owner);
Sequence NewSequence(GameObject& owner);

// Stops the target's tweens; complete: they jump to their end and raise their completion first.
int KillTweens(const Component& target, bool complete = false);
int KillTweens(const GameObject& target, bool complete = false);
// Every tween whose target is in this subtree (a pooled tile and its images).
int KillTweensInTree(const GameObject& root, bool complete = false);
bool IsTweening(const Component& target);
bool IsTweening(const GameObject& target);

}  // namespace el
