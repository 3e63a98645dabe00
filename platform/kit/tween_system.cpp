/*
 * Creates tweens and sequences, steps them once a frame and stops them on request. A new core is
 * bound to its target, then adopted into one of two lists, and callers get only weak handles to
 * it. While the frame's pass runs, new cores wait in a second list, so the list being walked does
 * not grow. Killing just sets a flag; the pass erases flagged cores at its end, so queries and
 * kills must skip them until then.
 */
#include "platform/kit/tween_system.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace el {
namespace {

// Slack for rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1.0, yet
// must end a delay of 1 second.
constexpr double kEpsilon = 1e-9;
// Gathers the address of each object in the subtree and of its components: a root with two
// components and one child with one component gives 3 + 2 = 5 keys.
void CollectTree(const GameObject& node, std::unordered_set<const void*>& keys) {
    keys.insert(TweenSystem::Key(node));
    for (auto& c : node.components())
        keys.insert(TweenSystem::Key(*c));
    for (auto& child : node.children())
        CollectTree(*child, keys);
}

}  // namespace

TweenSystem* TweenSystem::Find(Engine& engine) {
    return engine.GetSystem<TweenSystem>();
}

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* found = Find(engine))
        return *found;
    auto system = std::make_shared<TweenSystem>(engine);
    engine.AddSystem(system);
    return *system;
}

// The raw address serves only for comparison, while the weak pointer tells whether the target
// still lives and does not prolong its life.
void TweenSystem::Bind(detail::TweenCore& core, const Component* target) {
    core.system = this;
    // Overwrites the fallback set by the core's constructor, so sequences must be picked out here.
    // They stay linear because any other ease would warp the timing of the tweens inside them.
    core.fallbackEase = dynamic_cast<detail::SequenceCore*>(&core) ? Ease::Linear : defaultEase;
    if (!target)
        return;
    core.targetKey = Key(*target);
    core.targetObject = &target->gameObject();
    core.target = std::weak_ptr<const void>(target->weak_from_this());
    core.hasTarget = true;
}

void TweenSystem::Bind(detail::TweenCore& core, const GameObject* target) {
    core.system = this;
    core.fallbackEase = dynamic_cast<detail::SequenceCore*>(&core) ? Ease::Linear : defaultEase;
    if (!target)
        return;
    core.targetKey = Key(*target);
    core.targetObject = target;
    core.target = std::weak_ptr<const void>(target->weak_from_this());
    core.hasTarget = true;
}

// Negative durations become 0. The handle is made before the push, which moves the shared pointer
// away.
Tween TweenSystem::Adopt(std::shared_ptr<detail::TweenCore> core, double duration) {
    core->duration = std::max(0.0, duration);
    Tween handle(core);
    (animating_ ? incoming_ : tweens_).push_back(std::move(core));
    return handle;
}

// Starts with length 0; SequenceCore::Extend raises it as the timeline is filled.
Sequence TweenSystem::NewSequence(const Component* target) {
    auto core = std::make_shared<detail::SequenceCore>();
    Bind(*core, target);
    Tween handle = Adopt(core, 0);
    return Sequence(handle.core());
}

Sequence TweenSystem::NewSequence(const GameObject* target) {
    auto core = std::make_shared<detail::SequenceCore>();
    Bind(*core, target);
    Tween handle = Adopt(core, 0);
    return Sequence(handle.core());
}

// Time beyond the delay is not lost: with a delay of 0.5 and elapsed at 0.52, the tween is placed
// at 0.02. The clamp to 0 covers the case let through by kEpsilon.
void TweenSystem::Advance(detail::TweenCore& core, double dt) {
    core.elapsed += dt;
    if (core.elapsed < core.delay - kEpsilon)
        return;
    bool finished = core.Goto(std::max(0.0, core.elapsed - core.delay), true);
    // The setter or a callback run by Goto may have killed this tween, and then neither update nor
    // completion may follow.
    if (core.killed)
        return;
    if (core.onUpdate)
        core.onUpdate();
    if (!finished || core.killed)
        return;
    // Flagged before the callback runs, so its handle already reads as inactive there and a kill
    // from inside passes it over.
    core.completed = true;
    core.killed = true;
    if (core.onComplete) {
        // Called through a copy, which stays intact even if core.onComplete is replaced meanwhile.
        auto call = core.onComplete;
        call();
    }
}

