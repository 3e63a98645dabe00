/*
 * Drives the game manager's ad calls against a recorder installed as the ad service, and checks
 * which requests come through, when, and with what arguments. The fixture spawns the recorder
 * first; each test then spawns a manager that shares the fixture's store and gets links which
 * count rating dialogs, note location names and report a fixed screen. Game time moves only when a
 * test steps frames, 60 to the second, so the facade's delays are checked by counting frames. The
 * recorder keeps callbacks without running them, so a test plays the end of an ad by calling the
 * stored one.
 */
#include <gtest/gtest.h>

#include "shell/state/game_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

// Records every request the facade passes on, with the game time it arrived.
class RecordingAdsManager : public test::TestAdService {
public:
    // One shape serves every kind of request, so the meaning of flag depends on op: ignoreCapping
    // for an interstitial, "at the bottom centre" for an MRec, isFirstTime for an app-open ad, and
    // plain false for the rest.
    struct Call {
        std::string op;
        std::string placement;
        bool flag = false;
        double time = 0;
        std::function<void()> callback;
    };
    std::vector<Call> calls;
    bool collapseBannerShowing = false;

    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            out.push_back(c.op);
        return out;
    }

    void ShowRewarded(std::function<void()> callBack, std::string placement) override {
        Add("ShowRewarded", std::move(placement), false, std::move(callBack));
    }
    void ShowInterstitial(std::function<void()> actionDone, std::string placement,
                          bool ignoreCapping) override {
        Add("ShowInterstitial", std::move(placement), ignoreCapping, std::move(actionDone));
    }
    void ShowBanner() override { Add("ShowBanner"); }
    void HideBanner() override { Add("HideBanner"); }
    // Only whether the position is BottomCenter is kept; any other position is recorded as false.
    void ShowMRec(AdViewPosition position) override {
        Add("ShowMRec", "", position == AdViewPosition::BottomCenter);
    }
    void HideMRec() override { Add("HideMRec"); }
    // A question from the facade is not recorded, so calls holds show and hide requests only and
    // tests can compare the whole list.
    bool IsCollapseBannerShowing() override { return collapseBannerShowing; }
    void ShowAOA(bool isFirstTime) override { Add("ShowAOA", "", isFirstTime); }

private:
    void Add(std::string op, std::string placement = "", bool flag = false,
             std::function<void()> cb = nullptr) {
        // The braces fill Call by position, so its fields must stay in the order op, placement,
        // flag, time, callback.
        calls.push_back({std::move(op), std::move(placement), flag, time().time, std::move(cb)});
    }
};

class AdFacadeTest : public test::ShellTest {
protected:
    void SetUp() override {
        // This is a plain pointer into the spawned object. A test that destroys the object must
        // not use ads_ afterwards.
        ads_ = &Spawn<RecordingAdsManager>("AdsManager", nullptr);
        // Without this check an empty call list would prove nothing, because the requests might
        // have gone to another service or to none.
        ASSERT_EQ(AdService::Installed(), static_cast<AdService*>(ads_));
    }

    GameManager& Manager(bool adsEnabled = true) {
        GameManager& gm = Spawn<GameManager>(
            "GameManager", [&](GameManager& g) { g.isAdsEnable = adsEnabled; }, store());
        // The links are set after Spawn has returned, so nothing the manager does while it is
        // being spawned can use them. They capture the fixture, which therefore has to outlive the
        // manager's use of them.
        gm.SetLinks({[this] { ++rateDialogs_; },
                     [this](const std::string& name, double delay) {
                         locations_.push_back(name);
                         delays_.push_back(delay);
                     },
                     [] {
                         return ScreenMetrics{1080, 1920, 320};
                     }});
        return gm;
    }

    // Changes one default in the shipped table before the table is moved into the component; the
    // other variables keep their shipped defaults.
    RemoteConfigControl& Remote(std::string iconLink) {
        auto table = test::ShippedTable();
        test::Record(table, EnumRemoteVarible::icon_storage_link).DefaultValueString = std::move(iconLink);
        return Spawn<RemoteConfigControl>("RemoteConfig", nullptr, store(), std::move(table), nullptr,
                                          nullptr);
    }

    RecordingAdsManager* ads_ = nullptr;
    int rateDialogs_ = 0;
    std::vector<std::string> locations_;
    std::vector<double> delays_;
};

