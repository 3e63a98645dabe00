#pragma once
// Base of the app-wide managers that exist once. The first object of T to wake becomes Instance();
// a later one destroys its whole object and its own wake goes no further. Instance() reads empty
// before the owner has woken and again once its object is destroyed, so callers test it.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace el {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return instance_.get(); }

    // Scene data: keep the object across scene loads.
    bool isDontDestroyOnLoad = false;

protected:
    // The singleton rule runs first; derived managers put their own wake in OnAwake, which a
    // duplicate never reaches.
    void Awake() final {
        if (!ClaimInstance())
            return;
        OnAwake();
    }
    virtual void OnAwake() {}

private:
    bool ClaimInstance() {
        T* current = instance_.get();
        if (current != nullptr && current != this) {
            engine().Destroy(gameObject());
            return false;
        }
        instance_ = SelfRef<T>();
        if (isDontDestroyOnLoad)
            engine().DontDestroyOnLoad(gameObject());
        return true;
    }

    static inline Ref<T> instance_;
};

}  // namespace el
