/*
 * Implements the scene tree, in which a node is held by a shared pointer in its parent's child
 * list or, for a root, in the scene's root list, while parent and scene are plain back pointers.
 * Whether a node is active in the hierarchy is worked out by walking up the parents, not stored.
 * Changes to the tree therefore take that answer before and after, and run component hooks through
 * the engine only when it differs. The scene part also queues build steps until the scene is live.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace el {
namespace {

// Runs the enable or disable hooks of a subtree whose active-in-hierarchy state just changed.
void PropagateActive(GameObject& node, bool nowActive) {
    Engine& engine = node.engine();
    // Both lists are copied because a hook may add or remove entries while the loops run; the
    // shared pointers in the copies also keep the entries alive meanwhile.
    auto components = node.components();
    for (auto& c : components) {
        if (nowActive)
            engine.ActivateComponent(*c);
        else
            engine.DeactivateComponent(*c);
    }
    auto children = node.children();
    for (auto& child : children)
        if (child->activeSelf())
            PropagateActive(*child, nowActive);
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return scene_->engine();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* node = this; node; node = node->parent_)
        if (!node->active_)
            return false;
    // Until the scene is live this is false whatever the flags say, so SetActive then records the
    // flag and runs no hooks.
    return scene_->live_;
}

void GameObject::SetActive(bool active) {
    if (active == active_)
        return;
    bool was = activeInHierarchy();
    active_ = active;
    bool now = activeInHierarchy();
    if (was != now)
        PropagateActive(*this, now);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_shared<GameObject>(*scene_, std::move(name));
    child->parent_ = this;
    children_.push_back(child);
    return *child;
}

// Hands the owning pointer to the caller, so the object survives leaving the list. Null means the
// list did not hold it, and nothing has changed.
std::shared_ptr<GameObject> GameObject::DetachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& s) { return s.get() == this; });
    if (it == siblings.end())
        return nullptr;
    auto self = *it;
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_)
        return;
    // Meeting this object on the way up from the new parent would mean a loop, which the walks
    // along parent_ could never leave.
    for (GameObject* node = parent; node; node = node->parent_) {
        if (node == this) {
            Log::Error("Cannot parent an object under itself: " + name_);
            return;
        }
    }
    bool was = activeInHierarchy();
    // Detaching has to come before the scene changes, because a root is looked up in the list of
    // the scene it still points to.
    auto self = DetachFromParent();
    if (!self)
        return;
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
        if (parent->scene_ != scene_)
            SetSceneRecursive(parent->scene_);
    } else {
        scene_->roots_.push_back(self);
    }
    bool now = activeInHierarchy();
    if (was != now)
        PropagateActive(*this, now);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

int GameObject::GetSiblingIndex() const {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    int current = GetSiblingIndex();
    if (current < 0)
        return;
    // The index is the final position, counted with the object taken out: in A, B, C, moving A to
    // 1 gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto self = siblings[current];
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, self);
}

void GameObject::SetAsLastSibling() {
    // Far beyond any real list, so the clamp turns it into the last position.
    SetSiblingIndex(1 << 30);
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Follows one name per round, taking the first child that matches and never going back to a later
// one of the same name. "Panel/Title" splits into "Panel" and the rest "Title"; an empty path
// gives the object itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* node = parent_; node; node = node->parent_)
        path = node->name_ + "/" + path;
    return path;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    // Set first, so that code run by the engine can already reach the object through the
    // component. On an inactive object the component is only registered, and PropagateActive
    // activates it later.
    component->gameObject_ = this;
    components_.push_back(component);
    Engine& e = engine();
    e.Register(component);
    if (activeInHierarchy())
        e.ActivateComponent(*component);
}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    roots_.push_back(object);
    return *object;
}

void Scene::AddBuildStep(std::function<void()> step) {
    if (live_) {
        step();
        return;
    }
    AddStep({std::move(step), nullptr});
}

void Scene::AddBuildWait(std::function<bool()> ready, std::function<void()> finish) {
    if (live_) {
        if (!ready())
            finish();
        return;
    }
    AddStep({std::move(finish), std::move(ready)});
}

void Scene::AddStep(BuildStep step) {
    // The insertion point moves past each added step, so successive calls keep their order:
    // starting at 2, two steps land at 2 and 3. The clamp keeps the point within a queue that has
    // become shorter.
    insertAt_ = std::min(insertAt_, steps_.size());
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(insertAt_), std::move(step));
    ++insertAt_;
}

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name() != head)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // Roots may share a name, so when this one lacks the rest of the path the search goes on
        // with the next.
        if (auto* found = root->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

}  // namespace el
