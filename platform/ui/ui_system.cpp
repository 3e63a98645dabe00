/*
 * Runs the canvas UI for an engine in four phases: polling input, advancing animators, settling
 * layout and drawing. Polled and injected events pass through Handle, which keeps one state per
 * pointer and turns raycast hits into hover, press, drag, click, drop and scroll calls on the
 * objects' handlers. Raycasts walk the registered canvases from back to front and reverse the
 * hits. Objects are remembered through Ref rather than raw pointers, because a handler or the game
 * may destroy them between events. Layout finds changes by comparing signatures and collects dirty
 * roots, which are rebuilt in rounds.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/masks.h"

namespace el::ui {
UiSystem& UiSystem::Install(Engine& engine) {
    // Installing twice is harmless: the second call returns the first system.
    if (auto* existing = Find(engine))
        return *existing;
    auto system = std::make_shared<UiSystem>(engine);
    // Taken before the move below, which leaves the shared pointer empty.
    UiSystem& ref = *system;
    engine.AddSystem(std::move(system));
    // Canvases and animators that woke before the system existed register now.
    for (Canvas* c : engine.FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled())
            ref.RegisterCanvas(*c);
    for (Animator* a : engine.FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled())
            ref.RegisterAnimator(*a);
    return ref;
}

UiSystem* UiSystem::Find(const Engine& engine) {
    return engine.GetSystem<UiSystem>();
}

// The engine is held by plain pointer and must outlive the system.
UiSystem::UiSystem(Engine& engine) : engine_(&engine) {}

UiSystem::~UiSystem() = default;

// --- screen --------------------------------------------------------------------------------------

void UiSystem::SetScreen(const ScreenInfo& screen) {
    // Without dropping the source, the next PollInput would overwrite the fixed screen.
    screenSource_ = nullptr;
    screen_ = screen;
}

void UiSystem::SetScreenSource(std::function<ScreenInfo()> source) {
    screenSource_ = std::move(source);
    // Read at once so the screen is right before the first poll. An empty source keeps the last
    // known values.
    if (screenSource_)
        screen_ = screenSource_();
}

// --- input queue ---------------------------------------------------------------------------------

void UiSystem::SetInputSource(std::function<void(std::vector<InputEvent>&)> source) {
    inputSource_ = std::move(source);
}

void UiSystem::SetTextInputControl(std::function<void(bool, Rect)> control) {
    textInputControl_ = std::move(control);
}

void UiSystem::SetTextInputActive(bool active, Rect area) {
    if (textInputControl_)
        textInputControl_(active, area);
}

void UiSystem::Inject(InputEvent event) {
    // Nothing is dispatched here; the event waits for the next PollInput.
    queue_.push_back(std::move(event));
}

namespace {

InputEvent PointerEvent(InputEvent::Type type, Vector2 screen, int pointerId, InputButton button) {
    InputEvent e;
    e.type = type;
    e.pointerId = pointerId;
    e.button = button;
    e.position = screen;
    return e;
}

}  // namespace

void UiSystem::InjectPointerDown(Vector2 screen, int pointerId, InputButton button) {
    Inject(PointerEvent(InputEvent::Type::PointerDown, screen, pointerId, button));
}

void UiSystem::InjectPointerMove(Vector2 screen, int pointerId) {
    // A move carries no button, so the event type's own default fills the parameter.
    Inject(PointerEvent(InputEvent::Type::PointerMove, screen, pointerId, InputEvent{}.button));
}

void UiSystem::InjectPointerUp(Vector2 screen, int pointerId, InputButton button) {
    Inject(PointerEvent(InputEvent::Type::PointerUp, screen, pointerId, button));
}

void UiSystem::InjectScroll(Vector2 screen, Vector2 notches) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.position = screen;
    e.wheel = notches;
    Inject(std::move(e));
}

void UiSystem::InjectKey(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    Inject(std::move(e));
}

void UiSystem::InjectText(std::string text) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(text);
    Inject(std::move(e));
}

// --- frame phases --------------------------------------------------------------------------------

void UiSystem::PollInput(Engine&) {
    // Refreshed before the events are handled, so handlers already see this frame's screen.
    if (screenSource_)
        screen_ = screenSource_();
    // These four report changes within one frame and start empty at each poll; keysHeld_ lasts
    // across frames.
    keysDown_.clear();
    keysUp_.clear();
    pointerDownThisFrame_ = false;
    pointerUpThisFrame_ = false;
    std::vector<InputEvent> events;
    if (inputSource_)
        inputSource_(events);
    // Events from the source come first, then the injected ones in the order they were queued.
    events.insert(events.end(), std::make_move_iterator(queue_.begin()),
                  std::make_move_iterator(queue_.end()));
    // Emptied before dispatch, so an event injected by a handler waits for the next frame instead
    // of growing the list being walked.
    queue_.clear();
    for (auto& e : events)
        Handle(e);
}

void UiSystem::Animate(Engine&) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // Walking a copy keeps the loop valid if an animator is registered or unregistered during
    // Advance. Each reference is checked again in case its animator has died meanwhile.
    auto animators = animators_;
    for (auto& ref : animators)
        if (Animator* a = ref.get(); a && a->isActiveAndEnabled())
            a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? a->time().unscaledDeltaTime
                                                                           : a->time().deltaTime);
}

void UiSystem::Layout(Engine&) {
    // A change may move rectangles that feed another group; a few rounds settle every chain, and a
    // layout that keeps changing (a fitter fighting a group) is cut off rather than spinning.
    constexpr int kRounds = 4;
    // For example, a fitter rebuilt in the first round may change a group's signature; the second
    // scan sees that and rebuilds the group, and if the third scan finds nothing the loop is done.
    for (int round = 0; round < kRounds; ++round) {
        ScanLayoutChanges();
        if (dirtyLayoutRoots_.empty())
            return;
        RunPendingLayout();
    }
    ScanLayoutChanges();  // what is still changing waits for the next frame
    // The flag keeps a layout that never settles from logging every frame.
    if (!dirtyLayoutRoots_.empty() && !layoutWarned_) {
        layoutWarned_ = true;
        Log::Warning("Layout did not settle within a frame, rounds: " + std::to_string(kRounds));
    }
}

void UiSystem::Draw(Engine&) {
    if (painter_)
        DrawCanvases(*painter_);
}

// --- layout --------------------------------------------------------------------------------------

void UiSystem::MarkLayoutRootForRebuild(RectTransform& root) {
    // Many children may mark the same root; keeping it once means one rebuild per pass.
    for (auto& r : dirtyLayoutRoots_)
        if (r.get() == &root)
            return;
    dirtyLayoutRoots_.push_back(root.SelfRef<RectTransform>());
}

void UiSystem::RunPendingLayout() {
    // The list is taken away first, so roots marked while rebuilding land in a fresh one and are
    // handled in the next round.
    auto roots = std::move(dirtyLayoutRoots_);
    dirtyLayoutRoots_.clear();
    // Depth is the number of ancestors, 0 for an object without a parent.
    auto depthOf = [](RectTransform* r) {
        int d = 0;
        for (GameObject* n = r->gameObject().parent(); n; n = n->parent())
            ++d;
        return d;
    };
    // Roots that were destroyed or are inactive are dropped here, not put back in the queue.
    std::vector<RectTransform*> live;
    for (auto& r : roots)
        if (RectTransform* p = r.get(); p && p->gameObject().activeInHierarchy())
            live.push_back(p);
    std::stable_sort(live.begin(), live.end(), [&](auto* a, auto* b) { return depthOf(a) < depthOf(b); });
    // Shallowest first, and every one of them: an ancestor's rebuild only descends through objects
    // that have layout controllers, so it does not always reach a dirty root below it.
    for (RectTransform* root : live)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}

void UiSystem::ScanLayoutChanges() {
    // Only root canvases seed the walk; a nested canvas is reached through its parents and would
    // otherwise be scanned twice.
    std::vector<GameObject*> stack;
    for (auto& entry : canvases_)
        if (Canvas* c = entry.canvas.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            stack.push_back(&c->gameObject());
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        for (auto& comp : node->components()) {
            if (!comp->isActiveAndEnabled())
                continue;
            if (auto* group = dynamic_cast<LayoutGroup*>(comp.get())) {
                auto sig = group->Signature();
                if (sig != group->lastSignature) {
                    // Stored as soon as it is seen, so one change marks the layout once. If the
                    // rebuild itself alters the inputs, the signature differs again and the next
                    // scan catches it.
                    group->lastSignature = sig;
                    LayoutRebuilder::MarkLayoutForRebuild(group->rectTransform());
                }
            } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(comp.get())) {
                auto sig = fitter->Signature();
                if (sig != fitter->lastSignature) {
                    fitter->lastSignature = sig;
                    LayoutRebuilder::MarkLayoutForRebuild(RectOf(*node));
                }
            }
        }
        // An inactive child is skipped with everything below it. Its stored signatures stay as
        // they were, so a change made while hidden is noticed once it is active again.
        for (auto& child : node->children())
            if (child->activeSelf())
                stack.push_back(child.get());
    }
}

// --- registries ----------------------------------------------------------------------------------

void UiSystem::RegisterCanvas(Canvas& canvas) {
    for (auto& e : canvases_)
        if (e.canvas.get() == &canvas)
            return;
    // The sequence number breaks ties between equal sorting orders. A canvas that unregisters and
    // registers again gets a new number and moves in front of its equals.
    canvases_.push_back({canvas.SelfRef<Canvas>(), canvasSequence_++});
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    // Entries whose canvas has died are swept out on the same pass.
    std::erase_if(canvases_, [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == &canvas; });
}

void UiSystem::RegisterAnimator(Animator& animator) {
    // A second entry would advance the animator twice per frame.
    for (auto& a : animators_)
        if (a.get() == &animator)
            return;
    animators_.push_back(animator.SelfRef<Animator>());
}

void UiSystem::UnregisterAnimator(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    struct Item {
        Canvas* canvas;
        int order;
        std::uint64_t sequence;
    };
    // The result runs from back to front. Orders 0, 5 and 0 with sequences 3, 1 and 7 come out as
    // sequences 3, 7, 1: the lower order first, then the earlier registration.
    std::vector<Item> items;
    for (auto& e : canvases_)
        if (Canvas* c = e.canvas.get(); c && c->isActiveAndEnabled() && IsSortingCanvas(*c))
            items.push_back({c, c->effectiveSortingOrder(), e.sequence});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    for (auto& i : items)
        out.push_back(i.canvas);
    return out;
}

const CanvasCamera* UiSystem::MainCamera() const {
    // The rearmost root canvas in camera mode wins. The pointer leads into that canvas, so it must
    // not be kept beyond the canvas's life.
    for (Canvas* canvas : SortedCanvases())
        if (canvas->isRootCanvas() && canvas->renderMode == RenderMode::ScreenSpaceCamera)
            return &canvas->camera;
    return nullptr;
}

// --- raycast -------------------------------------------------------------------------------------

namespace {

struct MaskFrame {
    RectGeometry geometry;
};

// Collects the graphics under a point in one canvas, parents before children. The depth counter
// belongs to the caller and is shared by all canvases of a raycast, and masks is a stack of the
// enclosing masks with the innermost last.
struct RaycastWalk {
    Vector2 point;
    int sortingOrder = 0;
    int* depth;
    std::vector<RaycastResult>* hits;
    std::vector<MaskFrame> masks;

    bool PassesMasks(const Graphic& g) const {
        for (std::size_t i = 0; i < masks.size(); ++i) {
            const auto& m = masks[i].geometry;
            // A mask that cannot be inverted, such as one scaled to zero, contains nothing.
            bool inside = m.toScreen.Invertible() && m.rect.Contains(m.toScreen.Inverse().Apply(point));
            bool nearest = i + 1 == masks.size();
            // Only the innermost mask can be turned inside out; the outer ones must still contain
            // the point. With the point inside the outer mask but outside the inner one, an
            // ordinary graphic fails and a VisibleOutsideMask graphic passes.
            bool wantOutside = nearest && g.maskInteraction == MaskInteraction::VisibleOutsideMask;
            if (inside == wantOutside)
                return false;
        }
        return true;
    }

    // The state is passed by value, so what a node changes reaches its children but not its
    // siblings.
    void Visit(GameObject& node, WalkState state) {
        ApplyNode(state, node);
        Mask* mask = nullptr;
        for (auto& c : node.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            if (auto* m = dynamic_cast<Mask*>(c.get()))
                mask = m;
        }
        for (auto& c : node.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled())
                continue;
            // Counted before the tests, so depth reflects the place among all active graphics,
            // including those that ignore raycasts.
            int myDepth = (*depth)++;
            if (!g->raycastTarget || !state.blocksRaycasts)
                continue;
            if (state.clipped && !state.clip.Contains(point))
                continue;
            if (!PassesMasks(*g))
                continue;
            const auto& geo = state.geometry;
            if (!geo.toScreen.Invertible())
                continue;
            // Testing in local space lets a plain rectangle check work for rotated and scaled
            // objects.
            Vector2 local = geo.toScreen.Inverse().Apply(point);
            if (!geo.rect.Contains(local) || !g->IsRaycastLocationValid(local))
                continue;
            RaycastResult r;
            r.gameObject = node.ref();
            r.graphic = g->SelfRef<Graphic>();
            r.sortingOrder = sortingOrder;
            r.depth = myDepth;
            r.screenPosition = point;
            r.worldPosition = g->rectTransform().TransformPoint(local);
            hits->push_back(std::move(r));
        }
        // Pushed only after the node's own graphics were tested: a mask limits its descendants,
        // not itself.
        if (mask)
            masks.push_back({state.geometry});
        ForEachWalkedChild(node, state, [&](GameObject& child, WalkState& next) { Visit(child, next); });
        // Popped again so the next sibling does not inherit this mask.
        if (mask)
            masks.pop_back();
    }
};

}  // namespace

void UiSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
    results.clear();
    int depth = 0;
    for (Canvas* canvas : SortedCanvases()) {
        RaycastWalk walk;
        walk.point = screen;
        walk.sortingOrder = canvas->effectiveSortingOrder();
        walk.depth = &depth;
        walk.hits = &results;
        WalkState start = StartStateFor(*canvas);
        walk.Visit(canvas->gameObject(), start);
    }
    // The walk goes from back to front, so reversing puts the topmost hit first, and callers rely
    // on that by taking front().
    std::reverse(results.begin(), results.end());
}

std::vector<RaycastResult> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> out;
    RaycastAll(screen, out);
    return out;
}

bool UiSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return false;
    // Casts afresh at the last known position instead of using the stored hit, so objects that
    // moved under a resting pointer are noticed.
    return !RaycastAll(it->second.data.position).empty();
}

const PointerEventData* UiSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // The pointer leads into the map and dies with its entry, which for ids of 0 and up is erased
    // on release.
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool UiSystem::pointerHeld() const {
    // Only the primary pointer counts here, while pointersDown() counts every pressed one.
    auto it = pointers_.find(primaryPointer_);
    return it != pointers_.end() && it->second.pressed;
}

int UiSystem::pointersDown() const {
    int n = 0;
    for (auto& [id, p] : pointers_)
        n += p.pressed ? 1 : 0;
    return n;
}

// --- selection -----------------------------------------------------------------------------------

void UiSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* current = selected_.get();
    if (current == object)
        return;
    // Changed before either handler runs, so both already see the new selection when they ask for
    // it.
    selected_ = object ? object->ref() : Ref<GameObject>{};
    if (current)
        ExecuteEvents::Execute<IDeselectHandler>(current, &IDeselectHandler::OnDeselect);
    if (object)
        ExecuteEvents::Execute<ISelectHandler>(object, &ISelectHandler::OnSelect);
}

// --- pointer processing --------------------------------------------------------------------------

UiSystem::PointerState& UiSystem::Pointer(int id) {
    auto& state = pointers_[id];
    // A first use of an id creates an empty state, so the id has to be written in.
    state.data.pointerId = id;
    return state;
}

bool UiSystem::Admit(const InputEvent& e) {
    using T = InputEvent::Type;
    bool pointerEvent = e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp ||
                        e.type == T::PointerCancel;
    // Keys, text and the wheel are not tied to a pointer's press and always pass.
    if (!pointerEvent || multiTouchEnabled)
        return true;
    // One pointer at a time: the first press owns input until it is released; hovering the mouse
    // while nothing is held is still allowed.
    if (primaryPointer_ == kNoPointer)
        return e.type == T::PointerDown || (e.type == T::PointerMove && e.pointerId == -1);
    // While pointer 0 is primary, everything from pointer 1 is dropped. If 0 then lifts with 1
    // still down, moves of 1 stay ignored, because only id -1 may hover without a press.
    return e.pointerId == primaryPointer_;
}

void UiSystem::Handle(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
            // A repeated KeyDown for a key already held does not count as newly pressed, yet it
            // still reaches the selected object below, so key repeat works in text fields.
            if (!keysHeld_.count(e.key))
                keysDown_.insert(e.key);
            keysHeld_.insert(e.key);
            if (GameObject* sel = selected_.get())
                ExecuteEvents::Execute<ITextInputHandler, KeyCode>(sel, &ITextInputHandler::OnKeyInput,
                                                                   e.key);
            return;
        case T::KeyUp:
            keysHeld_.erase(e.key);
            // A key pressed and released within one poll ends up in both the down and up sets but
            // not in the held one.
            keysUp_.insert(e.key);
            return;
        case T::Text:
            if (GameObject* sel = selected_.get())
                ExecuteEvents::Execute<ITextInputHandler, const std::string&>(
                    sel, &ITextInputHandler::OnTextInput, e.text);
            return;
        case T::Wheel: {
            // The wheel belongs to the mouse pointer, id -1, and is handled before Admit, so
            // scrolling works even while another pointer owns the input.
            PointerState& st = Pointer(-1);
            UpdatePosition(st, e.position);
            auto hits = RaycastAll(e.position);
            st.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
            st.data.scrollDelta = e.wheel * wheelStep;
            ExecuteEvents::ExecuteHierarchy<IScrollHandler, PointerEventData&>(
                st.data.pointerCurrentRaycast.object(), &IScrollHandler::OnScroll, st.data);
            // Cleared so that later events of this pointer do not carry an old scroll.
            st.data.scrollDelta = {};
            return;
        }
        default:
            break;
    }
    if (!Admit(e))
        return;
    PointerState& st = Pointer(e.pointerId);
    // Worked out before the switch claims or releases the primary pointer, so the position is
    // recorded for a press that is about to become primary.
    bool primary = primaryPointer_ == kNoPointer || primaryPointer_ == e.pointerId;
    if (primary)
        lastPointerPosition_ = e.position;
    switch (e.type) {
        case T::PointerDown:
            if (st.pressed)
                return;  // a second down without an up: keep the press we have
            if (primaryPointer_ == kNoPointer && e.button == InputButton::Left) {
                primaryPointer_ = e.pointerId;
                pointerDownThisFrame_ = true;
            }
            UpdatePosition(st, e.position);
            PointerDown(st, e.button);
            break;
        case T::PointerMove:
            UpdatePosition(st, e.position);
            PointerMove(st);
            break;
        case T::PointerUp:
        case T::PointerCancel:
            // A release without a press we accepted has nothing to finish.
            if (!st.pressed)
                return;
            UpdatePosition(st, e.position);
            PointerUp(st, e.type == T::PointerCancel);
            if (primaryPointer_ == e.pointerId) {
                primaryPointer_ = kNoPointer;
                pointerUpThisFrame_ = true;
            }
            // A lifted touch is forgotten, while the mouse keeps its state for hovering. The erase
            // destroys st, so nothing may use it afterwards.
            if (e.pointerId >= 0)
                pointers_.erase(e.pointerId);
            break;
        default:
            break;
    }
}

void UiSystem::UpdatePosition(PointerState& st, Vector2 position) {
    // The first position of a pointer gives no movement; otherwise it would seem to jump there
    // from the origin.
    st.data.delta = st.hasPosition ? position - st.data.position : Vector2{};
    st.data.position = position;
    st.hasPosition = true;
    st.data.Reset();
}

void UiSystem::PointerDown(PointerState& st, InputButton button) {
    PointerEventData& d = st.data;
    auto hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = d.pointerCurrentRaycast.object();
    // A touch often arrives without a move before it, so the enter calls are sent here, ahead of
    // the press.
    HandleEnterExit(st, hit);

    d.button = button;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset for each press before the potential-drag handler runs below. That handler may switch
    // it off to make dragging start with the first movement.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Pressing somewhere else takes the keyboard focus away from a text field.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get())
        SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler, PointerEventData&>(
        hit, &IPointerDownHandler::OnPointerDown, d);
    // An object that handles clicks but not presses takes the role of the pressed object, so it
    // can still be tracked until release.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (!pressed)
        pressed = clickHandler;

    double now = engine_->time().unscaledTime;
    if (pressed && pressed == d.pointerPress.get() && now - d.clickTime < 0.3)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress = pressed ? pressed->ref() : Ref<GameObject>{};
    d.pointerClick = clickHandler ? clickHandler->ref() : Ref<GameObject>{};
    d.rawPointerPress = hit ? hit->ref() : Ref<GameObject>{};
    // The drag target is looked up separately and may be an ancestor of the pressed object, such
    // as a scrolling list around a button.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag ? drag->ref() : Ref<GameObject>{};
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler, PointerEventData&>(
            drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, d);
    // Set last, so handlers called during the press do not yet find this pointer counted as down.
    st.pressed = true;
}

void UiSystem::PointerMove(PointerState& st) {
    PointerEventData& d = st.data;
    auto hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Hover follows the pointer during a press and a drag too.
    HandleEnterExit(st, d.pointerCurrentRaycast.object());
    if (st.pressed)
        ProcessDrag(st);
}

void UiSystem::ProcessDrag(PointerState& st) {
    PointerEventData& d = st.data;
    if (!d.IsPointerMoving() || !d.pointerDrag)
        return;
    if (!d.dragging) {
        float threshold = dragThreshold;
        // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 36
        // + 64 = 100 and just starts the drag.
        bool start =
            !d.useDragThreshold || (d.pressPosition - d.position).SqrMagnitude() >= threshold * threshold;
        if (start) {
            ExecuteEvents::Execute<IBeginDragHandler, PointerEventData&>(d.pointerDrag.get(),
                                                                         &IBeginDragHandler::OnBeginDrag, d);
            // Set after OnBeginDrag, so that handler still sees dragging as false.
            d.dragging = true;
        }
    }
    if (!d.dragging)
        return;
    // A drag cancels the press of whatever was under the pointer (a button in a scrolling list).
    if (d.pointerPress.get() != d.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler, PointerEventData&>(d.pointerPress.get(),
                                                                     &IPointerUpHandler::OnPointerUp, d);
        // With the press given up here, PointerUp later has no object to send a second up or a
        // click to. An object that is both pressed and dragged skips this block and can still be
        // clicked.
        d.eligibleForClick = false;
        d.pointerPress = {};
        d.pointerClick = {};
        d.rawPointerPress = {};
    }
    ExecuteEvents::Execute<IDragHandler, PointerEventData&>(d.pointerDrag.get(), &IDragHandler::OnDrag, d);
}

void UiSystem::PointerUp(PointerState& st, bool cancelled) {
    PointerEventData& d = st.data;
    auto hits = RaycastAll(d.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = d.pointerCurrentRaycast.object();
    // A last movement in the same event still counts as dragging.
    if (d.IsPointerMoving())
        ProcessDrag(st);

    // Handlers hear the release in a fixed order: up, then click or drop, then end of drag.
    ExecuteEvents::Execute<IPointerUpHandler, PointerEventData&>(d.pointerPress.get(),
                                                                 &IPointerUpHandler::OnPointerUp, d);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The click needs the same handler at press and release. Pressing a button's label and
    // releasing on its background still counts, since both lead up to the button.
    if (!cancelled && d.pointerClick && d.pointerClick.get() == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler, PointerEventData&>(
            clickHandler, &IPointerClickHandler::OnPointerClick, d);
    } else if (!cancelled && d.pointerDrag && d.dragging) {
        // The drop comes before OnEndDrag and before the drag fields are cleared, so the receiver
        // can still read what is being dragged from the event data.
        ExecuteEvents::ExecuteHierarchy<IDropHandler, PointerEventData&>(over, &IDropHandler::OnDrop, d);
    }
    d.eligibleForClick = false;
    d.pointerPress = {};
    d.pointerClick = {};
    d.rawPointerPress = {};
    // A cancelled pointer gets this call too, so a dragged object can put itself back even though
    // no click or drop was sent.
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler, PointerEventData&>(d.pointerDrag.get(),
                                                                   &IEndDragHandler::OnEndDrag, d);
    d.dragging = false;
    d.pointerDrag = {};
    st.pressed = false;
    // A lifted finger no longer hovers anything; the mouse still does.
    HandleEnterExit(st, d.pointerId >= 0 ? nullptr : over);
}

void UiSystem::HandleEnterExit(PointerState& st, GameObject* target) {
    PointerEventData& d = st.data;
    // This is null both when nothing was hovered and when the hovered object was destroyed; a
    // non-empty hovered list tells the two apart.
    GameObject* current = d.pointerEnter.get();
    if (!current && !st.hovered.empty()) {
        // What was hovered went away: the rest of the old chain still hears that it was left.
        auto hovered = std::move(st.hovered);
        st.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), &IPointerExitHandler::OnPointerExit, d);
    }
    if (current == target)
        return;
    // The deepest object that is an ancestor (or self) of both keeps its hover.
    GameObject* common = nullptr;
    // Moving from one button to another in the same panel finds the panel as common: the first
    // button is left, the second entered, and the panel hears nothing.
    for (GameObject* a = current; a && !common; a = a->parent())
        for (GameObject* b = target; b; b = b->parent())
            if (a == b) {
                common = a;
                break;
            }
    // Exits run from the deepest object upwards and stop below the common ancestor. With no target
    // there is none, so the whole chain up to the root is left.
    for (GameObject* t = current; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, &IPointerExitHandler::OnPointerExit, d);
        std::erase_if(st.hovered, [t](const Ref<GameObject>& h) { return !h || h.get() == t; });
    }
    // Switched between the exits and the enters, so exit handlers still see the old object and
    // enter handlers the new one.
    d.pointerEnter = target ? target->ref() : Ref<GameObject>{};
    for (GameObject* t = target; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, &IPointerEnterHandler::OnPointerEnter, d);
        // Remembered one by one so that the rest of the chain can still be told if the deepest
        // object disappears.
        st.hovered.push_back(t->ref());
    }
}

}  // namespace el::ui