void TweenSystem::Animate(Engine& engine) {
    const double scaled = engine.time().deltaTime;
    const double real = engine.time().unscaledDeltaTime;
    animating_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        auto core = tweens_[i];  // a callback may add tweens (they wait in incoming_)
        // Nested tweens are moved by their sequence; stepping them here too would advance them
        // twice.
        if (core->killed || core->parent || core->paused)
            continue;
        if (!core->Alive()) {
            core->killed = true;  // its target is gone: no callbacks into it
            continue;
        }
        Advance(*core, core->ignoreTimeScale ? real : scaled);
    }
    animating_ = false;
    // Erased only after the loop, which walks by index. Nested tweens leave the list as well,
    // since the sequence's items share ownership of them.
    std::erase_if(tweens_, [](auto& core) { return core->killed || core->parent; });
    for (auto& core : incoming_)
        tweens_.push_back(std::move(core));
    incoming_.clear();
}

// Matches by exact address, so killing an object's tweens leaves those bound to its components. A
// null target matches the unbound tweens.
int TweenSystem::Kill(const void* target, bool complete) {
    int killed = 0;
    auto visit = [&](std::vector<std::shared_ptr<detail::TweenCore>>& list) {
        // Completing may start new tweens on the same target; those stay.
        auto snapshot = list;
        for (auto& core : snapshot) {
            if (core->killed || core->parent || core->targetKey != target)
                continue;
            // A tween whose target is gone is not completed, as that would write to a dead object,
            // but it still counts as killed.
            if (complete && core->Alive())
                core->CompleteNow();
            core->killed = true;
            ++killed;
        }
    };
    visit(tweens_);
    visit(incoming_);
    return killed;
}

// Keys and tweens are both captured before anything completes, so callbacks that change the tree
// or start tweens do not alter what gets killed. Unbound tweens are left out.
int TweenSystem::KillInTree(const GameObject& root, bool complete) {
    std::unordered_set<const void*> keys;
    CollectTree(root, keys);
    int killed = 0;
    auto snapshot = tweens_;
    snapshot.insert(snapshot.end(), incoming_.begin(), incoming_.end());
    for (auto& core : snapshot) {
        if (core->killed || core->parent || !core->targetKey || !keys.count(core->targetKey))
            continue;
        if (complete && core->Alive())
            core->CompleteNow();
        core->killed = true;
        ++killed;
    }
    return killed;
}

// Includes tweens still waiting in incoming_, so one started by a callback is seen at once. Dead
// targets are checked here because their tweens linger until the next pass.
int TweenSystem::Count(const void* target) const {
    int n = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& core : *list)
            if (!core->killed && !core->parent && core->targetKey == target && core->Alive())
                ++n;
    return n;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (auto& core : *list)
            if (!core->killed && !core->parent && core->Alive())
                ++n;
    return n;
}

// --- free functions --------------------------------------------------------------------------

Tween DOVirtualFloat(Component& owner, float from, float to, double duration,
                     std::function<void(float)> onValue) {
    // No real property lies behind the value, so a shared float plays that part for both getter
    // and setter.
    auto holder = std::make_shared<float>(from);
    Tween tween = DOTo<float>(
        owner, [holder] { return *holder; },
        [holder, onValue = std::move(onValue)](const float& v) {
            *holder = v;
            if (onValue)
                onValue(v);
        },
        to, duration);
    // The cast holds because DOTo<float> builds a ValueTween<float>.
    if (auto core = tween.core().lock())
        static_cast<detail::ValueTween<float>&>(*core).SetFrom(from);
    return tween;
}

// A sequence holding one callback at time 0, so the delay does all the waiting. Returning it as a
// Tween loses nothing, because Sequence adds no fields.
Tween DelayedCall(Component& owner, double delay, std::function<void()> call, bool ignoreTimeScale) {
    Sequence seq = NewSequence(owner);
    seq.AppendCallback(std::move(call));
    seq.SetDelay(delay).SetUpdate(ignoreTimeScale);
    return seq;
}

Sequence NewSequence(Component& owner) {
    return TweenSystem::Of(owner.engine()).NewSequence(&owner);
}

Sequence NewSequence(GameObject& owner) {
    return TweenSystem::Of(owner.engine()).NewSequence(&owner);
}

// Without an installed system there can be no tweens, hence 0.
int KillTweens(const Component& target, bool complete) {
    auto* system = TweenSystem::Find(target.engine());
    return system ? system->Kill(TweenSystem::Key(target), complete) : 0;
}

int KillTweens(const GameObject& target, bool complete) {
    auto* system = TweenSystem::Find(target.engine());
    return system ? system->Kill(TweenSystem::Key(target), complete) : 0;
}

int KillTweensInTree(const GameObject& root, bool complete) {
    auto* system = TweenSystem::Find(root.engine());
    return system ? system->KillInTree(root, complete) : 0;
}

bool IsTweening(const Component& target) {
    auto* system = TweenSystem::Find(target.engine());
    return system && system->Count(TweenSystem::Key(target)) > 0;
}

bool IsTweening(const GameObject& target) {
    auto* system = TweenSystem::Find(target.engine());
    return system && system->Count(TweenSystem::Key(target)) > 0;
}

}  // namespace el
