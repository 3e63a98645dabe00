// Platform events become pointer, key and window events; injected ones behave the same.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

// Tests push raw SDL events onto SDL's own queue, then read what a Poll turns them into. Nothing
// is translated until that Poll, so several pushes can be checked as one frame.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = MakeHeadless(540, 960);
        ASSERT_TRUE(backend);
        input().Poll();  // drop start-up window events
    }
    Input& input() { return backend->input(); }
    // Polls once and keeps only the events of type T. The other kinds from that poll are dropped,
    // so a test that needs two kinds must call Poll itself.
    template <class T>
    std::vector<T> Polled() {
        std::vector<T> out;
        for (const InputEvent& e : input().Poll())
            if (auto* t = std::get_if<T>(&e))
                out.push_back(*t);
        return out;
    }
    // SDL copies the event into its queue, so the caller may reuse its variable at once. A result
    // of 1 means queued; 0 would mean filtered out.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    std::unique_ptr<Backend> backend;
};

TEST_F(InputTest, MouseButtonsBecomePointersWithMovesWhilePressed) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 200;
    Push(e);
    // SDL_Event is a union: clearing it keeps the button fields from being read as motion fields.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 110;
    e.motion.y = 230;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 110;
    e.button.y = 230;
    Push(e);
    auto ptrs = Polled<PointerEvent>();
    ASSERT_EQ(ptrs.size(), 3u);
    EXPECT_EQ(ptrs[0].phase, PointerPhase::Down);
    EXPECT_EQ(ptrs[0].pointerId, kMousePointer);
    EXPECT_EQ(ptrs[0].position, (Vec2{100, 200}));
    EXPECT_EQ(ptrs[1].phase, PointerPhase::Move);
    // The motion event's own button state was left at zero, so pressed has to come from the
    // button-down seen earlier.
    EXPECT_TRUE(ptrs[1].pressed);
    EXPECT_EQ(ptrs[1].position, (Vec2{110, 230}));
    EXPECT_EQ(ptrs[2].phase, PointerPhase::Up);
    EXPECT_FALSE(ptrs[2].touch);
    // A hover move afterwards is not pressed.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 5;
    e.motion.y = 5;
    Push(e);
    auto hover = Polled<PointerEvent>();
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_FALSE(hover[0].pressed);
    EXPECT_EQ(input().mousePosition(), (Vec2{5, 5}));
}

// SDL reports fingers in fractions of the window and with arbitrary ids. Positions are scaled to
// pixels (0.5 * 540 = 270, 0.25 * 960 = 240), and ids are handed out from 0, the lowest free one
// first.
TEST_F(InputTest, FingersGetSmallIdsInPixelsAndMouseCopiesAreDropped) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes up from touches with this id. Letting them through would
    // report one tap twice, so five pushes give four pointer events.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Push(copy);
    finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f);  // takes the lifted finger's id
    auto ptrs = Polled<PointerEvent>();
    ASSERT_EQ(ptrs.size(), 4u);
    EXPECT_EQ(ptrs[0].pointerId, 0);
    EXPECT_TRUE(ptrs[0].touch);
    EXPECT_EQ(ptrs[0].position, (Vec2{270, 240}));
    EXPECT_EQ(ptrs[1].pointerId, 1);
    EXPECT_EQ(ptrs[2].phase, PointerPhase::Up);
    EXPECT_EQ(ptrs[2].pointerId, 0);
    EXPECT_EQ(ptrs[3].pointerId, 0);
}

TEST_F(InputTest, KeyPressedOnlyInTheFrameItWentDown) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    input().Poll();
    EXPECT_TRUE(input().KeyPressedThisFrame(Key::Escape));
    EXPECT_TRUE(input().KeyHeld(Key::Escape));
    // The event still holds the Escape key-down from above; only the repeat flag differs.
    e.key.repeat = 1;  // held down: repeats are not new presses
    Push(e);
    input().Poll();
    EXPECT_FALSE(input().KeyPressedThisFrame(Key::Escape));
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    input().Poll();
    EXPECT_FALSE(input().KeyHeld(Key::Escape));
    // The phone's back key is Escape too.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    Push(e);
    input().Poll();
    EXPECT_TRUE(input().KeyPressedThisFrame(Key::Escape));
}

