/*
 * Checks what a full-screen ad reports from Show to Close: displayed, failed, rewarded and hidden,
 * in the order the callbacks run. The fixture starts one network on a manual clock and writes each
 * callback into a shared journal, which the tests compare after draining the queue. An ad has to
 * be loaded before it is shown, and a rewarded ad pays once its full length has passed before the
 * close.
 */
#include "platform/sdk/ads/full_screen_ads.h"

#include <gtest/gtest.h>

namespace el {
namespace {

class FullScreenAdsTest : public ::testing::Test {
protected:
    // Load delays of 0 let LoadAd finish with Run(0). The network must be started here, because
    // loads fail before start-up. The rewarded length of 5 seconds is what the watch times below
    // are measured against.
    FullScreenAdsTest() {
        network_.Format(AdFormat::Rewarded).adSeconds = 5;
        network_.Format(AdFormat::Rewarded).loadDelaySeconds = 0;
        network_.Format(AdFormat::Interstitial).loadDelaySeconds = 0;
        network_.Initialize(nullptr);
        Run(1);
    }
    void Run(double seconds) {
        timer_.Advance(seconds);
        queue_.Drain();
    }
    void LoadAd(AdFormat format) {
        network_.Load(format, "unit", nullptr);
        Run(0);
    }
    // The callbacks write to the fixture's journal through this, so several shows append to the
    // same list until a test clears it.
    FullScreenCallbacks Journal() {
        FullScreenCallbacks c;
        c.displayed = [this] { journal_.push_back("displayed"); };
        c.displayFailed = [this](AdError) { journal_.push_back("failed"); };
        c.clicked = [this] { journal_.push_back("clicked"); };
        c.rewarded = [this] { journal_.push_back("rewarded"); };
        c.hidden = [this] { journal_.push_back("hidden"); };
        return c;
    }

    MainThreadQueue queue_;
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
    AdNetwork network_{"mediation", timer_, Settings{}};
    // Refers to an object reached through network_, so it has to be declared after it.
    FullScreenAds& ads_ = network_.Use<FullScreenAds>();
    std::vector<std::string> journal_;
};

TEST_F(FullScreenAdsTest, ShowOutcomes) {
    using J = std::vector<std::string>;
    struct Case {
        const char* name;
        bool loaded;
        AdShowOutcome outcome;
        J journal;
        bool onScreen;
    };
    const Case cases[] = {
        {"nothing loaded", false, AdShowOutcome::Displayed, J{"failed"}, false},
        {"display fails", true, AdShowOutcome::DisplayFailed, J{"failed"}, false},
        {"never answers", true, AdShowOutcome::Never, J{}, false},
        {"displayed", true, AdShowOutcome::Displayed, J{"displayed"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        // An ad left up by an earlier row is closed and its "hidden" delivered by the drain before
        // the journal is cleared again; otherwise that entry would land in this row's journal.
        if (ads_.Current())
            ads_.Close();
        Run(0);
        journal_.clear();
        if (c.loaded)
            LoadAd(AdFormat::Interstitial);
        // Assigning replaces the list, so an outcome left over from the previous row cannot decide
        // this one.
        network_.Format(AdFormat::Interstitial).showOutcomes = {c.outcome};
        // The impressions of all rows add up in one network, so each row compares with the count
        // taken before its own show.
        std::size_t impressions = network_.Impressions().size();
        ads_.Show(AdFormat::Interstitial, "unit", Journal());
        EXPECT_TRUE(journal_.empty()) << "nothing answers inside the call";
        Run(0);
        EXPECT_EQ(journal_, c.journal);
        EXPECT_EQ(ads_.Current().has_value(), c.onScreen);
        EXPECT_EQ(network_.Impressions().size(), impressions + (c.onScreen ? 1 : 0));
    }
    // Relies on the last row leaving its ad on screen, so a row that shows nothing must not be put
    // last.
    ads_.Close();
    Run(0);
    EXPECT_EQ(journal_.back(), "hidden");
}

TEST_F(FullScreenAdsTest, RewardedAdsPayOnlyWhenWatchedToTheEndAndTheFormatPays) {
    struct Case {
        const char* name;
        bool pays;
        double watched;
        bool rewarded;
    };
    // With a length of 5 seconds, 5.5 pays and 2 does not. The last row is watched for 6 seconds,
    // so only the pays flag can hold back its reward.
    const Case cases[] = {{"watched to the end", true, 5.5, true},
                          {"closed early", true, 2, false},
                          {"network does not pay", false, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal_.clear();
        network_.Format(AdFormat::Rewarded).pays = c.pays;
        LoadAd(AdFormat::Rewarded);
        ads_.Show(AdFormat::Rewarded, "unit", Journal());
        Run(c.watched);
        ads_.Close();
        Run(0);
        bool rewarded = std::count(journal_.begin(), journal_.end(), "rewarded") == 1;
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(journal_.back(), "hidden");
        EXPECT_FALSE(ads_.Current().has_value());
    }
}

// Nothing is drained between Show and Close, so the viewing time has to count on the clock alone.
// Run would not do here, because it delivers the reward before the close.
TEST_F(FullScreenAdsTest, ClosedTheMomentItsTimeRunsOutStillPays) {
    LoadAd(AdFormat::Rewarded);
    ads_.Show(AdFormat::Rewarded, "unit", Journal());
    timer_.Advance(5);  // the reward's answer is posted but not yet delivered
    ads_.Close();
    queue_.Drain();
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "rewarded"), 1);
}

}  // namespace
}  // namespace el
