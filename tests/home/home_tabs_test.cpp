// The home screen's tab bar on "Main" as the game composes it: which page each tab opens and which
// it hides, the Explore tab's routing, the Settings page's switches (applied at once, kept across a
// restart), its rate and privacy buttons, and pages torn down mid-animation by a scene change.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "home/counters/balance_counters.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "platform/core/log.h"
#include "platform/sdk/consent_service.h"
#include "platform/sdk/localization.h"
#include "platform/ui/canvas_group.h"
#include "shell/popups/popup_base.h"
#include "shell/remote/remote_config_control.h"
#include "shell/sound/background_music.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/widgets/localization_text.h"
#include "tests/home/library_fixture.h"
#include "tests/support/files.h"

namespace el {
namespace {

float Distance(ui::Vector2 a, ui::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Fixture for the tab tests on top of HomeTest. StartTabs starts the game and looks up the menu,
// the Settings page and the shop, so a test calls it before it uses any helper here. Selected()
// and OpenPages() then turn the screen's state into short strings that can be compared with a
// table.
class HomeTabs : public test::HomeTest {
protected:
    // Takes a copy of the caller's save callback before replacing it, so the new lambda can still
    // call the old one. The tutorial flag is written first and the caller's callback second, which
    // lets a test override the flag. The function returns void because the ASSERT macros of gtest
    // need that.
    void StartTabs(test::HomeOptions options = {}) {
        auto save = options.save;
        // The tutorial's hand is not what these tests look at.
        options.save = [save](SaveStore& store) {
            store.Save<bool>("FirstTutorial", false);
            // A test that passes no callback leaves this empty, hence the check before the call.
            if (save)
                save(store);
        };
        // The lookups below need the running scene, so they come after Start.
        Start(std::move(options));
        menu_ = engine_->FindObjectOfType<MenuTab>();
        settings_ = engine_->FindObjectOfType<SettingPopup>();
        shop_ = engine_->FindObjectOfType<ShopController>();
        ASSERT_NE(menu_, nullptr);
        ASSERT_NE(settings_, nullptr);
        ASSERT_NE(shop_, nullptr);
    }
    // The name must be that of an object under Canvas/Tabs that carries a TabBarButton, since the
    // result is dereferenced straight away.
    TabBarButton& TabOf(const std::string& name) {
        return *Object("Canvas/Tabs/" + name).GetComponent<TabBarButton>();
    }
    // Joins the names of the selected tabs with commas in the fixed order of the list. No
    // selection gives an empty string and two at once would give "Settings,Shop", so comparing
    // with a single name also proves that no second tab is selected. Each call checks the focus
    // markers on the way.
    std::string Selected() {
        std::string selected;
        for (const char* name : {"Settings", "Library", "Explore", "Shop"}) {
            TabBarButton& tab = TabOf(name);
            const bool marker = tab._focusTab->gameObject().activeSelf();
            EXPECT_EQ(marker, tab.IsSelected()) << name << ": the marker shows exactly while selected";
            if (tab.IsSelected())
                selected += (selected.empty() ? "" : ",") + std::string(name);
        }
        return selected;
    }
    // Works like Selected(), but reads isOpening from the three pages. The Explore tab's pages are
    // not in the list, so with one of those open the result is still empty.
    std::string OpenPages() {
        std::string open;
        // The first entry spells out the pair type and the bare braces after it take that type. It
        // also makes the three different page classes convert to PopupBase*.
        for (auto [name, page] : {std::pair<const char*, PopupBase*>{"Settings", settings_},
                                  {"Library", library_},
                                  {"Shop", shop_}})
            if (page->isOpening)
                open += (open.empty() ? "" : ",") + std::string(name);
        return open;
    }
    // The row is the name of an object in the body of the Settings page, such as "Music" or
    // "DarkMode".
    SettingBtn& Switch(const std::string& row) {
        return *Object("Canvas/Settings/Canvas/Panel/Body/" + row + "/Switch").GetComponent<SettingBtn>();
    }
    // Taps on the screen where the switch is drawn instead of calling the component, so the
    // Settings page has to be open first.
    void TapSwitch(const std::string& row) { Tap(Centre(Switch(row).gameObject())); }
    // Saves the value under the prefixed key, then has RemoteConfigControl build its dictionary
    // again, so the change counts in the running game. Without the second step the new value would
    // wait in the save.
    void SetRemote(const char* name, bool value) {
        store_->Save<bool>(std::string("RemoteVariable_") + name, value);
        RemoteConfigControl::Instance()->InitDictionary();
    }
    // Lists every event since the start in sending order. To look at one tap, remember the event
    // count before it and cut the list there. The tests that call this start with analytics
    // switched on, which analytics_ needs.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& event : analytics_->Events())
            names.push_back(event.name);
        return names;
    }

    // Plain pointers to components of the running scene, which owns them. Once the scene is built
    // again they have to be looked up again.
    MenuTab* menu_ = nullptr;
    SettingPopup* settings_ = nullptr;
    ShopController* shop_ = nullptr;
};

TEST_F(HomeTabs, EachTabOpensItsPageAndHidesTheOthersAtOnce) {
    StartTabs({.analytics = true});
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(OpenPages(), "");
    struct Case {
        const char* tab;
        const char* selected;
        const char* open;
        const char* event;  // "" : none
    };
    // The rows run in one session, so each starts with the page the row before left open. That
    // covers moves between pages in both directions, and the last row taps the tab that is already
    // selected.
    const Case cases[] = {
        {"Settings", "Settings", "Settings", ""},
        {"Library", "Library", "Library", "btn_home_library"},
        {"Shop", "Shop", "Shop", "btn_home_shop"},
        {"Settings", "Settings", "Settings", ""},
        {"Shop", "Shop", "Shop", "btn_home_shop"},
        {"Library", "Library", "Library", "btn_home_library"},
        {"Library", "Library", "Library", "btn_home_library"},  // tapped again: stays open
    };
    for (const Case& c : cases) {
        // The event count before the tap marks where this row's events begin. With 5 events before
        // and 6 after, the slice below holds just the one at index 5.
        const std::size_t before = analytics_->Events().size();
        // Tapped while the last page is still opening: the reset is immediate all the same.
        Tap(Centre(Object(std::string("Canvas/Tabs/") + c.tab)));
        EXPECT_EQ(Selected(), c.selected) << c.tab;
        EXPECT_EQ(OpenPages(), c.open) << c.tab;
        const std::vector<std::string> names = EventNames();
        std::vector<std::string> sent(names.begin() + static_cast<std::ptrdiff_t>(before), names.end());
        // Compares the whole slice, so an event sent twice fails as well as a missing one. A row
        // without an event expects an empty list.
        EXPECT_EQ(sent, std::string(c.event).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.event})
            << c.tab;
        for (PopupBase* page : {static_cast<PopupBase*>(settings_), static_cast<PopupBase*>(library_),
                                static_cast<PopupBase*>(shop_)}) {
            // No time passes between the tap and this check, so a page that faded out instead of
            // being reset would still be active here.
            if (!page->isOpening) {
                EXPECT_FALSE(page->canvas->gameObject().activeSelf()) << c.tab << ": a reset page is hidden";
            }
        }
    }
    // The shop moves the ticket counter; the pages' close button lets every tab go.
    Seconds(0.4);
    // The last rows left Library open, so this is the page to close. The wait after it gives the
    // closing animation time to end before the tabs are read.
    library_->ClosePopup();
    Seconds(0.4);
    EXPECT_EQ(Selected(), "");
}

// The ticket counter goes to its shop place with the Shop and Explore tabs, stays wherever it is
// for Settings and Library, and goes home when a page's close leaves no tab selected.
TEST_F(HomeTabs, TheTicketCounterTakesItsShopPlaceWithTheShopAndExploreTabs) {
    StartTabs();
    GameObject& pill = Object("Canvas/TicketPill");
    // Both places are measured before the first tap, while the counter has not moved yet. The rows
    // below compare with these two points.
    const ui::Vector2 home = Centre(pill);
    const ui::Vector2 shopPlace = Centre(Object("Canvas/TicketShopPos"));
    EXPECT_LT(Distance(home, Centre(Object("Canvas/TicketDefaultPos"))), 0.5f);
    // If the two places coincided, every row below would pass without the counter moving at all.
    ASSERT_GT(Distance(home, shopPlace), 100) << "the two places differ";
    struct Case {
        const char* tab;  // "" : the open page's close button
        bool atShop;
    };
    // The order of the rows matters, because Settings and Library keep whatever place they find.
    // Settings is tapped once after Explore, where the counter stays at the shop place, and once
    // after a close, where it stays at home.
    const Case cases[] = {{"Shop", true},      {"", false},        {"Explore", true}, {"", false},
                          {"Explore", true},   {"Settings", true}, {"Library", true}, {"", false},
                          {"Settings", false}, {"Shop", true},     {"", false}};
    PopupBase* themes = Object("Canvas/ExplorePages/ShopExploreNew").GetComponent<PopupBase>();
    ASSERT_NE(themes, nullptr);
    // The theme shop stands in the list as the Explore tab's page, so the count below covers all
    // four tabs.
    PopupBase* pages[] = {settings_, library_, shop_, themes};
    for (const Case& c : cases) {
        if (std::string(c.tab).empty()) {
            // Closes whichever page is open. The count at the end of the row before has shown that
            // there is exactly one.
            for (PopupBase* page : pages)
                if (page->isOpening)
                    page->ClosePopup();
        } else {
            Tap(Centre(Object(std::string("Canvas/Tabs/") + c.tab)));
        }
        // Long enough for the counter's move and for the page's opening or closing to finish.
        Seconds(0.4);
        EXPECT_LT(Distance(Centre(pill), c.atShop ? shopPlace : home), 0.5f) << c.tab << " -> " << c.atShop;
        // Counting the open pages catches both a page left open behind the new one and a tap that
        // opened nothing.
        int open = 0;
        for (const PopupBase* page : pages)
            open += page->isOpening ? 1 : 0;
        EXPECT_EQ(open, std::string(c.tab).empty() ? 0 : 1) << c.tab << ": one page at a time";
    }
    // Its number and its flash moved with it.
    EXPECT_LT(Distance(Centre(Object("Canvas/TicketPill/Amount")), Centre(pill)), 150);
}

TEST_F(HomeTabs, APageResetMidAnimationOpensAgainOnItsNextTap) {
    StartTabs();
    // Settings, Library and Settings again, each within the 0.25 s open animation.
    for (const char* tab : {"Settings", "Library", "Settings"})
        Tap(Centre(Object(std::string("Canvas/Tabs/") + tab)));
    // Outlasts the 0.25 s opening that the third tap started. A busy flag or a half-faded canvas
    // left behind by the first, interrupted opening would show in the checks below.
    Seconds(0.4);
    EXPECT_EQ(OpenPages(), "Settings");
    EXPECT_FALSE(settings_->isProcessing);
    EXPECT_NEAR(settings_->canvas->alpha, 1, 1e-3);
    EXPECT_TRUE(settings_->canvas->interactable);
    EXPECT_TRUE(settings_->canvas->gameObject().activeSelf());
}

TEST_F(HomeTabs, TheShopTabIsHiddenAndDoesNothingWhenTheShopIsOff) {
    // The flag is in the save before the game starts, so the tab bar is set up with the shop
    // already off.
    StartTabs({.save = [](SaveStore& store) { store.Save<bool>("RemoteVariable_shop_IAP_on", false); },
               .analytics = true});
    EXPECT_FALSE(Object("Canvas/Tabs/Shop").activeSelf());
    // A hidden tab cannot be tapped, so its click handler is called directly.
    menu_->OnButtonShopClick();
    Step();
    EXPECT_EQ(OpenPages(), "");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(EventNames().back(), "btn_home_shop") << "the event goes out all the same";
}

TEST_F(HomeTabs, TheExploreTabOpensThePageRemoteConfigurationPicks) {
    StartTabs({.analytics = true});
    // Three explore pages as the explore screens will be: plain popups under the canvas.
    auto page = [&](const char* name) -> PopupBase& {
        return UiFill(Object("Canvas"), name).gameObject().AddComponent<PopupBase>();
    };
    PopupBase& cardDraw = page("CardDraw");
    PopupBase& pagedShop = page("PagedThemeShop");
    PopupBase& themeShop = page("ThemeShop");
    // Puts the three plain popups into the menu's page references, so the taps below open these
    // instead of the pages of "Main".
    menu_->explorePopup = cardDraw.SelfRef<PopupBase>();
    menu_->shopExplorePopup = pagedShop.SelfRef<PopupBase>();
    menu_->shopExploreNewPopup = themeShop.SelfRef<PopupBase>();
    Step();
    struct Case {
        bool v3, pagedOn;
        PopupBase* expected;
    };
    // explore_mode_v3 decides first: when it is on, the theme shop opens whatever the other flag
    // says. When it is off, shop_explore_on picks the paged shop if true and the card draw if
    // false.
    const Case cases[] = {{true, true, &themeShop},
                          {true, false, &themeShop},
                          {false, true, &pagedShop},
                          {false, false, &cardDraw}};
    for (const Case& c : cases) {
        // Resets all three pages, so a page opened by the row before cannot pass for this row's
        // result.
        for (PopupBase* p : {&cardDraw, &pagedShop, &themeShop})
            p->SetDefault();
        SetRemote("explore_mode_v3", c.v3);
        SetRemote("shop_explore_on", c.pagedOn);
        // Opens Settings first, which gives the Explore tap a page to reset and a selected tab to
        // take over from.
        menu_->OpenSetting();
        Step();
        const std::size_t before = analytics_->Events().size();
        for (int tap = 0; tap < 2; ++tap)  // a second tap leaves the page open and reports again
            Tap(Centre(Object("Canvas/Tabs/Explore")));
        EXPECT_EQ(Selected(), "Explore");
        EXPECT_EQ(OpenPages(), "") << "Settings, Library and Shop are reset";
        // Checks all three pages, so opening the right one together with a wrong one fails too.
        for (PopupBase* p : {&cardDraw, &pagedShop, &themeShop})
            EXPECT_EQ(p->isOpening, p == c.expected) << c.v3 << c.pagedOn << p->gameObject().name();
        // Two taps have to give two events, although the second tap finds the page already open.
        EXPECT_EQ(analytics_->Events().size() - before, 2u);
        EXPECT_EQ(analytics_->Events().back().name, "btn_home_explore");
    }
    // The theme shop from elsewhere resets the paged shop and leaves the tabs on Explore.
    menu_->OpenLibrary();
    // Sets up the opposite of what is expected below: the paged shop is open, the theme shop is
    // reset and Library is showing.
    pagedShop.OpenPopup();
    themeShop.SetDefault();
    // The flags are still those of the last row, both off, with which the Explore tab opens the
    // card draw. The theme shop opens all the same, so this call does not go through the tab's
    // routing.
    menu_->OpenShopExlore();
    EXPECT_TRUE(themeShop.isOpening);
    EXPECT_FALSE(pagedShop.isOpening);
    EXPECT_FALSE(library_->isOpening);
    EXPECT_EQ(Selected(), "Explore");
}

// On "Main" as the game composes it the Explore tab opens the theme shop the remote defaults pick.
TEST_F(HomeTabs, TheExploreTabOpensTheThemeShopOfMain) {
    StartTabs();
    PopupBase* themes = Object("Canvas/ExplorePages/ShopExploreNew").GetComponent<PopupBase>();
    ASSERT_NE(themes, nullptr);
    ASSERT_FALSE(themes->isOpening);
    Tap(Centre(Object("Canvas/Tabs/Explore")));
    // Gives the page up to 60 steps to open, rather than expecting it in the frame of the tap.
    ASSERT_TRUE(StepUntil([&] { return themes->isOpening; }, 60));
    EXPECT_NE(engine_->FindObjectOfType<MenuTab>(), nullptr) << "Main stays";
}

TEST_F(HomeTabs, SwitchesApplyAtOnceAndAreKeptAcrossARestart) {
    StartTabs();
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    Seconds(0.4);
    // The first three switches start on and dark mode starts off. The row is wrapped in a
    // std::string because comparing two const char pointers would compare addresses.
    for (const char* row : {"Music", "Sound", "Haptics", "DarkMode"})
        EXPECT_TRUE(Switch(row).IsOn() == (std::string(row) != "DarkMode")) << row;
    // The music switch tapped twice within its 0.5 s slide flips music once; both taps click.
    const int clicks = Clicks();
    TapSwitch("Music");
    EXPECT_FALSE(BackgroundMusic::Instance()->BgmOn()) << "at once";
    EXPECT_TRUE(Switch("Music").IsAnimRunning());
    TapSwitch("Music");
    // Still off: had the second tap flipped the setting too, music would be on again.
    EXPECT_FALSE(BackgroundMusic::Instance()->BgmOn());
    EXPECT_EQ(Clicks() - clicks, 2);
    Seconds(0.5);
    EXPECT_FALSE(Switch("Music").IsAnimRunning());
    // The knob rests at x = -70 when a switch is off and at x = 70 when it is on.
    EXPECT_NEAR(Switch("Music").iconMove->anchoredPosition().x, -70, 0.5f);
    TapSwitch("Sound");
    TapSwitch("Haptics");
    TapSwitch("DarkMode");
    EXPECT_FALSE(SoundFXManager::Instance()->SoundOn());
    EXPECT_FALSE(SoundFXManager::Instance()->VibrateOn());
    EXPECT_TRUE(dark_->IsDark());
    Seconds(0.6);
    EXPECT_NEAR(Switch("DarkMode").iconMove->anchoredPosition().x, 70, 0.5f);

    Start({.restart = true});
    // The restart builds a new scene, so the page found by StartTabs is no longer the live one.
    settings_ = engine_->FindObjectOfType<SettingPopup>();
    // Read before the Settings page is opened, so the values come from the save and not from the
    // page's switches.
    EXPECT_FALSE(BackgroundMusic::Instance()->BgmOn());
    EXPECT_FALSE(SoundFXManager::Instance()->SoundOn());
    EXPECT_FALSE(SoundFXManager::Instance()->VibrateOn());
    EXPECT_TRUE(dark_->IsDark());
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    // Set without animation as the page opens.
    for (auto [row, on] :
         {std::pair{"Music", false}, {"Sound", false}, {"Haptics", false}, {"DarkMode", true}}) {
        // No time is given after the tap, so a switch that slid into place would be caught still
        // running or short of its end position.
        EXPECT_EQ(Switch(row).IsOn(), on) << row;
        EXPECT_FALSE(Switch(row).IsAnimRunning()) << row;
        EXPECT_NEAR(Switch(row).iconMove->anchoredPosition().x, on ? 70 : -70, 0.5f) << row;
    }
}

TEST_F(HomeTabs, TheRateButtonGoesOnceThePlayerHasRated) {
    StartTabs();
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    Seconds(0.4);
    // The same object is watched through the close and the second opening, so a page that showed
    // its button again on opening would fail.
    GameObject& rate = Object("Canvas/Settings/Canvas/Panel/Body/RateUs");
    EXPECT_TRUE(rate.activeSelf());
    manager_->OnRated();
    EXPECT_FALSE(rate.activeSelf()) << "hidden at once while the page is open";
    settings_->ClosePopup();
    Seconds(0.4);
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    EXPECT_FALSE(rate.activeSelf()) << "and never shown again";
}

TEST_F(HomeTabs, ThePrivacyButtonShowsWhereTheFormIsRequiredAndLogsAFailedForm) {
    for (bool required : {false, true}) {
        // Both objects live outside the callback because the game keeps a plain pointer to the
        // consent service. The timer is declared first and so destroyed last, since the service
        // holds on to it.
        std::unique_ptr<SdkTimer> timer;
        std::unique_ptr<ConsentService> consent;
        StartTabs({.services = [&](Engine& engine, AppServices& services) {
            timer = std::make_unique<SdkTimer>(engine.mainQueue(), SdkTimer::Mode::Manual);
            engine.AddSystem(std::make_shared<SdkClockSystem>(*timer));
            consent = std::make_unique<ConsentService>(*timer, Settings{}, root_ / "consent");
            ConsentService::Behaviour behaviour;
            behaviour.geography = required ? ConsentGeography::Eea : ConsentGeography::NotEea;
            // Set in both rounds, but it matters just in the second, where the button is tapped
            // and the form fails.
            behaviour.formError = "form broke";
            consent->SetBehaviour(behaviour);
            bool updated = false;
            consent->RequestConsentInfoUpdate({}, [&](std::optional<ConsentError>) { updated = true; });
            // Manual mode leaves the clock to Advance, so time and frames are moved by hand until
            // the answer arrives. The loop cannot end before the callback has run, which keeps its
            // reference to the local flag valid.
            while (!updated) {
                timer->Advance(0.1);
                engine.StepFrames(1);
            }
            services.consent = consent.get();
        }});
        GameObject& privacy = Object("Canvas/Settings/Canvas/Panel/Body/Privacy");
        // Read while the Settings page is still closed. activeSelf gives the button's own state,
        // whatever its parents are.
        EXPECT_EQ(privacy.activeSelf(), required);
        if (required) {
            // The capture has to exist before the tap, or the message could be logged before
            // anyone listens.
            LogCapture log;
            Tap(Centre(Object("Canvas/Tabs/Settings")));
            Seconds(0.4);
            Tap(Centre(privacy));
            ASSERT_TRUE(StepUntil([&] { return log.Contains("Consent Revocation Failed form broke"); }, 200));
            EXPECT_TRUE(privacy.GetComponent<ui::Button>()->IsInteractable()) << "still required";
        }
        // Ends the game while the timer and the consent service still exist, as both are destroyed
        // at the end of this round.
        Reset();
    }
}

TEST_F(HomeTabs, ASceneChangeMidAnimationTouchesNothingDestroyed) {
    StartTabs();
    Tap(Centre(Object("Canvas/Tabs/Settings")));
    // Past the 0.25 s opening, so the switches can be tapped.
    Seconds(0.3);
    TapSwitch("Music");
    TapSwitch("DarkMode");
    Tap(Centre(Object("Canvas/Tabs/Shop")));  // opening when the scene goes
    // Proves that a slide is really under way. Without it the scene change might come after the
    // animations and the test would show nothing.
    ASSERT_TRUE(Switch("Music").IsAnimRunning());
    rig_->OpenMain([&] { Step(2); });
    // Longer than the 0.5 s slide and the page's opening, so an animation that outlived its scene
    // would have run on into destroyed objects by now.
    Seconds(1.0);
    // settings_ still points into the old scene, so the new page is looked up.
    SettingPopup* fresh = engine_->FindObjectOfType<SettingPopup>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isOpening);
    // The static rating event reaches only the live page.
    manager_->OnRated();
    Step();
}

