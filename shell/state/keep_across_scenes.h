#pragma once
// Keeps its object across scene loads, for the app-wide services that do not keep themselves alive
// (the remote configuration, the analytics sink, the recipe data loader, the ads manager).
#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace el {

class KeepAcrossScenes : public Component {
protected:
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

}  // namespace el