// The four rows used with this type cover every combination of the two switches, and reaches is
// true only where both are on.
struct GateCase {
    bool adsEnabled;
    bool firstTrigger;
    bool reaches;
};

class InterGateTest : public AdFacadeTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(InterGateTest, OnlyWithAdsOnAndFirstTriggerSet) {
    const GateCase& c = GetParam();
    // The rows without the trigger leave the key out of the store altogether, so they test a
    // missing key and not a stored false.
    if (c.firstTrigger) {
        ASSERT_TRUE(store().Save("FirstTrigger", true));
    }
    GameManager& gm = Manager(c.adsEnabled);
    bool called = false;
    gm.ShowInterAds("", [&] { called = true; });
    // Half a second is longer than the facade's 0.1 s wait, so an empty list afterwards means the
    // request was refused and is not still waiting.
    engine().StepFrames(30);
    ASSERT_EQ(ads_->calls.size(), c.reaches ? 1u : 0u);
    // In the row that does reach the service this is false for another reason: the recorder holds
    // the callback and nobody runs it here.
    EXPECT_FALSE(called);  // a gated request never calls back
    if (c.reaches) {
        EXPECT_EQ(ads_->calls[0].op, "ShowInterstitial");
        EXPECT_FALSE(ads_->calls[0].flag);  // cappings apply
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InterGateTest,
                         ::testing::Values(GateCase{true, true, true}, GateCase{true, false, false},
                                           GateCase{false, true, false}, GateCase{false, false, false}));

// Each request replaces the waiting one and starts the wait again. With requests at 0, 0.05 and
// 0.1 s, only "three" arrives, at about 0.2 s.
TEST_F(AdFacadeTest, RequestsWithinATenthOfASecondReachTheManagerAsTheLastOne) {
    ASSERT_TRUE(store().Save("FirstTrigger", true));
    GameManager& gm = Manager();
    int lastCalled = 0;
    gm.ShowInterAds("one");
    engine().StepFrames(3);  // 0.05 s
    gm.ShowInterAds("two");
    engine().StepFrames(3);
    double third = engine().time().time;
    gm.ShowInterAds("three", [&] { ++lastCalled; });
    EXPECT_TRUE(gm.InterRequestPending());
    // Now 0.083 s have passed since "three" but 0.133 s since "two" and 0.183 s since "one", so
    // the empty list shows that neither earlier request kept its own timer.
    engine().StepFrames(5);
    EXPECT_TRUE(ads_->calls.empty());
    engine().StepFrames(30);
    ASSERT_EQ(ads_->calls.size(), 1u);
    EXPECT_EQ(ads_->calls[0].placement, "three");
    // The wait can only end on a frame, so the arrival may be up to one frame off; the 1e-9
    // absorbs rounding.
    EXPECT_NEAR(ads_->calls[0].time - third, 0.1, 1.0 / 60 + 1e-9);
    // Running the recorded callback shows that the function passed with the last request is the
    // one that travels with it.
    ads_->calls[0].callback();
    EXPECT_EQ(lastCalled, 1);
    EXPECT_FALSE(gm.InterRequestPending());
}

TEST_F(AdFacadeTest, RewardedGoesToTheManagerOrPaysAtOnceWithAdsOff) {
    GameManager& on = Manager(true);
    int paid = 0, failed = 0;
    on.ShowRewardAds([&] { ++paid; }, [&] { ++failed; }, "GameplayHint");
    // No frame has been stepped: a rewarded request is handed on at once, without the wait that
    // interstitials get.
    ASSERT_EQ(ads_->Ops(), (std::vector<std::string>{"ShowRewarded"}));
    EXPECT_EQ(ads_->calls[0].placement, "GameplayHint");
    EXPECT_EQ(paid, 0);
    ads_->calls[0].callback();  // the player earned it
    EXPECT_EQ(paid, 1);

    // The switch is read on each call, so flipping it on a live manager takes effect with the next
    // request.
    on.isAdsEnable = false;
    on.ShowRewardAds([&] { ++paid; }, [&] { ++failed; }, "NeedHint");
    // The reward is paid inside the call itself, and the service still has only the first request.
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ads_->calls.size(), 1u);
}

