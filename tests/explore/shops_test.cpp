// The home screen's explore pages on "Main" as the game composes it, with the shipped catalogue and
// the small recipe fixture: the theme shop with its buy popup and milestones, the element card draw
// and the paged theme shop, which one the Explore tab opens, and the way back from an explore game.
// Rewarded ads come from the recording ad double, which pays at once unless told otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_scenes.h"
#include "explore/data_containter.h"
#include "explore/explore_mode.h"
#include "explore/explore_shops.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "platform/ui/animator.h"
#include "platform/ui/selectable.h"
#include "shell/remote/remote_config_control.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"
#include "tests/home/library_fixture.h"
#include "tests/home/recording_ads.h"

namespace el {
namespace {

constexpr const char* kShop = "Canvas/ExplorePages/ShopExploreNew/Canvas/Panel/Body/";
constexpr const char* kBuy = "Canvas/ExplorePages/BuyExploreTheme/Canvas/Panel/Body/";
constexpr const char* kDraw = "Canvas/ExplorePages/ExploreCardDraw/Canvas/Panel/Body/";
constexpr const char* kPaged = "Canvas/ExplorePages/ShopExplore/Canvas/Panel/Body/";

struct ShopStart {
    int coins = 0;
    std::vector<std::string> themes;  // owned explore themes
    bool v3 = true;
    bool paged = true;
    std::vector<std::string> drawList;  // a saved card list
    bool analytics = false;
    bool restart = false;
};

class ExploreShops : public test::HomeTest {
protected:
    void TearDown() override {
        AdService::Install({});
        test::HomeTest::TearDown();
    }

    void StartShops(ShopStart s = {}) {
        test::HomeOptions options;
        options.analytics = s.analytics;
        options.restart = s.restart;
        options.save = [s](SaveStore& store) {
            store.Save<bool>("FirstTutorial", false);
            store.Save<bool>("RemoteVariable_explore_mode_v3", s.v3);
            store.Save<bool>("RemoteVariable_shop_explore_on", s.paged);
            if (!s.drawList.empty())
                store.Save<std::vector<std::string>>(ExplorePopup::kProgressKey, s.drawList);
            if (s.restart)
                return;
            UserData record = GameTool::LoadUserData(store);
            record.currentCoin = s.coins;
            for (const std::string& id : s.themes)
                record.unlockedExploreDatas.emplace_back(id);
            GameTool::SaveUserData(store, record);
        };
        options.services = [this](Engine& engine, AppServices& services) {
            services.packageDir = test::BinaryDir() / "assets";  // the shipped catalogue and themes
            GameObject& keep = engine.activeScene().CreateObject("DataContainter");
            container_ = &keep.AddComponent<DataContainter>();
            engine.DontDestroyOnLoad(keep);
            engine.RegisterScene("Explore",
                                 [&services](Scene& scene) { BuildExploreScene(scene, services); });
        };
        Start(std::move(options));
        ads_ = &rig_->Keep<test::RecordingAds>("Ads");
        AdService::Install(ads_->SelfRef<test::RecordingAds>());
        Step(2);
        Find();
    }
    void Find() {
        menu_ = engine_->FindObjectOfType<MenuTab>();
        shop_ = engine_->FindObjectOfType<ShopExploreNew>();
        buy_ = engine_->FindObjectOfType<PopupBuyExploreTheme>();

        draw_ = engine_->FindObjectOfType<ExplorePopup>();
        paged_ = engine_->FindObjectOfType<ShopExplore>();
        ASSERT_NE(menu_, nullptr);
        ASSERT_NE(shop_, nullptr);
        ASSERT_NE(buy_, nullptr);
        ASSERT_NE(draw_, nullptr);
        ASSERT_NE(paged_, nullptr);
        bar_ = shop_->_unlockReward.get();
        ASSERT_NE(bar_, nullptr);
    }

