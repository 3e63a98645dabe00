/*
 * Turns elapsed time into eased values and callbacks, for single tweens and for sequences of them.
 * Goto splits a time into a loop number and a position inside that loop and hands both to ApplyAt;
 * a sequence's ApplyAt moves a playhead, and Play gives its children their own local times through
 * GotoNested, so sequences can nest. User callbacks run in the middle of this and may kill the
 * tween, which is why `killed` is tested again after them. Handles hold the core weakly, and their
 * setters do nothing once it is gone or killed.
 */
#include "platform/kit/tween.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"

namespace el {
namespace detail {
namespace {

// Frame deltas add up with rounding error: 15 frames of 1/60 s must end a 0.25 s tween.
constexpr double kEpsilon = 1e-9;
// A long stall over a tiny looping tween must not run its step callback thousands of times.
constexpr int kMaxStepCallbacks = 64;

}  // namespace

std::string Describe(const TweenCore& core) {
    // targetObject is followed only after Alive has found the target still there.
    if (core.hasTarget && core.Alive() && core.targetObject)
        return core.targetObject->Path();
    return "no target";
}

bool TweenCore::Alive() const {
    if (hasTarget && target.expired())
        return false;
    // One expired link is enough to stop the tween, even while its target lives.
    for (auto& link : links)
        if (link.expired())
            return false;
    return true;
}

double TweenCore::LoopsDuration() const {
    return duration * (infinite() ? 1 : std::max(loops, 1));
}

double TweenCore::FullDuration() const {
    return delay + LoopsDuration();
}

float TweenCore::EaseAt(double position, bool forward) const {
    // A zero duration counts as already at its end. Backwards mirrors the time before easing:
    // position 0.5 of 2 gives t 0.25, or 0.75 when not forward.
    double t = duration > 0 ? std::clamp(position / duration, 0.0, 1.0) : 1.0;
    if (!forward)
        t = 1 - t;
    return ease(static_cast<float>(t), fallbackEase);
}

// `local` excludes the delay. Startup is put off until this first call, and the result is true
// once the last loop has ended, which an endless tween never reports.
bool TweenCore::Goto(double local, bool raiseCallbacks) {
    if (!started) {
        started = true;
        Startup();
        if (raiseCallbacks && onStart)
            onStart();
        if (killed)
            return false;
    }
    int count = infinite() ? -1 : std::max(loops, 1);
    int loop = 0;
    double position = 0;
    bool finished = false;
    if (duration <= 0) {
        loop = count < 0 ? 0 : count - 1;
        finished = count > 0;
    } else if (count > 0 && local >= duration * count - kEpsilon) {
        loop = count - 1;
        position = duration;
        finished = true;
    } else {
        double cycles = std::max(0.0, local) / duration;
        // The epsilon stops rounding from holding back a loop: 0.3 / 0.1 comes out just under 3,
        // yet must count as loop 3. The position is then a hair below 0, hence the clamp.
        loop = static_cast<int>(std::floor(cycles + kEpsilon));
        position = std::clamp(local - loop * duration, 0.0, duration);
    }
    // Loop ends passed since the last call, the final one included: from loop 0 to loop 2 gives 2.
    // Going back gives a negative number, so no step callback runs.
    int crossed = loop - lastLoop_ + (finished ? 1 : 0);
    lastLoop_ = loop;
    ApplyAt(loop, position);
    if (raiseCallbacks && onStepComplete)
        for (int i = 0; i < std::min(crossed, kMaxStepCallbacks) && !killed; ++i)
            onStepComplete();
    return finished;
}

// `local` includes the delay here: with a delay of 0.5, a local time of 0.8 reaches Goto as 0.3.
void TweenCore::GotoNested(double local, bool raiseCallbacks) {
    if (local < delay - kEpsilon) {
        // Before its delay: a tween already started (the sequence is going back) shows its start.
        if (started)
            Goto(0, false);
        return;
    }
    Goto(local - delay, raiseCallbacks);
    if (raiseCallbacks && onUpdate && !killed)
        onUpdate();
}

void TweenCore::CompleteNow() {
    if (killed)
        return;
    // An endless tween has no last loop to go to, so it lands on the end of its first one, without
    // start or step callbacks.
    if (infinite()) {
        if (!started) {
            started = true;
            Startup();
        }
        ApplyAt(0, duration);
    } else {
        Goto(LoopsDuration(), true);
    }
    if (killed)
        return;
    if (onUpdate)
        onUpdate();
    // Both flags are set before the callback, so a handle used inside it already finds the tween
    // inactive.
    completed = true;
    killed = true;
    if (onComplete) {
        auto call = onComplete;
        call();
    }
}

// --- sequences -------------------------------------------------------------------------------

void SequenceCore::Insert(Item item) {
    // upper_bound puts an item after those with the same time, so simultaneous items run in the
    // order they were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](double t, const Item& other) { return t < other.at; });
    items_.insert(at, std::move(item));
}

void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween) {
    if (tween->infinite()) {
        Log::Warning("A tween looping for ever plays one loop inside a sequence: " +
                     detail::Describe(*tween));
        tween->loops = 1;
    }
    tween->parent = this;
    Item item;
    item.at = std::max(0.0, at);
    item.tween = tween;
    // Measured once, after the loop count is settled: a delay or loop count set on the child later
    // does not change its slot.
    item.length = tween->FullDuration();
    lastStart = item.at;
    Extend(item.at + item.length);
    Insert(std::move(item));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    Item item;
    item.at = std::max(0.0, at);
    item.callback = std::move(callback);
    lastStart = item.at;
    Extend(item.at);
    Insert(std::move(item));
}

// Moves the playhead over the sorted items. Forwards, `from` only tells the direction: `done` and
// `lastLocal` decide what still has to run, so an item jumped over by a long frame is caught up.
void SequenceCore::Play(double from, double to) {
    if (to >= from) {
        for (std::size_t i = 0; i < items_.size() && !killed; ++i) {
            Item& item = items_[i];
            if (item.at > to + kEpsilon)
                break;
            if (!item.tween) {
                if (!item.done) {
                    item.done = true;
                    if (item.callback) {
                        auto call = item.callback;
                        call();
                    }
                }
                continue;
            }
            auto tween = item.tween;  // a callback may clear the sequence
            if (tween->killed || !tween->Alive())
                continue;
            double local = std::min(to - item.at, item.length);
            // A child resting at its end keeps the same local time and is not applied again.
            if (local == item.lastLocal && tween->started)
                continue;
            item.lastLocal = local;
            tween->GotoNested(local, true);
            // Goto only reports the end, so a child's completion is raised here. The child is not
            // killed, as another loop may replay it.
            if (!item.done && local >= item.length - kEpsilon) {
                item.done = true;
                if (tween->onComplete && !tween->killed) {
                    auto call = tween->onComplete;
                    call();
                }
            }
        }
        return;
    }
    // Backwards (the return half of a yoyo loop): later items first.
    for (std::size_t n = items_.size(); n-- > 0 && !killed;) {
        Item& item = items_[n];
        if (!item.tween) {
            // Fires when the playhead passes back over it: moving from 1.0 to 0.4 runs a callback
            // at 0.7. Clearing `done` lets the next forward pass run it again.
            if (item.done && item.at > to + kEpsilon && item.at <= from + kEpsilon) {
                item.done = false;
                if (item.callback) {
                    auto call = item.callback;
                    call();
                }
            }
            continue;
        }
        auto tween = item.tween;
        if (!tween->started || tween->killed || !tween->Alive())
            continue;
        double local = std::clamp(to - item.at, 0.0, item.length);
        if (local == item.lastLocal)
            continue;
        item.lastLocal = local;
        tween->GotoNested(local, true);
        if (local < item.length - kEpsilon)
            item.done = false;
    }
}

void SequenceCore::Rewind() {
    // Last to first, so where children drive the same value, the start of the earliest is what
    // remains.
    for (std::size_t n = items_.size(); n-- > 0;) {
        Item& item = items_[n];
        item.done = false;
        // Matches no time inside the item, so the next pass applies it afresh.
        item.lastLocal = -1;
        if (item.tween && item.tween->started && !item.tween->killed && item.tween->Alive()) {
            item.tween->Goto(0, false);
        }
    }
}

void SequenceCore::ApplyAt(int loop, double position) {
    // Eases the sequence's own time into a playhead position, reversed in odd yoyo cycles: with
    // duration 2 and linear ease, 0.5 into cycle 1 gives 1.5. The clamp cuts off eases that
    // overshoot.
    auto Mapped = [this](int cycle, double at) {
        bool forward = !(loopType == LoopType::Yoyo && (cycle & 1));
        return std::clamp(EaseAt(at, forward) * duration, 0.0, duration);
    };
    if (loop != playedLoop_) {
        // Finish the cycle that was playing, then carry on in the new one; a long stall over many
        // short cycles is played as its last two.
        int first = std::max(playedLoop_, loop - 2);
        // With cycle 0 playing and loop now 5, `first` is 3, so cycles 3 and 4 are played out
        // before 5 begins.
        for (int cycle = first; cycle < loop && !killed; ++cycle) {
            double end = Mapped(cycle, duration);
            Play(cycle == playedLoop_ ? position_ : Mapped(cycle, 0), end);
            position_ = end;
            if (loopType == LoopType::Restart) {
                Rewind();
                position_ = 0;
            }
        }
        playedLoop_ = loop;
        if (killed)
            return;
        if (loopType == LoopType::Yoyo)
            position_ = Mapped(loop, 0);
    }
    double to = Mapped(loop, position);
    Play(position_, to);
    position_ = to;
}

}  // namespace detail

