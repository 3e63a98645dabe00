#pragma once
// The home screen's offers as the board sees them: the get-five offer, missions, the day-2 gift and
// the gameplay hint. They come with the home screen; the board finds them through links in its scene
// data and tests each link before a call, so it plays the same with or without them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace el {

class GameController;

// Counts fruitless merges and offers five new elements.
class IPopupGet5Element {
public:
    virtual ~IPopupGet5Element() = default;
    virtual void SetUp(GameController& board) = 0;
    virtual void Call() = 0;
    virtual bool IsOffered() const = 0;
};

class IMissionController {
public:
    virtual ~IMissionController() = default;
    virtual void SetUp(GameController& board) = 0;
    virtual void CheckMission(std::string_view key) = 0;
    virtual bool IsOffered() const = 0;
    // The current mission's key, the last one's once it ended ("" before the first): draws of
    // elements the player lacks leave it out.
    virtual std::string GetCurrentKey() const = 0;
};

class IPopupDay2Element {
public:
    virtual ~IPopupDay2Element() = default;
    virtual void SetUp(GameController& board) = 0;
};

// The gameplay hint: its idle alert counts failed attempts at something new.
class IGetElementPopup {
public:
    virtual ~IGetElementPopup() = default;
    virtual void SetUp(GameController& board) = 0;
    virtual void ResetAlertFailCount() = 0;
    virtual void OnCreateNewFail() = 0;
};

// A scene link to a component that offers interface I; empty once the component is destroyed.
template <class I>
class OfferLink {
public:
    OfferLink() = default;
    template <class C>
    OfferLink(C& component) : owner_(component.weak_from_this()), offer_(&component) {}

    I* get() const { return owner_.expired() ? nullptr : offer_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Component> owner_;
    I* offer_ = nullptr;
};

}  // namespace el
