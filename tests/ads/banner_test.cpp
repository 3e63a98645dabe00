#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ad_views_canvas.h"

#include "tests/ads/formats_fixture.h"

namespace el {
namespace {

using R = EnumRemoteVarible;

class BannerTest : public test::AdsFormatTest {
protected:
    // The formats started as after consent; the mediation banner exists 0.5 s later.
    BannerAds& Started(const std::map<EnumRemoteVarible, test::RemoteValue>& remote, bool adsEnabled = true) {
        App(remote, adsEnabled);
        Formats();
        ads_->TryToReInit();
        Seconds(1);
        return *set_.banner.get();
    }
    AdmobManager& Admob() { return *set_.admob.get(); }
};

// Which banner shows for each combination of the master switch and the two remote switches; a
// second show changes nothing.
TEST_F(BannerTest, SwitchesDecideTheBannerAtEveryStart) {
    struct Case {
        bool adsEnabled, bannerOn, collapsibleOn;
        bool mediation, collapsible, started;
        std::size_t startShowEvents;
    };
    const Case cases[] = {
        {true, true, false, true, false, true, 0},    {true, true, true, false, true, true, 1},
        {true, false, false, false, false, true, 0},  {true, false, true, false, false, true, 0},
        {false, true, false, false, false, false, 0}, {false, true, true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adsEnabled << c.bannerOn << c.collapsibleOn);
        Fresh();
        BannerAds& banner = Started(
            {{R::banner_ad_on_off, c.bannerOn}, {R::collapsible_banner_on, c.collapsibleOn}}, c.adsEnabled);
        std::size_t before = EventsNamed("banner_collap_start_show").size();
        banner.ShowBanner();
        banner.ShowBanner();
        Seconds(0.5);
        EXPECT_EQ(MediationBannerShown(), c.mediation);
        EXPECT_EQ(mobile().BannerViewShown(), c.collapsible);
        EXPECT_EQ(banner.bannerShowing, c.started);
        EXPECT_EQ(EventsNamed("banner_collap_start_show").size() - before, c.startShowEvents);
    }
}

// Views left for later show nothing until they are built, then what the networks show; built twice,
// they are there once.
TEST_F(BannerTest, ViewsLeftForLaterShowTheBannerOnceBuilt) {
    BannerAds& banner = Started({{R::banner_ad_on_off, true}, {R::collapsible_banner_on, false}});
    GameObject& object = engine().activeScene().CreateObject("LaterViews");
    object.SetActive(false);
    auto& views = object.AddComponent<AdViewsCanvas>(Services());
    views.viewsLater = true;
    object.SetActive(true);
    banner.ShowBanner();
    Seconds(0.5);
    ASSERT_TRUE(MediationBannerShown());
    EXPECT_TRUE(set_.views->bannerVisible());
    EXPECT_FALSE(views.bannerVisible());
    EXPECT_EQ(object.Find("Banner"), nullptr);

    views.BuildViews();
    views.BuildViews();
    engine().StepFrames(1);
    EXPECT_TRUE(views.bannerVisible());
    EXPECT_EQ(std::count_if(object.children().begin(), object.children().end(),
                            [](const auto& child) { return child->name() == "Banner"; }),
              1);
}

// The 3 s decision keeps a collapsible banner that loaded in time, falls back to the mediation banner
// otherwise, and judges a load still running by the previous result.
TEST_F(BannerTest, DecisionAfterThreeSeconds) {
    struct Case {
        const char* name;
        double latency;
        AdLoadOutcome outcome;
        bool previous;
        bool keepsCollapsible;
    };
    const Case cases[] = {
        {"loads at 1 s", 1, AdLoadOutcome::Loaded, false, true},
        {"fails", 1, AdLoadOutcome::Failed, false, false},
        {"loads at 5 s after a success", 5, AdLoadOutcome::Loaded, true, true},
        {"loads at 5 s after a failure", 5, AdLoadOutcome::Loaded, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BannerAds& banner =
            Started({{R::collapsible_banner_on, true}, {R::collapsible_banner_capping, 20.0}});
        Admob().IsCollapseBannerAvailable = c.previous;
        Behaviour("mobile_ads", AdFormat::Banner).loadDelaySeconds = c.latency;
        Behaviour("mobile_ads", AdFormat::Banner).loadOutcomes = {c.outcome};
        std::size_t shows = EventsNamed("banner_collap_show").size();
        banner.ShowBanner();
        Seconds(2.9);
        EXPECT_FALSE(MediationBannerShown());
        EXPECT_EQ(EventsNamed("banner_collap_show").size(), shows);
        Seconds(0.2);
        auto events = EventsNamed("banner_collap_show");
        ASSERT_EQ(events.size(), shows + 1);
        EXPECT_EQ(Param(*events.back(), "type"), c.keepsCollapsible ? "Collap" : "Normal");
        EXPECT_EQ(MediationBannerShown(), !c.keepsCollapsible);
        EXPECT_EQ(mobile().BannerViewShown(), c.keepsCollapsible);
    }
}

// With a capping of 20 s a new collapsible request comes every 23 s and three frame times; a hide
// stops the cycle and the next show starts it again.
TEST_F(BannerTest, CycleRepeatsUntilHidden) {
    BannerAds& banner = Started({{R::collapsible_banner_on, true}, {R::collapsible_banner_capping, 20.0}});
    std::vector<double> requests;
    std::size_t seen = 0;
    banner.ShowBanner();
    for (int frame = 0; frame < 60 * 75; ++frame) {
        if (mobile().Calls().Count("banner.load") != seen) {
            seen = mobile().Calls().Count("banner.load");
            requests.push_back(engine().time().time);
        }
        engine().StepFrames(1);
    }
    ASSERT_EQ(requests.size(), 4u);
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_NEAR(requests[i] - requests[i - 1], 23 + 3.0 / 60, 1.5 / 60);

    banner.HideBanner();
    Seconds(60);
    EXPECT_EQ(mobile().Calls().Count("banner.load"), 4u);
    EXPECT_FALSE(mobile().HasBannerView());
    banner.ShowBanner();
    Seconds(0.1);
    EXPECT_EQ(mobile().Calls().Count("banner.load"), 5u);
}

// Hidden while a refresh waits its three frames: the banner stays hidden.
TEST_F(BannerTest, HideDuringRefreshWaitKeepsTheBannerHidden) {
    BannerAds& banner = Started({{R::collapsible_banner_on, true}});
    banner.ShowBanner();
    Seconds(4);
    banner.RefreshBanner();
    engine().StepFrames(1);
    ASSERT_TRUE(banner.refreshWaiting());
    banner.HideBanner();
    Seconds(5);
    EXPECT_FALSE(banner.bannerShowing);
    EXPECT_FALSE(MediationBannerShown());
    EXPECT_FALSE(mobile().BannerViewShown());
}

// After a full-screen ad the mediation banner returns where the screen wanted a banner, and a refresh
// follows after the capping; where the screen had hidden it, nothing returns.
TEST_F(BannerTest, BannerAfterFullScreenAdOnlyWhereWanted) {
    BannerAds& banner = Started({{R::collapsible_banner_on, false}, {R::collapsible_banner_capping, 10.0}});
    banner.ShowBanner();
    banner.HideForFullScreen();
    EXPECT_FALSE(MediationBannerShown());
    banner.OnNormalAdsShowDone();
    EXPECT_TRUE(MediationBannerShown());
    EXPECT_FALSE(banner.bannerShowing);
    Seconds(10.1);
    EXPECT_TRUE(banner.bannerShowing);

    banner.HideBanner();
    banner.HideForFullScreen();
    banner.OnNormalAdsShowDone();
    Seconds(11);
    EXPECT_FALSE(MediationBannerShown());
    EXPECT_FALSE(banner.bannerShowing);
}

// A show before the mediation banner exists is kept and applied when the banner is created.
TEST_F(BannerTest, EarlyShowAppliedOnCreation) {
    App({{R::collapsible_banner_on, false}});
    Formats();
    BannerAds& banner = *set_.banner.get();
    banner.ShowBanner();
    EXPECT_FALSE(mediation().Banner().has_value());
    ads_->TryToReInit();
    Seconds(1);
    EXPECT_TRUE(MediationBannerShown());
    EXPECT_EQ(mediation().Calls().Of("banner.extra").at(0).args["key"], "adaptive_banner");
    EXPECT_EQ(mediation().Calls().Of("banner.background").at(0).args["a"], 0.0);
}

// A switch turned off since the banner started hides it at the next show (a screen coming back from
// an explore game); the master switch the same.
TEST_F(BannerTest, SwitchesTurnedOffHideAtTheNextShow) {
    BannerAds& banner = Started({{R::collapsible_banner_on, false}});
    banner.ShowBanner();
    ASSERT_TRUE(MediationBannerShown());
    SetRemote(R::banner_ad_on_off, false);
    banner.ShowBanner();
    EXPECT_FALSE(MediationBannerShown());

    SetRemote(R::banner_ad_on_off, true);
    banner.HideBanner();
    banner.ShowBanner();
    ASSERT_TRUE(MediationBannerShown());
    manager_->isAdsEnable = false;
    banner.RefreshBanner();
    Seconds(0.1);
    banner.ShowBanner();
    EXPECT_FALSE(MediationBannerShown());
    banner.OnNormalAdsShowDone();
    EXPECT_FALSE(MediationBannerShown());
}

// A popup close refreshes the banner only once the 3 s gap has passed and the switch is on.
TEST_F(BannerTest, PopupCloseRefreshFollowsGapAndSwitch) {
    struct Case {
        bool gapPassed, switchOn, refreshes;
    };
    for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.gapPassed << c.switchOn);
        Fresh();
        BannerAds& banner =
            Started({{R::collapsible_banner_on, true}, {R::call_collab_on_close_popup, c.switchOn}});
        banner.canShowAdFullScreen = [&c] { return c.gapPassed; };
        banner.ShowBanner();
        Seconds(4);
        std::size_t loads = mobile().Calls().Count("banner.load");
        ads_->OnClosePopup();
        Seconds(0.2);
        EXPECT_EQ(mobile().Calls().Count("banner.load") - loads, c.refreshes ? 1u : 0u);
    }
}

// The expanded state: a click while expanded or within 0.2 s of the collapse counts as "Collap",
// later as "Normal"; a collapse within 0.15 s of the open reports "banner_collap_show_New" Normal.
TEST_F(BannerTest, ExpandedWindowAndQuickCollapse) {
    BannerAds& banner = Started({{R::collapsible_banner_on, true}});
    banner.ShowBanner();
    Seconds(0.1);
    ASSERT_TRUE(Admob().isExtendable);
    mobile().OpenExpanded();
    auto shown = EventsNamed("banner_collap_show_New");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Param(*shown[0], "type"), "Collap");
    Seconds(1);
    mobile().CloseExpanded();
    EXPECT_EQ(EventsNamed("banner_collap_show_New").size(), 1u);  // not within 0.15 s, already opened
    Seconds(0.15);
    mobile().ClickBanner();
    Seconds(0.1);  // past 0.2 s after the collapse
    mobile().ClickBanner();
    auto clicks = EventsNamed("banner_collap_click_new");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(Param(*clicks[0], "type"), "Collap");
    EXPECT_EQ(Param(*clicks[1], "type"), "Normal");

