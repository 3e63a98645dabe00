/*
 * Turns the children of a scroll view's content into pages and moves the content between them.
 * Setup caches the view and starts PagePositions, a routine that spreads over several frames and
 * fills two parallel lists, the pages and the content position that shows each one. Swipes,
 * buttons and the end of a glide go through LerpToPage, which only stores a target; Update then
 * moves the content there frame by frame. Until a layout has finished once, LerpToPage refuses to
 * move. InvokeScrollEvents reports positions to listeners, among them the page items that animate
 * with the scroll.
 */
#include "shell/widgets/zk_scroll_snap_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_system.h"
#include "shell/widgets/zk_scroll_rect.h"

namespace el {

ui::Vector2 ZkScrollSnapBehaviour::Velocity() const {
    ui::ScrollRect* scroll = _scrollRectComponent.get();
    return scroll ? scroll->velocity() : ui::Vector2{};
}

void ZkScrollSnapBehaviour::Start() {
    Setup();
    if (ui::Button* next = nextButton.get())
        nextClick_ = next->onClick.Subscribe([this] { NextScreen(); });
    if (ui::Button* prev = prevButton.get())
        prevClick_ = prev->onClick.Subscribe([this] { PreviousScreen(); });
}

// Can be called again at any time: it restarts the layout from scratch. The cached references and
// the axis are set at once, but page positions follow only when PagePositions has run.
void ZkScrollSnapBehaviour::Setup() {
    auto* scroll = GetComponent<ui::ScrollRect>();
    if (scroll == nullptr) {
        Log::Error("Paged view has no scroll view on its object: " + gameObject().Path());
        return;
    }
    _scrollRectComponent = scroll->SelfRef<ui::ScrollRect>();
    _scrollRectRect = ui::RectOf(gameObject()).SelfRef<ui::RectTransform>();
    if (scroll->horizontal && !scroll->vertical) {
        _horizontal = true;
    } else if (scroll->vertical && !scroll->horizontal) {
        _horizontal = false;
    } else {
        Log::Warning(kAxisWarning);
        _horizontal = true;
    }
    auto self = SelfRef<ZkScrollSnapBehaviour>();
    // Each inner view needs both references: the outer scroll view to pass the drag on to, and
    // this object for the paging.
    for (auto& inner : innerScrolls)
        if (ZkScrollRect* view = inner.get()) {
            view->mOutterScroll = _scrollRectComponent;
            view->mOutterScrollRect = self;
        }
    _container = scroll->content;
    // Counted now, while _pagePositions is rebuilt frames later, so the two can disagree for a
    // while; LerpToPage and SetPage therefore use the smaller of them.
    _pageCount = _container ? static_cast<int>(_container->gameObject().children().size()) : 0;
    _lerp = false;

    // A layout still under way has to stop first, or two routines would append to the same lists.
    StopCoroutine(positionRoutine_);
    positionRoutine_ = {};
    // A view that is hidden now lays its pages out when it is shown (see OnEnable).
    setupPending_ = true;
    if (gameObject().activeInHierarchy() && enabled())
        positionRoutine_ = StartCoroutine(PagePositions());
}

// Measures the pages in steps, waiting a frame wherever the layout system has to apply a change
// before sizes and positions can be read. Content without children ends the layout early and
// leaves didInit_ as it was.
Co<> ZkScrollSnapBehaviour::PagePositions() {
    co_await NextFrame{};
    ui::RectTransform* content = Content();
    if (content == nullptr || content->gameObject().children().empty()) {
        setupPending_ = false;
        co_return;
    }
    GameObject& contentObject = content->gameObject();
    ui::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (_horizontal) {
        group = contentObject.GetComponent<ui::HorizontalLayoutGroup>();
        if (group == nullptr)
            group = &contentObject.AddComponent<ui::HorizontalLayoutGroup>();
    } else {
        group = contentObject.GetComponent<ui::VerticalLayoutGroup>();
        if (group == nullptr)
            group = &contentObject.AddComponent<ui::VerticalLayoutGroup>();
    }
    const ui::Rect view = _scrollRectRect->rect();
    const float viewSize = _horizontal ? view.width : view.height;

    float pageSize = 0;
    if (centerSelectedItem) {
        if (forceSize) {
            pageSize = viewSize * (_horizontal ? widthMultiplier : heightMultiplier);
        } else {
            GameObject& first = *contentObject.children().front();
            auto* element = first.GetComponent<ui::LayoutElement>();
            float preferred =
                element ? (_horizontal ? element->preferredWidth() : element->preferredHeight()) : -1;
            // Scene data gives the first page a layout element; without one its own size stands in.
            pageSize = preferred >= 0 ? preferred : ui::RectOf(first).rect().size()[_horizontal ? 0 : 1];
        }
        // Equal padding on both sides centres the first and last page too: a view of 1000 with
        // pages of 600 gets 200 on each side. The cast drops the fraction before the integer
        // division.
        int side = static_cast<int>(viewSize - pageSize) / 2;
        group->padding = _horizontal ? ui::RectOffset{side, side, 0, 0} : ui::RectOffset{0, 0, side, side};
    }
    padding_ = _horizontal ? group->padding.left : group->padding.top;
    // A drag as long as the view or longer is not a quick swipe. The limit is 0 before the first
    // layout, so no swipe counts until then.
    _fastSwipeThresholdMaxLimit = static_cast<int>(viewSize);

    // Listeners go before the lists they were made from; the frame after that lets the layout
    // group place the pages with the new padding.
    ForgetItemListeners();
    _pagePositions.clear();
    items.clear();
    co_await NextFrame{};

    // References are copied because the loop below can wait between pages, during which children
    // may be added or destroyed.
    std::vector<Ref<GameObject>> pages;
    if (ui::RectTransform* c = Content())
        for (auto& child : c->gameObject().children())
            pages.push_back(child->ref());
    for (auto& pageRef : pages) {
        GameObject* page = pageRef.get();
        if (page == nullptr)
            continue;
        if (forceSize) {
            auto* element = page->GetComponent<ui::LayoutElement>();
            if (element == nullptr)
                element = &page->AddComponent<ui::LayoutElement>();
            ui::RectTransform& r = ui::RectOf(*page);
            if (_horizontal) {
                element->SetPreferredWidth(pageSize);
                r.SetSizeDelta({pageSize, r.rect().height});
            } else {
                element->SetPreferredHeight(pageSize);
                r.SetSizeDelta({r.rect().width, pageSize});
            }
            // The new size shows in the page's rect only after a layout pass, so forced sizes cost
            // one frame per page. The page may be gone afterwards, hence the second lookup.
            co_await NextFrame{};
            page = pageRef.get();
            if (page == nullptr)
                continue;
        }
        auto* item = page->GetComponent<ZkScrollSnapItem>();
        if (item == nullptr)
            item = &page->AddComponent<ZkScrollSnapItem>();
        // The item and its position are added with no wait between them, and a destroyed page adds
        // neither, so index i means the same page in both lists.
        items.push_back(item->SelfRef<ZkScrollSnapItem>());
        ui::RectTransform& r = ui::RectOf(*page);
        ui::Rect rect = r.rect();
        // The content position that brings this page to where the first one rests. With padding
        // 200, width 600 and a centred pivot, pages anchored at x 500 and 1100 give 300 - 500 +
        // 200 = 0 and 300 - 1100 + 200 = -600. Horizontal positions fall from page to page;
        // vertical ones rise, as the content moves up.
        if (_horizontal)
            _pagePositions.push_back(
                {rect.width * r.pivot().x - r.anchoredPosition().x + static_cast<float>(padding_), 0});
        else
            _pagePositions.push_back(
                {0, -r.anchoredPosition().y - rect.height * r.pivot().y - static_cast<float>(padding_)});
    }

    // Taken from the first two pages and used for every item, so it presumes even spacing. A
    // single page leaves it 0, which OnScrollHandler treats as having no neighbour.
    float difference = 0;
    if (_pagePositions.size() >= 2)
        difference = std::fabs(std::fabs(Along(_pagePositions[1])) - std::fabs(Along(_pagePositions[0])));
    for (std::size_t i = 0; i < items.size(); ++i)
        if (ZkScrollSnapItem* item = items[i].get(); item && item->hasAnimations)
            item->Setup({Along(_pagePositions[i]), difference, _horizontal});
    // Items must be set up before they listen, and listen before SetPage below: its scroll event
    // gives the pages next to the start page their first value, while those farther off keep the 0
    // from their Setup.
    ListenToItems();

    if (!items.empty()) {
        int start = std::clamp(startingPage, 0, static_cast<int>(items.size()) - 1);
        SetPage(start);
        if (ZkScrollSnapItem* item = items[static_cast<std::size_t>(start)].get())
            item->SetSelected();
        didInit_ = true;
    }
    setupPending_ = false;
}

// Drops earlier subscriptions first, so a repeated call never makes an item hear a scroll twice.
// The listeners hold weak references and skip a page that has been destroyed.
void ZkScrollSnapBehaviour::ListenToItems() {
    ForgetItemListeners();
    for (auto& ref : items) {
        ZkScrollSnapItem* item = ref.get();
        if (item == nullptr || !item->hasAnimations)
            continue;
        Ref<ZkScrollSnapItem> weak = ref;
        itemListeners_.push_back(onScrolled.AddListener([weak](ui::Vector2 position) {
            if (ZkScrollSnapItem* live = weak.get())
                live->OnScrollHandler(position);
        }));
    }
}

void ZkScrollSnapBehaviour::ForgetItemListeners() {
    for (auto id : itemListeners_)
        onScrolled.RemoveListener(id);
    itemListeners_.clear();
}

// Before Start there is nothing to restore, since Start runs Setup itself. A pending layout
// subscribes the items when it finishes, so only a finished one needs ListenToItems here.
void ZkScrollSnapBehaviour::OnEnable() {
    // Shown again: the pages animate again, and a layout that was cut short by hiding is redone.
    if (!started())
        return;
    if (setupPending_ && !positionRoutine_)
        positionRoutine_ = StartCoroutine(PagePositions());
    else if (itemListeners_.empty() && !items.empty())
        ListenToItems();
}

void ZkScrollSnapBehaviour::OnDisable() {
    // Routines stop with the object; keep a cut-short layout pending so the next enable redoes it.
    positionRoutine_ = {};
    ForgetItemListeners();
}

bool ZkScrollSnapBehaviour::LerpToPage(int aPageIndex) {
    if (!didInit_ || _pagePositions.empty())
        return false;
    int last = std::min(_pageCount, static_cast<int>(_pagePositions.size())) - 1;
    // Out-of-range pages go to the nearest end. The inner max keeps the upper bound from being -1,
    // which std::clamp does not allow.
    int page = std::clamp(aPageIndex, 0, std::max(last, 0));
    _lerpTo = _pagePositions[static_cast<std::size_t>(page)];
    _lerp = true;
    // Changes as the animation starts, not when it arrives, so a second NextScreen during the
    // animation aims one page further.
    _currentPage = page;
    return true;
}

void ZkScrollSnapBehaviour::SetPage(int aPageIndex) {
    if (_pagePositions.empty())
        return;
    int last = std::min(_pageCount, static_cast<int>(_pagePositions.size())) - 1;
    int page = std::clamp(aPageIndex, 0, std::max(last, 0));
    if (ui::RectTransform* content = Content())
        content->SetAnchoredPosition(_pagePositions[static_cast<std::size_t>(page)]);
    // Listeners run before _currentPage changes and still read the old page from currentPage(). No
    // onScrollToPage or onScrollEnded follows a jump.
    InvokeScrollEvents();
    _currentPage = page;
}

void ZkScrollSnapBehaviour::NextScreen() {
    if (_currentPage + 1 >= _pageCount)
        return;
    // Announced only when the view will really move (not before its pages are laid out).
    if (!LerpToPage(_currentPage + 1))
        return;
    onScrollStarted.Invoke();
    // LerpToPage has already updated _currentPage, so this announces the destination.
    onScrollToPage.Invoke(_currentPage);
}

void ZkScrollSnapBehaviour::PreviousScreen() {
    if (_currentPage - 1 < 0)
        return;
    if (!LerpToPage(_currentPage - 1))
        return;
    onScrollStarted.Invoke();
    onScrollToPage.Invoke(_currentPage);
}

// Compares squared distances, which order the same as real ones. A tie keeps the lower index:
// halfway between pages at 0 and -600 gives page 0. With no positions or content it answers the
// current page.
int ZkScrollSnapBehaviour::GetNearestPage() const {
    ui::RectTransform* content = Content();
    if (_pagePositions.empty() || content == nullptr)
        return _currentPage;
    ui::Vector2 position = content->anchoredPosition();
    int nearest = 0;
    float best = (_pagePositions[0] - position).SqrMagnitude();
    for (std::size_t i = 1; i < _pagePositions.size(); ++i) {
        float d = (_pagePositions[i] - position).SqrMagnitude();
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Moves the content along the paging axis only and raises no scroll event itself.
void ZkScrollSnapBehaviour::SetScrollPosition(float pos) {
    ui::RectTransform* content = Content();
    if (content == nullptr)
        return;
    ui::Vector2 p = content->anchoredPosition();
    (_horizontal ? p.x : p.y) = pos;
    content->SetAnchoredPosition(p);
}

void ZkScrollSnapBehaviour::InvokeScrollEvents() {
    ui::RectTransform* content = Content();
    ui::Vector2 position = content ? content->anchoredPosition() : ui::Vector2{};
    onScrolled.Invoke(position);
    // With fewer than two pages there is no range to measure, and listeners get 1.
    float value = 1;
    if (_pagePositions.size() >= 2) {
        float first = Along(_pagePositions.front());
        float last = Along(_pagePositions.back());
        // Dividing by the signed range works for both directions: with pages from 0 to -1200, a
        // content at -300 gives -300 / -1200 = 0.25. Coinciding ends give 0 instead of a division
        // by zero, and overscroll is clamped.
        value = first == last ? 0 : std::clamp((Along(position) - first) / (last - first), 0.0f, 1.0f);
    }
    onScrolledPercentage.Invoke(value);
}

void ZkScrollSnapBehaviour::Update() {
    if (ui::UiSystem* ui = ui::UiSystem::Find(engine())) {
        if (ui->GetPointerDownThisFrame() && !startedTouching_) {
            startedTouching_ = true;
            onMouseDown.Invoke();
        } else if (ui->GetPointerUpThisFrame() && startedTouching_) {
            startedTouching_ = false;
            onMouseUp.Invoke();
        }
    }
    ui::RectTransform* content = Content();
    if (_lerp && content != nullptr) {
        // The share of the remaining way covered this frame: rate 5 at 0.02 s gives 0.1, so the
        // motion slows as it nears the page. The cap at 1 keeps a long frame from overshooting.
        float t = std::clamp(decelerationRate * static_cast<float>(time().deltaTime), 0.0f, 1.0f);
        ui::Vector2 position = content->anchoredPosition();
        position += (_lerpTo - position) * t;
        content->SetAnchoredPosition(position);
        InvokeScrollEvents();
        // Such steps would only creep closer, so within about 3.2 units (the square root of 10)
        // the content is put exactly on the page. Inertia is stopped first so that it does not
        // carry the content off again. onScrolled has already gone out with the position before
        // this last correction.
        if ((position - _lerpTo).SqrMagnitude() < 10) {
            if (ui::ScrollRect* scroll = _scrollRectComponent.get())
                scroll->StopMovement();
            content->SetAnchoredPosition(_lerpTo);
            _lerp = false;
            onScrollEnded.Invoke(_currentPage);
        }
    }
    // No drag events arrive during a glide, so the scroll events are raised from here.
    if (_isDecelarating) {
        float v = Along(Velocity());
        InvokeScrollEvents();
        if (std::fabs(v) < decelarationLimit && !_didFindNearest) {
            _didFindNearest = true;
            _isDecelarating = false;
            int page = GetNearestPage();
            // Announced before LerpToPage, so here listeners still read the previous page from
            // currentPage(), unlike in NextScreen. The animation itself starts with the next
            // Update.
            onScrollToPage.Invoke(page);
            LerpToPage(page);
        }
    }
}

void ZkScrollSnapBehaviour::OnBeginDrag(ui::PointerEventData& /*data*/) {
    _lerp = false;
    _didFindNearest = false;
    _dragging = false;
    onScrollStarted.Invoke();
}

// The first move only records where and when the drag began; scroll events start with the second.
void ZkScrollSnapBehaviour::OnDrag(ui::PointerEventData& /*data*/) {
    ui::RectTransform* content = Content();
    if (!_dragging) {
        _dragging = true;
        _timeStamp = time().unscaledTime;
        _startPosition = content ? content->anchoredPosition() : ui::Vector2{};
    } else {
        InvokeScrollEvents();
    }
}

void ZkScrollSnapBehaviour::OnEndDrag(ui::PointerEventData& /*data*/) {
    // Ends the press for Update as well: if this runs before Update sees the release, onMouseUp is
    // not raised for it.
    startedTouching_ = false;
    ui::RectTransform* content = Content();
    ui::Vector2 position = content ? content->anchoredPosition() : ui::Vector2{};
    // Positive means towards the next page on either axis. Content dragged from -600 to -700 gives
    // 100; done within 0.3 s, and being more than 50 but less than the view's size, it pages on.
    float delta = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
    double held = time().unscaledTime - _timeStamp;
    float distance = std::fabs(delta);
    // An end without any drag move has no start to measure a swipe from.
    if (_dragging && held < fastSwipeThresholdTime &&
        static_cast<float>(fastSwipeThresholdDistance) < distance &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (delta > 0)
            NextScreen();
        else
            PreviousScreen();
    } else if (snapToFirst) {
        int page = GetNearestPage();
        onScrollToPage.Invoke(page);
        LerpToPage(page);
    } else {
        _isDecelarating = true;
    }
    _dragging = false;
}

}  // namespace el
