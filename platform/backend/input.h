#pragma once
// Platform input as neutral events. Mouse and touch both become pointer events in screen pixels;
// Escape (and a phone's back key) is Key::Escape. Tests inject events the same way.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend/geometry.h"

namespace el::backend {

enum class PointerPhase { Down, Move, Up, Cancel };

// The mouse's buttons are pointers -1 (left), -2 (right) and -3 (middle); fingers are 0, 1, ...
// in the order they touch, a lifted finger's number being given to the next one.
constexpr int kMousePointer = -1;

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    int pointerId = kMousePointer;
    Vec2 position;
    bool pressed = false;  // for moves: a button or finger is down
    bool touch = false;
};

struct WheelEvent {
    Vec2 delta;  // positive y scrolls content up (wheel away from the user)
    Vec2 position;
};

enum class Key : int {
    Unknown = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,  // also the phone's back key
    Space = 32,
    Digit0 = '0',
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Left = 1000,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 1100,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool repeat = false;
};

struct TextInputEvent {
    std::string text;  // UTF-8, already composed
};

struct TextEditingEvent {
    std::string text;  // composition in progress (input methods)
    int cursor = 0;
};

struct ResizeEvent {
    int width = 0;  // pixels
    int height = 0;
};

struct QuitEvent {};

// The app went to the background (or was minimised) and came back.
struct PauseEvent {
    bool paused = true;
};

// The window lost or regained the keyboard focus (another window is in front); it is still shown.
struct FocusEvent {
    bool focused = true;
};

// The window system lost what the window showed (it was uncovered or shown again): draw it anew.
struct ExposeEvent {};

using InputEvent = std::variant<PointerEvent, WheelEvent, KeyEvent, TextInputEvent, TextEditingEvent,
                                ResizeEvent, QuitEvent, PauseEvent, FocusEvent, ExposeEvent>;

namespace internal {
struct WindowState;
}

class Input {
public:
    explicit Input(std::shared_ptr<internal::WindowState> window);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Reads the platform's events and then the injected ones; starts a new frame for the
    // pressed-this-frame tests.
    const std::vector<InputEvent>& Poll();
    const std::vector<InputEvent>& events() const { return events_; }

    bool KeyPressedThisFrame(Key key) const { return pressed_.count(key) > 0; }
    bool KeyHeld(Key key) const { return held_.count(key) > 0; }
    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    // Where the mouse is (last pointer position), in pixels.
    Vec2 mousePosition() const { return mouse_; }

    // Delivered by the next Poll, after the platform's events, exactly as if they had happened.
    void Inject(InputEvent event);
    // Down at `from`, moves in `steps` to `to`, up there.
    void InjectDrag(Vec2 from, Vec2 to, int steps = 4, int pointerId = kMousePointer);
    void InjectTap(Vec2 at, int pointerId = kMousePointer);

    // Text entry for a search field; `area` tells input methods where the field is.
    void StartTextInput(const RectF& area);
    void StopTextInput();
    bool textInputActive() const { return textInput_; }

private:
    void Translate(const void* sdlEvent);
    void Deliver(InputEvent event);
    int FingerId(std::int64_t finger, bool allocate);

    std::shared_ptr<internal::WindowState> window_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> injected_;
    std::set<Key> pressed_;
    std::set<Key> held_;
    std::map<std::int64_t, int> fingers_;  // platform finger -> pointer id
    std::set<int> mouseDown_;
    Vec2 mouse_;
    bool quit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool textInput_ = false;
};

}  // namespace el::backend