    // A button's click as its tap would give it (for buttons scrolled out of view).
    void Press(const std::string& path) {
        ui::Button* button = Object(path).GetComponent<ui::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << path << " is hidden";
        button->onClick.Invoke();
        Step();
    }
    void TapAt(const std::string& path) {
        ASSERT_TRUE(Object(path).activeInHierarchy()) << path << " is hidden";
        Tap(Centre(Object(path)));
        Seconds(0.4);
    }
    // Shown on its page (the page itself may be closed).
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    std::string Text(const std::string& path) {
        ui::Text* text = Object(path).GetComponent<ui::Text>();
        return text ? text->text() : "";
    }
    int Coins() const { return manager_->userData.currentCoin; }
    bool OwnsTheme(const std::string& id) const { return manager_->userData.HasExploreTheme(id); }
    std::string Card(int n) { return std::string(kShop) + "Themes/Content/Card" + std::to_string(n) + "/"; }
    std::string Page(int n) { return std::string(kPaged) + "Pages/Content/Page" + std::to_string(n) + "/"; }
    ExploreUnlockRewardItem& Milestone(int m) {
        return *Object(std::string(kShop) + "Milestones/Milestone" + std::to_string(m))
                    .GetComponent<ExploreUnlockRewardItem>();
    }
    bool Warned(const std::string& path) {
        ui::Animator* animator = Object(path).GetComponent<ui::Animator>();
        return animator && (animator->IsInState("Warning") || animator->IsTriggerSet(explore_shop::kWarning));
    }
    int NotOwnedMain() const {
        int n = 0;
        for (const ElementView& e : loader_->IndexTable())
            n += !manager_->userData.HasElement(e.key.Text());
        return n;
    }
    std::vector<std::string> EventsNamed(const std::string& name) const {
        std::vector<std::string> indexes;
        for (const AnalyticsEvent& e : analytics_->Events())
            if (e.name == name)
                if (const auto* text =
                        e.parameters.empty() ? nullptr : std::get_if<std::string>(&e.parameters[0].value))
                    indexes.push_back(*text);
        return indexes;
    }

