#pragma once
// The engine system behind the canvas. Each frame it:
//   PollInput  reads the screen, takes pointer, wheel, key and text events (from the window or
//              injected by tests) and delivers UI events through the raycast;
//   Animate    advances animators;
//   Layout     rebuilds the layout roots that changed, so the next frame's code sees final rects;
//   Draw       draws every canvas, lowest sorting order first, children in sibling order.
//
// Screen points are pixels with the origin at the bottom-left corner and y up.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/event_data.h"
#include "platform/ui/painter.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_service.h"

namespace el::ui {

class Animator;
class Canvas;
struct CanvasCamera;
class RectTransform;

enum class KeyCode {
    None,
    Escape,  // stands for the phone's back key
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    A,
    C,
    S,
    V,
    X,
    Z,
    F12,  // opens the tester's popup in debug builds
};

// A platform input event in the UI's terms.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, Wheel, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    int pointerId = -1;  // mouse -1, touches 0, 1, ...
    InputButton button = InputButton::Left;
    Vector2 position;  // screen pixels, y up
    Vector2 wheel;     // notches, y positive away from the user
    KeyCode key = KeyCode::None;
    std::string text;
};

class UiSystem : public EngineSystem {
public:
    // The system of this engine, created and registered on first use.
    static UiSystem& Install(Engine& engine);
    static UiSystem* Find(const Engine& engine);

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Engine& engine() const { return *engine_; }

    // --- screen
    const ScreenInfo& screen() const { return screen_; }
    // A fixed screen (headless runs and tests); replaces any source.
    void SetScreen(const ScreenInfo& screen);
    // Read once per frame, before input (the window's current size, dpi and safe area).
    void SetScreenSource(std::function<ScreenInfo()> source);

    // --- drawing and text
    void SetPainter(std::shared_ptr<Painter> painter) { painter_ = std::move(painter); }
    Painter* painter() const { return painter_.get(); }
    void SetTextService(std::shared_ptr<TextService> service) { text_ = std::move(service); }
    TextService* textService() const { return text_.get(); }
    // Draws every canvas now (the Draw phase calls this with the attached painter).
    void DrawCanvases(Painter& painter);

    // --- input
    // Drained at the start of every frame; the window fills it from its platform events.
    void SetInputSource(std::function<void(std::vector<InputEvent>&)> source);
    // Called with true and the field's screen rectangle when a text field starts editing, false when
    // it stops (the window turns the platform's text input on and off).
    void SetTextInputControl(std::function<void(bool active, Rect area)> control);
    void SetTextInputActive(bool active, Rect area);

    // Injected events are queued and handled in order at the start of the next frame.
    void Inject(InputEvent event);
    void InjectPointerDown(Vector2 screen, int pointerId = -1, InputButton button = InputButton::Left);
    void InjectPointerMove(Vector2 screen, int pointerId = -1);
    void InjectPointerUp(Vector2 screen, int pointerId = -1, InputButton button = InputButton::Left);
    void InjectScroll(Vector2 screen, Vector2 notches);
    void InjectKey(KeyCode key, bool down);
    void InjectText(std::string text);

    // A press moves at least this many pixels before it becomes a drag.
    float dragThreshold = 10;
    // Off: only the first pointer down counts until it is released; other touches are ignored.
    bool multiTouchEnabled = true;
    // Screen pixels of scroll per wheel notch, as PointerEventData::scrollDelta reports it.
    float wheelStep = 50;

    // Keys this frame (GetKeyDown: went down during this frame's input).
    bool GetKeyDown(KeyCode key) const { return keysDown_.count(key) > 0; }
    bool GetKeyUp(KeyCode key) const { return keysUp_.count(key) > 0; }
    bool GetKey(KeyCode key) const { return keysHeld_.count(key) > 0; }
    // The primary pointer (the mouse or the first touch) this frame.
    bool GetPointerDownThisFrame() const { return pointerDownThisFrame_; }
    bool GetPointerUpThisFrame() const { return pointerUpThisFrame_; }
    bool pointerHeld() const;
    Vector2 pointerPosition() const { return lastPointerPosition_; }
    int pointersDown() const;
    const PointerEventData* pointerData(int pointerId) const;

    // Every raycast-target graphic under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    void RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const;
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Keyboard focus (the text field being edited).
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // --- layout
    void MarkLayoutRootForRebuild(RectTransform& root);
    // Rebuilds the marked layout roots now (scroll views call it before reading their content).
    void RunPendingLayout();

    // --- registries (components call these from their enable and disable hooks)
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterAnimator(Animator& animator);
    void UnregisterAnimator(Animator& animator);
    // Root canvases and nested canvases with overrideSorting, in drawing order.
    std::vector<Canvas*> SortedCanvases() const;
    // The main camera: that of the first camera-space root canvas in drawing order; none when
    // every canvas is an overlay.
    const CanvasCamera* MainCamera() const;

    // --- EngineSystem
    void PollInput(Engine& engine) override;
    void Animate(Engine& engine) override;
    void Layout(Engine& engine) override;
    void Draw(Engine& engine) override;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool hasPosition = false;
        std::vector<Ref<GameObject>> hovered;
    };

    void Handle(const InputEvent& event);
    bool Admit(const InputEvent& event);
    PointerState& Pointer(int id);
    void UpdatePosition(PointerState& state, Vector2 position);
    void PointerDown(PointerState& state, InputButton button);
    void PointerMove(PointerState& state);
    void PointerUp(PointerState& state, bool cancelled);
    void ProcessDrag(PointerState& state);
    void HandleEnterExit(PointerState& state, GameObject* target);
    void ScanLayoutChanges();

    Engine* engine_;
    ScreenInfo screen_;
    std::function<ScreenInfo()> screenSource_;
    std::shared_ptr<Painter> painter_;
    std::shared_ptr<TextService> text_;
    std::function<void(std::vector<InputEvent>&)> inputSource_;
    std::function<void(bool, Rect)> textInputControl_;
    std::vector<InputEvent> queue_;

    std::map<int, PointerState> pointers_;
    static constexpr int kNoPointer = -1000000;
    int primaryPointer_ = kNoPointer;
    bool pointerDownThisFrame_ = false;
    bool pointerUpThisFrame_ = false;
    Vector2 lastPointerPosition_;
    std::set<KeyCode> keysDown_, keysUp_, keysHeld_;
    Ref<GameObject> selected_;

    struct CanvasEntry {
        Ref<Canvas> canvas;
        std::uint64_t sequence;
    };
    std::vector<CanvasEntry> canvases_;
    std::uint64_t canvasSequence_ = 0;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<RectTransform>> dirtyLayoutRoots_;
    bool layoutWarned_ = false;
};

}  // namespace el::ui
