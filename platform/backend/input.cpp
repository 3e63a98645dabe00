/*
 * Turns SDL events into neutral input events and keeps the key, pointer, pause and focus state
 * that goes with them. Poll drains SDL's queue through Translate, then hands over the injected
 * events; both routes end in Deliver, which updates the state and appends to the frame's list.
 * Injected events therefore change the same state as real ones. Positions leave here in output
 * pixels, whatever unit SDL reported them in.
 */
#include "platform/backend/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/backend/internal/state.h"

namespace el::backend {
namespace {

// Letters, digits and function keys are runs of consecutive values on both sides, so the offset
// within the run carries over: SDLK_c is 2 past SDLK_a and becomes Key::A + 2, which is Key::C.
// The enumerators of those runs must stay in order.
Key ToKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        // Keys without a mapping are still delivered, and all share the one Unknown entry in the
        // pressed and held sets.
        default:
            return Key::Unknown;
    }
}

// Mouse ids are negative so they can't collide with finger ids, which count up from 0. Buttons
// other than right and middle share the left button's id.
int MouseId(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return kMousePointer;
    }
}

}  // namespace

Input::Input(std::shared_ptr<internal::WindowState> window) : window_(std::move(window)) {
    // SDL starts with text input on; a field turns it on when focused.
    SDL_StopTextInput();
}

Input::~Input() = default;

// The returned list is a reference to a member that the next Poll clears and refills, so copy what
// must last longer. Held keys carry over between frames; pressed ones don't.
const std::vector<InputEvent>& Input::Poll() {
    events_.clear();
    pressed_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Translate(&e);
    // Swapping empties the queue before delivery, so each injected event arrives in one Poll only.
    std::vector<InputEvent> injected;
    injected.swap(injected_);
    for (InputEvent& ev : injected)
        Deliver(std::move(ev));
    return events_;
}

// State changes before the event is queued. A pause or focus event that changes nothing returns
// early and never reaches the list.
void Input::Deliver(InputEvent event) {
    if (auto* k = std::get_if<KeyEvent>(&event)) {
        if (k->down) {
            // Auto-repeat doesn't count as a new press. A key that goes down and up within one
            // Poll still shows as pressed that frame, though no longer as held.
            if (!k->repeat)
                pressed_.insert(k->key);
            held_.insert(k->key);
        } else {
            held_.erase(k->key);
        }
    } else if (std::holds_alternative<QuitEvent>(event)) {
        // Nothing here clears this again: once asked for, quitting stays requested.
        quit_ = true;
    } else if (auto* p = std::get_if<PauseEvent>(&event)) {
        // Minimise and background both arrive on some systems; report each change once.
        if (p->paused == paused_)
            return;
        paused_ = p->paused;
    } else if (auto* f = std::get_if<FocusEvent>(&event)) {
        if (f->focused == focused_)
            return;
        focused_ = f->focused;
    } else if (auto* ptr = std::get_if<PointerEvent>(&event)) {
        // Touches leave the mouse position alone, since wheel events are placed at it.
        if (!ptr->touch)
            mouse_ = ptr->position;
    }
    events_.push_back(std::move(event));
}

