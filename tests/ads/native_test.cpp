/*
 * Runs native ad cells against the fixture's simulated ad backend. A test sets the load outcomes,
 * delays or revenue first and then builds a cell, because the cell sends its first request by
 * itself once frames run. It then steps the engine and reads the cell's two groups, its retry
 * count and the backend's call log. The active group holds the ad and the inactive group the
 * placeholder, and after a first failure neither is shown.
 */
#include <gtest/gtest.h>

#include "ads/native_ad_object.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_build.h"
#include "tests/ads/formats_fixture.h"

namespace el {
namespace {

using R = EnumRemoteVarible;

// The viewport is 800 high and centred, so it reaches 400 units above and below its middle. The
// clickable test's row positions depend on that size.
class NativeCellTest : public test::AdsFormatTest {
protected:
    void SetUp() override {
        App({{R::native_ad_on_off, true}});
        Formats();
        StartNetworks();
        canvas_ = &engine().activeScene().CreateObject("Canvas");
        BuildCanvas(*canvas_, 0);
        viewport_ = &UiBox(*canvas_, "Viewport", {0.5f, 0.5f}, {0, 0}, {1000, 800});
    }

    // Adds one more row to the viewport and leaves earlier rows in place, so a test that calls it
    // repeatedly has several live cells. The scene owns the cell, and the reference is good until
    // its object is destroyed.
    NativeAdObject& Cell(float y = 0) {
        ui::RectTransform& row = UiBox(viewport_->gameObject(), "Row", {0.5f, 0.5f}, {0, y}, {1000, 200});
        return BuildNativeAdCell(row, *viewport_, Services());
    }

    // Game times of the native requests over `seconds`.
    std::vector<double> RequestTimes(double seconds) {
        std::vector<double> out;
        // Counted before the first frame, so requests made earlier are left out and the cell's own
        // first request, sent in a stepped frame, becomes the first entry.
        std::size_t seen = mobile().Calls().Count("native.request");
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            engine().StepFrames(1);
            // Compares once a frame, so two requests within one frame would give a single time.
            if (std::size_t n = mobile().Calls().Count("native.request"); n != seen) {
                seen = n;
                out.push_back(engine().time().time);
            }
        }
        return out;
    }

    AdFormatBehaviour& Native() { return Behaviour("mobile_ads", AdFormat::Native); }

    // Looks at the group's own flag and not at its parents; an empty reference counts as hidden.
    static bool Shown(const Ref<GameObject>& group) { return group.get() != nullptr && group->activeSelf(); }

