#pragma once
// A small state machine of animation clips driven by parameters (triggers, bools, floats, ints).
// A clip is a set of curves, each writing one property of an object under the animator (scale,
// position, rotation, alpha, colour, size) or calling a setter. Animators advance in the frame's
// animate phase, after every Update, so a trigger set in Update plays the same frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/animation_curve.h"

namespace el::ui {

enum class AnimatedProperty {
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,      // x and y together
    PositionX,  // anchored position
    PositionY,
    Rotation,
    SizeX,  // size delta
    SizeY,
    Alpha,  // a CanvasGroup's alpha when the object has one, else its graphic's colour alpha
    ColorR,
    ColorG,
    ColorB,
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, bool loop = false) : name_(std::move(name)), loop_(loop) {}

    // `path` is relative to the animator's object ("" is the object itself, "Icon/Glow" a descendant).
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    // Any other property: the setter is given the animator's object and the curve's value.
    AnimationClip& AddCurve(std::function<void(GameObject& root, float value)> setter, AnimationCurve curve);

    const std::string& name() const { return name_; }
    bool loop() const { return loop_; }
    // The last key time of all curves.
    float length() const;
    void Sample(GameObject& root, float time) const;

private:
    struct Track {
        std::string path;
        AnimatedProperty property = AnimatedProperty::Scale;
        std::function<void(GameObject&, float)> setter;
        AnimationCurve curve;
    };
    std::string name_;
    bool loop_;
    std::vector<Track> tracks_;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    // When set, the clip is not played over time but shown at (parameter value x length).
    std::string timeParameter;
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    // Parameters appear on first use; a trigger stays set until a transition consumes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    void Play(const std::string& state, float normalizedTime = 0);
    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    float normalizedTime() const;

    // Called by the UI system once a frame; tests may call it to step an animator alone.
    void Advance(double deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        enum class Kind { Trigger, Bool, Float, Int } kind = Kind::Float;
        float value = 0;
    };
    const AnimatorState* Find(const std::string& name) const;
    bool Satisfied(const AnimatorTransition& t) const;
    void Enter(const std::string& name, float normalizedTime);
    void Sample();
    Parameter& Param(const std::string& name, Parameter::Kind kind);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, Parameter> params_;
    std::string defaultState_;
    std::string current_;
    float stateTime_ = 0;
};

}  // namespace el::ui
