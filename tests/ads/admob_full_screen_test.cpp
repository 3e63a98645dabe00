// The mobile-ads network's own full-screen ads, which nothing in the game starts: a plain load,
// show and log cycle, with the app-open ad's four-hour life.
#include <gtest/gtest.h>

#include "ads/admob_full_screen.h"
#include "platform/core/log.h"
#include "tests/ads/ads_fixture.h"

namespace el {
namespace {

using namespace std::chrono_literals;

// Puts a second ad network, mobile_, on the fixture's timer beside the mediation network that ads_
// uses. full_ and aoa_ both work on mobile_, so a test asks through them, steps frames until the
// load or the ad's length has passed, and closes through mobile_ itself. The app-open manager
// reads its time from local_, which moves just when a test changes it.
class AdmobFullScreenTest : public test::AdsTest {
protected:
    void SetUp() override {
        Boot();
        mobile_ = std::make_unique<AdNetwork>("mobile_ads", *timer_, Settings{});
        mobile_->Behaviour().startDelaySeconds = 0;
        mobile_->Initialize(nullptr);
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
            mobile_->Format(f).loadDelaySeconds = 0.5;
            mobile_->Format(f).adSeconds = 2;
        }
        full_ = &Spawn<AdmobFullScreenAds>("Admob", nullptr, mobile_.get(),
                                           AdmobFullScreenAds::Units{"admob-inter", "admob-rewarded"});
        aoa_ = &Spawn<AdmobAOAManager>("AdmobAOA", nullptr, mobile_.get(), [this] { return local_; });
        Run(0.1);
    }
    void TearDown() override {
        // The engine goes first because the spawned ad objects hold a plain pointer to mobile_;
        // the network goes before the fixture's destructor resets the timer it was built on.
        engine_.reset();
        mobile_.reset();
    }
    void CloseMobileAd() {
        // 2.1 s outlasts the 2 s of adSeconds, so the ad has run its full length before the close.
        Run(2.1);
        mobile_->Use<FullScreenAds>().Close();
        Run(0.1);
    }

    std::unique_ptr<AdNetwork> mobile_;
    AdmobFullScreenAds* full_ = nullptr;
    AdmobAOAManager* aoa_ = nullptr;
    std::chrono::system_clock::time_point local_ = std::chrono::system_clock::time_point{} + 400000h;
};

TEST_F(AdmobFullScreenTest, AnInterstitialWithNothingLoadedLoadsAndEndsAtOnce) {
    LogCapture log;
    int done = 0, closed = 0;
    full_->ShowInterstitial([&] { ++done; }, [&] { ++closed; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet.", LogLevel::Error));
    Run(0.6);
    ASSERT_TRUE(full_->HasInterstitial()) << "the request started a load";
    full_->ShowInterstitial([&] { ++done; }, [&] { ++closed; });
    Run(0.1);
    EXPECT_EQ(done, 1);
    CloseMobileAd();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
}

TEST_F(AdmobFullScreenTest, ARewardedAdWithNothingLoadedOnlyLoadsAndAShownOnePaysOnce) {
    int rewards = 0, closed = 0;
    full_->ShowRewarded([&] { ++rewards; }, [&] { ++closed; });
    Run(0.6);
    EXPECT_EQ(rewards + closed, 0);
    ASSERT_TRUE(full_->HasRewarded());
    full_->ShowRewarded([&] { ++rewards; }, [&] { ++closed; });
    Run(2.1);
    // The 2 s have passed and the reward is granted; this reports it a second time.
    mobile_->Use<FullScreenAds>().RepeatReward();
    CloseMobileAd();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdmobFullScreenTest, TheAppOpenAdLivesFourHoursAndItsCloseStampsTheManager) {
    LogCapture log;
    aoa_->LoadAd();
    Run(0.6);
    ASSERT_TRUE(aoa_->HasAd());
    // One second past the four hours counted from the load, so the ad is refused.
    local_ += 4h + 1s;
    aoa_->ShowAd();
    EXPECT_TRUE(log.Contains("App open ad is not ready yet."));
    EXPECT_FALSE(mobile_->Use<FullScreenAds>().Current().has_value());

    // Back to 2 h 1 s after the load. No frame has run since the refusal, so what shows next is
    // the ad loaded at the start: expiry did not discard it.
    local_ -= 2h;
    ASSERT_EQ(ads_->TimeCloseAOA, std::chrono::system_clock::time_point::min());
    aoa_->ShowAd();
    Run(0.1);
    ASSERT_TRUE(mobile_->Use<FullScreenAds>().Current().has_value());
    CloseMobileAd();
    EXPECT_NE(ads_->TimeCloseAOA, std::chrono::system_clock::time_point::min());
    Run(0.6);
    EXPECT_TRUE(aoa_->HasAd()) << "the next one loads at the close";
}

}  // namespace
}  // namespace el
