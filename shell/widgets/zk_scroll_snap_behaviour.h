#pragma once
// A paged scroll view. The pages are the children of the scroll view's content, laid out in one row
// (or column); a quick swipe moves one page on or back, a slower release lets the content glide on
// its own inertia and then settles on the nearest page, and code can move to any page with an
// animation. It sits on the object of a ScrollRect and hears the same drag events.
//
// States: idle, dragged, gliding (after a slow release, until the speed falls below
// decelarationLimit) and animating towards a page (ends with onScrollEnded).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "shell/widgets/scene_event.h"
#include "shell/widgets/zk_scroll_snap_item.h"

namespace el {

class ZkScrollRect;

class ZkScrollSnapBehaviour : public Component,
                              public ui::IBeginDragHandler,
                              public ui::IDragHandler,
                              public ui::IEndDragHandler {
public:
    using ScrollEvent = SceneEvent<ui::Vector2>;
    using ScrollPercentageEvent = SceneEvent<float>;
    using ScrollToPageEvent = SceneEvent<int>;
    using ScrollStartedEvent = SceneEvent<>;
    using ScrollEndedEvent = SceneEvent<int>;
    using OnMouseDownEvent = SceneEvent<>;
    using OnMouseUpEvent = SceneEvent<>;

    static constexpr const char* kAxisWarning =
        "Confusing setting of horizontal/vertical direction. Default set to horizontal.";

    // --- scene data
    int startingPage = 0;                 // shown after setup; a later change counts at the next setup
    float fastSwipeThresholdTime = 0.3f;  // seconds of real time
    int fastSwipeThresholdDistance = 50;  // canvas units
    float decelerationRate = 5;           // speed of the page animation, per second
    bool snapToFirst = false;             // snap on release instead of gliding first
    float decelarationLimit = 10;         // gliding ends below this speed, units per second
    bool centerSelectedItem = true;       // pad the row so that a page sits centred
    bool forceSize = false;               // every page a fraction of the view
    float widthMultiplier = 0.6f;
    float heightMultiplier = 0.6f;
    Ref<ui::Button> prevButton;
    Ref<ui::Button> nextButton;
    std::vector<Ref<ZkScrollRect>> innerScrolls;

    ScrollEvent onScrolled;                      // the content position
    ScrollPercentageEvent onScrolledPercentage;  // 0 at the first page, 1 at the last
    ScrollToPageEvent onScrollToPage;            // a page was chosen by swipe, snap or button
    ScrollStartedEvent onScrollStarted;          // a drag began or a button started paging
    ScrollEndedEvent onScrollEnded;              // a page animation arrived
    OnMouseDownEvent onMouseDown;                // the primary pointer went down anywhere
    OnMouseUpEvent onMouseUp;

    // --- state
    bool DidInit() const { return didInit_; }
    void SetDidInit(bool value) { didInit_ = value; }
    bool IsLerping() const { return _lerp; }
    bool IsDecelerating() const { return _isDecelarating; }
    ui::Vector2 Velocity() const;
    bool IsHorizontal() const { return _horizontal; }
    const std::vector<Ref<ZkScrollSnapItem>>& Items() const { return items; }
    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    const std::vector<ui::Vector2>& pagePositions() const { return _pagePositions; }
    int padding() const { return padding_; }
    bool startedTouching() const { return startedTouching_; }

    // (Re)builds the pages: on the first frame, and whenever the view's size changes.
    void Setup();
    // Animates to a page; needs a finished setup. False when nothing moved.
    bool LerpToPage(int aPageIndex);
    // Jumps to a page, raising the scroll events; needs at least one page.
    void SetPage(int aPageIndex);
    // One page on or back, animated, announced with onScrollStarted and onScrollToPage.
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;
    void SetScrollPosition(float pos);
    void InvokeScrollEvents();

    void OnBeginDrag(ui::PointerEventData& data) override;
    void OnDrag(ui::PointerEventData& data) override;
    void OnEndDrag(ui::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Co<> PagePositions();
    ui::RectTransform* Content() const { return _container.get(); }
    float Along(ui::Vector2 v) const { return _horizontal ? v.x : v.y; }
    void ListenToItems();
    void ForgetItemListeners();

    bool didInit_ = false;
    int _fastSwipeThresholdMaxLimit = 0;
    Ref<ui::ScrollRect> _scrollRectComponent;
    Ref<ui::RectTransform> _scrollRectRect;
    Ref<ui::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    bool _didFindNearest = false;
    bool _isDecelarating = false;
    ui::Vector2 _lerpTo;
    std::vector<ui::Vector2> _pagePositions;
    std::vector<Ref<ZkScrollSnapItem>> items;
    bool _dragging = false;
    double _timeStamp = 0;
    ui::Vector2 _startPosition;
    int padding_ = 0;
    bool startedTouching_ = false;

    Coroutine positionRoutine_;
    bool setupPending_ = false;  // the page-position routine has not finished
    std::vector<ScrollEvent::Id> itemListeners_;
    Subscription nextClick_, prevClick_;
};

}  // namespace el
