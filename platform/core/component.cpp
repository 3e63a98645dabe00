/*
 * Passes a component's coroutines and delayed calls to the engine, naming the component as their
 * owner, and handles switching it on and off. The engine is reached through the game object, so
 * the component must be attached before these calls are made.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace el {

Engine& Component::engine() const {
    return gameObject_->engine();
}

const Time& Component::time() const {
    return engine().time();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // Taken before the flag changes, since isActiveAndEnabled reads it. A component that has not
    // awoken gives false here, so it gets no OnDisable.
    bool wasActive = isActiveAndEnabled();
    enabled_ = enabled;
    // On an inactive object only the flag changes; no hook runs.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_)
        return;
    if (enabled) {
        engine().ActivateComponent(*this);
    } else if (wasActive) {
        OnDisable();  // the flag is already down, so the engine's deactivation would skip the hook
        engine().StopRoutines(*this);
    }
}

Coroutine Component::StartCoroutine(Co<> routine) {
    return engine().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
    engine().StopRoutine(routine);
}

void Component::StopAllCoroutines() {
    engine().StopRoutines(*this);
}

void Component::Invoke(std::string name, double delay, std::function<void()> call) {
    // The rate of -1 is what sets a single call apart from InvokeRepeating.
    engine().AddDelayedCall(*this, std::move(name), delay, -1, std::move(call));
}

void Component::InvokeRepeating(std::string name, double delay, double rate, std::function<void()> call) {
    engine().AddDelayedCall(*this, std::move(name), delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    engine().CancelDelayedCalls(*this, name);
}

void Component::CancelInvoke() {
    engine().CancelDelayedCalls(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return engine().HasDelayedCall(*this, name);
}

bool Component::IsInvoking() const {
    return engine().HasDelayedCall(*this);
}

}  // namespace el
