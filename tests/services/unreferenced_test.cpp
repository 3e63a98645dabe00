// The pieces the game carries and never calls: the older five-star panel with its own save flags,
// the second review requester, and the client framework's small utilities.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "services/client/quor_utils.h"
#include "services/client/quorvan_manager.h"
#include "services/rating/in_app_review.h"
#include "services/rating/panel_rating.h"
#include "shell/helpers/ui_build.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {

class PanelRatingTest : public test::ServicesTest {
protected:
    // Builds by hand what the panel expects to find linked: two sprites, five star buttons, three
    // more buttons and two step objects.
    PanelRating& Panel() {
        auto& object = engine().activeScene().CreateObject("PanelRating");
        BuildCanvas(object, 0);
        // Kept inactive until everything is linked, so the panel does not start with empty fields.
        object.SetActive(false);
        auto& panel = object.AddComponent<PanelRating>(store());
        // Told apart by their scale alone: no textures in these tests.
        gold_.pixelsPerUnit = 101;
        silver_.pixelsPerUnit = 102;
        panel._goldStar = gold_;
        panel._silverStar = silver_;
        // The stars' centres lie at -300, -150, 0, 150 and 300. At 140 wide they do not overlap.
        for (int i = 0; i < 5; ++i) {
            auto& box =
                UiBox(object, "Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 2) * 150.0f, 0}, {140, 140});
            auto& image = UiImage(box, silver_);
            auto& button = box.gameObject().AddComponent<ui::Button>();
            button.targetGraphic = image.SelfRef<ui::Graphic>();
            // The order matters: a star's place in this array is the number that ChooseStar and
            // Gold use for it.
            panel._btnArray.push_back(button.SelfRef<ui::Button>());
        }
        auto button = [&](const char* name, float y) {
            auto& box = UiBox(object, name, {0.5f, 0.5f}, {0, y}, {300, 100});
            auto& image = UiImage(box, {});
            auto& b = box.gameObject().AddComponent<ui::Button>();
            b.targetGraphic = image.SelfRef<ui::Graphic>();
            return b.SelfRef<ui::Button>();
        };
        panel._btnRate = button("Rate", -300);
        panel._btnLater = button("Later", -450);
        panel._btnNever = button("Never", -600);
        panel._step1 = object.CreateChild("Step1").ref();
        panel._step2 = object.CreateChild("Step2").ref();
        object.SetActive(true);
        return panel;
    }
    // Tells a star's state by the sprite its image shows now, so it follows the turning frame by
    // frame.
    bool Gold(PanelRating& panel, int i) {
        return panel._btnArray[i].get()->GetComponent<ui::Image>()->sprite().SameAs(gold_);
    }

    ui::Sprite gold_, silver_;
};

TEST_F(PanelRatingTest, StarsTurnGoldOneAfterAnotherAndTheFifthRatesAtOnce) {
    Spawn<InAppReview>("InAppReview", nullptr, &Review(), &Device());
    PanelRating& panel = Panel();
    EXPECT_TRUE(panel.ShowIfSatisfiedCondition(true));
    EXPECT_TRUE(store().Load(PanelRating::kIsCallShowRateKey, false));
    EXPECT_FALSE(panel._btnRate.get()->interactable());
    Frames(1);

    // Counted from zero: this picks the third star, so stars 0 to 2 are to turn gold.
    panel.ChooseStar(2);
    Frames(1);
    EXPECT_TRUE(Gold(panel, 0));
    EXPECT_FALSE(Gold(panel, 1));
    engine().StepFrames(14);  // 0.1 s apart
    // Fifteen frames have passed, 0.25 s at 60 a second; the third star is due after 0.2 s.
    EXPECT_TRUE(Gold(panel, 2));
    engine().StepFrames(10);
    EXPECT_TRUE(panel._btnRate.get()->interactable());
    // Three stars lead to the second step and to no store review; the count of requests further
    // down relies on this.
    panel.Rate(panel._rateCount);
    EXPECT_TRUE(panel._step2.get()->activeSelf());
    EXPECT_FALSE(panel._step1.get()->activeSelf());

    panel.Show();
    // The fifth star needs no call to Rate. Forty frames cover the 0.4 s the stars take and the
    // rating that follows.
    panel.ChooseStar(4);
    engine().StepFrames(40);
    EXPECT_TRUE(store().Load(PanelRating::kIsRatedKey, false));
    // Exactly one request in the whole test, so the three-star rating asked for none.
    EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u);
    engine().StepFrames(60);  // hidden 0.9 s after the rating
    EXPECT_FALSE(panel.gameObject().activeSelf());
    // Rated: it offers itself no more.
    EXPECT_FALSE(panel.ShowIfSatisfiedCondition(true));
}