    GameObject* canvas_ = nullptr;
    ui::RectTransform* viewport_ = nullptr;
};

// Five failures wait 2, 4, 8, 16 and 16 s before the next request; a success resets the count. The
// cell collapses on the first failure and keeps its ad through later ones.
TEST_F(NativeCellTest, BackoffAfterFailures) {
    using O = AdLoadOutcome;
    // Each request takes the next outcome. Six are used up by the timed part, and the seventh, a
    // failure, waits for the AdRequest call further down.
    Native().loadOutcomes = {O::Failed, O::Failed, O::Failed, O::Failed, O::Failed, O::Loaded, O::Failed};
    NativeAdObject& cell = Cell();
    EXPECT_TRUE(Shown(cell.inactiveGroup));
    // The waits add up to 2 + 4 + 8 + 16 + 16 = 46 s, so 50 s takes in the sixth request.
    std::vector<double> times = RequestTimes(50);
    engine().StepFrames(1);
    // Five gaps need six times, and the loop below reads up to times[5].
    ASSERT_GE(times.size(), 6u);
    const double waits[] = {2, 4, 8, 16, 16};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(times[i + 1] - times[i], waits[i], 1.5 / 60) << i;
    EXPECT_EQ(cell.retryAttempt(), 0);
    EXPECT_TRUE(Shown(cell.activeGroup));

    // A failed refresh keeps the ad on screen.
    ASSERT_TRUE(cell.ad());
    cell.AdRequest();
    engine().StepFrames(2);
    EXPECT_EQ(cell.retryAttempt(), 1);
    EXPECT_TRUE(Shown(cell.activeGroup));
}

// Three frames are 0.05 s, far short of the 2 s retry, so this is the state right after the
// failure: the placeholder goes as well.
TEST_F(NativeCellTest, FirstFailureCollapsesTheRow) {
    Native().loadOutcomes = {AdLoadOutcome::Failed};
    NativeAdObject& cell = Cell();
    engine().StepFrames(3);
    EXPECT_FALSE(Shown(cell.activeGroup));
    EXPECT_FALSE(Shown(cell.inactiveGroup));
}

// A paid impression refreshes 3.5 s later; a second within that time adds nothing; one that comes
// while a request runs refreshes nothing.
TEST_F(NativeCellTest, RefreshAfterPaidOncePending) {
    mobile().paidDelaySeconds = 100;  // the test pays by hand
    NativeAdObject& cell = Cell();
    engine().StepFrames(3);
    ASSERT_TRUE(cell.ad());
    std::size_t requests = mobile().Calls().Count("native.request");
    // The amount is in millionths of the currency, so 2500 is 0.0025 USD.
    cell.ad()->OnPaid.Invoke(2500, "USD");
    Seconds(1);
    cell.ad()->OnPaid.Invoke(2500, "USD");
    EXPECT_TRUE(cell.isScheduling());
    // The first payment's refresh falls due 2.5 s into this window. Had the second payment
    // scheduled its own, it would come at 3.5 s and make two entries.
    std::vector<double> times = RequestTimes(6);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(mobile().Calls().Count("native.request"), requests + 1);

    // A request that is never answered keeps the cell requesting, while the earlier ad stays
    // available to be paid once more.
    Native().loadOutcomes = {AdLoadOutcome::Never};
    cell.AdRequest();
    ASSERT_TRUE(cell.isRequesting());
    cell.ad()->OnPaid.Invoke(2500, "USD");
    EXPECT_FALSE(cell.isScheduling());
}

// The revenue of a paid impression: the attribution record and "ad_impression" in the reported
// currency, the value computed in single precision.
TEST_F(NativeCellTest, PaidImpressionReportsRevenue) {
    Native().revenue = 0.0025;
    Native().currency = "JPY";
    Cell();
    Seconds(2);
    std::vector<AdRevenueRecord> records = MobileAdsRevenue();
    ASSERT_EQ(records.size(), 1u);
    const AdRevenueRecord& r = records[0];
    // The division is done in float and then widened. The double 0.0025 differs from that result
    // by more than EXPECT_DOUBLE_EQ allows.
    double value = static_cast<double>(2500.0f / 1000000.0f);
    EXPECT_EQ(r.source, "admob_sdk");
    EXPECT_DOUBLE_EQ(r.revenue, value);
    EXPECT_EQ(r.currency, "JPY");
    EXPECT_EQ(r.unit, "unit-native");
    auto events = MobileAdsImpressions();
    ASSERT_EQ(events.size(), 1u);
    // The vectors are compared element by element, so the order of the parameters counts too. The
    // unit name here is the reporting name, not the "unit-native" of the revenue record.
    std::vector<AnalyticsParameter> expected{
        {"ad_platform", "Admob"}, {"ad_source", "Admob"}, {"ad_unit_name", "unit-native-report"},
        {"ad_format", "Native"},  {"placement", ""},      {"value", value},
        {"currency", "JPY"}};
    EXPECT_EQ(events[0]->parameters, expected);
}

TEST_F(NativeCellTest, StarRatings) {
    struct Case {
        double rating;
        std::vector<float> fills;
    };
    // Star i shows the part of the rating above i, held between 0 and 1: 3.5 gives three full
    // stars, a half and an empty one.
    const Case cases[] = {{-1, {0, 0, 0, 0, 0}},     {0, {0, 0, 0, 0, 0}}, {0.2, {0.2f, 0, 0, 0, 0}},
                          {3.5, {1, 1, 1, 0.5f, 0}}, {5, {1, 1, 1, 1, 1}}, {7, {1, 1, 1, 1, 1}}};
    NativeAdObject& cell = Cell();
    UIStarController& stars = *cell.starController.get();
    for (const Case& c : cases) {
        // Fills every star first, so a star that the next call failed to empty would show.
        stars.ApplyRating(5);
        stars.ApplyRating(c.rating);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(stars._stars[i]->_fill->fillAmount, c.fills[i]) << c.rating << " star " << i;
    }
}

// A region is clickable only while wholly inside the list's visible part, and stays off once
// switched off.
TEST_F(NativeCellTest, ClickableOnlyInsideTheList) {
    struct Case {
        const char* name;
        float y;
        bool enabled;
        bool clickable;
    };
    // A row is 200 high: at y = 400 it spans 300 to 500 and crosses the viewport's edge at 400.
    const Case cases[] = {{"inside", 0, true, true},
                          {"half out at the top", 400, true, false},
                          {"half out at the bottom", -400, true, false},
                          {"switched off", 0, false, false}};
    for (const Case& c : cases) {
        NativeAdObject& cell = Cell(c.y);
        engine().StepFrames(3);
        if (!c.enabled)
            cell.SetEnableBounds(false);
        // Gives the cell frames in which a position check could wrongly switch the region on
        // again.
        engine().StepFrames(2);
        NativeBound& bound = *cell._nativeBounds[0].get();
        EXPECT_EQ(bound.clickable(), c.clickable) << c.name;
        EXPECT_EQ(cell.card.ground->raycastTarget, c.clickable) << c.name;
        EXPECT_EQ(cell.card.button->enabled(), c.clickable) << c.name;
    }
}

// Destroyed during the back-off: no request follows. Destroyed while a load runs: the late answer is
// dropped and its pictures released; pictures of a shown ad go with the cell.
TEST_F(NativeCellTest, DestroyedCellIsNeverCalledBack) {
    Native().loadOutcomes = {AdLoadOutcome::Failed};
    NativeAdObject& failing = Cell();
    engine().StepFrames(3);
    std::size_t requests = mobile().Calls().Count("native.request");
    engine().Destroy(failing.gameObject());
    // Longer than the 2 s wait that follows a first failure.
    Seconds(5);
    EXPECT_EQ(mobile().Calls().Count("native.request"), requests);

    // The outcome list is used up by now, so this load succeeds, but only after the cell is gone.
    Native().loadDelaySeconds = 1;
    NativeAdObject& loading = Cell();
    engine().StepFrames(2);
    engine().Destroy(loading.gameObject());
    Seconds(2);
    // The backend did finish the load, so the zero below means the pictures were released, not
    // that none were made.
    EXPECT_EQ(mobile().Calls().Count("native.loaded"), 1u);
    EXPECT_EQ(mobile().LiveTextures(), 0u);

    Native().loadDelaySeconds = 0;
    NativeAdObject& shown = Cell();
    engine().StepFrames(3);
    ASSERT_TRUE(shown.ad());
    EXPECT_EQ(mobile().LiveTextures(), 2u);
    shown.AdRequest();  // a newer ad replaces the pictures
    engine().StepFrames(3);
    EXPECT_EQ(mobile().LiveTextures(), 2u);
    engine().Destroy(shown.gameObject());
    engine().StepFrames(1);
    EXPECT_EQ(mobile().LiveTextures(), 0u);
}

// With the switch off no request is sent at all, so the placeholder stays, unlike after a failed
// load, which hides it.
TEST_F(NativeCellTest, SwitchOffKeepsThePlaceholder) {
    SetRemote(R::native_ad_on_off, false);
    NativeAdObject& cell = Cell();
    Seconds(20);
    EXPECT_EQ(mobile().Calls().Count("native.request"), 0u);
    EXPECT_TRUE(Shown(cell.inactiveGroup));
    EXPECT_FALSE(Shown(cell.activeGroup));
}

TEST_F(NativeCellTest, FailedRegistrationKeepsTheAd) {
    // One refused asset must not cost the whole ad: the group still shows, with the first
    // creative's headline.
    mobile().failingRegistrations = {"icon"};
    NativeAdObject& cell = Cell();
    engine().StepFrames(3);
    EXPECT_TRUE(Shown(cell.activeGroup));
    EXPECT_EQ(mobile().Calls().Count("native.register"), 5u);
    EXPECT_EQ(cell.card.headline->text(), StandInCreative(1).headline);
}

}  // namespace
}  // namespace el