// Every word the tab bar, its pages, the reward popup and the theme shop show is keyed in the sheets
// and follows the player's language, the reward's line included.
TEST_F(HomeTabs, EveryWordOfTheTabsAndTheirPagesFollowsTheLanguage) {
    Localization texts(test::SourceDir() / "assets" / "i18n", "English");
    // The themes' titles, as the build writes them.
    texts.AddSheet("explore", test::ReadFile(test::BinaryDir() / "assets/i18n/explore.json"));
    StartTabs({.localization = &texts});
    Tap(Centre(Object("Canvas/Tabs/Explore")));
    Seconds(0.4);  // the theme shop fills its cards when it opens
    // Collects the texts under the listed roots, hidden ones included, that contain at least one
    // letter. Plain numbers are left out, as they need no key. The characters come in as unsigned
    // char because std::isalpha is undefined for negative values.
    auto words = [&] {
        std::vector<ui::Text*> found;
        for (const char* root : {"Canvas/Tabs", "Canvas/Settings", "Canvas/Shop", "Canvas/BuySuccess",
                                 "Canvas/ExplorePages/ShopExploreNew"})
            for (ui::Text* text : Object(root).GetComponentsInChildren<ui::Text>(true))
                if (std::any_of(text->text().begin(), text->text().end(),
                                [](unsigned char c) { return std::isalpha(c) != 0; }))
                    found.push_back(text);
        return found;
    };
    // Collected once, while the language is English, and reused as pointers. Text in Japanese
    // script has no bytes that count as letters in the default C locale, so the filter would miss
    // it later.
    const std::vector<ui::Text*> shown = words();
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT(shown.size(), 20u);
    for (ui::Text* text : shown) {
        auto* keyed = text->gameObject().GetComponent<LocalizationText>();
        ASSERT_NE(keyed, nullptr) << "not keyed: " << text->text();
        EXPECT_TRUE(texts.HasKey(keyed->LocalizationKey)) << "no sheet has " << keyed->LocalizationKey;
    }
    // What a page shows follows the language from its opening on.
    auto follows = [&](const char* where) {
        for (ui::Text* text : shown) {
            // A page that is hidden may still hold the words of an earlier language, so just the
            // visible texts are compared.
            if (!text->gameObject().activeInHierarchy())
                continue;
            EXPECT_EQ(text->text(),
                      texts.Get(text->gameObject().GetComponent<LocalizationText>()->LocalizationKey))
                << texts.CurrentLanguage() << " on " << where;
        }
    };
    // English comes last, so returning to the first language is tested too, and the label checked
    // after the loop has a known wording.
    for (const char* language : {"French", "Japanese", "English"}) {
        texts.SetCurrentLanguage(language);
        for (const char* tab : {"Settings", "Shop", "Explore"}) {
            Tap(Centre(Object(std::string("Canvas/Tabs/") + tab)));
            Seconds(0.4);
            follows(tab);
        }
    }
    EXPECT_EQ(Object("Canvas/Tabs/Explore/Label").GetComponent<ui::Text>()->text(), "Explore");

    texts.SetCurrentLanguage("German");
    Tap(Centre(Object("Canvas/Tabs/Shop")));
    Seconds(0.4);
    shop_->dailyItem->OnClaimFree();
    Seconds(0.4);
    PopupBuySuccess* reward = engine_->FindObjectOfType<PopupBuySuccess>();
    // A literal instead of a lookup, so a wrong line in the sheet or a number not filled in would
    // show.
    EXPECT_EQ(reward->description->text(), "+1 Element");
    follows("the reward");
    reward->ClosePopup();
    Seconds(0.4);
    // Changed while the reward popup is closed, so its next opening has to build the line in the
    // new language.
    texts.SetCurrentLanguage("French");
    shop_->dailyItem->OnClaimFree();  // the day's second claim is an ad's, paid at once here
    EXPECT_EQ(reward->description->text(), "+1 élément");
}

