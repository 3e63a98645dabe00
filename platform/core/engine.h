#pragma once
// The frame loop and everything it owns: the scenes, time, the routines and delayed calls of every
// component, the main-thread queue and the worker pool. One frame, in order:
//   1 systems poll platform input       2 main-thread queue drained      3 Start of new components
//   4 Update                            5 routines resumed, delayed calls run
//   6 systems animate (tweens, particles)                                 7 LateUpdate
//   8 systems lay out                   9 systems draw (skipped on frames that do not draw)
//  10 end-of-frame waits resumed       11 systems end the frame (present)
//  12 destruction of what was marked, then a pending scene activation
//  13 end-of-frame commits (CallAtFrameEnd), so whatever a frame changed is written by its end
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene.h"
#include "platform/core/thread_pool.h"
#include "platform/core/time.h"

namespace el {

// Where a system runs among the others within each phase of the frame: lowest first; systems of the
// same priority keep the order they were added in. The phases themselves run in Engine::Step's order.
struct SystemPriority {
    static constexpr int kFrame = -200;     // the platform's frame: input polled first, screen cleared
    static constexpr int kClock = -100;     // clocks that services answer on
    static constexpr int kUi = 0;           // canvases: input delivery, animators, layout, drawing
    static constexpr int kAnimation = 100;  // tweens and particles
};

// Engine-wide work hooked into fixed points of the frame (input, tweens, layout, drawing).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Fixed for the system's life: read once when it is added.
    virtual int Priority() const { return SystemPriority::kUi; }
    virtual void PollInput(Engine&) {}
    virtual void Animate(Engine&) {}
    virtual void Layout(Engine&) {}
    virtual void Draw(Engine&) {}
    virtual void EndFrame(Engine&) {}
};

// Progress of a scene load. Progress stops at 0.9 while activation is held back.
class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class Engine;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool built_ = false;
    std::int64_t builtFrame_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

struct EngineOptions {
    unsigned workerThreads = 0;  // 0: hardware concurrency
    int targetFrameRate = 60;
    // A background scene build starts no further step once the frame has run this long (one step a
    // frame always runs, so a busy frame still gets there).
    double sceneBuildSeconds = 0.004;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- time
    const Time& time() const { return time_; }
    void SetTimeScale(double scale);
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // --- frames
    // One frame with the given real delta in seconds (scaled by the time scale, clamped).
    void Step(double realDelta);
    // Headless: `frames` frames of a fixed delta.
    void StepFrames(int frames, double delta = 1.0 / 60.0);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Focus lost (another window is in front) without a pause: the game runs on, drawing is throttled.
    void SetApplicationFocused(bool focused) { focused_ = focused; }
    bool applicationFocused() const { return focused_; }

    // Off: the frame runs without the systems' Draw (throttled or hidden windows). On by default.
    void SetDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
    bool drawEnabled() const { return drawEnabled_; }

    // True while Step runs. Work that is due by the end of the frame (saves) can then be batched.
    bool inFrame() const { return inFrame_; }
    // Wall time since this frame began (0 outside a frame): work spread over frames stops early in
    // a frame that is already busy.
    double SecondsIntoFrame() const;
    // Runs `call` once, last in this frame (after destruction and scene activation); outside a
    // frame it runs at once. Calls added while these run still run in this frame.
    void CallAtFrameEnd(std::function<void()> call);

    // --- scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Loads at the end of this frame, replacing the active scene.
    void LoadScene(const std::string& name);
    // Builds the scene at the end of frames while the current one runs (its build steps spread over
    // frames); activates it once built and allowed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    // Objects kept across scene loads live here.
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject& object);
    Event<Scene&> sceneLoaded;

    // --- objects
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Searches the active and the persistent scene by path ("Canvas/Board").
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // --- services for components and platform layers
    MainThreadQueue& mainQueue() { return mainQueue_; }
    ThreadPool& pool() { return pool_; }
    void AddSystem(std::shared_ptr<EngineSystem> system);
    void RemoveSystem(EngineSystem* system);
    // The installed system of type T, or nullptr.
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* typed = dynamic_cast<T*>(s.get()))
                return typed;
        return nullptr;
    }

    // Routines and delayed calls (components call these through their own members).
    Coroutine StartRoutine(Component& owner, Co<> routine);
    void StopRoutine(Coroutine routine);
    void StopRoutines(const Component& owner);
    void AddDelayedCall(Component& owner, std::string name, double delay, double rate,
                        std::function<void()> call);
    void CancelDelayedCalls(const Component& owner, std::string_view name);
    void CancelDelayedCalls(const Component& owner);
    bool HasDelayedCall(const Component& owner, std::string_view name) const;
    bool HasDelayedCall(const Component& owner) const;
    std::size_t RunningRoutines() const;

    // Called by GameObject/Component when objects appear or change state.
    void Register(const std::shared_ptr<Component>& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);

private:
    struct Routine;
    struct DelayedCall {
        std::weak_ptr<Component> owner;
        const Component* key;
        std::string name;
        double due;
        double rate;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    struct PendingLoad {
        std::shared_ptr<SceneLoadOperation> op;
        std::unique_ptr<Scene> scene;
        int stepsRun = 0;
    };

    void RunStarts();
    void RunUpdates(bool late);
    void ResumeRoutines(bool endOfFrame);
    void RunDelayedCalls();
    void ProcessDestroys();
    void ProcessSceneLoads();
    // False when the build failed: the load is then gone, its objects destroyed.
    bool RunBuildSteps(const std::shared_ptr<SceneLoadOperation>& op, bool sync);
    void FailLoad(const std::shared_ptr<SceneLoadOperation>& op, const std::string& why);
    void RunFrameEndCalls();
    void ActivateScene(PendingLoad& load);
    void DestroyTree(GameObject& object);
    void DestroyAll(Scene& scene);
    void SweepRoutines();
    void ForEachScene(const std::function<void(Scene&)>& fn) const;

    EngineOptions options_;
    Time time_;
    int targetFrameRate_;
    bool zeroNextDelta_ = true;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool inFrame_ = false;
    std::chrono::steady_clock::time_point frameStart_{};
    bool drawEnabled_ = true;
    std::vector<std::function<void()>> frameEndCalls_;

    MainThreadQueue mainQueue_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<PendingLoad> loads_;
    std::vector<const SceneLoadOperation*> syncLoads_;  // loads that build and activate in one frame

    std::vector<std::weak_ptr<Component>> registry_;
    std::vector<std::weak_ptr<Component>> unstarted_;
    int framesSinceSweep_ = 0;
    std::vector<std::weak_ptr<GameObject>> destroyObjects_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;
    std::vector<std::unique_ptr<Routine>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<DelayedCall> delayed_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    bool tearingDown_ = false;
    ThreadPool pool_;  // last member: joined first, before anything its jobs might post to
};

// --- template definitions needing the engine ---------------------------------------------------

template <class T>
T* Engine::FindObjectOfType() const {
    T* found = nullptr;
    ForEachScene([&](Scene& scene) {
        for (auto& root : scene.roots())
            if (!found)
                found = root->GetComponentInChildren<T>(false);
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachScene([&](Scene& scene) {
        for (auto& root : scene.roots()) {
            auto part = root->GetComponentsInChildren<T>(false);
            out.insert(out.end(), part.begin(), part.end());
        }
    });
    return out;
}

}  // namespace el
