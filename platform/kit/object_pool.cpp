/*
 * Hands out objects and takes them back, making a new one only when no free one is usable. An
 * entry keeps its place in entries_ for good, so index_ and free_ can refer to it by position.
 * Return and Prewarm push onto free_, and Get pops from it. An object destroyed elsewhere leaves
 * its entry behind, which Get skips and the counts ignore.
 */
#include "platform/kit/object_pool.h"

#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/ui/rect_transform.h"

namespace el {
namespace {

void ApplyScale(GameObject& object, ui::Vector3 scale) {
    if (auto* rect = object.GetComponent<ui::RectTransform>())
        rect->SetLocalScale(scale);
}

}  // namespace

ObjectPool::ObjectPool(GameObject& templateObject, GameObject& parent, Factory make)
    : template_(templateObject.ref()), parent_(parent.ref()), make_(std::move(make)) {
    if (auto* rect = templateObject.GetComponent<ui::RectTransform>())
        scale_ = rect->localScale();
}

ObjectPool::ObjectPool(GameObject& parent, Factory make, ui::Vector3 scale)
    : parent_(parent.ref()), make_(std::move(make)), scale_(scale) {}

ui::Vector3 ObjectPool::TemplateScale() const {
    // The live template decides; scale_ is used when there is no template, it has been destroyed
    // or it has no RectTransform.
    if (auto* t = template_.get())
        if (auto* rect = t->GetComponent<ui::RectTransform>())
            return rect->localScale();
    return scale_;
}

GameObject* ObjectPool::Make() {
    GameObject* parent = parent_.get();
    if (!parent || !make_)
        return nullptr;
    GameObject& object = make_(*parent);
    if (object.parent() != parent)
        object.SetParent(parent);
    // Assignment matters here: a new object may get the address of a destroyed one, and the
    // address must then lead to the new entry.
    index_[&object] = entries_.size();
    entries_.push_back({object.ref(), false});
    return &object;
}

GameObject* ObjectPool::Get() {
    GameObject* object = nullptr;
    while (!free_.empty() && !object) {
        std::size_t i = free_.back();
        free_.pop_back();
        Entry& entry = entries_[i];
        GameObject* candidate = entry.object.get();
        if (!candidate || candidate->destroyRequested())
            continue;  // destroyed by someone else while it waited
        entry.free = false;
        object = candidate;
    }
    if (!object)
        object = Make();
    if (!object)
        return nullptr;
    GameObject* parent = parent_.get();
    if (parent && object->parent() != parent)
        object->SetParent(parent);
    // The scale is set before activation, so code that runs on activation finds the final size.
    ApplyScale(*object, TemplateScale());
    object->SetActive(true);
    return object;
}

bool ObjectPool::Return(GameObject& object) {
    auto it = index_.find(&object);
    // A known address is not enough, since another object may now live where a destroyed one was;
    // the entry's own reference must point at this object too.
    if (it == index_.end() || entries_[it->second].object.get() != &object) {
        Log::Warning("Object returned to a pool it does not belong to: " + object.Path());
        return false;
    }
    Entry& entry = entries_[it->second];
    if (entry.free) {
        Log::Warning("Object returned to its pool twice: " + object.Path());
        return false;
    }
    // This flag is what refuses a second return. Without it the index would be in free_ twice and
    // two callers could get the same object.
    entry.free = true;
    free_.push_back(it->second);
    KillTweensInTree(object);
    object.SetActive(false);
    return true;
}

void ObjectPool::Prewarm(int count) {
    // Objects in use count as well: with 3 taken and 2 free, a count of 8 makes 3 more. A failed
    // Make has to end the loop, as the total would never grow.
    while (CountAll() < count) {
        GameObject* object = Make();
        if (!object)
            return;
        object->SetActive(false);
        std::size_t i = index_[object];
        entries_[i].free = true;
        free_.push_back(i);
    }
}

int ObjectPool::CountActive() const {
    int n = 0;
    for (auto& e : entries_)
        if (!e.free && e.object && !e.object->destroyRequested())
            ++n;
    return n;
}

int ObjectPool::CountInactive() const {
    int n = 0;
    for (auto& e : entries_)
        if (e.free && e.object && !e.object->destroyRequested())
            ++n;
    return n;
}

}  // namespace el