// --- handles ---------------------------------------------------------------------------------

std::shared_ptr<detail::TweenCore> Tween::Lock() const {
    // A killed core counts as gone even while something still owns it; Elapsed and Duration skip
    // this test and can still read it.
    auto core = core_.lock();
    if (core && core->killed)
        return nullptr;
    return core;
}

bool Tween::IsActive() const {
    auto core = Lock();
    return core && core->Alive();
}

bool Tween::IsPlaying() const {
    auto core = Lock();
    return core && core->Alive() && !core->paused;
}

double Tween::Elapsed() const {
    auto core = core_.lock();
    return core ? core->elapsed : 0;
}

double Tween::Duration() const {
    auto core = core_.lock();
    return core ? core->FullDuration() : 0;
}

Tween& Tween::SetEase(EaseCurve ease) {
    if (auto core = Lock())
        core->ease = std::move(ease);
    return *this;
}

Tween& Tween::SetEase(Ease ease, EaseParams params) {
    return SetEase(EaseCurve(ease, params));
}

Tween& Tween::SetDelay(double seconds) {
    if (auto core = Lock())
        core->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto core = Lock()) {
        // Any negative count is stored as -1, and 0 becomes 1.
        core->loops = loops < 0 ? -1 : std::max(loops, 1);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto core = Lock())
        core->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetLink(const Component& owner) {
    // The link is weak and does not keep the owner alive. The owner must already be held by a
    // shared_ptr, otherwise the link is empty and counts as expired at once.
    if (auto core = Lock())
        core->links.push_back(std::weak_ptr<const void>(owner.weak_from_this()));
    return *this;
}

