/*
 * Drives a paged scroll view through frames of a headless engine and checks where its content
 * rests, which page it reports and which events it fires. The cases use injected pointer gestures,
 * direct calls and views that are hidden and shown again; most attach a Journal first, since it
 * holds just what is fired after it starts listening. A page choice comes at the release or when a
 * glide has slowed down, the arrival some frames later, so final positions are read after the
 * pager has settled. In a row, page i rests at minus i page steps, so x falls as the pages
 * advance. The last cases put a vertical list inside a page and check that one gesture moves only
 * one of the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pager_fixture.h"
#include "platform/core/log.h"
#include "shell/widgets/zk_responsive_scroll.h"
#include "shell/widgets/zk_scroll_rect.h"

namespace el {
namespace {

// What the view announced, in order.
struct Journal {
    // `toPage` gets a page when it is chosen, `ended` when the content has arrived there. They can
    // differ: LerpToPage fills only `ended`.
    std::vector<int> toPage, ended;
    int started = 0;
    std::vector<float> percent;
    // The listeners capture `this`, so the journal must stay at its address after this call and be
    // alive for as long as the view can fire events.
    void Listen(ZkScrollSnapBehaviour& v) {
        v.onScrollToPage.AddListener([this](int p) { toPage.push_back(p); });
        v.onScrollEnded.AddListener([this](int p) { ended.push_back(p); });
        v.onScrollStarted.AddListener([this] { ++started; });
        v.onScrolledPercentage.AddListener([this](float p) { percent.push_back(p); });
    }
};

// Adds nothing to the fixture but a suite name; each test gets a fresh engine and pager.
class ZkScrollSnapTest : public test::PagerTest {};

// The padding is half of what a page leaves free in the view, cut to a whole number, while the
// page step stays the full page size.
TEST_F(ZkScrollSnapTest, PagesOfARowAreCentredWithATruncatedPadding) {
    struct Case {
        float view, page;
        bool force;
        int padding;
        float step;  // distance between page positions
    };
    // (1080 - 648) / 2 = 216, and 433 / 2 = 216.5 loses its half. In the forced case the requested
    // 300 is overridden by 0.6 x 1080 = 648, which gives 216 again.
    for (auto c : {Case{1080, 1080, false, 0, 1080}, Case{1080, 648, false, 216, 648},
                   Case{1081, 648, false, 216, 648},    // (int)(433) / 2
                   Case{1080, 300, true, 216, 648}}) {  // forced: 0.6 of the view
        // The values in order: row or column, number of pages, view size, page size along the
        // paging axis, forced size; further down a sixth one gives the starting page.
        auto& v = BuildPager({true, 3, {c.view, 1200}, c.page, c.force});
        ASSERT_TRUE(v.DidInit());
        EXPECT_EQ(v.padding(), c.padding) << c.view << " " << c.page;
        ASSERT_EQ(v.pagePositions().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v.pagePositions()[i].x, -c.step * i, 1e-3) << i;
        EXPECT_EQ(v.Items().size(), 3u);
        EXPECT_FLOAT_EQ(x(), 0);
        // The next round builds another pager on the same canvas, so this one is removed first,
        // with a frame to carry that out.
        engine().Destroy(view->gameObject());
        Step();
    }
}

// The signs are the reverse of a row's: the content has to move up to show a lower page, so page i
// rests at +1200 x i.
TEST_F(ZkScrollSnapTest, AColumnPagesDownwards) {
    auto& v = BuildPager({false, 3, {1080, 1200}, 1200});
    ASSERT_TRUE(v.DidInit());
    EXPECT_FALSE(v.IsHorizontal());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v.pagePositions()[i].y, 1200.0f * i, 1e-3);
    Drag({0, 5}, 12);  // a quick push upwards shows the page below
    Settle();
    EXPECT_EQ(v.currentPage(), 1);
    EXPECT_FLOAT_EQ(y(), 1200);
}

TEST_F(ZkScrollSnapTest, BothAxesWarnAndPageSideways) {
    // The capture has to exist before the build, because the warning is logged while the pager is
    // being set up.
    LogCapture log;
    BuildPager({true, 2}, nullptr,
               [](ZkScrollSnapBehaviour& v) { v.GetComponent<ui::ScrollRect>()->vertical = true; });
    EXPECT_TRUE(log.Contains(ZkScrollSnapBehaviour::kAxisWarning, LogLevel::Warning));
    EXPECT_TRUE(pager->IsHorizontal());
}

// Page 2 rests at -2 x 1080 = -2160. The animators must be right straight after the build, before
// any gesture: 1 for the page shown and 0 for one that is out of view.
TEST_F(ZkScrollSnapTest, StartingPageIsShownAndSelected) {
    auto& v = BuildPager({true, 4, {1080, 1200}, 1080, false, 2});
    EXPECT_EQ(v.currentPage(), 2);
    EXPECT_FLOAT_EQ(x(), -2160);
    EXPECT_FLOAT_EQ(pages[2]->gameObject().GetComponent<ui::Animator>()->GetFloat("State"), 1);
    EXPECT_FLOAT_EQ(pages[0]->gameObject().GetComponent<ui::Animator>()->GetFloat("State"), 0);
}

// A swipe needs both enough distance and little time; the same 60 units in 0.4 s, or 24 units in
// 0.2 s, are no swipe in the release cases below.
TEST_F(ZkScrollSnapTest, AQuickShortDragIsASwipe) {
    auto& v = BuildPager({true, 3});
    Journal j;
    j.Listen(v);
    Drag({-5, 0}, 12);  // 60 units in 0.2 s
    // The page is chosen at the release itself, so it is checked before the animation has run;
    // `ended` follows once the content is in place.
    EXPECT_EQ(j.toPage, (std::vector<int>{1}));
    EXPECT_TRUE(v.IsLerping());
    Settle();
    EXPECT_FLOAT_EQ(x(), -1080);
    EXPECT_EQ(j.ended, (std::vector<int>{1}));

    Drag({5, 0}, 12);  // and back
    Settle();
    EXPECT_EQ(j.toPage, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(j.ended, (std::vector<int>{1, 0}));
}

TEST_F(ZkScrollSnapTest, AnEndWithoutADragMoveSinceItsBeginIsNoSwipe) {
    auto& v = BuildPager({true, 3});
    Journal j;
    j.Listen(v);
    // The handlers are called directly with no frame in between, so the gesture is quick however
    // the engine runs, and the 60 units set by hand on the content supply its distance.
    ui::PointerEventData data;
    v.OnBeginDrag(data);
    v.OnDrag(data);  // the swipe's start: time and place
    content->SetAnchoredPosition({-60, 0});
    v.OnEndDrag(data);
    ASSERT_EQ(j.toPage, (std::vector<int>{1}));
    // A second gesture that ends before any move has no start of its own: the first one's time
    // and place must not turn it into another swipe.
    v.OnBeginDrag(data);
    v.OnEndDrag(data);
    EXPECT_EQ(j.toPage, (std::vector<int>{1}));
    EXPECT_EQ(v.currentPage(), 1);
    Settle();
}

// Without a swipe the content keeps its speed after the release, and the page is chosen from where
// the glide has taken it.
TEST_F(ZkScrollSnapTest, ReleasesThatAreNoSwipeGlideThenSnap) {
    struct Case {
        const char* what;
        ui::Vector2 perFrame;
        int steps;
        int page;
    };
    // In the last case the content is let go near -1140, where page 1 is still the nearest; it
    // takes the glide past -1620, halfway between pages 1 and 2, to end on page 2. It is as quick
    // as a swipe but too long for one.
    for (auto c : {Case{"slow", {-2.5f, 0}, 24, 0},              // 60 units in 0.4 s
                   Case{"short", {-2, 0}, 12, 0},                // 24 units: below the distance
                   Case{"long and slow", {-10, 0}, 60, 1},       // 600 units in a second, then a glide
                   Case{"beyond the view", {-95, 0}, 12, 2}}) {  // 1140 units: wider than the view
        auto& v = BuildPager({true, 3});
        Journal j;
        j.Listen(v);
        Drag(c.perFrame, c.steps);
        EXPECT_TRUE(j.toPage.empty()) << c.what;  // not a swipe: nothing chosen at the release
        EXPECT_TRUE(v.IsDecelerating()) << c.what;
        Step();
        // The cases that fall back to page 0 are slow or short and may have chosen within this one
        // frame, so only the others must still be gliding.
        if (c.page != 0) {
            EXPECT_TRUE(j.toPage.empty()) << c.what << ": still gliding";
        }
        Settle();
        EXPECT_EQ(j.toPage, (std::vector<int>{c.page})) << c.what;
        EXPECT_EQ(j.ended, (std::vector<int>{c.page})) << c.what;
        EXPECT_FLOAT_EQ(x(), -1080.0f * c.page) << c.what;
        // Speed left over after the snap would carry the content off its page again.
        EXPECT_LT(std::fabs(v.Velocity().x), 1) << c.what;
        engine().Destroy(view->gameObject());
        Step();
    }
}

TEST_F(ZkScrollSnapTest, GlideEndsBelowTheSpeedLimit) {
    auto& v = BuildPager({true, 3});
    // Starts at -1, which no absolute speed can be, so the check for 0 or more fails if the choice
    // is never announced.
    float speedAtChoice = -1;
    v.onScrollToPage.AddListener([&](int) { speedAtChoice = std::fabs(v.Velocity().x); });
    Drag({-10, 0}, 60);
    // Read before settling: ten units a frame is about 600 a second, well above the 100 expected
    // below.
    float speedAtRelease = std::fabs(v.Velocity().x);
    Settle();
    EXPECT_GT(speedAtRelease, 100);
    EXPECT_GE(speedAtChoice, 0);
    EXPECT_LT(speedAtChoice, v.decelarationLimit);
}

// This is the drag that glides in the cases above. Here the page is chosen at once: 600 units is
// past the halfway mark of 540, so page 1 wins without a glide.
TEST_F(ZkScrollSnapTest, SnapToFirstChoosesTheNearestPageAtTheRelease) {
    auto& v = BuildPager({true, 3}, nullptr, [](ZkScrollSnapBehaviour& p) { p.snapToFirst = true; });
    Journal j;
    j.Listen(v);
    Drag({-10, 0}, 60);  // 600 units: nearer page 1
    EXPECT_EQ(j.toPage, (std::vector<int>{1}));
    EXPECT_FALSE(v.IsDecelerating());
    Settle();
    EXPECT_FLOAT_EQ(x(), -1080);
}

// The pager starts on its last page, so the swipe has no page to go to: it must neither announce
// one nor start an animation that would compete with the scroll view's spring.
TEST_F(ZkScrollSnapTest, ASwipePastTheLastPageOnlySpringsBack) {
    auto& v = BuildPager({true, 3, {1080, 1200}, 1080, false, 2});
    Journal j;
    j.Listen(v);
    Drag({-5, 0}, 12);
    EXPECT_TRUE(j.toPage.empty());
    EXPECT_FALSE(v.IsLerping());
    EXPECT_LT(x(), -2160);  // pulled past the end
    // Two seconds of frames. The tolerance of 0.5 is for a spring that closes in on its rest
    // position, where a page animation would be placed on it exactly.
    Step(120);
    EXPECT_NEAR(x(), -2160, 0.5f);  // the scroll view's own spring
    EXPECT_EQ(v.currentPage(), 2);
}

TEST_F(ZkScrollSnapTest, PageMovesInCode) {
    auto& v = BuildPager({true, 4});
    Journal j;
    j.Listen(v);
    EXPECT_TRUE(v.LerpToPage(9));  // clamped
    // The current page is the target from the moment the animation starts, not from its arrival.
    // With four pages 9 becomes 3, at -3 x 1080 = -3240.
    EXPECT_EQ(v.currentPage(), 3);
    Settle();
    EXPECT_FLOAT_EQ(x(), -3240);
    EXPECT_EQ(j.ended, (std::vector<int>{3}));
    EXPECT_TRUE(j.toPage.empty());  // a lerp announces no page choice

    // SetPage jumps without an animation and clamps as well, -4 to 0; it still reports the new
    // percentage.
    v.SetPage(-4);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(v.currentPage(), 0);
    EXPECT_FLOAT_EQ(j.percent.back(), 0);

    v.NextScreen();
    EXPECT_EQ(j.toPage, (std::vector<int>{1}));
    EXPECT_EQ(j.started, 1);
    // The step counts from the target, page 1, and not from the content, which has not moved yet;
    // otherwise two quick presses would advance only one page.
    v.NextScreen();  // during the animation: on again
    EXPECT_EQ(j.toPage, (std::vector<int>{1, 2}));
    Settle();
    EXPECT_FLOAT_EQ(x(), -2160);
    EXPECT_EQ(j.ended.back(), 2);
    v.PreviousScreen();
    Settle();
    EXPECT_EQ(v.currentPage(), 1);
    // The last entry, 1, is from the step back from page 2. Neither the jump to page 0 nor the
    // press there may add another.
    v.SetPage(0);
    v.PreviousScreen();  // nothing before the first page
    EXPECT_EQ(j.toPage.back(), 1);
}

// Counts scroll events against frames, so a listener called twice, or an extra scroll when the
// content is put in place, shows up as a surplus.
TEST_F(ZkScrollSnapTest, APageAnimationScrollsOncePerFrameAndEndsWithoutAnotherScroll) {
    auto& v = BuildPager({true, 3});
    Journal j;
    j.Listen(v);
    std::vector<ui::Vector2> scrolled;
    v.onScrolled.AddListener([&](ui::Vector2 p) { scrolled.push_back(p); });
    ASSERT_TRUE(v.LerpToPage(1));
    int frames = 0;
    // The cap of 300 frames turns an animation that never ends into a failed check instead of an
    // endless loop.
    while (j.ended.empty() && frames < 300) {
        Step();
        ++frames;
    }
    ASSERT_EQ(j.ended, (std::vector<int>{1}));
    EXPECT_EQ(scrolled.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(j.percent.size(), static_cast<std::size_t>(frames));
    // The last scroll is the last step of the animation; the snap into place comes after it.
    EXPECT_NE(scrolled.back().x, -1080);
    EXPECT_FLOAT_EQ(x(), -1080);
}

TEST_F(ZkScrollSnapTest, ADragBeginStopsAPageAnimation) {
    auto& v = BuildPager({true, 3});
    v.LerpToPage(2);
    Step(3);
    ui().InjectPointerDown({540, 960}, 0);
    Step();
    // The press and the 20-pixel move get a frame each, so the drag begins while the animation
    // towards page 2 is still running.
    ui().InjectPointerMove({520, 960}, 0);
    Step();
    EXPECT_FALSE(v.IsLerping());
    // The pointer now stays down and still, so a change in x over the next ten frames could only
    // mean that something else is moving the content.
    float held = x();
    Step(10);
    EXPECT_FLOAT_EQ(x(), held);
    ui().InjectPointerUp({520, 960}, 0);
    Settle();
}

TEST_F(ZkScrollSnapTest, PagingBeforeSetupIsIgnoredAndAnnouncesNothing) {
    // The view is built hidden, so its pages are not laid out yet.
    view = &Box(root(), "Hidden", {0, 0}, {1080, 1200});
    // Hidden before the components are added, and never shown in this test, so setup cannot
    // complete.
    view->gameObject().SetActive(false);
    auto& scrollRect = view->gameObject().AddComponent<ui::ScrollRect>();
    scrollRect.vertical = false;
    ui::RectTransform& c = ui::CreateUiObject(view->gameObject(), "Content");
    ui::CreateUiObject(c.gameObject(), "Page0");
    ui::CreateUiObject(c.gameObject(), "Page1");
    scrollRect.content = c.SelfRef<ui::RectTransform>();
    auto& v = view->gameObject().AddComponent<ZkScrollSnapBehaviour>();
    Journal j;
    j.Listen(v);
    v.Setup();
    // The refusal has to be complete: a false result, and no page or start event that a listener
    // would take for a real move.
    EXPECT_FALSE(v.LerpToPage(1));
    v.NextScreen();
    EXPECT_TRUE(j.toPage.empty());
    EXPECT_EQ(j.started, 0);
    EXPECT_FALSE(v.DidInit());
}

TEST_F(ZkScrollSnapTest, NearestPageAndPercentage) {
    auto& v = BuildPager({true, 3});
    Journal j;
    j.Listen(v);
    // An exact tie goes to the lower page; one unit further, at -541, page 1 is nearer.
    v.SetScrollPosition(-540);  // halfway between pages 0 and 1
    EXPECT_EQ(v.GetNearestPage(), 0);
    v.SetScrollPosition(-541);
    EXPECT_EQ(v.GetNearestPage(), 1);
    // The percentage is the distance scrolled over the distance between the first and last page:
    // 1080 / 2160 = 0.5. Positions outside that span, such as 300 and -9000, are held at 0 and 1.
    v.SetScrollPosition(-1080);
    v.InvokeScrollEvents();
    EXPECT_FLOAT_EQ(j.percent.back(), 0.5f);
    v.SetScrollPosition(300);
    v.InvokeScrollEvents();
    EXPECT_FLOAT_EQ(j.percent.back(), 0);
    v.SetScrollPosition(-9000);
    v.InvokeScrollEvents();
    EXPECT_FLOAT_EQ(j.percent.back(), 1);
}

// With one page there is no span to divide by, so the percentage is 1 at any position, and neither
// direction has a page to choose.
TEST_F(ZkScrollSnapTest, OnePageIsAlwaysAllTheWay) {
    auto& v = BuildPager({true, 1});
    Journal j;
    j.Listen(v);
    v.NextScreen();
    v.PreviousScreen();
    EXPECT_TRUE(j.toPage.empty());
    v.SetScrollPosition(-200);
    v.InvokeScrollEvents();
    EXPECT_FLOAT_EQ(j.percent.back(), 1);
}

// A page's value is 1 minus its distance from the view in page steps: at -810 page 0 is 810 / 1080
// = 0.75 away and reads 0.25, while page 1 reads 0.75.
TEST_F(ZkScrollSnapTest, PageAnimatorsFollowTheDistance) {
    BuildPager({true, 3});
    auto state = [&](int page) {
        return pages[page]->gameObject().GetComponent<ui::Animator>()->GetFloat("State");
    };
    struct Case {
        float position;
        float page0, page1, page2;
    };
    // Beyond one page away a page keeps its last value.
    for (auto c : {Case{-540, 0.5f, 0.5f, 0}, Case{-810, 0.25f, 0.75f, 0}, Case{-1080, 0, 1, 0},
                   Case{-2160, 0, 0, 1}, Case{-1620, 0, 0.5f, 0.5f}}) {
        // The rows share one pager, so their order matters: at -1620 page 0 is 1.5 steps away and
        // shows the 0 it was given at -1080.
        pager->SetScrollPosition(c.position);
        pager->InvokeScrollEvents();
        EXPECT_NEAR(state(0), c.page0, 1e-5) << c.position;
        EXPECT_NEAR(state(1), c.page1, 1e-5) << c.position;
        EXPECT_NEAR(state(2), c.page2, 1e-5) << c.position;
    }
}

TEST_F(ZkScrollSnapTest, ItemWithoutANeighbourDistanceReadsZero) {
    auto& page = ui::CreateUiObject(root(), "Lonely");
    auto& animator = page.gameObject().AddComponent<ui::Animator>();
    auto& item = page.gameObject().AddComponent<ZkScrollSnapItem>();
    Step();
    // The neighbour distance of 0 cannot be divided by: the item reads 1 exactly at its own
    // position, 100, and 0 anywhere else, here 60 units away.
    item.Setup({100, 0, true});
    item.OnScrollHandler({100, 0});
    EXPECT_FLOAT_EQ(animator.GetFloat("State"), 1);
    item.OnScrollHandler({40, 0});
    EXPECT_FLOAT_EQ(animator.GetFloat("State"), 0);
}

// Each of the three pages listens to the scroll. After hiding and showing, a lost listener would
// freeze its animator, and one added twice would raise the count above 3.
TEST_F(ZkScrollSnapTest, PagesStillAnimateAfterTheViewWasHidden) {
    BuildPager({true, 3});
    auto* animator = pages[1]->gameObject().GetComponent<ui::Animator>();
    view->gameObject().SetActive(false);
    Step();
    view->gameObject().SetActive(true);
    Step();
    pager->SetScrollPosition(-1080);
    pager->InvokeScrollEvents();
    EXPECT_FLOAT_EQ(animator->GetFloat("State"), 1);
    EXPECT_EQ(pager->onScrolled.RuntimeListenerCount(), 3u);  // no doubles either
}

TEST_F(ZkScrollSnapTest, HidingTheViewDuringSetupFinishesItWhenShown) {
    BuildPager({true, 3, {1080, 1200}, 1080, true});
    // Rebuild with one frame per page (forced sizes), and hide the view half-way.
    pager->Setup();
    // Two frames are too few for three pages at one a frame, so the view is hidden with the
    // rebuild under way.
    Step(2);
    view->gameObject().SetActive(false);
    Step(5);
    view->gameObject().SetActive(true);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_TRUE(pager->DidInit());
    // Exactly three: pages collected before the interruption must not be counted again when setup
    // finishes.
    EXPECT_EQ(pager->Items().size(), 3u);
    EXPECT_EQ(pager->pagePositions().size(), 3u);
    EXPECT_TRUE(pager->LerpToPage(1));
}

TEST_F(ZkScrollSnapTest, ButtonsPageBackAndForth) {
    // The buttons are made before the pager because the setup hook below hands them over while it
    // is being built.
    ui::RectTransform& next = Box(root(), "Next", {400, -800}, {100, 100});
    auto& nextButton = next.gameObject().AddComponent<ui::Button>();
    next.gameObject().AddComponent<ui::Image>();
    ui::RectTransform& prev = Box(root(), "Prev", {-400, -800}, {100, 100});
    auto& prevButton = prev.gameObject().AddComponent<ui::Button>();
    prev.gameObject().AddComponent<ui::Image>();
    auto& v = BuildPager({true, 3, {1080, 1200}}, nullptr, [&](ZkScrollSnapBehaviour& p) {
        p.nextButton = nextButton.SelfRef<ui::Button>();
        p.prevButton = prevButton.SelfRef<ui::Button>();
    });
    // Press and release are sent in separate frames. The points are the button centres in pixels:
    // the canvas centre is (540, 960), so (400, -800) from it is (940, 160).
    auto click = [&](ui::Vector2 at) {
        ui().InjectPointerDown(at, 0);
        Step();
        ui().InjectPointerUp(at, 0);
        Step();
    };
    click({940, 160});  // the next button, in screen pixels
    Settle();
    EXPECT_EQ(v.currentPage(), 1);
    click({140, 160});
    Settle();
    EXPECT_EQ(v.currentPage(), 0);
}

// Touch tracking does not depend on what is hit: a press outside the view still counts, and the
// touching state lasts until the release.
TEST_F(ZkScrollSnapTest, PointerTrackingAnywhereOnTheScreen) {
    auto& v = BuildPager({true, 2});
    int downs = 0, ups = 0;
    v.onMouseDown.AddListener([&] { ++downs; });
    v.onMouseUp.AddListener([&] { ++ups; });
    ui().InjectPointerDown({10, 10}, 0);  // outside the view
    Step();
    EXPECT_TRUE(v.startedTouching());
    ui().InjectPointerUp({10, 10}, 0);
    Step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(v.startedTouching());
}

TEST_F(ZkScrollSnapTest, AResizeRebuildsThePages) {
    auto& v = BuildPager({true, 3, {1080, 1200}, 1080, true});
    // Added to a finished pager with forced sizes, where a page is 0.6 x 1080 = 648 wide. When the
    // view shrinks to 800 the pages must be measured again, at 480.
    view->gameObject().AddComponent<ZkResponsiveScroll>();
    Step(3);
    EXPECT_NEAR(v.pagePositions()[1].x, -648, 1e-3);
    view->SetSizeDelta({800, 1200});
    for (int i = 0; i < 12; ++i)
        Step();
    // 0.6 x 800 is a hair above 480 in single precision, so the truncated padding is 159.
    EXPECT_EQ(v.padding(), 159);
    EXPECT_NEAR(v.pagePositions()[1].x, -480, 1e-3);
}

// A vertical list inside the first page of the horizontal pager.
class InnerScrollTest : public test::PagerTest {
protected:
    // If an assertion fails in here, gtest skips the test body, so the cases can use `inner` and
    // its links without checking them.
    void SetUp() override {
        BuildPager({true, 3});
        ui::RectTransform& listView = Box(pages[0]->gameObject(), "List", {0, 0}, {800, 800});
        // Kept inactive while it is wired up, so the list wakes with its content and its single
        // axis already set.
        listView.gameObject().SetActive(false);
        listView.gameObject().AddComponent<ui::Image>().SetColor({1, 1, 1, 0.2f});
        listContent = &ui::CreateUiObject(listView.gameObject(), "Rows");
        // Anchored and pivoted at the top, the rows sit at y = 0 when unscrolled and y grows as
        // they are scrolled up. At 3000 high in a view of 800 they have 2200 to travel.
        listContent->SetAnchors({0.5f, 1}, {0.5f, 1});
        listContent->SetPivot({0.5f, 1});
        listContent->SetSizeDelta({800, 3000});
        inner = &listView.gameObject().AddComponent<ZkScrollRect>();
        inner->content = listContent->SelfRef<ui::RectTransform>();
        inner->horizontal = false;
        listView.gameObject().SetActive(true);
        // The pager was built before the list existed, so it is told about it and set up again.
        // That second setup must fill the list's links to the pager and the outer scroll view, as
        // nothing here sets them.
        pager->innerScrolls.push_back(inner->SelfRef<ZkScrollRect>());
        pager->Setup();
        Step(4);
        ASSERT_EQ(inner->mOutterScrollRect.get(), pager);
        ASSERT_EQ(inner->mOutterScroll.get(), scroll);
    }
    ui::RectTransform* listContent = nullptr;
    ZkScrollRect* inner = nullptr;
};

// The direction is judged when the drag begins: 20 sideways against 4 upwards hands the gesture to
// the outer view, and it stays there until the release.
TEST_F(InnerScrollTest, ASidewaysDragOverTheListPagesTheOuterView) {
    Journal j;
    j.Listen(*pager);
    ui().InjectPointerDown({540, 960}, 0);
    Step();
    ui().InjectPointerMove({520, 964}, 0);  // mostly sideways
    Step();
    EXPECT_TRUE(inner->draggingSide);
    EXPECT_EQ(j.started, 1);
    ui::Vector2 at{520, 964};
    for (int i = 0; i < 12; ++i) {
        // Each move also goes up by 2, which would scroll the list if it still took part in the
        // drag.
        at += ui::Vector2{-5, 2};
        ui().InjectPointerMove(at, 0);
        Step();
    }
    EXPECT_FLOAT_EQ(listContent->anchoredPosition().y, 0);  // the list did not move
    ui().InjectPointerUp(at, 0);
    Step();
    // Cleared at the release, so the next drag is judged afresh.
    EXPECT_FALSE(inner->draggingSide);
    EXPECT_EQ(j.toPage, (std::vector<int>{1}));
    Settle();
    EXPECT_FLOAT_EQ(x(), -1080);
}

// The opposite split: 10 up for each 1 sideways stays with the list, and the pager must not even
// announce a start.
TEST_F(InnerScrollTest, AnUpwardDragScrollsTheListOnly) {
    Journal j;
    j.Listen(*pager);
    Drag({1, 10}, 10);
    EXPECT_FALSE(inner->draggingSide);
    EXPECT_GT(listContent->anchoredPosition().y, 50);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(j.started, 0);
    EXPECT_TRUE(j.toPage.empty());
}

}  // namespace
}  // namespace el
