#pragma once
// A pool of copies of a template object under one parent (the board's tiles). Taking one activates it
// with the template's scale (a tile shrunk to 0 on its way back comes out at full size); returning one
// deactivates it at once and stops its tweens, so a late completion cannot act on its next use.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_types.h"

namespace el {

class ObjectPool {
public:
    // Builds one copy under `parent`; the pool activates, scales and hands it out.
    using Factory = std::function<GameObject&(GameObject& parent)>;

    // The template's scale (its RectTransform's, read at every take) is what taken objects get.
    ObjectPool(GameObject& templateObject, GameObject& parent, Factory make);
    // No template object: taken objects get `scale`.
    ObjectPool(GameObject& parent, Factory make, ui::Vector3 scale = {1, 1, 1});
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A free object, or a new one; active, under the parent, at the template's scale. nullptr only
    // when the parent is gone.
    GameObject* Get();
    // Deactivates at once. Refused with a warning (false) for an object that is already free or was
    // never taken from this pool.
    bool Return(GameObject& object);
    // Makes free objects until `count` exist in all.
    void Prewarm(int count);

    int CountActive() const;
    int CountInactive() const;
    int CountAll() const { return CountActive() + CountInactive(); }

private:
    struct Entry {
        Ref<GameObject> object;
        bool free = false;
    };
    GameObject* Make();
    ui::Vector3 TemplateScale() const;

    Ref<GameObject> template_;
    Ref<GameObject> parent_;
    Factory make_;
    ui::Vector3 scale_{1, 1, 1};
    std::vector<Entry> entries_;
    std::unordered_map<const GameObject*, std::size_t> index_;
    std::vector<std::size_t> free_;  // entry indices, most recently returned last
};

}  // namespace el
