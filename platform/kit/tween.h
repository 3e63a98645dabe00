#pragma once
// Tweens: a value moved from where it is to an end value over a duration, along an ease, after a delay,
// looped or not. A tween is bound to a target (a component or an object); when the target is destroyed
// the tween dies silently, without its callbacks. Tween and Sequence are weak handles: once the tween
// has completed or been killed they read as inactive and every call on them does nothing.
//
//   el::DOScale(rect, 1.1f, 0.25).SetEase(el::Ease::OutBack).OnComplete([] { ... });
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/ease.h"

namespace el {

class Component;
class GameObject;
class TweenSystem;

enum class LoopType {
    Restart,  // every loop runs from the start value again
    Yoyo,     // every other loop runs backwards
};

namespace detail {

class SequenceCore;

// One running tween. The system owns the top-level ones, a sequence owns the tweens nested in it.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // --- settings
    double delay = 0;
    double duration = 0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    EaseCurve ease;
    bool ignoreTimeScale = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // --- what it is bound to
    const void* targetKey = nullptr;  // identity for KillTweens
    const GameObject* targetObject = nullptr;
    std::weak_ptr<const void> target;
    bool hasTarget = false;
    std::vector<std::weak_ptr<const void>> links;

    // --- state
    double elapsed = 0;  // seconds since it began, delay included
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
    SequenceCore* parent = nullptr;  // set once nested; the sequence owns this tween then
    TweenSystem* system = nullptr;

    bool Alive() const;
    bool infinite() const { return loops < 0; }
    // Delay plus every loop; for ever-looping tweens one loop counts.
    double FullDuration() const;
    double LoopsDuration() const;

    // Moves to `local` seconds after the delay: starts up if needed, applies the value, raises step
    // completions; returns true once the last loop has ended.
    bool Goto(double local, bool raiseCallbacks);
    // As a nested part of a sequence: `local` counts the delay too.
    void GotoNested(double local, bool raiseCallbacks);
    // Jumps to the end and raises the completion.
    void CompleteNow();

protected:
    // Reads where the value is now.
    virtual void Startup() = 0;
    // `loop` is the loop index, `position` the time within that loop in [0, duration].
    virtual void ApplyAt(int loop, double position) = 0;

    float EaseAt(double position, bool forward) const;

public:
    Ease fallbackEase = Ease::OutQuad;  // what Unset means for this tween

private:
    int lastLoop_ = 0;
};

// The target's path for log lines.
std::string Describe(const TweenCore& core);

template <class T>
struct Interpolate {
    static T Apply(const T& a, const T& b, float t) { return a + (b - a) * t; }
};

template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end)
        : get_(std::move(get)), set_(std::move(set)), end_(std::move(end)) {}

    // Starts from this value instead of reading the current one.
    void SetFrom(T from) {
        from_ = std::move(from);
        hasFrom_ = true;
    }

protected:
    void Startup() override { start_ = hasFrom_ ? from_ : get_(); }
    void ApplyAt(int loop, double position) override {
        bool forward = !(loopType == LoopType::Yoyo && (loop & 1));
        set_(Interpolate<T>::Apply(start_, end_, EaseAt(position, forward)));
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T end_;
    T start_{};
    T from_{};
    bool hasFrom_ = false;
};

// A timeline of tweens, intervals and callbacks, itself played like a tween (delay, loops, ease).
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // none: a callback
        std::function<void()> callback;
        double length = 0;
        double lastLocal = -1;
        bool done = false;
    };

    SequenceCore() { fallbackEase = Ease::Linear; }

    void Add(double at, const std::shared_ptr<TweenCore>& tween);
    void AddCallback(double at, std::function<void()> callback);
    void Extend(double end) { duration = std::max(duration, end); }
    double lastStart = 0;

protected:
    void Startup() override {}
    void ApplyAt(int loop, double position) override;

private:
    void Insert(Item item);
    void Play(double from, double to);
    void Rewind();

    std::vector<Item> items_;  // ordered by start time, then by when they were added
    int playedLoop_ = 0;
    double position_ = 0;  // timeline position reached so far
};

}  // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Running or waiting: not completed, not killed, its target alive.
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    // Seconds since it began (delay included) and its length (delay and every loop; one loop when
    // looping for ever).
    double Elapsed() const;
    double Duration() const;

    Tween& SetEase(EaseCurve ease);
    Tween& SetEase(Ease ease, EaseParams params);
    Tween& SetDelay(double seconds);
    // `loops` -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on real time, also while the time scale is 0.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Dies with this component or object too (besides its target).
    Tween& SetLink(const Component& owner);
    Tween& SetLink(const GameObject& owner);
    Tween& OnStart(std::function<void()> call);
    Tween& OnUpdate(std::function<void()> call);
    Tween& OnStepComplete(std::function<void()> call);
    Tween& OnComplete(std::function<void()> call);

    void Pause();
    void Play();
    // complete: jump to the end and raise the completion first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    const std::weak_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> Lock() const;
    std::weak_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the start of the last thing added.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(double at, std::function<void()> call);

private:
    detail::SequenceCore* Seq() const;
    bool Adopt(double at, const Tween& tween);
};

}  // namespace el