// Gives a finger the lowest id not in use. With fingers 0 and 1 down, lifting 0 makes the next
// touch 0 again while the other stays 1. Without `allocate` an unknown finger yields -100, which
// the caller checks for.
int Input::FingerId(std::int64_t finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end())
        return it->second;
    if (!allocate)
        return -100;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void Input::Translate(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    SDL_Window* window = window_->window;
    // Mouse events come in window points, which on a high-density display are larger than pixels.
    // A window 800 points wide with 1600 pixels of output gives 2, so a click at x = 100 is
    // reported at 200. A window of zero width falls back to 1 instead of dividing by zero.
    const float ratio = [&] {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(window_->renderer(), &pw, &ph);
        return ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
    }();
    switch (e.type) {
        case SDL_QUIT:
            Deliver(QuitEvent{});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Deliver(PauseEvent{true});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Deliver(PauseEvent{false});
            break;
        case SDL_WINDOWEVENT:
            // A hidden window shows nothing, as a minimised one; both come back shown and restored.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                Deliver(PauseEvent{true});
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN) {
                // A window shown while not paused also lands here; Deliver drops that event
                // because the state doesn't change.
                Deliver(PauseEvent{false});
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                Deliver(ExposeEvent{});
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Deliver(FocusEvent{false});
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Deliver(FocusEvent{true});
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The size is asked of the renderer because the event itself carries window
                // points.
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(window_->renderer(), &w, &h);
                Deliver(ResizeEvent{w, h});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;  // the finger events carry it already
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int id = MouseId(e.button.button);
            // The set of held buttons decides how later mouse motion is reported, so it must
            // follow each press and release.
            if (down)
                mouseDown_.insert(id);
            else
                mouseDown_.erase(id);
            Deliver(PointerEvent{down ? PointerPhase::Down : PointerPhase::Up,
                                 id,
                                 {e.button.x * ratio, e.button.y * ratio},
                                 down,
                                 false});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            Vec2 at{e.motion.x * ratio, e.motion.y * ratio};
            // With no button down one hover move goes out under the left button's id. Otherwise
            // each held button gets its own move, so dragging with left and right together
            // delivers two events at the same position.
            if (mouseDown_.empty())
                Deliver(PointerEvent{PointerPhase::Move, kMousePointer, at, false, false});
            for (int id : mouseDown_)
                Deliver(PointerEvent{PointerPhase::Move, id, at, true, false});
            break;
        }
        case SDL_MOUSEWHEEL: {
            float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            // SDL reports reversed values when the system flips scrolling; negating them keeps one
            // meaning for the sign.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            Deliver(WheelEvent{{dx, dy}, mouse_});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window from 0 to 1, so they scale by the
            // output size and not by the ratio: 0.5 across 1600 pixels is 800.
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(window_->renderer(), &pw, &ph);
            Vec2 at{e.tfinger.x * pw, e.tfinger.y * ph};
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == -100)
                break;  // a finger that went down before we were watching
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // The id was looked up above, so the Up event still carries it while the number
            // becomes free for the next finger.
            if (e.type == SDL_FINGERUP)
                fingers_.erase(e.tfinger.fingerId);
            Deliver(PointerEvent{phase, id, at, e.type != SDL_FINGERUP, true});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Deliver(KeyEvent{ToKey(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0});
            break;
        case SDL_TEXTINPUT:
            // The event takes its own copy of the text, as the SDL event is a local that the next
            // round of the loop overwrites.
            Deliver(TextInputEvent{e.text.text});
            break;
        case SDL_TEXTEDITING:
            Deliver(TextEditingEvent{e.edit.text, e.edit.start});
            break;
        default:
            break;
    }
}

void Input::Inject(InputEvent event) {
    injected_.push_back(std::move(event));
}

// Only queues events; they all arrive in the same Poll. An id of 0 or more is a finger, a negative
// one a mouse button.
void Input::InjectDrag(Vec2 from, Vec2 to, int steps, int pointerId) {
    bool touch = pointerId >= 0;
    Inject(PointerEvent{PointerPhase::Down, pointerId, from, true, touch});
    steps = std::max(1, steps);
    // Starts at 1 so the last move lands exactly on the target: from 0 to 100 in 4 steps gives 25,
    // 50, 75 and 100. A step count below 1 becomes one move.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Inject(PointerEvent{PointerPhase::Move,
                            pointerId,
                            {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                            true,
                            touch});
    }
    Inject(PointerEvent{PointerPhase::Up, pointerId, to, false, touch});
}

void Input::InjectTap(Vec2 at, int pointerId) {
    bool touch = pointerId >= 0;
    Inject(PointerEvent{PointerPhase::Down, pointerId, at, true, touch});
    Inject(PointerEvent{PointerPhase::Up, pointerId, at, false, touch});
}

void Input::StartTextInput(const RectF& area) {
    // Input methods place their window in window points, not pixels.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_->window, &ww, &wh);
    SDL_GetRendererOutputSize(window_->renderer(), &pw, &ph);
    float ratio = ww > 0 && pw > 0 ? static_cast<float>(pw) / ww : 1.0f;
    // At a ratio of 2 a field at x = 200, 300 pixels wide, becomes x = 100 and 150 wide. Snapping
    // the edges gives the whole numbers SDL_Rect needs.
    RectI r = RectF{area.x / ratio, area.y / ratio, area.w / ratio, area.h / ratio}.Snapped();
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
    textInput_ = true;
}

// Ends what StartTextInput began and keeps the flag in step with SDL.
void Input::StopTextInput() {
    SDL_StopTextInput();
    textInput_ = false;
}

}  // namespace el::backend