// Going to the background and being minimised both mean paused, so the second changes nothing:
// three events give one pause and one resume.
TEST_F(InputTest, PauseAndResumeAreReportedOncePerChange) {
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    e = {};
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    auto pauses = Polled<PauseEvent>();
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_TRUE(pauses[0].paused);
    EXPECT_FALSE(pauses[1].paused);
    EXPECT_FALSE(input().paused());
}

// A hidden window is as good as minimised; focus is its own event, each change once.
TEST_F(InputTest, HiddenPausesAndFocusChangesAreReportedOncePerChange) {
    auto window = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_HIDDEN);
    window(SDL_WINDOWEVENT_MINIMIZED);
    // Both kinds are picked out of a single poll here, since Polled would discard one of them.
    const auto& events = input().Poll();
    std::vector<FocusEvent> focus;
    std::vector<PauseEvent> pauses;
    for (const auto& e : events) {
        if (auto* f = std::get_if<FocusEvent>(&e))
            focus.push_back(*f);
        if (auto* p = std::get_if<PauseEvent>(&e))
            pauses.push_back(*p);
    }
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_FALSE(focus[0].focused);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_TRUE(pauses[0].paused);
    EXPECT_TRUE(input().paused());
    EXPECT_FALSE(input().focused());

    // Shown and restored undo hidden and minimised, yet only one resume may come out of the pair.
    window(SDL_WINDOWEVENT_SHOWN);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    auto back = Polled<PauseEvent>();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FALSE(back[0].paused);
    // The focus event was dropped by Polled<PauseEvent>, so the regained focus is read from the
    // input's state instead.
    EXPECT_TRUE(input().focused());
}

TEST_F(InputTest, QuitAndTextInput) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last two bytes are one accented letter in UTF-8; the text must arrive byte for byte,
    // neither split nor converted.
    std::strcpy(e.text.text, "fi\xC3\xA9");
    Push(e);
    e = {};
    e.type = SDL_QUIT;
    Push(e);
    auto texts = Polled<TextInputEvent>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "fi\xC3\xA9");
    // Quit is kept as a flag by the same poll that delivered the text, so it can still be read
    // after the events are gone.
    EXPECT_TRUE(input().quitRequested());
    input().StartTextInput({10, 10, 200, 40});
    EXPECT_TRUE(input().textInputActive());
    input().StopTextInput();
    EXPECT_FALSE(input().textInputActive());
}

TEST_F(InputTest, InjectedDragArrivesInOrderOnTheNextPoll) {
    input().InjectDrag({10, 10}, {50, 90}, 4, 0);
    input().Inject(KeyEvent{Key::Enter});
    auto events = input().Poll();
    // Four steps give a down, four moves and an up, six pointer events in all; the injected key
    // makes the seventh.
    ASSERT_EQ(events.size(), 7u);
    auto first = std::get<PointerEvent>(events[0]);
    auto last = std::get<PointerEvent>(events[5]);
    EXPECT_EQ(first.phase, PointerPhase::Down);
    EXPECT_TRUE(first.touch);
    // The second of the four moves is halfway: 10 + 40 * 2/4 = 30 across and 10 + 80 * 2/4 = 50
    // down.
    EXPECT_EQ(std::get<PointerEvent>(events[2]).position, (Vec2{30, 50}));
    EXPECT_EQ(last.phase, PointerPhase::Up);
    EXPECT_EQ(last.position, (Vec2{50, 90}));
    EXPECT_TRUE(input().KeyPressedThisFrame(Key::Enter));
    // Injected events are handed out once; a second poll must not replay them.
    EXPECT_TRUE(input().Poll().empty());
}

}  // namespace
}  // namespace el::backend
