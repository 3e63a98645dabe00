#pragma once
// Sends a UI event to the handlers of an object, or of the nearest ancestor that has one.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/event_handlers.h"

namespace el::ui::ExecuteEvents {

// Active, enabled components of the object that implement the handler interface.
template <class H>
std::vector<H*> HandlersOn(const GameObject& object) {
    std::vector<H*> out;
    for (auto& c : object.components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get()))
                out.push_back(h);
    return out;
}

template <class H>
bool CanHandle(const GameObject& object) {
    for (auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            return true;
    return false;
}

// Calls `method` on every handler of `target`; true when there was at least one.
template <class H, class... P, class... A>
bool Execute(GameObject* target, void (H::*method)(P...), A&&... args) {
    if (!target)
        return false;
    auto handlers = HandlersOn<H>(*target);
    for (H* h : handlers)
        (h->*method)(args...);
    return !handlers.empty();
}

// The object, from `start` upwards, that would handle the event.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* node = start; node; node = node->parent())
        if (CanHandle<H>(*node))
            return node;
    return nullptr;
}

// Executes on the nearest handling object from `start` upwards and returns it (nullptr: nobody).
template <class H, class... P, class... A>
GameObject* ExecuteHierarchy(GameObject* start, void (H::*method)(P...), A&&... args) {
    GameObject* target = GetEventHandler<H>(start);
    if (target)
        Execute<H>(target, method, args...);
    return target;
}

}  // namespace el::ui::ExecuteEvents