Tween& Tween::SetLink(const GameObject& owner) {
    if (auto core = Lock())
        core->links.push_back(std::weak_ptr<const void>(owner.weak_from_this()));
    return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
    if (auto core = Lock())
        core->onStart = std::move(call);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
    if (auto core = Lock())
        core->onUpdate = std::move(call);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> call) {
    if (auto core = Lock())
        core->onStepComplete = std::move(call);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto core = Lock())
        core->onComplete = std::move(call);
    return *this;
}

void Tween::Pause() {
    if (auto core = Lock())
        core->paused = true;
}

void Tween::Play() {
    if (auto core = Lock())
        core->paused = false;
}

void Tween::Kill(bool complete) {
    auto core = Lock();
    if (!core)
        return;
    // Completion is skipped when the target or a link has gone; the tween is then just killed.
    if (complete && core->Alive())
        core->CompleteNow();
    core->killed = true;
}

detail::SequenceCore* Sequence::Seq() const {
    auto core = Lock();
    return core ? dynamic_cast<detail::SequenceCore*>(core.get()) : nullptr;
}

bool Sequence::Adopt(double at, const Tween& tween) {
    auto* seq = Seq();
    auto child = tween.core().lock();
    if (!seq)
        return false;
    if (!child || child->killed) {
        Log::Warning("A sequence was given a tween that is no longer running: " + detail::Describe(*seq));
        return false;
    }
    // A child must be fresh, since from here on the sequence alone sets its time. A refusal leaves
    // the sequence unchanged.
    if (child->parent || child->started || child.get() == seq) {
        Log::Warning("A sequence was given a tween that already runs elsewhere: " + detail::Describe(*child));
        return false;
    }
    seq->Add(at, child);
    return true;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* seq = Seq())
        Adopt(seq->duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Starts together with the item added last, whether that was appended, inserted or a callback.
    if (auto* seq = Seq())
        Adopt(seq->lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween) {
    Adopt(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (auto* seq = Seq()) {
        // The gap counts as the last item: after 1 s of content and a 0.5 s interval, Join starts
        // at 1 and Append at 1.5.
        seq->lastStart = seq->duration;
        seq->duration += std::max(0.0, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    // A callback takes no time, so whatever is appended next starts at the same moment.
    if (auto* seq = Seq())
        seq->AddCallback(seq->duration, std::move(call));
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> call) {
    if (auto* seq = Seq())
        seq->AddCallback(at, std::move(call));
    return *this;
}

}  // namespace el
