#pragma once
// Behaviour attached to a GameObject. The engine calls the lifecycle hooks in this order:
// Awake (once, when its object is first active), OnEnable, Start (before its first Update), Update and
// LateUpdate each frame, OnDisable, OnDestroy. OnApplicationPause on pause and resume.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/coroutine.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"

namespace el {

class Engine;
class GameObject;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // True from the moment Destroy was requested (the object goes at the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

    template <class T>
    T* GetComponent() const;
    template <class T, class... A>
    T& AddComponent(A&&... args);

    // A weak handle to this component, typed.
    template <class T = Component>
    Ref<T> SelfRef() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Coroutines owned by this component: the first step runs at once; they stop when the component
    // is disabled, its object deactivated, or it is destroyed.
    Coroutine StartCoroutine(Co<> routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Delayed calls by name, on scaled time. Several may wait under one name; cancelling the name
    // removes them all.
    void Invoke(std::string name, double delay, std::function<void()> call);
    void InvokeRepeating(std::string name, double delay, double rate, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
};

}  // namespace el