// The home screen's newer words come in every language the game offers, none left empty.
TEST(HomeTexts, TheExtraSheetHasEveryWordInEachLanguage) {
    // The last argument turns off exceptions: a malformed file gives a discarded value, which then
    // fails the is_object check instead of throwing.
    const auto sheet = nlohmann::json::parse(
        test::ReadFile(test::SourceDir() / "assets/i18n/home_extra.json"), nullptr, false);
    ASSERT_TRUE(sheet.is_object());
    const std::vector<std::string> languages = {"English", "French",     "German",
                                                "Spanish", "Portuguese", "Italian",
                                                "Russian", "Japanese",   "ChineseSimplified"};
    // Compares the whole list, so an added, missing or reordered language fails.
    EXPECT_EQ(sheet["languages"].get<std::vector<std::string>>(), languages);
    ASSERT_FALSE(sheet["terms"].empty());
    for (const auto& [key, words] : sheet["terms"].items())
        for (const std::string& language : languages) {
            // Checked before the lookup below, because reading a missing key from a const json
            // object is undefined.
            ASSERT_TRUE(words.contains(language)) << key << " lacks " << language;
            EXPECT_FALSE(words[language].get<std::string>().empty()) << key << " in " << language;
        }
}

}  // namespace
}  // namespace el
