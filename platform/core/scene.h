#pragma once
// A scene: the root objects built for one scene name. Scenes are built by code (a builder per name);
// while a scene is being loaded in the background its objects exist but do not wake. A large scene
// is built in steps: a background load runs them over several frames, each frame only while it is
// young, so the scene showing meanwhile keeps its pace.
#include <deque>
#include <functional>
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

    // Runs after the builder (or the step) that adds it, before what that one's caller added later;
    // in a later frame when this frame's share of building is spent. On a live scene it runs at once.
    void AddBuildStep(std::function<void()> step);
    // The build is complete only once `ready` holds (work on other threads); steps added after it
    // wait for it. A load that activates in its own frame calls `finish` instead, which must make
    // the work complete.
    void AddBuildWait(std::function<bool()> ready, std::function<void()> finish);

private:
    struct BuildStep {
        std::function<void()> run;
        std::function<bool()> ready;  // a wait when set; `run` then finishes it at once
    };
    void AddStep(BuildStep step);

    friend class Engine;
    friend class GameObject;

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::deque<BuildStep> steps_;
    std::size_t insertAt_ = 0;  // where the running step's own steps go: right after it, in order
};

}  // namespace el
