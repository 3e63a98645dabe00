#pragma once
// A scene: the root objects built for one scene name. Scenes are built by code (a builder per name);
// while a scene is being loaded in the background its objects exist but do not wake.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace el {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    // True once the scene is activated: only then do its objects wake, start and update.
    bool isLoaded() const { return live_; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace el
