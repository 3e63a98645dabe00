/*
 * Plays clips on game objects and chooses the clip through named states, transitions and
 * parameters. The parameter setters just store values; Advance() acts on them in a fixed order:
 * move the state's time on, take at most one transition, then write the current clip's values to
 * the objects. Play() bypasses the transitions and samples at once. States are held by name and
 * looked up when needed, so current_ stays valid when the list of states grows.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace el::ui {

// --- clips ---------------------------------------------------------------------------------------

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    tracks_.push_back({std::move(path), property, nullptr, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddCurve(std::function<void(GameObject&, float)> setter, AnimationCurve curve) {
    // The property is a placeholder: Sample() checks the setter first and does not read the
    // property of a track that has one.
    tracks_.push_back({{}, AnimatedProperty::Scale, std::move(setter), std::move(curve)});
    return *this;
}

float AnimationClip::length() const {
    float len = 0;
    for (auto& t : tracks_)
        len = std::max(len, t.curve.endTime());
    return len;
}

namespace {

void Apply(GameObject& target, AnimatedProperty property, float v) {
    if (property == AnimatedProperty::Alpha) {
        // A group takes the alpha alone and the object's own graphic is left as it is; without a
        // group, Alpha goes on to the graphic below.
        if (auto* group = target.GetComponent<CanvasGroup>()) {
            group->alpha = v;
            return;
        }
    }
    if (property == AnimatedProperty::Alpha || property == AnimatedProperty::ColorR ||
        property == AnimatedProperty::ColorG || property == AnimatedProperty::ColorB) {
        auto* g = target.GetComponent<Graphic>();
        if (!g)
            return;
        Color c = g->color();
        if (property == AnimatedProperty::Alpha)
            c.a = v;
        else if (property == AnimatedProperty::ColorR)
            c.r = v;
        else if (property == AnimatedProperty::ColorG)
            c.g = v;
        else
            c.b = v;
        g->SetColor(c);
        return;
    }
    auto* rect = target.GetComponent<RectTransform>();
    if (!rect)
        return;
    // Current values are read anew for each track, so a ScaleX and a ScaleY track in one clip each
    // keep what the other wrote.
    Vector3 s = rect->localScale();
    Vector2 p = rect->anchoredPosition();
    Vector2 size = rect->sizeDelta();
    switch (property) {
        case AnimatedProperty::ScaleX:
            rect->SetLocalScale({v, s.y, s.z});
            break;
        case AnimatedProperty::ScaleY:
            rect->SetLocalScale({s.x, v, s.z});
            break;
        case AnimatedProperty::ScaleZ:
            rect->SetLocalScale({s.x, s.y, v});
            break;
        case AnimatedProperty::Scale:
            rect->SetLocalScale({v, v, s.z});
            break;
        case AnimatedProperty::PositionX:
            rect->SetAnchoredPosition({v, p.y});
            break;
        case AnimatedProperty::PositionY:
            rect->SetAnchoredPosition({p.x, v});
            break;
        case AnimatedProperty::Rotation:
            rect->SetRotation(v);
            break;
        case AnimatedProperty::SizeX:
            rect->SetSizeDelta({v, size.y});
            break;
        case AnimatedProperty::SizeY:
            rect->SetSizeDelta({size.x, v});
            break;
        default:
            break;
    }
}

}  // namespace

void AnimationClip::Sample(GameObject& root, float time) const {
    // Tracks are applied in the order they were added, so the later of two that write the same
    // property wins. A track shorter than the clip holds its last key under the default clamp mode
    // while the longer ones go on.
    for (auto& t : tracks_) {
        float v = t.curve.Evaluate(time);
        if (t.setter) {
            t.setter(root, v);
            continue;
        }
        // Looked up again at each sample; a path that finds nothing is skipped without a message.
        GameObject* target = t.path.empty() ? &root : root.Find(t.path);
        if (target)
            Apply(*target, t.property, v);
    }
}

// --- animator ------------------------------------------------------------------------------------

void Animator::OnEnable() {
    if (auto* ui = UiSystem::Find(engine()))
        ui->RegisterAnimator(*this);
}

void Animator::OnDisable() {
    if (auto* ui = UiSystem::Find(engine()))
        ui->UnregisterAnimator(*this);
}

AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // The first state becomes the default unless SetDefaultState() named one before.
    if (states_.empty() && defaultState_.empty())
        defaultState_ = name;
    states_.push_back({std::move(name), std::move(clip)});
    // The reference points into a vector whose contents the next AddState() may move, so set speed
    // or timeParameter through it before adding another state.
    return states_.back();
}

void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

Animator::Parameter& Animator::Param(const std::string& name, Parameter::Kind kind) {
    // The first setter to use a name fixes its kind. Advance() clears triggers only, so a name
    // first set through SetBool() stays set after a transition, even if SetTrigger() is used on it
    // later.
    auto [it, added] = params_.try_emplace(name);
    if (added)
        it->second.kind = kind;
    return it->second;
}

void Animator::SetTrigger(const std::string& name) {
    Param(name, Parameter::Kind::Trigger).value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    Param(name, Parameter::Kind::Trigger).value = 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.value != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    Param(name, Parameter::Kind::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.value != 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    Param(name, Parameter::Kind::Float).value = value;
}
float Animator::GetFloat(const std::string& name) const {
    // An unknown name reads as 0 and is not created, so an If condition fails on it and IfNot
    // passes.
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second.value;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Stored as a float, which is exact for whole numbers up to 16777216.
    Param(name, Parameter::Kind::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(GetFloat(name));
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name)
            return &s;
    return nullptr;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Find(current_);
    float len = s && s->clip ? s->clip->length() : 0;
    // Not wrapped for a loop: 5 seconds into a 2 second clip gives 2.5. A state without a clip, or
    // with one of no length, counts as finished at 1.
    return len > 0 ? stateTime_ / len : 1;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Find(state)) {
        Log::Warning("Animator has no state: " + state);
        return;
    }
    // Enter() sets just the name and time; sampling right after it shows the new pose without
    // waiting for the next Advance().
    Enter(state, normalizedTime);
    Sample();
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    current_ = name;
    const AnimatorState* s = Find(name);
    float len = s && s->clip ? s->clip->length() : 0;
    stateTime_ = normalizedTime * len;
}

bool Animator::Satisfied(const AnimatorTransition& t) const {
    // At normal speed an exit time of 1.5 on a 2 second clip is met after 3 seconds, looping or
    // not, since stateTime_ keeps growing past the end.
    if (t.hasExitTime && normalizedTime() < t.exitTime)
        return false;
    if (!t.hasExitTime && t.conditions.empty())
        return false;  // would fire every frame
    for (auto& c : t.conditions) {
        float v = GetFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::Advance(double deltaTime) {
    if (current_.empty()) {
        if (defaultState_.empty() || !Find(defaultState_))
            return;
        // deltaTime is not added on the call that enters the default state, so that state begins
        // at time 0.
        Enter(defaultState_, 0);
    } else {
        const AnimatorState* s = Find(current_);
        // Both speeds multiply: 0.1 seconds at animator speed 2 and state speed 0.5 adds 0.1. A
        // state with a time parameter keeps the time it was entered with, so normalizedTime()
        // stands still in it.
        if (s && s->timeParameter.empty())
            stateTime_ += static_cast<float>(deltaTime) * speed * s->speed;
    }
    // Transitions from any state are tested first, then those of the current state; one per frame.
    const AnimatorTransition* fired = nullptr;
    for (int pass = 0; pass < 2 && !fired; ++pass)
        for (auto& t : transitions_) {
            bool anyState = t.from.empty();
            if ((pass == 0) != anyState)
                continue;
            if (!anyState && t.from != current_)
                continue;
            // Without this, a transition from any state whose condition stays true, such as a
            // bool, would restart its own target on each call.
            if (anyState && t.to == current_ && !t.canTransitionToSelf)
                continue;
            if (Satisfied(t)) {
                fired = &t;
                break;
            }
        }
    if (fired) {
        // Triggers named in the fired transition are used up; others stay set for a later call,
        // and bools and numbers keep their values.
        for (auto& c : fired->conditions)
            if (auto it = params_.find(c.parameter);
                it != params_.end() && it->second.kind == Parameter::Kind::Trigger)
                it->second.value = 0;
        // Time past the exit point is not carried over, and the old clip is not sampled again:
        // properties the new clip does not write keep their last value.
        Enter(fired->to, 0);
    }
    Sample();
}

void Animator::Sample() {
    const AnimatorState* s = Find(current_);
    if (!s || !s->clip)
        return;
    float len = s->clip->length();
    // Wrapping changes this copy and not stateTime_, which normalizedTime() needs whole. At 5
    // seconds a 2 second loop shows time 1 and a one-shot clip holds at 2. A time parameter of
    // 0.25 shows that clip at 0.5 seconds, and values outside 0 to 1 stop at the ends.
    float t = stateTime_;
    if (!s->timeParameter.empty())
        t = std::clamp(GetFloat(s->timeParameter), 0.0f, 1.0f) * len;
    else if (s->clip->loop() && len > 0)
        t = std::fmod(t, len);
    else
        t = std::min(t, len);
    s->clip->Sample(gameObject(), t);
}

}  // namespace el::ui
