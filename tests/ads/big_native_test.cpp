#include <gtest/gtest.h>

#include "ads/big_native_overlay.h"
#include "ads/native_ad_object.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "shell/helpers/ui_build.h"
#include "shell/popups/popup_base.h"
#include "shell/startup/gdpr_script.h"
#include "tests/ads/formats_fixture.h"

namespace el {
namespace {

using R = EnumRemoteVarible;

class BigNativeTest : public test::AdsFormatTest {
protected:
    void Build(bool featureOn = true) {
        App({{R::ad_native_bigsize_on, featureOn}});
        Formats();
        if (featureOn) {
            bigNative().SetUp();
            engine().StepFrames(2);
        }
        canvas_ = &engine().activeScene().CreateObject("Canvas");
        BuildCanvas(*canvas_, 0);
        board_ = &UiNode(*canvas_, "Board", {0, 0}, {1, 1}, {20, 840}, {-20, -156});
    }

    GameplayNativeAd& Gameplay(bool language = false, bool day2 = false) {
        return BuildGameplayNativeAd(
            *canvas_, *board_, Services(), [language] { return language; }, [day2] { return day2; },
            [this] { ++blocks_; });
    }

    PubScaleNativeAds& PopupOverlay() {
        ui::RectTransform& box = UiBox(*canvas_, "PopupAd", {0.5f, 0.5f}, {0, 0}, {900, 322});
        return BuildBigNativeOverlay<PubScaleNativeAds>(box, Services(), "popup", {});
    }

    float BoardBottom() { return board_->offsetMin().y; }
    std::size_t Fetches() { return bigNative().Calls().Count("fetch"); }

    GameObject* canvas_ = nullptr;
    ui::RectTransform* board_ = nullptr;
    int blocks_ = 0;
};

// Off at wake while the first language choice or the day-2 reward waits (the board takes the space);
// otherwise active 0.05 s later, with no popup open.
TEST_F(BigNativeTest, WakeGating) {
    struct Case {
        bool language, day2, active;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.language << c.day2);
        Fresh();
        Build();
        GameplayNativeAd& ad = Gameplay(c.language, c.day2);
        engine().StepFrames(2);
        EXPECT_FALSE(ad.isActive());
        Seconds(0.1);
        EXPECT_EQ(ad.isActive(), c.active);
        EXPECT_FLOAT_EQ(BoardBottom(), c.active ? 840 + 322 : 840);
        EXPECT_EQ(ad.adsHolder->hidden(), !c.active);
    }
}

// Active: a fetch at once and every 15 s; off: none, until the next activation.
TEST_F(BigNativeTest, FetchEveryFifteenSecondsOnlyWhileActive) {
    Build();
    GameplayNativeAd& ad = Gameplay();
    ASSERT_TRUE(StepUntil([this] { return Fetches() == 1; }, 10));
    ASSERT_TRUE(ad.isActive());
    std::vector<double> times;
    std::size_t seen = Fetches();
    double start = engine().time().time;
    for (int f = 0; f < 60 * 46; ++f) {
        engine().StepFrames(1);
        if (Fetches() != seen) {
            seen = Fetches();
            times.push_back(engine().time().time - start);
        }
    }
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 15.0 * static_cast<double>(i + 1), 1.5 / 60);
    ad.DeactiveAds();
    std::size_t off = Fetches();
    Seconds(45);
    EXPECT_EQ(Fetches(), off);
}

// A popup opening turns the gameplay overlay off (holder hidden, board 322 taller) before its own
// comes on; its close brings the gameplay overlay back 0.05 s later. Two changes within 0.05 s give
// one activation.
TEST_F(BigNativeTest, PopupInterplayAndDebounce) {
    Build();
    GameplayNativeAd& gameplay = Gameplay();
    PubScaleNativeAds& popup = PopupOverlay();
    Seconds(0.1);
    ASSERT_TRUE(gameplay.isActive());
    PopupBase::OnEnableNativeAds.Invoke();
    EXPECT_FALSE(gameplay.isActive());
    EXPECT_TRUE(gameplay.adsHolder->hidden());
    EXPECT_FLOAT_EQ(BoardBottom(), 840);
    popup.OnAdActiveOverlay();
    EXPECT_TRUE(popup.isActive());

    popup.OnAdDeactive();
    std::size_t unhides = bigNative().Calls().Count("unhide");
    popups_->OnChangePopup.Invoke();
    engine().StepFrames(1);
    popups_->OnChangePopup.Invoke();
    engine().StepFrames(2);
    EXPECT_FALSE(gameplay.isActive());
    Seconds(0.05);
    EXPECT_TRUE(gameplay.isActive());
    EXPECT_EQ(bigNative().Calls().Count("unhide"), unhides + 1);
    EXPECT_FLOAT_EQ(BoardBottom(), 840 + 322);
}