TEST_F(AdFacadeTest, AppOpenWithAdsOffDoesNothing) {
    GameManager& gm = Manager(false);
    gm.ShowOAA(false);
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    // A third of a second also covers the 0.15 s delay an app-open request can have, so a late one
    // would be seen here.
    engine().StepFrames(20);
    EXPECT_TRUE(ads_->calls.empty());
}

// DisableAOA works once. The first return to the foreground uses it up and AOAAvailable is true
// again; the second return asks for an ad in the ordinary way.
TEST_F(AdFacadeTest, DisableSkipsTheNextReturnToTheForegroundOnly) {
    GameManager& gm = Manager();
    gm.DisableAOA();
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(ads_->calls.empty());  // going to the background asks for nothing
    engine().SetApplicationPaused(false);
    EXPECT_TRUE(ads_->calls.empty());
    EXPECT_TRUE(gm.AOAAvailable());
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    ASSERT_EQ(ads_->Ops(), (std::vector<std::string>{"ShowAOA"}));
    EXPECT_FALSE(ads_->calls[0].flag);
}

TEST_F(AdFacadeTest, AfterAnAdClickEveryAppOpenRequestIsDelayed) {
    GameManager& gm = Manager();
    gm.ShowOAA(false);
    EXPECT_EQ(ads_->calls.size(), 1u);  // at once before any click
    gm.DelayAOA();
    // Two rounds show that the delay is not used up by the first request. The second round passes
    // true, so it also shows that the argument survives the wait.
    for (int round = 0; round < 2; ++round) {
        ads_->calls.clear();
        double asked = engine().time().time;
        gm.ShowOAA(round == 1);
        engine().StepFrames(6);  // 0.1 s
        EXPECT_TRUE(ads_->calls.empty());
        // Twelve frames make 0.2 s, past the 0.15 s delay, while the six before made only 0.1 s.
        engine().StepFrames(6);
        ASSERT_EQ(ads_->calls.size(), 1u);
        EXPECT_EQ(ads_->calls[0].flag, round == 1);
        EXPECT_NEAR(ads_->calls[0].time - asked, 0.15, 1.0 / 60 + 1e-9);
    }
    EXPECT_TRUE(gm.AOADelayed());
}

TEST_F(AdFacadeTest, BannerAndMrecFollowTheMasterSwitch) {
    GameManager& gm = Manager();
    gm.ShowBanner();
    gm.HideBanner();
    gm.HideMrec();
    // Three calls give four requests because ShowBanner first hides the MRec and then shows the
    // banner. The order matters to this comparison.
    EXPECT_EQ(ads_->Ops(), (std::vector<std::string>{"HideMRec", "ShowBanner", "HideBanner", "HideMRec"}));
    ads_->calls.clear();
    // With the switch off the hide requests are dropped as well as the show requests.
    gm.isAdsEnable = false;
    gm.ShowBanner();
    gm.HideBanner();
    gm.HideMrec();
    gm.ShowMrec(MrecPosition::BottomCenter, 0, 0, true);
    EXPECT_TRUE(ads_->calls.empty());
}

struct MrecCase {
    MrecPosition position;
    float x, y;
    bool enableBanner;
    const char* logged;
};

class MrecTest : public AdFacadeTest, public ::testing::WithParamInterface<MrecCase> {};

// The computed position shows only in the log; the service is asked for the bottom centre in every
// row. The logged numbers fit a 300 x 250 dp rectangle on the 540 x 960 dp screen: x is (540 -
// 300) / 2 = 120, y is 960 - 250 = 710 at the bottom and (960 - 250) / 2 = 355 in the middle.
TEST_P(MrecTest, AlwaysAtTheBottomWithTheComputedPositionLogged) {
    const MrecCase& c = GetParam();
    GameManager& gm = Manager();  // 1080 x 1920 pixels at 320 dpi: 540 x 960 dp
    LogCapture log;
    gm.ShowMrec(c.position, c.x, c.y, c.enableBanner);
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Info)) << c.logged;
    // The banner is settled after the MRec, and enableBanner = false sends an explicit HideBanner
    // instead of leaving the banner as it is.
    ASSERT_EQ(ads_->Ops(),
              (std::vector<std::string>{"ShowMRec", c.enableBanner ? "ShowBanner" : "HideBanner"}));
    EXPECT_TRUE(ads_->calls[0].flag);  // bottom centre
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MrecTest,
    ::testing::Values(MrecCase{MrecPosition::BottomCenter, 0, 0, true, "Mrec show at (120,710)"},
                      MrecCase{MrecPosition::MiddleCenter, 0, 0, false, "Mrec show at (120,355)"},
                      MrecCase{MrecPosition::Custom, 501, 301, true, "Mrec show at (100,684)"}));