TEST_F(PanelRatingTest, NeverMarksRatedAndLaterOnlyHides) {
    PanelRating& panel = Panel();
    panel.Show();
    Frames(2);
    Tap(panel.gameObject(), "Later");
    EXPECT_FALSE(panel.gameObject().activeSelf());
    // Later leaves no mark, so the panel can be shown again for the second half.
    EXPECT_FALSE(panel.IsRated());
    panel.Show();
    Frames(2);
    Tap(panel.gameObject(), "Never");
    EXPECT_TRUE(panel.IsRated());
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PanelRatingTest, SecondReviewRequesterHasNoStorePageFallback) {
    Review().SetOutcome(StoreReview::Outcome::Unavailable);
    auto& first = Spawn<InGameReviewManager>("InGameReviewManager", nullptr, &Review());
    // A second instance removes itself with its object within a frame and leaves the first in
    // place.
    Spawn<InGameReviewManager>("Duplicate", nullptr, &Review());
    Frames(1);
    EXPECT_EQ(InGameReviewManager::Instance(), &first);
    EXPECT_EQ(engine().Find("Duplicate"), nullptr);
    first.Request();
    Frames(2);
    EXPECT_EQ(Review().Calls().Count("RequestReviewFlow"), 1u);
    // The request already failed, so the launch is never reached; no store page is opened in its
    // place either.
    EXPECT_EQ(Review().Calls().Count("LaunchReviewFlow"), 0u);
    EXPECT_EQ(Device().Calls().Count("OpenUrl"), 0u);
}

TEST_F(PanelRatingTest, FrameworkUtilities) {
    NetworkReachability reachability{Settings()};
    reachability.SetOverride(Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(GameUtils::GetRuntimeInternetStatus(reachability), "ReachableInternet");
    reachability.SetOverride(Reachability::NotReachable);
    EXPECT_EQ(GameUtils::GetRuntimeInternetStatus(reachability), "NoInternet");
    EXPECT_EQ(GameUtils::AddItemToArray(std::vector<int>{1, 2}, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GameUtils::Reverse(std::vector<int>{1, 2, 3}), (std::vector<int>{3, 2, 1}));
    using T = PopupController::PopupType;
    const std::vector<std::pair<std::string_view, T>> names = {{"RATE", T::RATE}, {"UPDATE", T::UPDATE}};
    // Names are matched without regard to case, and an unknown name gives no value instead of a
    // default.
    EXPECT_EQ(GameUtils::ToEnum<T>("update", names), T::UPDATE);
    EXPECT_EQ(GameUtils::ToEnum<T>("bonus", names), std::nullopt);

    auto& manager = Spawn<QuorvanManager>("QuorvanManager", nullptr, QuorvanManager::Services{});
    int called = 0;
    // Half a second is 30 frames at 60 a second: not yet called after 20, called once after 40.
    manager.ExcuteFunction([&] { ++called; }, 0.5f);
    engine().StepFrames(20);
    EXPECT_EQ(called, 0);
    engine().StepFrames(20);
    EXPECT_EQ(called, 1);

    // Grows from nothing back to its scale, 5 a second.
    auto& box = UiBox(manager.gameObject(), "Box", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Set before the animation starts, because the scale found then is the one it grows back to.
    box.SetLocalScale({1, 1, 1});
    manager.StartCoroutine(GameUtils::ScaleInAnim(box.SelfRef<ui::RectTransform>()));
    // Zero before any frame has run: the coroutine's first part runs inside StartCoroutine.
    EXPECT_EQ(box.localScale().x, 0);
    engine().StepFrames(6);
    // Six frames are 0.1 s, and at 5 a second that gives 0.5.
    EXPECT_NEAR(box.localScale().x, 0.5f, 0.02f);
    engine().StepFrames(10);
    // Sixteen frames would reach 1.33 at that speed; the scale must stop at exactly 1.
    EXPECT_EQ(box.localScale().x, 1);
}

}  // namespace
}  // namespace el