    // A fresh load, opened and closed within 0.15 s without being counted as expanded first.
    banner.RefreshBanner();
    Seconds(3.5);
    Admob().isExtendable = true;
    Admob().isCollabExtend = false;
    Admob().lastCollabExtend = static_cast<float>(engine().time().time);
    engine().StepFrames(6);
    mobile().OpenExpanded();
    mobile().CloseExpanded();
    shown = EventsNamed("banner_collap_show_New");
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(Param(*shown.back(), "type"), "Collap");
}

// A collapse within 0.15 s of the open, while the load has not been counted as expanded.
TEST_F(BannerTest, CollapseWithinFifteenHundredthsReportsNormal) {
    struct Case {
        int framesOpen;
        bool reported;
    };
    for (const Case c : {Case{3, true}, Case{12, false}}) {
        Fresh();
        Started({{R::collapsible_banner_on, true}});
        AdmobManager& admob = Admob();
        mobile().CreateBannerView("unit-collapsible");
        admob.CreateBannerView();
        mobile().OpenExpanded();  // opened with nothing loaded: not extendable
        admob.isExtendable = true;
        engine().StepFrames(c.framesOpen);
        std::size_t before = EventsNamed("banner_collap_show_New").size();
        mobile().CloseExpanded();
        auto shown = EventsNamed("banner_collap_show_New");
        EXPECT_EQ(shown.size() - before, c.reported ? 1u : 0u) << c.framesOpen;
        if (c.reported) {
            EXPECT_EQ(Param(*shown.back(), "type"), "Normal");
        }
    }
}