TEST_F(AdFacadeTest, NoMrecWhileACollapsibleBannerShows) {
    GameManager& gm = Manager();
    ads_->collapseBannerShowing = true;
    // The banner half of the request is dropped too, although enableBanner is true.
    gm.ShowMrec(MrecPosition::BottomCenter, 0, 0, true);
    EXPECT_TRUE(ads_->calls.empty());
}

// Opening the dialog resets currentRate to 0 and reports the location with no delay. Once the
// player has rated, CallRate leaves everything alone, so the 5 stays.
TEST_F(AdFacadeTest, CallRateOpensTheDialogUnlessRated) {
    GameManager& gm = Manager();
    gm.currentRate = 3;
    gm.CallRate();
    EXPECT_EQ(rateDialogs_, 1);
    EXPECT_EQ(gm.currentRate, 0);
    EXPECT_EQ(locations_, (std::vector<std::string>{"Popup_Rate"}));
    EXPECT_EQ(delays_, (std::vector<double>{0}));
    gm.userData.isRated = true;
    gm.currentRate = 5;
    gm.CallRate();
    EXPECT_EQ(rateDialogs_, 1);
    EXPECT_EQ(gm.currentRate, 5);
}

struct UrlCase {
    const char* base;
    const char* emoji;
    const char* url;
};

class EmojiUrlTest : public AdFacadeTest, public ::testing::WithParamInterface<UrlCase> {};

// Each code point becomes lowercase hex of at least four digits, joined by hyphens: "A" is 0041,
// and the six-byte case holds two code points, giving 2764-fe0f. The base is put in front as it
// stands, with no slash added, and an empty emoji still yields ".png".
TEST_P(EmojiUrlTest, StorageAddressThenCodePointsThenPng) {
    Remote(GetParam().base);
    EXPECT_EQ(Manager().EmojiToURL(GetParam().emoji), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmojiUrlTest,
                         ::testing::Values(UrlCase{"A/", "\xF0\x9F\x98\x80", "A/1f600.png"},
                                           UrlCase{"A/", "A", "A/0041.png"},
                                           UrlCase{"A/", "\xE2\x9D\xA4\xEF\xB8\x8F", "A/2764-fe0f.png"},
                                           UrlCase{"", "\xF0\x9F\x98\x80", "1f600.png"},
                                           UrlCase{"A/", "", "A/.png"},
                                           // A broken byte names the replacement character.
                                           UrlCase{"A/",
                                                   "\xFF"
                                                   "A",
                                                   "A/fffd-0041.png"}));

TEST_F(AdFacadeTest, NoAdsManagerMeansNoAdAndNoCrash) {
    engine().Destroy(ads_->gameObject());
    // The step lets the destruction take effect; the assert after it confirms that no service is
    // left installed.
    engine().StepFrames(1);
    ASSERT_EQ(AdService::Installed(), nullptr);
    GameManager& gm = Manager();
    LogCapture log;
    // The errors are expected, so they are kept off the console; the capture still receives them.
    Log::SetConsoleEnabled(false);
    int paid = 0;
    gm.ShowRewardAds([&] { ++paid; }, nullptr, "GameplayHint");
    gm.ShowBanner();
    gm.ShowOAA(false);
    Log::SetConsoleEnabled(true);
    // A missing service is not treated like ads being off: there the reward is paid at once, here
    // it is not paid.
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(log.Contains("ads manager is missing", LogLevel::Error));
}

TEST_F(AdFacadeTest, TheSeamAnswersThatNoAdIsReady) {
    engine().Destroy(ads_->gameObject());
    engine().StepFrames(1);
    // The recorder's base class serves as the installed service here. Unlike the test before, the
    // request has somewhere to go, yet the reward callback is not run even after ten frames.
    Spawn<test::TestAdService>("DefaultAdService", nullptr);
    GameManager& gm = Manager();
    int paid = 0;
    gm.ShowRewardAds([&] { ++paid; }, nullptr, "GameplayHint");
    engine().StepFrames(10);
    EXPECT_EQ(paid, 0);
}

}  // namespace
}  // namespace el
