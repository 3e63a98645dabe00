/*
 * Runs the frame loop and decides when each component hook, routine, delayed call and scene load
 * gets its turn. Step advances the clocks and then goes through the phases in a fixed order. Work
 * requested in between is mostly only marked or queued: destroys, loads and stopped routines are
 * carried out near the end of the frame, when the passes over those lists are over. Hooks can add
 * components, routines and calls while a list is being walked, so the loops go by index or over
 * copies, and cancelled entries stay in place until a sweep.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"

namespace el {

// Held by unique_ptr in routines_, because the promises of its coroutine frames point at `root`:
// that address must not change when the vector grows.
struct Engine::Routine {
    std::uint64_t id;
    std::weak_ptr<Component> owner;
    // Compared with a component's address by StopRoutines, never dereferenced; `owner` is what
    // tells whether the component still exists.
    const Component* key;
    RoutineRoot root;
    // Declared after `root`, so it is destroyed first: the coroutine frames go while the root they
    // point to still exists.
    Co<> top;
    bool stopped = false;
    // Set around resume(). It keeps ResumeRoutines from entering the routine again and
    // SweepRoutines from destroying its frame while it executes.
    bool running = false;
};

namespace {

// Frame deltas add up with rounding error; a wait of 0.5 s must end on the 30th frame at 60 fps.
constexpr double kTimeEpsilon = 1e-9;

// Parents come before their children in `out`. The shared pointers keep every node alive while the
// caller runs hooks that may change the tree.
void CollectTree(GameObject& node, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(node.shared_from_this());
    for (auto& child : node.children())
        CollectTree(*child, out);
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      targetFrameRate_(options.targetFrameRate),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(*this, "")),
      pool_(options.workerThreads) {
    // Later scenes get this flag in ActivateScene; these two never pass through it.
    persistent_->live_ = true;
    active_->live_ = true;
}

Engine::~Engine() {
    tearingDown_ = true;
    // Workers stop before any object goes. The scenes are then destroyed while the systems are
    // still installed, so OnDestroy hooks can reach them, and ProcessDestroys handles whatever
    // those hooks marked in turn.
    pool_.Shutdown();
    DestroyAll(*active_);
    DestroyAll(*persistent_);
    for (auto& load : loads_)
        if (load.scene)
            DestroyAll(*load.scene);
    ProcessDestroys();
    routines_.clear();
    delayed_.clear();
    auto systems = std::move(systems_);  // a system torn down finds no systems, not a half-cleared list
    systems_.clear();
    systems.clear();
}

void Engine::SetTimeScale(double scale) {
    // A negative scale counts as 0, so scaled time can stand still but not run backwards.
    time_.timeScale = std::max(0.0, scale);
}

void Engine::Step(double realDelta) {
    double dt = realDelta;
    // zeroNextDelta_ starts out true and is set again after a pause and a scene activation, so the
    // time spent there does not reach the game as one big step. The frame itself still counts:
    // frameCount goes up while both clocks stand still.
    if (zeroNextDelta_ || dt < 0)
        dt = 0;
    zeroNextDelta_ = false;
    // The clamp comes before both clocks, so a long hitch is cut from unscaled time too, and
    // realtime waits count clamped frame time. With a time scale of 0.5, a delta of 0.02 below the
    // maximum adds 0.02 to unscaledTime and 0.01 to time.
    dt = std::min(dt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    inFrame_ = true;
    frameStart_ = std::chrono::steady_clock::now();
    // The whole frame works on this copy: a system added or removed by a hook takes effect in the
    // next frame, and one removed halfway stays alive until this frame is over.
    auto systems = systems_;
    for (auto& s : systems)
        s->PollInput(*this);
    mainQueue_.Drain();
    RunStarts();
    RunUpdates(false);
    ResumeRoutines(false);
    RunDelayedCalls();
    for (auto& s : systems)
        s->Animate(*this);
    RunUpdates(true);
    for (auto& s : systems)
        s->Layout(*this);
    if (drawEnabled_)
        for (auto& s : systems)
            s->Draw(*this);
    ResumeRoutines(true);
    for (auto& s : systems)
        s->EndFrame(*this);
    ProcessDestroys();
    ProcessSceneLoads();
    // Comes after the destroys and the scene change, so routines stopped by either are freed in
    // the same frame.
    SweepRoutines();
    // Runs while inFrame_ is still true, so a call that uses CallAtFrameEnd again is queued and
    // picked up by the loop in RunFrameEndCalls.
    RunFrameEndCalls();
    inFrame_ = false;
}

double Engine::SecondsIntoFrame() const {
    if (!inFrame_)
        return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
}

void Engine::CallAtFrameEnd(std::function<void()> call) {
    if (!inFrame_) {
        call();
        return;
    }
    frameEndCalls_.push_back(std::move(call));
}

void Engine::RunFrameEndCalls() {
    while (!frameEndCalls_.empty()) {
        // The batch is taken out first, since a call may push to frameEndCalls_ and reallocate it.
        // The outer loop repeats until a batch adds nothing, so a call that always queues another
        // would keep the frame from ending.
        auto calls = std::move(frameEndCalls_);
        frameEndCalls_.clear();
        for (auto& call : calls)
            call();
    }
}

void Engine::StepFrames(int frames, double delta) {
    // A quit requested during a frame lets that frame finish and prevents the next one.
    for (int i = 0; i < frames && !quitRequested_; ++i)
        Step(delta);
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (!paused)
        zeroNextDelta_ = true;
    // By index with the size read anew each time: a hook may add components, which can move the
    // vector and are then visited as well.
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        auto c = registry_[i].lock();
        if (c && c->isActiveAndEnabled())
            c->OnApplicationPause(paused);
    }
}

// --- components ------------------------------------------------------------------------------

void Engine::Register(const std::shared_ptr<Component>& component) {
    registry_.push_back(component);
    unstarted_.push_back(component);
}

void Engine::ActivateComponent(Component& c) {
    if (c.destroyed_)
        return;
    // Awake runs once in a component's life, even when the component is disabled; OnEnable runs on
    // each activation that finds it enabled in an active hierarchy. The flag is set before the
    // hook, so an activation from inside Awake does not run it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed its own component, which then must not be enabled.
        if (c.destroyRequested_ || c.destroyed_)
            return;
    }
    if (c.enabled_ && c.gameObject_->activeInHierarchy())
        c.OnEnable();
}

void Engine::DeactivateComponent(Component& c) {
    if (c.awoken_ && c.enabled_ && !c.destroyed_)
        c.OnDisable();
    // Outside the condition: routines stop even when no OnDisable was due.
    StopRoutines(c);
}

void Engine::RunStarts() {
    // Only the components still waiting for Start, in the order they were added: a frame of a large
    // scene would otherwise walk every component to find none. Those added by a Start start too.
    std::size_t kept = 0;
    // Compacts the list while walking it. Inactive components move down to `kept` and wait for a
    // later frame; started, destroyed and expired ones drop out. With A inactive, B startable and
    // C inactive, C moves to slot 1 and the list ends as A, C.
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        auto c = unstarted_[i].lock();
        if (!c || c->started_ || c->destroyed_)
            continue;
        if (!c->isActiveAndEnabled()) {
            if (kept != i)
                unstarted_[kept] = std::move(unstarted_[i]);
            ++kept;
            continue;
        }
        // Set before Start runs, so RunUpdates includes the component from this same frame on.
        c->started_ = true;
        c->Start();
    }
    unstarted_.resize(kept);
}

void Engine::RunUpdates(bool late) {
    // Components added during the pass are left out; they have not had their Start yet anyway.
    // Indexes below `count` stay valid because registry_ only shrinks in ProcessDestroys, which
    // Step calls after both update passes.
    std::size_t count = registry_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto c = registry_[i].lock();
        if (!c || !c->started_ || !c->isActiveAndEnabled())
            continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

// --- destruction -----------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    if (object.destroyRequested_)
        return;
    // Only the root is queued, but every component below it is marked now, so none of them gets
    // another delayed call this frame. The disable and destroy hooks wait for ProcessDestroys.
    object.destroyRequested_ = true;
    std::vector<std::shared_ptr<GameObject>> tree;
    CollectTree(object, tree);
    for (auto& node : tree)
        for (auto& c : node->components_)
            c->destroyRequested_ = true;
    destroyObjects_.push_back(object.shared_from_this());
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_)
        return;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(component.shared_from_this());
}

void Engine::DestroyTree(GameObject& object) {
    std::vector<std::shared_ptr<GameObject>> tree;
    CollectTree(object, tree);
    for (auto& node : tree) {
        node->destroyRequested_ = true;
        for (auto& c : node->components_)
            c->destroyRequested_ = true;
    }
    // Every disable hook first, then every destroy hook, like a scene unload.
    for (auto& node : tree) {
        // A copy, because a hook may add or remove components on this node.
        auto components = node->components_;
        for (auto& c : components)
            if (c->isActiveAndEnabled())
                c->OnDisable();
    }
    for (auto& node : tree) {
        auto components = node->components_;
        for (auto& c : components) {
            StopRoutines(*c);
            CancelDelayedCalls(*c);
            // OnDestroy is owed only to a component that had its Awake. destroyed_ is set before
            // the hook, so a second pass over the same component does not call it again.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    }
    auto self = object.DetachFromParent();  // releases the subtree when `self` goes
}

void Engine::DestroyAll(Scene& scene) {
    auto roots = scene.roots_;
    for (auto& root : roots)
        DestroyTree(*root);
}

void Engine::ProcessDestroys() {
    bool any = false;
    // Hooks may mark more objects and components, so both queues are emptied again until nothing
    // new arrives. Each batch is moved out first, which leaves the members free to take new
    // entries.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        any = true;
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& weak : components) {
            auto c = weak.lock();
            if (!c || c->destroyed_)
                continue;
            if (c->isActiveAndEnabled())
                c->OnDisable();
            StopRoutines(*c);
            CancelDelayedCalls(*c);
            if (c->awoken_)
                c->OnDestroy();
            c->destroyed_ = true;
            auto& list = c->gameObject_->components_;
            // `c` still holds the component here, so taking it off its object's list does not free
            // it in the middle of this block.
            std::erase_if(list, [&](auto& other) { return other == c; });
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& weak : objects)
            if (auto object = weak.lock())
                DestroyTree(*object);
    }
    // Components can also go with their objects outside a destroy (a scene unloaded): those are
    // swept now and then rather than every frame.
    if (++framesSinceSweep_ >= 60 || any) {
        framesSinceSweep_ = 0;
        std::erase_if(registry_, [](const std::weak_ptr<Component>& w) {
            auto c = w.lock();
            return !c || c->destroyed_;
        });
    }
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    // A raw pointer serves as the mark for a synchronous load. Every path that takes a load off
    // loads_ also erases its mark, so a later operation at the same address is not taken for a
    // synchronous one.
    syncLoads_.push_back(op.get());
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    loads_.push_back(PendingLoad{op, nullptr});
    return op;
}

// Only the front load advances; the others wait until it is activated or has failed. A synchronous
// load goes through building and activation in one call, a background one returns here frame after
// frame.
void Engine::ProcessSceneLoads() {
    if (loads_.empty())
        return;
    auto op = loads_.front().op;
    bool sync = std::find(syncLoads_.begin(), syncLoads_.end(), op.get()) != syncLoads_.end();
    if (!op->built_) {
        if (!loads_.front().scene) {
            auto it = builders_.find(op->name_);
            if (it == builders_.end()) {
                Log::Error("Scene is not registered: " + op->name_);
                op->failed_ = op->done_ = true;
                std::erase(syncLoads_, op.get());
                loads_.erase(loads_.begin());
                return;
            }
            loads_.front().scene = std::make_unique<Scene>(*this, op->name_);
            Scene& scene = *loads_.front().scene;
            // The builder is the first step; the steps it adds follow it.
            scene.AddStep({[builder = it->second, &scene] { builder(scene); }, nullptr});
        }
        if (!RunBuildSteps(op, sync))
            return;
        // The time for this frame ran out or a wait is not over yet; the remaining steps go on in
        // the next frame.
        if (!loads_.front().scene->steps_.empty())
            return;
        op->built_ = true;
        op->progress_ = 0.9f;
        op->builtFrame_ = time_.frameCount;
        // A background load stops here in the frame it was built, so code polling it can see 0.9
        // before the scene changes. Activation follows in a later frame at the earliest.
        if (!sync)
            return;
    }
    if (!op->allowSceneActivation)
        return;
    if (!sync && op->builtFrame_ >= time_.frameCount)
        return;
    // Taken off the list before activation, because the hooks of either scene may queue new loads
    // and move the vector's elements.
    PendingLoad current = std::move(loads_.front());
    loads_.erase(loads_.begin());
    std::erase(syncLoads_, op.get());
    ActivateScene(current);
}

bool Engine::RunBuildSteps(const std::shared_ptr<SceneLoadOperation>& op, bool sync) {
    // The pending load by its operation: a step may queue other loads behind it.
    auto load = [&]() -> PendingLoad& {
        return *std::find_if(loads_.begin(), loads_.end(), [&](auto& l) { return l.op == op; });
    };
    // This pointer stays good while steps run, since the scene is on the heap. A reference into
    // loads_ would not survive a step that queues a load, hence the lookup through load() each
    // time.
    Scene* scene = load().scene.get();
    bool ranOne = false;
    try {
        while (!scene->steps_.empty()) {
            // The budget covers the whole frame, not just the build. With the default 0.004 s and
            // a frame already 0.010 s old, one step runs and the loop then stops.
            if (!sync && ranOne && SecondsIntoFrame() >= options_.sceneBuildSeconds)
                break;
            // A step with `ready` is a wait. Once that returns true the step is dropped without
            // calling its `run`. Until then a background load puts it back in front and leaves,
            // while a synchronous load calls `run` instead and moves on.
            if (scene->steps_.front().ready) {
                Scene::BuildStep wait = std::move(scene->steps_.front());
                scene->steps_.pop_front();
                if (!wait.ready()) {
                    if (!sync) {
                        scene->steps_.push_front(std::move(wait));
                        break;
                    }
                    wait.run();
                }
                continue;
            }
            // Moved out and popped before it runs, as the step may add steps to this same queue.
            auto step = std::move(scene->steps_.front().run);
            scene->steps_.pop_front();
            scene->insertAt_ = 0;
            step();
            ranOne = true;
            ++load().stepsRun;
        }
    } catch (const std::exception& e) {
        FailLoad(op, e.what());
        return false;
    } catch (...) {
        FailLoad(op, "unknown error");
        return false;
    }
    // Short of 0.9 until the last step: that share means built.
    PendingLoad& pending = load();
    // The total grows as steps add steps, so the share can fall; std::max keeps the reported
    // progress from going back. With 1 step run and 3 left the share is 0.25 and progress 0.225.
    // The builder itself counts as a step, so the divisor is not zero.
    const float share = static_cast<float>(pending.stepsRun) /
                        static_cast<float>(pending.stepsRun + static_cast<int>(scene->steps_.size()));
    if (!scene->steps_.empty())
        op->progress_ = std::max(op->progress_, std::min(0.89f, 0.9f * share));
    return true;
}

void Engine::FailLoad(const std::shared_ptr<SceneLoadOperation>& op, const std::string& why) {
    Log::Error("Scene build failed: " + op->name_ + ": " + why);
    auto it = std::find_if(loads_.begin(), loads_.end(), [&](auto& l) { return l.op == op; });
    // Off the list before its objects are destroyed, so hooks that queue loads do not disturb it.
    // Code that waits for isDone ends its wait on a failure too and tells it apart by failed().
    PendingLoad failed = std::move(*it);
    loads_.erase(it);
    failed.scene->steps_.clear();
    DestroyAll(*failed.scene);
    op->failed_ = op->done_ = true;
    std::erase(syncLoads_, op.get());
}

void Engine::ActivateScene(PendingLoad& load) {
    // The old scene is gone, including what its hooks marked for destruction, before the first
    // Awake of the new one.
    DestroyAll(*active_);
    ProcessDestroys();
    active_ = std::move(load.scene);
    active_->live_ = true;
    auto roots = active_->roots_;
    // Wakes parents before children and skips everything below an inactive object. Components and
    // children are copied because an Awake may change either list.
    std::function<void(GameObject&)> wake = [&](GameObject& node) {
        if (!node.activeSelf())
            return;
        auto components = node.components_;
        for (auto& c : components)
            ActivateComponent(*c);
        auto children = node.children_;
        for (auto& child : children)
            wake(*child);
    };
    for (auto& root : roots)
        wake(*root);
    zeroNextDelta_ = true;
    load.op->progress_ = 1;
    load.op->done_ = true;
    // Comes last: listeners find the scene awake and the operation done, while Start of the new
    // components is still to come in RunStarts.
    sceneLoaded.Invoke(*active_);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, not just the given object: the persistent scene takes its topmost
    // ancestor. The shared pointer `keep` holds that root alive between the two lists.
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root->scene_ == persistent_.get())
        return;
    Scene* from = root->scene_;
    auto it =
        std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == from->roots_.end())
        return;
    auto keep = *it;
    from->roots_.erase(it);
    persistent_->roots_.push_back(keep);
    keep->SetSceneRecursive(persistent_.get());
}

void Engine::ForEachScene(const std::function<void(Scene&)>& fn) const {
    fn(*active_);
    fn(*persistent_);
}

GameObject* Engine::Find(std::string_view path) const {
    // When both scenes have an object at this path, the active scene's wins.
    if (auto* found = active_->Find(path))
        return found;
    return persistent_->Find(path);
}

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) {
    const int priority = system->Priority();
    // upper_bound finds the place behind systems of equal priority. Adding a 0 to -200, 0, 100
    // puts it between the old 0 and the 100.
    auto after =
        std::upper_bound(systems_.begin(), systems_.end(), priority,
                         [](int p, const std::shared_ptr<EngineSystem>& s) { return p < s->Priority(); });
    systems_.insert(after, std::move(system));
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase_if(systems_, [&](auto& s) { return s.get() == system; });
}

// --- routines --------------------------------------------------------------------------------

Coroutine Engine::StartRoutine(Component& owner, Co<> routine) {
    if (!routine.handle())
        return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("Coroutine not started, its object is inactive: " + owner.gameObject().Path());
        return {};
    }
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner = owner.weak_from_this();
    r->key = &owner;
    r->root.time = &time_;
    r->top = std::move(routine);
    // Only the outermost promise gets its root here; nested ones copy it from their parent when
    // they are awaited.
    r->top.handle().promise().root = &r->root;
    r->root.leaf = r->top.handle();
    Routine* raw = r.get();
    // Listed before its first step, so the step can already stop it through the owner. `raw` stays
    // valid if the step starts other routines and the vector grows.
    routines_.push_back(std::move(r));
    Coroutine handle{raw->id};
    // The first step runs at once, up to its first wait.
    raw->running = true;
    raw->root.leaf.resume();
    raw->running = false;
    // An error in a nested Co is rethrown in its parent by await_resume, so only one that nobody
    // caught reaches the top promise. It is logged and ends this routine alone. The handle is
    // returned even when the routine is already over.
    if (raw->root.done && raw->top.handle().promise().error) {
        try {
            std::rethrow_exception(raw->top.handle().promise().error);
        } catch (const std::exception& e) {
            Log::Error("Coroutine failed: " + std::string(e.what()));
        } catch (...) {
            Log::Error("Coroutine failed: unknown error");
        }
    }
    return handle;
}

void Engine::StopRoutine(Coroutine routine) {
    for (auto& r : routines_)
        if (r->id == routine.id)
            r->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->key == &owner)
            r->stopped = true;
}

std::size_t Engine::RunningRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](auto& r) { return !r->stopped && !r->root.done; }));
}

// Runs twice a frame: after the updates with false, and after drawing with true, where only
// EndOfFrame waits are let through. A routine gets at most one resume per pass, and those started
// during the pass are not visited in it.
void Engine::ResumeRoutines(bool endOfFrame) {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine* r = routines_[i].get();
        if (r->stopped || r->root.done || r->running)
            continue;
        auto owner = r->owner.lock();
        if (!owner || !owner->isActiveAndEnabled()) {
            // Final: enabling the owner again does not bring the routine back.
            r->stopped = true;
            continue;
        }
        const Wait& wait = r->root.wait;
        bool ready = false;
        switch (wait.kind) {
            case Wait::Kind::EndOfFrame:
                ready = endOfFrame;
                break;
            case Wait::Kind::Seconds:
                ready = !endOfFrame && time_.time >= wait.until - kTimeEpsilon;
                break;
            case Wait::Kind::Realtime:
                ready = !endOfFrame && time_.unscaledTime >= wait.until - kTimeEpsilon;
                break;
            case Wait::Kind::NextFrame:
                // A routine that suspended during Update of frame 7 has wait.frame 7, so this
                // frame's pass leaves it alone and frame 8 resumes it.
                ready = !endOfFrame && time_.frameCount > wait.frame;
                break;
            case Wait::Kind::Until:
                ready = !endOfFrame && wait.ready && wait.ready();
                break;
            case Wait::Kind::None:
                ready = !endOfFrame;
                break;
        }
        if (!ready)
            continue;
        // Cleared before the resume, because the resumed code writes its next wait to the same
        // place.
        r->root.wait = Wait{};
        r->running = true;
        r->root.leaf.resume();
        r = routines_[i].get();  // the vector may have grown while it ran
        r->running = false;
        if (r->root.done && r->top.handle().promise().error) {
            try {
                std::rethrow_exception(r->top.handle().promise().error);
            } catch (const std::exception& e) {
                Log::Error("Coroutine failed: " + std::string(e.what()));
            } catch (...) {
                Log::Error("Coroutine failed: unknown error");
            }
        }
    }
}

void Engine::SweepRoutines() {
    // Frames are destroyed here, never while one of them runs.
    std::erase_if(routines_, [](auto& r) { return !r->running && (r->stopped || r->root.done); });
}

// --- delayed calls ---------------------------------------------------------------------------

void Engine::AddDelayedCall(Component& owner, std::string name, double delay, double rate,
                            std::function<void()> call) {
    if (owner.destroyRequested_)
        return;
    // A negative delay counts as 0. Due times are in scaled time, so calls stand still while the
    // time scale is 0.
    delayed_.push_back(DelayedCall{owner.weak_from_this(), &owner, std::move(name),
                                   time_.time + std::max(0.0, delay), rate, std::move(call)});
}

void Engine::CancelDelayedCalls(const Component& owner, std::string_view name) {
    for (auto& d : delayed_)
        if (d.key == &owner && d.name == name)
            d.cancelled = true;
}

void Engine::CancelDelayedCalls(const Component& owner) {
    for (auto& d : delayed_)
        if (d.key == &owner)
            d.cancelled = true;
}

bool Engine::HasDelayedCall(const Component& owner, std::string_view name) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](auto& d) { return !d.cancelled && d.key == &owner && d.name == name; });
}

bool Engine::HasDelayedCall(const Component& owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](auto& d) { return !d.cancelled && d.key == &owner; });
}

void Engine::RunDelayedCalls() {
    // A call added by another call waits for the next frame, even with no delay.
    std::size_t count = delayed_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& d = delayed_[i];
        if (d.cancelled)
            continue;
        auto owner = d.owner.lock();
        if (!owner || owner->destroyRequested_) {
            d.cancelled = true;
            continue;
        }
        if (time_.time < d.due - kTimeEpsilon)
            continue;
        auto call = d.call;  // the list may grow while it runs
        // The entry is brought up to date before the call runs, because `d` may dangle afterwards.
        // With due 1.0 and rate 0.5, a run at 1.02 sets due to 1.5. A run at 1.7 would give 1.5
        // again, already past, so it becomes 2.2: missed repeats are dropped, not caught up.
        if (d.rate <= 0) {
            d.cancelled = true;
        } else {
            d.due += d.rate;
            if (d.due <= time_.time)
                d.due = time_.time + d.rate;
        }
        call();
    }
    std::erase_if(delayed_, [](auto& d) { return d.cancelled; });
}

}  // namespace el
