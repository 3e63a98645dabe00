#include <gtest/gtest.h>

#include "ads/audio_ads_manager.h"
#include "platform/core/game_object.h"
#include "platform/sdk/consent_service.h"
#include "shell/startup/gdpr_script.h"
#include "tests/ads/formats_fixture.h"

namespace el {
namespace {

class AudioAdsTest : public test::AdsFormatTest {
protected:
    // The game's audio-ads manager, its ads break and click links replaced by the test's.
    AudioAdsManager& Manager(ConsentService* consent = nullptr) {
        consent_ = consent;
        App({});
        Formats();
        AudioAdsManager& m = *AudioAdsManager::Instance();
        m.isAdsBreakOpening = [this] { return breakOpen_; };
        m.disableAOAWhenBackGame = [this] { ++blocks_; };
        return m;
    }
    // The consent step ends; the network starts and its icon placement fills.
    void ConsentDone() {
        GDPRScript::OnConsentFinished.Invoke();
        engine().StepFrames(3);
    }
    std::size_t Shows() { return audio().Calls().Count("show"); }
    bool Playing() { return audio().IsAdPlaying("123456789"); }

    bool breakOpen_ = false;
    int blocks_ = 0;
};

// The audio network gets the player's decision: accepted, refused, not required, unknown.
TEST_F(AudioAdsTest, ConsentFollowsTheConsentStep) {
    struct Case {
        const char* name;
        const char* geography;
        std::optional<ConsentAnswer> answer;
        bool asked;
        bool expected;
    };
    const Case cases[] = {{"accepted", "eea", ConsentAnswer::Accept, true, true},
                          {"refused", "eea", ConsentAnswer::Reject, true, false},
                          {"not required", "not_eea", std::nullopt, true, true},
                          {"not asked yet", "eea", std::nullopt, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        test::TempFolder consentDir;
        Settings s = settings_;
        s.Set("consent.geography", c.geography);
        s.Set("consent.update_delay_seconds", 0.0);
        ConsentService consent(timer_, s, consentDir.Path());
        if (c.asked) {
            consent.RequestConsentInfoUpdate({}, [](std::optional<ConsentError>) {});
            engine().StepFrames(2);
            consent.LoadAndShowConsentFormIfRequired([](std::optional<ConsentError>) {});
            engine().StepFrames(2);
            if (c.answer)
                consent.AnswerForm(*c.answer);
            engine().StepFrames(2);
        }
        Manager(&consent);
        ConsentDone();
        ASSERT_TRUE(audio().consent().has_value());
        EXPECT_EQ(*audio().consent(), c.expected);
        Fresh();  // before the consent service goes
    }
}

// Started once: the placement is made once; a second start asks the network again and sets the
// consent again; a failed start leaves no placement, and requests still report.
TEST_F(AudioAdsTest, StartPlacementAndFailure) {
    AudioAdsManager& m = Manager();
    ConsentDone();
    EXPECT_TRUE(m.IsInitialized());
    EXPECT_TRUE(audio().PlacementExists("123456789"));
    m.Initialize();
    engine().StepFrames(2);
    EXPECT_EQ(audio().Calls().Count("initialize"), 2u);
    EXPECT_EQ(audio().Calls().Count("setConsent"), 2u);
    EXPECT_EQ(audio().Calls().Count("createPlacement"), 1u);
    m.CreateAd();
    EXPECT_EQ(audio().Calls().Count("createPlacement"), 1u);

    Fresh();
    Network("audio_ads").Behaviour().start = AdStartOutcome::Fail;
    AudioAdsManager& failed = Manager();
    ConsentDone();
    EXPECT_FALSE(failed.IsInitialized());
    EXPECT_FALSE(audio().PlacementExists("123456789"));
    std::size_t before = EventsNamed("audio_ad_call_show").size();
    ads_->OnAudioAdsDue.Invoke();
    EXPECT_EQ(EventsNamed("audio_ad_call_show").size(), before + 1);
    EXPECT_EQ(Shows(), 0u);
}

// The trigger shows the icon at once, or after an open ads break has closed (tested each frame);
// requests that meet the same open break show one ad. The icon goes top-left, 0 and 150, size 70.
TEST_F(AudioAdsTest, TriggerWaitsForTheAdsBreak) {
    AudioAdsManager& m = Manager();
    ConsentDone();
    ads_->OnAudioAdsDue.Invoke();
    engine().StepFrames(2);
    EXPECT_TRUE(Playing());
    const AudioPlacement* p = audio().Placement("123456789");
    EXPECT_EQ(p->iconPosition, AudioIconPosition::TopLeft);
    EXPECT_EQ(p->offsetX, 0);
    EXPECT_EQ(p->offsetY, 150);
    EXPECT_EQ(p->iconSize, 70);
    EXPECT_EQ(m._iconSize, 70);
    EXPECT_EQ(EventsNamed("audio_ad_showed").size(), 1u);

    Seconds(6);  // the ad ends, the next one fills
    ASSERT_FALSE(Playing());
    ASSERT_TRUE(audio().IsAdAvailable("123456789"));
    breakOpen_ = true;
    ads_->OnAudioAdsDue.Invoke();
    ads_->OnAudioAdsDue.Invoke();
    Seconds(1);
    EXPECT_EQ(Shows(), 1u);
    EXPECT_TRUE(m.waiting());
    breakOpen_ = false;
    engine().StepFrames(2);
    EXPECT_EQ(Shows(), 2u);
    EXPECT_FALSE(m.waiting());
    EXPECT_EQ(EventsNamed("audio_ad_call_show").size(), 2u);
}

// A click blocks app-open ads on the way back; pause and resume reach the network.
TEST_F(AudioAdsTest, ClickAndPause) {
    Manager();
    ConsentDone();
    ads_->OnAudioAdsDue.Invoke();
    engine().StepFrames(2);
    audio().Click("123456789");
    EXPECT_EQ(blocks_, 1);
    engine().SetApplicationPaused(true);
    engine().StepFrames(1);
    EXPECT_EQ(audio().lastPause(), std::optional<bool>(true));
}

}  // namespace
}  // namespace el
