/*
 * Feeds synthetic pointer and key input into the UI and checks which handlers hear it and in what
 * order. Inject calls queue input that Step then processes; the recorder components write a line
 * per event into a shared list, which the tests compare with the expected sequence. ListWithButton
 * supplies the usual scene for clicks against drags, and the remaining tests build their own boxes
 * or query the input state directly.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

using Lines = std::vector<std::string>;
// Screen position of a box placed at {0, 0} under the root; the offsets in these tests are pixels
// from here.
constexpr Vector2 kCentre{540, 960};

// A list (drag handler) holding a button (click handler) with a label graphic on top.
struct ListWithButton : UiFixture {
    // Shared by both recorders, so the order of events across objects can be checked too.
    Lines j;
    DragRecorder* list;
    EventRecorder* button;
    // The three boxes are concentric: a press at kCentre hits the label and has to climb to the
    // button for clicks and on to the list for drags.
    ListWithButton() {
        auto& l = Box(root(), "List", {0, 0}, {800, 800});
        list = &l.gameObject().AddComponent<DragRecorder>(j, "list");
        auto& b = Box(l.gameObject(), "Button", {0, 0}, {300, 100});
        button = &b.gameObject().AddComponent<EventRecorder>(j, "button");
        Box(b.gameObject(), "Label", {0, 0}, {200, 50});
        Step();
        j.clear();  // hover events of the first frame, if any
    }
    // Uses a frame each for down, move and up, so the drag decision falls before the release.
    // Hover lines are dropped from the result, and the list is emptied so that the next press
    // starts afresh.
    Lines Press(Vector2 move) {
        ui.InjectPointerDown(kCentre, 0);
        Step();
        ui.InjectPointerMove(kCentre + move, 0);
        Step();
        ui.InjectPointerUp(kCentre + move, 0);
        Step();
        Lines out;
        for (auto& line : j)
            if (line.find("Enter") == std::string::npos && line.find("Exit") == std::string::npos)
                out.push_back(line);
        j.clear();
        return out;
    }
};

TEST(PointerEvents, NinePixelsIsAClickElevenStartsADrag) {
    struct Case {
        Vector2 move;
        float threshold;
        Lines expected;
    };
    // InitDrag goes out with the press, before it is known whether a drag follows, so a plain
    // click contains it as well.
    const Lines click{"button.Down", "list.InitDrag", "button.Up", "button.Click"};
    // Starting the drag takes the press from the button: it gets Up before the first Drag and no
    // Click at the end.
    const Lines drag{"button.Down", "list.InitDrag", "list.BeginDrag",
                     "button.Up",   "list.Drag",     "list.EndDrag"};
    // Distance is measured along the diagonal, not per axis: {8, 8} starts a drag although both
    // parts are below 10.
    const Case cases[] = {
        {{9, 0}, 10, click},  {{0, -9}, 10, click}, {{6, 7}, 10, click},  // 9.2 px
        {{11, 0}, 10, drag},  {{0, 11}, 10, drag},  {{8, 8}, 10, drag},   // 11.3 px
        {{10, 0}, 10, drag},  // the threshold itself starts a drag
        {{11, 0}, 20, click}, {{4, 0}, 3, drag},
    };
    for (const Case& c : cases) {
        ListWithButton f;
        f.ui.dragThreshold = c.threshold;
        EXPECT_EQ(f.Press(c.move), c.expected)
            << "move " << c.move.x << "," << c.move.y << " threshold " << c.threshold;
    }
}

TEST(PointerEvents, ClickNeedsReleaseOverThePressedObject) {
    ListWithButton f;
    f.ui.dragThreshold = 1000;  // no drag, only the release position matters
    // The button reaches 150 to either side, so 300 is off it but still on the list. Up goes to
    // the pressed object regardless; Click does not.
    EXPECT_EQ(f.Press({300, 0}), (Lines{"button.Down", "list.InitDrag", "button.Up"}));
}

TEST(PointerEvents, EventsBubbleToTheNearestHandlerAndStopThere) {
    UiFixture f;
    Lines j;
    auto& outer = UiFixture::Box(f.root(), "Outer", {0, 0}, {600, 600});
    outer.gameObject().AddComponent<EventRecorder>(j, "outer");
    auto& middle = UiFixture::Box(outer.gameObject(), "Middle", {0, 0}, {400, 400}, false);
    middle.gameObject().AddComponent<EventRecorder>(j, "middle");
    middle.gameObject().AddComponent<EventRecorder>(j, "middle2");
    // Has no handler of its own, so what hits it must climb to Middle.
    UiFixture::Box(middle.gameObject(), "Icon", {0, 0}, {100, 100});
    // Both inputs are queued for the same frame and must still be handled one after the other.
    f.ui.InjectPointerDown(kCentre, 0);
    f.ui.InjectPointerUp(kCentre, 0);
    f.Step();
    // Both handlers on the nearest object hear it; the outer one does not. Hover follows the
    // chain up to the root (enter on every level), and a lifted finger exits them all.
    EXPECT_EQ(j, (Lines{"middle.Enter", "middle2.Enter", "outer.Enter", "middle.Down", "middle2.Down",
                        "middle.Up", "middle2.Up", "middle.Click", "middle2.Click", "middle.Exit",
                        "middle2.Exit", "outer.Exit"}));
}

TEST(PointerEvents, MouseHoverEntersAndExitsOnlyWhatChanged) {
    UiFixture f;
    Lines j;
    auto& panel = UiFixture::Box(f.root(), "Panel", {0, 0}, {600, 600});
    panel.gameObject().AddComponent<EventRecorder>(j, "panel");
    auto& a = UiFixture::Box(panel.gameObject(), "A", {-150, 0}, {100, 100});
    a.gameObject().AddComponent<EventRecorder>(j, "a");
    auto& b = UiFixture::Box(panel.gameObject(), "B", {150, 0}, {100, 100});
    b.gameObject().AddComponent<EventRecorder>(j, "b");
    f.ui.InjectPointerMove(kCentre + Vector2{-150, 0});
    f.ui.InjectPointerMove(kCentre + Vector2{150, 0});
    // Ends outside the panel, which reaches only 300 from the centre. Between A and B the panel
    // stays entered, so it gets a single Enter and a single Exit.
    f.ui.InjectPointerMove(kCentre + Vector2{0, 1000});
    f.Step();
    EXPECT_EQ(j, (Lines{"a.Enter", "panel.Enter", "a.Exit", "b.Enter", "b.Exit", "panel.Exit"}));
}

TEST(PointerEvents, PressDataNamesThePressAndTheRaycasts) {
    ListWithButton f;
    const PointerEventData* seen = nullptr;
    f.ui.InjectPointerDown(kCentre + Vector2{5, 5}, 0);
    f.ui.InjectPointerMove(kCentre + Vector2{30, 5}, 0);
    f.Step();
    // Read while the finger is still down, as the press fields describe a press in progress.
    seen = f.ui.pointerData(0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->pressPosition, (Vector2{545, 965}));
    EXPECT_EQ(seen->position, (Vector2{570, 965}));
    // Counts from the previous position, 570 - 545 = 25, not from the centre.
    EXPECT_EQ(seen->delta, (Vector2{25, 0}));
    EXPECT_TRUE(seen->dragging);
    EXPECT_EQ(seen->pointerPressRaycast.object()->name(), "Label");
    EXPECT_EQ(seen->pointerDrag.get()->name(), "List");
    EXPECT_EQ(seen->pointerPress.get(), nullptr) << "the drag took the press away from the button";
    EXPECT_EQ(f.list->lastDelta, (Vector2{25, 0}));
}

TEST(PointerEvents, MultiTouchSwitchIgnoresLaterFingers) {
    for (bool multi : {true, false}) {
        UiFixture f;
        Lines j;
        auto& left = UiFixture::Box(f.root(), "Left", {-200, 0}, {100, 100});
        left.gameObject().AddComponent<EventRecorder>(j, "left");
        auto& right = UiFixture::Box(f.root(), "Right", {200, 0}, {100, 100});
        right.gameObject().AddComponent<EventRecorder>(j, "right");
        f.ui.multiTouchEnabled = multi;
        f.ui.InjectPointerDown(kCentre + Vector2{-200, 0}, 0);
        f.ui.InjectPointerDown(kCentre + Vector2{200, 0}, 1);
        // The second finger lifts first, so with multi-touch on its click comes first. With it
        // off, that finger's down and up must both be ignored without disturbing the first.
        f.ui.InjectPointerUp(kCentre + Vector2{200, 0}, 1);
        f.ui.InjectPointerUp(kCentre + Vector2{-200, 0}, 0);
        f.Step();
        Lines clicks;
        for (auto& line : j)
            if (line.ends_with("Click"))
                clicks.push_back(line);
        EXPECT_EQ(clicks, multi ? (Lines{"right.Click", "left.Click"}) : (Lines{"left.Click"})) << multi;
    }
}

TEST(PointerEvents, KeyPressedThisFrameLastsOneFrame) {
    UiFixture f;
    f.ui.InjectKey(KeyCode::Escape, true);
    f.Step();
    EXPECT_TRUE(f.ui.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(f.ui.GetKey(KeyCode::Escape));
    // No new key input: the pressed-this-frame flag has to expire by itself while the held state
    // stays until the release.
    f.Step();
    EXPECT_FALSE(f.ui.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(f.ui.GetKey(KeyCode::Escape));
    f.ui.InjectKey(KeyCode::Escape, false);
    f.Step();
    EXPECT_TRUE(f.ui.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(f.ui.GetKey(KeyCode::Escape));
}

TEST(PointerEvents, PrimaryPointerDownAndUpThisFrame) {
    UiFixture f;
    // The scene has no boxes, so these flags must work without the pointer hitting anything.
    f.ui.InjectPointerDown({10, 10});
    f.Step();
    EXPECT_TRUE(f.ui.GetPointerDownThisFrame());
    EXPECT_TRUE(f.ui.pointerHeld());
    f.Step();
    EXPECT_FALSE(f.ui.GetPointerDownThisFrame());
    f.ui.InjectPointerUp({10, 10});
    f.Step();
    EXPECT_TRUE(f.ui.GetPointerUpThisFrame());
    EXPECT_FALSE(f.ui.pointerHeld());
}

TEST(PointerEvents, DestroyedPressTargetIsForgotten) {
    ListWithButton f;
    f.ui.InjectPointerDown(kCentre, 0);
    f.Step();
    f.engine.Destroy(f.button->gameObject());
    // Lets the destruction complete before the release arrives; f.button must not be used from
    // here on.
    f.Step();
    f.ui.InjectPointerUp(kCentre, 0);
    f.Step();  // must not touch the destroyed button
    // InitDrag was written at the press, so finding it last proves that the release added no Up or
    // Click.
    EXPECT_EQ(f.j.back(), "list.InitDrag");
}

}  // namespace
}  // namespace el::ui::test
