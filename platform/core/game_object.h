/*
 * Declares the tree node and holds the bodies of the component templates. Lookups try dynamic_cast
 * on each entry of the component list, so asking for a base class finds derived components too. An
 * entry marked destroyed is passed over even while it is still in the list. The templates of
 * Component that forward to its object stand at the end, because they need GameObject to be
 * complete.
 */
#pragma once
// A named node of the scene tree. It owns its children and its components; everything else refers to
// it through Ref<GameObject>, which reads as absent once it is destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace el {

class Engine;
class Scene;

// Instances must be owned by a shared pointer, as CreateChild and Scene::CreateObject arrange:
// ref() uses shared_from_this, which throws on an object without such an owner, for instance
// inside its own constructor.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The object's own switch alone; it can be true under an inactive parent.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Refers to the list itself, so copy it before looping over code that may create, move or
    // destroy children.
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    GameObject& CreateChild(std::string name);
    // Moves this object under a new parent (nullptr: a root of its scene), at the end of its siblings.
    void SetParent(GameObject* parent);
    // Position among the siblings, or among the scene's roots; -1 when the list does not hold this
    // object.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a path of names, "Panel/Title"; nullptr when absent.
    GameObject* Find(std::string_view path) const;
    // Full path from the root, for logs and tests.
    std::string Path() const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    bool destroyRequested() const { return destroyRequested_; }
    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;

    void Attach(std::shared_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    std::shared_ptr<GameObject> DetachFromParent();

    // Every node carries its own copy, which must match its parent's; SetSceneRecursive restores
    // that after a move to another scene.
    Scene* scene_;
    GameObject* parent_ = nullptr;  // the parent owns this object, so it outlives the pointer
    std::string name_;
    bool active_ = true;
    bool destroyRequested_ = false;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from el::Component");
    auto component = std::make_shared<T>(std::forward<A>(args)...);
    // Taken before the move, which leaves the pointer empty. Attach may activate the component at
    // once, so whatever it needs at that moment has to come in through the constructor arguments.
    T& result = *component;
    Attach(std::move(component));
    return result;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* typed = dynamic_cast<T*>(c.get()))
                return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed_)
            if (auto* typed = dynamic_cast<T*>(c.get()))
                out.push_back(typed);
    return out;
}

// Searches depth first, the node's own components before its children. Without includeInactive, an
// inactive node ends the search of its whole subtree.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* own = GetComponent<T>())
        return own;
    for (auto& child : children_)
        if (auto* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    // Results keep tree order: for P with children A and B, where A has a child A1, they come as
    // P, A, A1, B.
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // The search begins with the object itself and pays no attention to active flags.
    for (const GameObject* node = this; node; node = node->parent_)
        if (auto* found = node->GetComponent<T>())
            return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    // gameObject_ is filled in by Attach, after construction, so a component's constructor cannot
    // use this.
    return gameObject_->GetComponent<T>();
}

template <class T, class... A>
T& Component::AddComponent(A&&... args) {
    return gameObject_->AddComponent<T>(std::forward<A>(args)...);
}

}  // namespace el
