/*
 * Drives ScrollRect through injected pointer and wheel events and checks the content position
 * frame by frame. Most tests share one vertical list whose anchored y is the distance scrolled, 0
 * at the top and 1600 at the bottom. A drag sends one event a frame, and its first move is used up
 * in crossing the drag threshold, so expected distances count one move fewer than were sent. The
 * last test nests a list in a sideways pager to check which of the two takes a drag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

constexpr Vector2 kCentre{540, 960};

// A 400x400 viewport with a 400x2000 content pinned to its top, scrolling vertically.
struct ListView : UiFixture {
    RectTransform* view;
    RectTransform* content;
    ScrollRect* scroll;

    explicit ListView(ScrollRect::MovementType type = ScrollRect::MovementType::Elastic) {
        view = &Box(root(), "View", {0, 0}, {400, 400});
        view->gameObject().AddComponent<RectMask2D>();
        content = &CreateUiObject(view->gameObject(), "Content");
        // With the anchor and the pivot both at the top centre, anchored y reads directly as the
        // scroll distance; its limit is 2000 - 400 = 1600.
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({400, 2000});
        content->gameObject().AddComponent<Graphic>();
        scroll = &view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content->SelfRef<RectTransform>();
        scroll->horizontal = false;
        scroll->movementType = type;
        Step();
    }
    float y() const { return content->anchoredPosition().y; }
    // Press, move `steps` times by `perFrame` (one move a frame), and optionally release.
    void Drag(Vector2 perFrame, int steps, bool release = true) {
        Vector2 at = kCentre;
        // Each event gets a frame of its own, so the speed of the drag is fixed: 30 px a frame is
        // 1800 a second at 60 frames a second.
        ui.InjectPointerDown(at, 0);
        Step();
        for (int i = 0; i < steps; ++i) {
            at += perFrame;
            ui.InjectPointerMove(at, 0);
            Step();
        }
        // Leaving the pointer down lets a test look at the state in the middle of a drag.
        if (release) {
            ui.InjectPointerUp(at, 0);
            Step();
        }
    }
};

TEST(ScrollRect, DragMovesContentFromWhereTheDragBegan) {
    ListView f;
    f.Drag({0, 30}, 6, false);
    // The first 30 px only crossed the drag threshold; the next five moved the content.
    EXPECT_FLOAT_EQ(f.y(), 150);
    EXPECT_TRUE(f.scroll->dragging());
    EXPECT_GT(f.scroll->velocity().y, 500);
}

TEST(ScrollRect, FlingKeepsMovingThenStops) {
    ListView f;
    f.Drag({0, 30}, 6);
    float atRelease = f.y();
    std::vector<float> ys;
    for (int i = 0; i < 10; ++i) {
        f.Step();
        ys.push_back(f.y());
    }
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GT(ys[i], ys[i - 1]) << "frame " << i << " after release";
    // The frame that handles the release is already part of atRelease, so this is movement made
    // after the finger has gone.
    EXPECT_GT(ys.front() - atRelease, 10);
    // Slower each frame.
    EXPECT_LT(ys[9] - ys[8], ys[1] - ys[0]);
    // Ten seconds of frames, enough for the fling to die out completely.
    f.Step(600);
    float settled = f.y();
    EXPECT_EQ(f.scroll->velocity(), Vector2{});
    EXPECT_GT(settled - atRelease, 300);
    EXPECT_LE(settled, 1600.5f);
    // Once settled, the content must not creep.
    f.Step(10);
    EXPECT_FLOAT_EQ(f.y(), settled);
}

TEST(ScrollRect, WithoutInertiaAReleaseStopsDead) {
    ListView f;
    f.scroll->inertia = false;
    f.Drag({0, 30}, 6);
    float atRelease = f.y();
    f.Step(30);
    EXPECT_FLOAT_EQ(f.y(), atRelease);
}

TEST(ScrollRect, StopMovementAndSetVelocity) {
    ListView f;
    f.Drag({0, 30}, 6);
    f.scroll->StopMovement();
    float stopped = f.y();
    f.Step(5);
    EXPECT_FLOAT_EQ(f.y(), stopped);
    f.scroll->SetVelocity({0, 600});
    f.Step();
    // One frame at 600 a second is 10 units; the decay for that frame is applied before the move,
    // which leaves about 9.67.
    EXPECT_NEAR(f.y() - stopped, 600.0f / 60 * std::pow(0.135f, 1.0f / 60), 0.01f);
}

TEST(ScrollRect, OverscrollRubberBandsThenSpringsBack) {
    ListView f;
    f.Drag({0, -20}, 10, false);  // pull the top of the list down by 180 px
    float pulled = f.y();
    EXPECT_LT(pulled, -20);
    EXPECT_GT(pulled, -180) << "an overscroll follows the finger less and less";
    // Of the 200 px travelled, 180 count after the threshold; the second argument is the height of
    // the viewport.
    EXPECT_NEAR(pulled, -ScrollRect::RubberDelta(180, 400), 0.01f);
    // Released exactly where the drag ended, ten steps of 20 down, so the release adds no
    // movement.
    f.ui.InjectPointerUp(kCentre + Vector2{0, -200}, 0);
    f.Step();
    float prev = f.y();
    for (int i = 0; i < 60; ++i) {
        f.Step();
        EXPECT_GE(f.y(), prev - 1e-3f) << "springs back without reversing";
        EXPECT_LE(f.y(), 1e-3f) << "and without overshooting";
        prev = f.y();
    }
    EXPECT_NEAR(f.y(), 0, 0.5f);
    f.Step(60);
    EXPECT_NEAR(f.y(), 0, 0.01f);
    EXPECT_EQ(f.scroll->velocity(), Vector2{});
}

TEST(ScrollRect, OverscrollAtTheBottomSpringsBackToo) {
    ListView f;
    // Normalized 0 is the bottom of the list and 1 the top.
    f.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(f.y(), 1600);
    // The finger goes 280 px past the end: eight moves of 40 less the first.
    f.Drag({0, 40}, 8);
    f.Step(120);
    EXPECT_NEAR(f.y(), 1600, 0.01f);
}

TEST(ScrollRect, ClampedAndUnrestrictedBounds) {
    {
        ListView f(ScrollRect::MovementType::Clamped);
        f.Drag({0, -20}, 10, false);
        EXPECT_FLOAT_EQ(f.y(), 0);
    }
    {
        ListView f(ScrollRect::MovementType::Unrestricted);
        // Without inertia the position after the release is just the finger's travel, -180, so any
        // later change could only come from a spring.
        f.scroll->inertia = false;
        f.Drag({0, -20}, 10);
        EXPECT_FLOAT_EQ(f.y(), -180);
        f.Step(60);
        EXPECT_FLOAT_EQ(f.y(), -180) << "nothing pulls unrestricted content back";
    }
}

TEST(ScrollRect, NormalizedPositionAndValueChanged) {
    ListView f;
    std::vector<Vector2> seen;
    f.scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 1);
    f.scroll->SetVerticalNormalizedPosition(0.25f);
    // A position of 0.25 leaves three quarters of the 1600 range scrolled: 1200.
    EXPECT_FLOAT_EQ(f.y(), 1200);
    EXPECT_EQ(f.scroll->velocity(), Vector2{});
    f.Step();
    // Counted after a full frame, so the setter and the frame together must raise one event, not
    // two.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.25f);
    f.Step();
    EXPECT_EQ(seen.size(), 1u) << "no change, no event";
}

TEST(ScrollRect, WheelScrollsBySensitivity) {
    ListView f;
    f.ui.InjectScroll(kCentre, {0, -1});  // towards the user: further down the list
    f.Step();
    EXPECT_FLOAT_EQ(f.y(), 50);
    // Doubling the sensitivity from its starting value turns the 50 units of a notch into 100, for
    // a total of 150.
    f.scroll->scrollSensitivity = 2;
    f.ui.InjectScroll(kCentre, {0, -1});
    f.Step();
    EXPECT_FLOAT_EQ(f.y(), 150);
}

TEST(ScrollRect, ShortContentCannotScroll) {
    ListView f;
    // Content shorter than the 400 viewport has no scroll range, so the drag can only pull it away
    // for a moment before it returns to the top.
    f.content->SetSizeDelta({400, 300});
    f.Drag({0, 30}, 6);
    f.Step(120);
    EXPECT_NEAR(f.y(), 0, 0.01f);
}

TEST(ScrollRect, InnerListHandsSidewaysDragsToThePager) {
    UiFixture f;
    auto& pagerView = UiFixture::Box(f.root(), "Pager", {0, 0}, {400, 400});
    auto& pages = CreateUiObject(pagerView.gameObject(), "Pages");
    pages.SetAnchors({0, 0.5f}, {0, 0.5f});
    pages.SetPivot({0, 0.5f});
    pages.SetSizeDelta({1200, 400});
    auto& pager = pagerView.gameObject().AddComponent<ScrollRect>();
    pager.content = pages.SelfRef<RectTransform>();
    pager.vertical = false;
    std::vector<std::string> j;
    auto& pagerDrags = pagerView.gameObject().AddComponent<DragRecorder>(j, "pager");
    (void)pagerDrags;

    // The pages are 1200 wide, so 400 left of their middle is the centre of the first page, which
    // starts out filling the pager's view.
    auto& listView = UiFixture::Box(pages.gameObject(), "List", {-400, 0}, {400, 400});
    listView.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto& rows = CreateUiObject(listView.gameObject(), "Rows");
    rows.SetAnchors({0.5f, 1}, {0.5f, 1});
    rows.SetPivot({0.5f, 1});
    rows.SetSizeDelta({400, 2000});
    auto& list = listView.gameObject().AddComponent<ScrollRect>();
    list.content = rows.SelfRef<RectTransform>();
    list.horizontal = false;
    // The link through which the list can pass on a drag that runs across its own axis.
    list.parentScroll = pager.SelfRef<ScrollRect>();
    // With inertia off on both, the positions after the release are exact multiples of the step.
    pager.inertia = list.inertia = false;
    f.Step();

    auto drag = [&](Vector2 step) {
        Vector2 at = kCentre;
        f.ui.InjectPointerDown(at, 0);
        f.Step();
        for (int i = 0; i < 5; ++i) {
            at += step;
            f.ui.InjectPointerMove(at, 0);
            f.Step();
        }
        f.ui.InjectPointerUp(at, 0);
        f.Step();
    };
    drag({-30, 4});  // mostly sideways
    // Four of the five moves count: 4 * -30.
    EXPECT_FLOAT_EQ(pages.anchoredPosition().x, -120);
    EXPECT_FLOAT_EQ(rows.anchoredPosition().y, 0);
    // Five Drag entries against four moves of content, because the frame that begins the drag also
    // sends a Drag.
    EXPECT_EQ(j, (std::vector<std::string>{"pager.BeginDrag", "pager.Drag", "pager.Drag", "pager.Drag",
                                           "pager.Drag", "pager.Drag", "pager.EndDrag"}));
    j.clear();
    drag({4, 30});  // mostly down the list
    // Still where the first drag left it. The list has moved 120 px left with the page but still
    // lies under the pointer, so this drag starts on it as well.
    EXPECT_FLOAT_EQ(pages.anchoredPosition().x, -120);
    EXPECT_FLOAT_EQ(rows.anchoredPosition().y, 120);
    EXPECT_TRUE(j.empty()) << "the pager heard nothing of a vertical drag";
}

}  // namespace
}  // namespace el::ui::test