// With the feature off the network is never set up, overlays hide at Init and activation does nothing.
TEST_F(BigNativeTest, SwitchOff) {
    Build(false);
    PubScaleNativeAds& popup = PopupOverlay();
    RemoteConfigControl::OnFetchDone.Invoke();
    EXPECT_FALSE(bigNative().setUp());
    popup.OnAdActiveOverlay();
    Seconds(20);
    EXPECT_FALSE(popup.isActive());
    EXPECT_EQ(Fetches(), 0u);

    Fresh();
    App({{R::ad_native_bigsize_on, true}});
    Formats();
    RemoteConfigControl::OnFetchDone.Invoke();
    EXPECT_TRUE(bigNative().setUp());
}

// A click blocks app-open ads on the return; each new ad frees the previous pictures, except one the
// new ad still shows; the overlay's pictures go with it, and a load that ends after it is dropped.
TEST_F(BigNativeTest, ClickAndPictures) {
    Build();
    GameplayNativeAd& ad = Gameplay();
    Seconds(0.1);
    ASSERT_TRUE(ad.adsHolder->ad().has_value());
    ad.adsHolder->Click();
    EXPECT_EQ(blocks_, 1);
    EXPECT_EQ(bigNative().LiveTextures(), 3u);

    bigNative().reuseIcon = true;
    std::uint64_t icon = ad.adsHolder->ad()->iconTexture;
    ad.FetchAd();
    engine().StepFrames(2);
    EXPECT_EQ(bigNative().LiveTextures(), 3u);
    EXPECT_TRUE(bigNative().IsTextureLive(icon));
    EXPECT_EQ(bigNative().BadFrees(), 0u);

    Behaviour("big_native", AdFormat::Native).loadDelaySeconds = 1;
    ad.FetchAd();
    engine().Destroy(ad.gameObject());
    Seconds(2);
    EXPECT_EQ(bigNative().LiveTextures(), 0u);
    EXPECT_EQ(bigNative().BadFrees(), 0u);
}

}  // namespace
}  // namespace el

namespace el {
namespace {

// Every network fails to start: no banner, MREC or audio icon shows, native rows collapse and keep
// retrying on their back-off, the big native overlay keeps its place with its placeholder, and
// the game's frames go on.
TEST_F(BigNativeTest, EveryNetworkFailing) {
    for (const char* name : {"mediation", "mobile_ads", "big_native", "audio_ads"})
        Network(name).Behaviour().start = AdStartOutcome::Fail;
    Build();
    GameplayNativeAd& overlay = Gameplay();
    ads_->TryToReInit();
    GDPRScript::OnConsentFinished.Invoke();
    ads_->ShowBanner();
    ads_->ShowMRec(AdViewPosition::Centered);
    ads_->OnAudioAdsDue.Invoke();
    ui::RectTransform& row = UiBox(*canvas_, "Row", {0.5f, 0.5f}, {0, 0}, {1000, 200});
    NativeAdObject& cell = BuildNativeAdCell(row, *board_, Services());
    Seconds(40);
    EXPECT_FALSE(MediationBannerShown());
    EXPECT_FALSE(mobile().BannerViewShown() && mobile().HasBannerView() &&
                 set_.banner->IsCollapseBannerShowing());
    EXPECT_FALSE(mediation().MRec().has_value() && mediation().MRec()->shown);
    EXPECT_FALSE(audio().IsAnyAdPlaying());
    EXPECT_FALSE(cell.ad());
    EXPECT_GE(cell.retryAttempt(), 3);
    EXPECT_TRUE(overlay.isActive());
    EXPECT_FALSE(overlay.adsHolder->ad().has_value());
    EXPECT_GT(engine().time().frameCount, 2400);
}

}  // namespace
}  // namespace el