// The collapsible banner's revenue goes to attribution in the reported currency, with no
// "ad_impression".
TEST_F(BannerTest, CollapsibleRevenueKeepsTheReportedCurrency) {
    BannerAds& banner = Started({{R::collapsible_banner_on, true}});
    Behaviour("mobile_ads", AdFormat::Banner).revenue = 0.012345;
    Behaviour("mobile_ads", AdFormat::Banner).currency = "EUR";
    banner.ShowBanner();
    Seconds(0.2);
    std::vector<AdRevenueRecord> records = MobileAdsRevenue();
    ASSERT_EQ(records.size(), 1u);
    const AdRevenueRecord& r = records[0];
    EXPECT_EQ(r.source, "admob_sdk");
    EXPECT_DOUBLE_EQ(r.revenue, static_cast<double>(12345.0f / 1000000.0f));
    EXPECT_EQ(r.currency, "EUR");
    EXPECT_EQ(r.network, "Admob");
    EXPECT_EQ(r.unit, "unit-collapsible");
    EXPECT_TRUE(MobileAdsImpressions().empty());
    EXPECT_EQ(EventsNamed("banner_collap_paid").size(), 1u);
}

// The MREC: off by its switch nothing shows and the flag stays; a pixel position is divided by the
// density; GameManager's banner start hides it.
TEST_F(BannerTest, MRecByPositionSwitchAndBanner) {
    BannerAds& banner = Started({{R::mrec_ad_on_off, false}, {R::collapsible_banner_on, false}});
    mediation().SetScreenDensity(2);
    banner.IsMrecShow = false;
    banner.ShowMRec(AdViewPosition::BottomCenter);
    EXPECT_FALSE(mediation().MRec()->shown);
    EXPECT_FALSE(banner.IsMrecShow);

    SetRemote(R::mrec_ad_on_off, true);
    banner.ShowMRec(300, 800);
    ASSERT_TRUE(mediation().MRec()->dpPosition.has_value());
    EXPECT_FLOAT_EQ(mediation().MRec()->dpPosition->first, 150);
    EXPECT_FLOAT_EQ(mediation().MRec()->dpPosition->second, 400);
    EXPECT_TRUE(mediation().MRec()->shown);
    EXPECT_TRUE(banner.IsMrecShow);
    EXPECT_EQ(banner.GetMRecPixelSize(), std::make_pair(600.0f, 500.0f));
    EXPECT_TRUE(banner.IsMrecLoaded());

    manager_->ShowBanner();
    EXPECT_FALSE(mediation().MRec()->shown);
    EXPECT_FALSE(banner.IsMrecShow);
    EXPECT_TRUE(MediationBannerShown());
}

// Offline when the formats start: nothing is created for the run and a show brings no banner.
TEST_F(BannerTest, OfflineAtStartShowsNothing) {
    reachability_.SetOverride(Reachability::NotReachable);
    BannerAds& banner = Started({{R::collapsible_banner_on, false}});
    banner.ShowBanner();
    Seconds(2);
    EXPECT_FALSE(mediation().Banner().has_value());
    EXPECT_FALSE(mediation().MRec().has_value());
    EXPECT_FALSE(Network("mobile_ads").IsInitialized());
}

}  // namespace
}  // namespace el