    test::RecordingAds* ads_ = nullptr;
    DataContainter* container_ = nullptr;
    MenuTab* menu_ = nullptr;
    ShopExploreNew* shop_ = nullptr;
    PopupBuyExploreTheme* buy_ = nullptr;
    ExploreUnlockReward* bar_ = nullptr;
    ExplorePopup* draw_ = nullptr;
    ShopExplore* paged_ = nullptr;
};

TEST_F(ExploreShops, TheExploreTabAndTheBoardButtonOpenThePageRemoteConfigurationPicks) {
    struct Case {
        bool v3, paged;
        const char* page;
    };
    for (const Case c : {Case{true, true, "ShopExploreNew"}, Case{true, false, "ShopExploreNew"},
                         Case{false, true, "ShopExplore"}, Case{false, false, "ExploreCardDraw"}}) {
        for (const char* opener : {"Canvas/Tabs/Explore", "Canvas/ExploreButton"}) {
            StartShops({.v3 = c.v3, .paged = c.paged});
            TapAt(opener);
            for (const char* page : {"ShopExploreNew", "ShopExplore", "ExploreCardDraw"}) {
                PopupBase* popup =
                    Object(std::string("Canvas/ExplorePages/") + page).GetComponent<PopupBase>();
                EXPECT_EQ(popup->isOpening, std::string(page) == c.page)
                    << opener << " " << page << c.v3 << c.paged;
            }
            EXPECT_TRUE(engine_->Find("Canvas/Tabs/Explore")->GetComponent<TabBarButton>()->IsSelected());
        }
    }
}

// Coins and the ad double buy a theme in the theme shop; the card, its count and the bar follow at
// once; a theme owned already is never charged again, also when its card still showed the lock.
TEST_F(ExploreShops, TheThemeShopSellsEachThemeOnce) {
    StartShops({.coins = 600});
    TapAt("Canvas/Tabs/Explore");
    ASSERT_TRUE(shop_->isOpening);
    EXPECT_TRUE(Shown(Card(2) + "Unlock"));
    EXPECT_FALSE(Shown(Card(2) + "Play"));
    EXPECT_EQ(Text(Card(2) + "Count"), "0/13");
    EXPECT_FLOAT_EQ(bar_->CaculateFillValue(), 0);
    EXPECT_EQ(Milestone(1).state(), ExploreUnlockRewardItem::State::Lock);

    TapAt(Card(2) + "Unlock");
    ASSERT_TRUE(buy_->isOpening);
    EXPECT_EQ(buy_->currentData().themeID, "2");
    EXPECT_EQ(Text(std::string(kBuy) + "BuyCoin/Label"), "500");
    TapAt(std::string(kBuy) + "BuyCoin");
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(OwnsTheme("2"));
    EXPECT_FALSE(buy_->isOpening);
    EXPECT_TRUE(Shown(Card(2) + "Play"));
    EXPECT_EQ(Text(Card(2) + "Count"), "4/13") << "the starters of the new entry";
    Seconds(0.6);
    EXPECT_NEAR(Object(std::string(kShop) + "Milestones/Slider").GetComponent<ui::Slider>()->value(), 0.25f,
                1e-4);
    EXPECT_EQ(Milestone(1).state(), ExploreUnlockRewardItem::State::Claimable);

    // Too few coins for theme 4 (1000): the shake, no charge, the popup stays.
    TapAt(Card(4) + "Unlock");
    Press(std::string(kBuy) + "BuyCoin");
    EXPECT_TRUE(Warned(std::string(kBuy) + "BuyCoin"));
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(OwnsTheme("4"));
    EXPECT_TRUE(buy_->isOpening);
    // The ad double pays: theme 4 without coins, any theme's ad is offered here.
    TapAt(std::string(kBuy) + "BuyAds");
    EXPECT_TRUE(OwnsTheme("4"));
    EXPECT_EQ(Coins(), 100);
    ASSERT_FALSE(ads_->rewarded.empty());
    EXPECT_EQ(ads_->rewarded.back(), "BuyExploreTheme");
    EXPECT_TRUE(Shown(Card(4) + "Play"));

    // A popup left on a theme bought meanwhile charges nothing, by coins or by ad.
    manager_->AddCoin(1000, true);
    for (const char* button : {"BuyCoin", "BuyAds"}) {
        buy_->OrderTheme(*shop_->_themesData.GetThemeData("2"));
        Seconds(0.4);
        const std::size_t asked = ads_->rewarded.size();
        Press(std::string(kBuy) + button);
        Seconds(0.4);
        EXPECT_FALSE(buy_->isOpening) << button << ": the popup closes on the owned theme";
        EXPECT_EQ(Coins(), 1100) << button;
        EXPECT_EQ(ads_->rewarded.size(), asked) << button << ": no ad for a theme owned";
        EXPECT_EQ(manager_->userData.unlockedExploreDatas.size(), 2u);
    }
}

// Buying in the paged shop while the theme shop's cards exist: the theme shop shows it at once and
// never sells it again.
TEST_F(ExploreShops, APurchaseInOneShopShowsInTheOther) {
    StartShops({.coins = 2000, .v3 = false, .paged = true});
    ASSERT_FALSE(shop_->items().empty()) << "the theme shop's cards were built with the scene";
    TapAt("Canvas/Tabs/Explore");
    ASSERT_TRUE(paged_->isOpening);
    // m = 4 owned main elements: theme 1 (0 needed) can be bought, theme 2 (10 needed) is locked.
    EXPECT_TRUE(Shown(Page(1) + "BuyCoin"));
    EXPECT_FALSE(Shown(Page(2) + "BuyCoin"));
    EXPECT_TRUE(Shown(Page(2) + "Require"));
    EXPECT_EQ(Text(Page(2) + "Require/Text"), "Own 10 elements to unlock");
    Press(Page(1) + "BuyCoin");
    EXPECT_TRUE(OwnsTheme("1"));
    EXPECT_EQ(Coins(), 2000) << "theme 1 is free";
    EXPECT_TRUE(Shown(Page(1) + "Play"));
    EXPECT_TRUE(Shown(Card(1) + "Play")) << "the theme shop followed the change";
    EXPECT_EQ(Text(Card(1) + "Count"), "4/12");
    menu_->OpenShopExlore();
    Seconds(0.4);
    buy_->OrderTheme(*shop_->_themesData.GetThemeData("1"));
    Seconds(0.4);
    Press(std::string(kBuy) + "BuyCoin");
    EXPECT_EQ(Coins(), 2000);
    EXPECT_EQ(manager_->userData.unlockedExploreDatas.size(), 1u);
}

TEST_F(ExploreShops, PagedShopPagesLockBuyAndPlay) {
    StartShops({.coins = 500, .v3 = false});
    TapAt("Canvas/Tabs/Explore");
    ShopExploreItem* ocean = Object(Page(2)).GetComponent<ShopExploreItem>();
    // The requirement: 9 owned is locked, 10 can be bought.
    struct Case {
        int owned;
        bool coin, require;
    };
    for (const Case c : {Case{9, false, true}, Case{10, true, false}}) {
        manager_->userData.unlockedElements.resize(4);
        for (int i = 4; i < c.owned; ++i)
            manager_->userData.unlockedElements.push_back("X" + std::to_string(i));
        paged_->UpdateShop();
        EXPECT_EQ(Shown(Page(2) + "BuyCoin"), c.coin) << c.owned;
        EXPECT_EQ(Shown(Page(2) + "Require"), c.require) << c.owned;
        EXPECT_EQ(ocean->_thumbnail->material != nullptr, true) << "grey until owned";
    }
    ocean->data.buyWithAd = false;
    paged_->UpdateShop();
    EXPECT_FALSE(Shown(Page(2) + "BuyAds"));
    ocean->data.buyWithAd = true;
    paged_->UpdateShop();
    EXPECT_TRUE(Shown(Page(2) + "BuyAds"));

    // A balance equal to the price buys it and leaves nothing; the page turns playable at once.
    Press(Page(2) + "BuyCoin");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(OwnsTheme("2"));
    EXPECT_TRUE(Shown(Page(2) + "Play"));
    EXPECT_EQ(ocean->_thumbnail->material, nullptr) << "full colour";
    // No coins left for theme 3 (800, 20 needed): the shake; the ad double buys it.
    manager_->userData.unlockedElements.resize(20, "Y");
    paged_->UpdateShop();
    Press(Page(3) + "BuyCoin");
    EXPECT_TRUE(Warned(Page(3) + "BuyCoin"));
    EXPECT_FALSE(OwnsTheme("3"));
    ads_->answer = test::RecordingAds::Answer::Refuse;
    Press(Page(3) + "BuyAds");
    EXPECT_FALSE(OwnsTheme("3"));
    ads_->answer = test::RecordingAds::Answer::Pay;
    Press(Page(3) + "BuyAds");
    EXPECT_TRUE(OwnsTheme("3"));
    EXPECT_TRUE(Shown(Page(3) + "Play"));
    EXPECT_EQ(Coins(), 0);
}

// A swipe turns the page and the title with it; the snap settles on a page; a page past the themes
// hides the title.
TEST_F(ExploreShops, PagedShopSwipesAndSnaps) {
    StartShops({.v3 = false});
    TapAt("Canvas/Tabs/Explore");
    Seconds(0.5);
    ZkScrollSnapBehaviour* scroll = paged_->_scroll.get();
    ASSERT_TRUE(scroll->DidInit());
    EXPECT_EQ(Text(std::string(kPaged) + "ThemeTitle"), "Kitchen");
    const ui::Vector2 at = Centre(Object(std::string(kPaged) + "Pages"));
    ui_->InjectPointerDown(at, 0);
    Step();
    for (int i = 1; i <= 8; ++i) {
        ui_->InjectPointerMove(at + ui::Vector2{-12.0f * i, 0}, 0);
        Step();
    }
    ui_->InjectPointerUp(at + ui::Vector2{-96, 0}, 0);
    Seconds(1.5);
    EXPECT_EQ(scroll->currentPage(), 1);
    EXPECT_EQ(paged_->currentPage(), 1);
    EXPECT_EQ(Text(std::string(kPaged) + "ThemeTitle"), "Ocean");
    EXPECT_NEAR(scroll->GetComponent<ui::ScrollRect>()->content->anchoredPosition().x,
                scroll->pagePositions()[1].x, 1.0f)
        << "snapped onto the page";
    paged_->OnScrollToPage(13);
    EXPECT_FALSE(Shown(std::string(kPaged) + "ThemeTitle"));
}

// Playing a theme from the paged shop and coming back: "Main" opens on the Explore tab with the paged
// shop on that theme's page; after a completion, one page on a second later; an unknown theme opens
// the first page. The flags are used up.
TEST_F(ExploreShops, ReturningFromAGameLandsOnTheRightPage) {
    StartShops({.v3 = false, .paged = true});
    manager_->AddExploreTheme("3");
    TapAt("Canvas/Tabs/Explore");
    paged_->ChangePage(2);
    Seconds(1);
    Press(Page(3) + "Play");
    ASSERT_TRUE(StepUntil([&] { return ExploreLoader::Instance() != nullptr; }, 200));
    EXPECT_EQ(container_->currentThemeID, "3");

    struct Case {
        const char* how;
        bool completed;
        int page, later;
    };
    for (const Case c : {Case{"home", false, 2, 2}, Case{"next", true, 2, 3}}) {
        container_->isModeCompleted = c.completed;
        if (std::string(c.how) == "home")
            engine_->FindObjectOfType<ExploreController>()->OnClickReturnHome();
        else
            engine_->FindObjectOfType<ExplorePopupComplete>()->NewMode();
        ASSERT_TRUE(StepUntil([&] { return engine_->FindObjectOfType<ShopExplore>() != nullptr; }, 200))
            << c.how;
        Step(2);
        Find();
        EXPECT_FALSE(container_->isPlayedExplore) << c.how;
        EXPECT_FALSE(container_->isModeCompleted) << c.how;
        EXPECT_TRUE(paged_->isOpening) << c.how;
        EXPECT_TRUE(engine_->Find("Canvas/Tabs/Explore")->GetComponent<TabBarButton>()->IsSelected());
        EXPECT_EQ(paged_->currentPage(), c.page) << c.how;
        Seconds(0.5);
        EXPECT_EQ(paged_->_scroll->currentPage(), c.page) << c.how << ": the view opened there";
        Seconds(1.5);
        EXPECT_EQ(paged_->currentPage(), c.later) << c.how;
        EXPECT_EQ(paged_->_scroll->currentPage(), c.later) << c.how;
        if (!c.completed) {
            container_->PlayExplore("3");
            ASSERT_TRUE(StepUntil([&] { return ExploreLoader::Instance() != nullptr; }, 200));
        }
    }
    paged_->SetStartPageOpen("no such theme", false);
    EXPECT_EQ(paged_->currentPage(), 0);
    EXPECT_EQ(paged_->_scroll->startingPage, 0);
}

TEST_F(ExploreShops, ReturningWithTheThemeShopChosenOpensIt) {
    StartShops({.v3 = true});
    container_->isPlayedExplore = true;
    container_->isModeCompleted = true;
    menu_->OpenSetting();  // nothing of this visit should be left open on the way back
    engine_->LoadScene("Main");
    Step(3);
    Find();
    EXPECT_TRUE(shop_->isOpening);
    EXPECT_FALSE(paged_->isOpening);
    EXPECT_FALSE(container_->isPlayedExplore);
    EXPECT_FALSE(container_->isModeCompleted);
    EXPECT_TRUE(engine_->Find("Canvas/Tabs/Explore")->GetComponent<TabBarButton>()->IsSelected());
}

TEST(ExploreMilestoneFill, FourQuartersWithinTheBar) {
    struct Case {
        int owned, themes;
        float fill;
    };
    const Case cases[] = {{0, 13, 0},     {1, 13, .25f},   {2, 13, .375f}, {3, 13, .5f},    {4, 13, .5625f},
                          {5, 13, .625f}, {6, 13, .6875f}, {7, 13, .75f},  {10, 13, .875f}, {13, 13, 1},
                          {15, 13, 1},    {8, 7, 1},       {9, 5, 1},      {7, 7, .75f},    {-1, 13, 0}};
    for (const Case c : cases) {
        const float fill = ExploreUnlockReward::FillValue(c.owned, c.themes);
        EXPECT_FALSE(std::isnan(fill)) << c.owned << "/" << c.themes;
        EXPECT_FLOAT_EQ(fill, c.fill) << c.owned << "/" << c.themes;
    }
}

// The four milestones pay once each, show their notice, and stay taken after a restart with fewer
// themes.
// Every shop button reports its event of the catalogue with the theme's id; a rewarded one only
// when the ad paid.
TEST_F(ExploreShops, EachShopButtonReportsItsEventAndRewardedOnesOnlyWhenPaid) {
    using Answer = test::RecordingAds::Answer;
    using Sent = std::vector<std::pair<std::string, std::string>>;  // name, index ("" for none)
    const std::string buy = kBuy, draw = kDraw;
    struct Case {
        const char* what;
        ShopStart start;
        Answer ad;
        std::function<void()> act;
        Sent sent;
    };
    const Case cases[] = {
        {"theme shop play",
         {.themes = {"1"}},
         Answer::Pay,
         [&] { Press(Card(1) + "Play"); },
         {{"btn_explore_mode_play", "1"}}},
        {"buy popup coins",
         {.coins = 600},
         Answer::Pay,
         [&] {
             TapAt(Card(2) + "Unlock");
             Press(buy + "BuyCoin");
         },
         {{"btn_explore_mode_coin", "2"}}},
        {"buy popup ad",
         {},
         Answer::Pay,
         [&] {
             TapAt(Card(2) + "Unlock");
             Press(buy + "BuyAds");
         },
         {{"btn_explore_mode_ads", "2"}}},
        {"buy popup ad refused",
         {},
         Answer::Refuse,
         [&] {
             TapAt(Card(2) + "Unlock");
             Press(buy + "BuyAds");
         },
         {}},
        {"draw coins",
         {.coins = 1000, .v3 = false, .paged = false},
         Answer::Pay,
         [&] { Press(draw + "DrawCoin"); },
         {{"btn_explore_coin", ""}}},
        {"draw ad",
         {.v3 = false, .paged = false},
         Answer::Pay,
         [&] { Press(draw + "DrawAds"); },
         {{"btn_explore_ads", ""}}},
        {"draw ad refused",
         {.v3 = false, .paged = false},
         Answer::Refuse,
         [&] { Press(draw + "DrawAds"); },
         {}},
        {"paged coins",
         {.coins = 100, .v3 = false},
         Answer::Pay,
         [&] { Press(Page(1) + "BuyCoin"); },
         {{"btn_explore_mode_coin", "1"}}},
        {"paged ad",
         {.v3 = false},
         Answer::Pay,
         [&] { Press(Page(1) + "BuyAds"); },
         {{"btn_explore_mode_ads", "1"}}},
        {"paged ad refused", {.v3 = false}, Answer::Refuse, [&] { Press(Page(1) + "BuyAds"); }, {}},
        {"paged play",
         {.themes = {"1"}, .v3 = false},
         Answer::Pay,
         [&] { Press(Page(1) + "Play"); },
         {{"btn_explore_mode_play", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopStart start = c.start;
        start.analytics = true;
        StartShops(start);
        TapAt("Canvas/Tabs/Explore");
        ads_->answer = c.ad;
        const std::size_t before = analytics_->Events().size();
        c.act();
        Step(2);
        Sent sent;
        const auto& events = analytics_->Events();
        for (std::size_t i = before; i < events.size(); ++i)
            if (events[i].name.starts_with("btn_explore")) {
                const auto* index = events[i].parameters.empty()
                                        ? nullptr
                                        : std::get_if<std::string>(&events[i].parameters[0].value);
                sent.emplace_back(events[i].name, index ? *index : "");
            }
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(ExploreShops, MilestonesPayOnceAndStayClaimed) {
    std::vector<std::string> all;
    for (int i = 1; i <= 13; ++i)
        all.push_back(std::to_string(i));
    StartShops({.themes = all, .analytics = true});
    TapAt("Canvas/Tabs/Explore");
    for (int m : {1, 3, 7, 13})
        EXPECT_EQ(Milestone(m).state(), ExploreUnlockRewardItem::State::Claimable) << m;
    PopupBuySuccess* notice = engine_->FindObjectOfType<PopupBuySuccess>();
    ASSERT_NE(notice, nullptr);

    const int elements = static_cast<int>(manager_->userData.unlockedElements.size());
    const int lacking = NotOwnedMain();
    struct Case {
        int m;
        const char* text;
    };
    for (const Case c :
         {Case{1, "+1000"}, Case{3, "+1"}, Case{7, "+10 elements"}, Case{13, "+50 elements"}}) {
        const int coins = Coins();
        const int tickets = manager_->userData.currentTicket;
        Milestone(c.m).OnClaim();
        Seconds(0.4);
        EXPECT_EQ(Milestone(c.m).state(), ExploreUnlockRewardItem::State::Claimed) << c.m;
        EXPECT_TRUE(manager_->saveStore().Load<bool>("ExploreUnlockClaimed_" + std::to_string(c.m), false));
        EXPECT_TRUE(notice->isOpening) << c.m;
        EXPECT_EQ(notice->description->text(), c.text);
        EXPECT_EQ(Coins() - coins, c.m == 1 ? 1000 : 0);
        EXPECT_EQ(manager_->userData.currentTicket - tickets, c.m == 3 ? 1 : 0);
        if (c.m == 7) {
            EXPECT_EQ(static_cast<int>(manager_->userData.unlockedElements.size()) - elements,
                      std::min(10, lacking));
        }
        notice->ClosePopup();
        Seconds(0.4);
    }
    EXPECT_EQ(static_cast<int>(manager_->userData.unlockedElements.size()), elements + lacking)
        << "fifty asked, all the fixture lacked given";
    EXPECT_EQ(EventsNamed("achievement_unlock"), (std::vector<std::string>{"1", "3", "7", "13"}));
    // A claimed milestone pays nothing more.
    const int coins = Coins();
    Milestone(1).OnClaim();
    Step();
    EXPECT_EQ(Coins(), coins);

    // After a restart with no theme owned the milestones still read taken.
    UserData record = GameTool::LoadUserData(*store_);
    record.unlockedExploreDatas.clear();
    GameTool::SaveUserData(*store_, record);
    StartShops({.restart = true});
    EXPECT_EQ(OwnsTheme("1"), false);
    for (int m : {1, 3, 7, 13})
        EXPECT_EQ(Milestone(m).state(), ExploreUnlockRewardItem::State::Claimed) << m;
    EXPECT_FLOAT_EQ(bar_->CaculateFillValue(), 0);
}

// The card draw: the first opening saves a list of elements the player lacks; a draw flips one of
// them and makes it owned; coins go only for a draw that happens.
TEST_F(ExploreShops, TheCardDrawChargesOnlyForADraw) {
    StartShops({.coins = 2500, .v3 = false, .paged = false});
    TapAt("Canvas/Tabs/Explore");
    ASSERT_TRUE(draw_->isOpening);
    const int lacking = NotOwnedMain();
    std::vector<std::string> saved = store_->Load<std::vector<std::string>>(ExplorePopup::kProgressKey, {});
    EXPECT_EQ(static_cast<int>(saved.size()), lacking) << "every element the fixture has to give";
    EXPECT_EQ(draw_->keys(), saved);
    for (const std::string& key : saved)
        EXPECT_FALSE(manager_->userData.HasElement(key)) << key;
    EXPECT_EQ(Text(std::string(kDraw) + "DrawCoin/Label"), "1000");

    // A coin draw: charged once, one card turns, its element joins the record, the board and the list.
    draw_->UnlockWithMoney();
    draw_->UnlockWithMoney();  // while the draw runs: refused, not charged
    EXPECT_EQ(Coins(), 1500);
    Step(2);
    ASSERT_NE(draw_->currentItem(), nullptr);
    const std::string first = draw_->currentItem()->Key();
    EXPECT_TRUE(manager_->userData.HasElement(first));
    EXPECT_TRUE(board_->model().Contains(first));
    EXPECT_FALSE(draw_->isSpinning());
    // An ad draw: another card.
    Press(std::string(kDraw) + "DrawAds");
    Step(2);
    EXPECT_EQ(ads_->rewarded.back(), "ExploreUnlock");
    EXPECT_EQ(Coins(), 1500);
    EXPECT_NE(draw_->currentItem()->Key(), first);
    EXPECT_EQ(NotOwnedMain(), lacking - 2);
    // Too few coins: the shake and no charge.
    manager_->AddCoin(-1000, true);
    draw_->UnlockWithMoney();
    EXPECT_TRUE(Warned(std::string(kDraw) + "DrawCoin"));
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(NotOwnedMain(), lacking - 2);

    // Every element owned: the draw is refused before anything is charged or asked for.
    ads_->answer = test::RecordingAds::Answer::Pay;
    for (int draws = 0; NotOwnedMain() > 0 && draws < 30; ++draws) {
        Press(std::string(kDraw) + "DrawAds");
        Step(2);
    }
    ASSERT_EQ(NotOwnedMain(), 0);
    manager_->AddCoin(1000, true);
    const std::size_t asked = ads_->rewarded.size();
    draw_->UnlockWithMoney();
    Press(std::string(kDraw) + "DrawAds");
    Step(2);
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(ads_->rewarded.size(), asked);
    EXPECT_EQ(draw_->keys(), store_->Load<std::vector<std::string>>(ExplorePopup::kProgressKey, {}))
        << "the last list stays shown and saved";
    EXPECT_FALSE(draw_->keys().empty());
}

// A saved list naming elements the index lacks (a data update) is mended: the unknown keys are
// dropped and others drawn in their place, and the list is saved again.
TEST_F(ExploreShops, ASavedCardListWithUnknownKeysIsRedrawn) {
    StartShops({.v3 = false, .paged = false, .drawList = {"ZZ9", "F", "QQ"}});
    TapAt("Canvas/Tabs/Explore");
    ASSERT_TRUE(draw_->isOpening);
    const std::vector<std::string> keys = draw_->keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "ZZ9"), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "QQ"), 0);
    EXPECT_EQ(keys.front(), "F") << "known keys stay";
    EXPECT_GT(keys.size(), 1u);
    EXPECT_EQ(store_->Load<std::vector<std::string>>(ExplorePopup::kProgressKey, {}), keys);
    EXPECT_EQ(draw_->items().size(), keys.size());
}

// A card whose theme gives no total shows an empty bar, never NaN.
TEST_F(ExploreShops, ACardWithNoTotalShowsAnEmptyFill) {
    StartShops({.themes = {"1"}});
    ShopExploreItemNew* card = shop_->items().front().get();
    ExploreThemeData data = card->data();
    data.totalCount = 0;
    card->Init(data);
    ui::Image* fill = Object(Card(1) + "Progress/Fill").GetComponent<ui::Image>();
    EXPECT_FALSE(std::isnan(fill->fillAmount));
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    EXPECT_EQ(Text(Card(1) + "Count"), "4/0");
}

}  // namespace
}  // namespace el

namespace el {
namespace {

// A list used up is replaced at the start of the next draw, which picks among the new cards; the pick
// is the board's uniform draw over the cards still face down.
TEST_F(ExploreShops, AUsedUpListIsReplacedByTheNextDraw) {
    StartShops({.v3 = false, .paged = false});
    store_->Save<std::vector<std::string>>(ExplorePopup::kProgressKey, {});
    draw_->_maxItem = 3;
    draw_->Init();
    TapAt("Canvas/Tabs/Explore");
    const std::vector<std::string> first = draw_->keys();
    ASSERT_EQ(first.size(), 3u);
    std::vector<int> asked;
    board_->randomRange = [&asked](int lo, int hi) {
        asked.push_back(hi - lo);
        return hi - 1;  // the last card still face down
    };
    for (int i = 0; i < 3; ++i) {
        Press(std::string(kDraw) + "DrawAds");
        Step(2);
        EXPECT_EQ(draw_->currentItem()->Key(), first[2 - i]) << i;
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 2})) << "one card left needs no draw";
    Press(std::string(kDraw) + "DrawAds");
    Step(2);
    const std::vector<std::string> second = draw_->keys();
    ASSERT_EQ(second.size(), 3u);
    for (const std::string& key : first)
        EXPECT_EQ(std::count(second.begin(), second.end(), key), 0) << key << " is owned now";
    EXPECT_EQ(draw_->currentItem()->Key(), second[2]);
    EXPECT_TRUE(manager_->userData.HasElement(second[2]));
    EXPECT_EQ(store_->Load<std::vector<std::string>>(ExplorePopup::kProgressKey, {}), second);
}

}  // namespace
}  // namespace el

namespace el {
namespace {

// A change to the record that raises no event (a theme's element count) shows when the shop opens.
TEST_F(ExploreShops, TheThemeShopRefreshesWhenItOpens) {
    StartShops({.themes = {"1"}});
    TapAt("Canvas/Tabs/Explore");
    EXPECT_EQ(Text(Card(1) + "Count"), "4/12");
    shop_->ClosePopup();
    Seconds(0.4);
    manager_->AddExploreElement("1", "E");
    manager_->userData.unlockedExploreDatas.emplace_back("2");  // as a save written elsewhere
    EXPECT_EQ(Text(Card(1) + "Count"), "4/12");
    TapAt("Canvas/Tabs/Explore");
    EXPECT_EQ(Text(Card(1) + "Count"), "5/12");
    EXPECT_TRUE(Shown(Card(2) + "Play"));
    EXPECT_EQ(Text(std::string(kShop) + "Milestones/Total"), "2");
}

}  // namespace
}  // namespace el
