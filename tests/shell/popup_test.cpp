// The popup framework through the headless engine: open and close animations with their timings,
// the registry and the location names, focus, pause flag, native-ad switching and the ads manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/audio.h"
#include "platform/kit/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/popups/popup_base.h"
#include "shell/popups/popup_manager.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

// Stands in for the ads manager and writes each popup close into the journal of the fixture. It
// holds the journal by reference, so the journal has to outlive it.
class RecordingAds : public test::TestAdService {
public:
    explicit RecordingAds(std::vector<std::string>& journal) : journal_(journal) {}
    void OnClosePopup() override { journal_.push_back("ads.OnClosePopup"); }

private:
    std::vector<std::string>& journal_;
};

// Writes a line to the same journal when it is turned on or off. The name tells several holders
// apart, and sharing one journal with the ads manager lets a test check the order of calls between
// them.
class RecordingNativeAd : public PopupNativeAd {
public:
    RecordingNativeAd(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnAdActiveOverlay() override { journal_.push_back(name_ + ".on"); }
    void OnAdDeactive() override { journal_.push_back(name_ + ".off"); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

// Builds the managers, the sounds, the ads recorder and a canvas that the popup tests run on.
// Tests make their popups with MakePopup, step frames to move the animations on, and read the
// journal with Take.
class PopupTest : public test::ShellTest {
protected:
    // The screen and the tween system are set up before the managers and the canvas. The recorder
    // can take journal_ by reference although it is declared late in the class, because members
    // are all constructed before this body runs.
    PopupTest() : art_(nullptr), audio_(test::SourceDir() / "assets" / "sounds") {
        ui::UiSystem::Install(engine()).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine());
        game_ = &Spawn<GameManager>("GameManager", nullptr, store());
        manager_ = &Spawn<PopupManager>("PopupManager", nullptr);
        sound_ = &Spawn<SoundFXManager>(
            "SoundFXManager", [](SoundFXManager& s) { s.sounds = SoundFXManager::DefaultSounds(); }, store(),
            &audio_, nullptr);
        Spawn<RecordingAds>("AdsManager", nullptr, journal_);
        canvasObject_ = &engine().activeScene().CreateObject("Popups");
        BuildCanvas(*canvasObject_, 10);
        engine().StepFrames(1);  // the managers' first frame
        // Starts each test with an empty list of effects, whatever the setup may have played.
        audio_.ClearPlayed();
    }

    // Builds a popup with an 800 by 600 panel and connects by hand the group that fades, the panel
    // that scales and one native ad called after the popup with ".native" added. Tests that open
    // the popup step a frame first.
    PopupBase& MakePopup(const std::string& name, bool gameplay = false) {
        PopupFrame frame = BuildPopupFrame(*canvasObject_, name, art_, {800, 600}, name);
        auto& popup = frame.root->AddComponent<PopupBase>();
        popup.popupName = name;
        popup.isGameplay = gameplay;
        popup.canvas = frame.group->SelfRef<ui::CanvasGroup>();
        popup.popup = frame.panel->SelfRef<ui::RectTransform>();
        auto holder = std::make_shared<RecordingNativeAd>(journal_, name + ".native");
        // The fixture keeps its own share of the holder, so it lives as long as the test does.
        holders_.push_back(holder);
        popup.popupNativeAds.push_back(holder);
        return popup;
    }
    // Hands over the journal and leaves it empty, so the next check sees only what happened since
    // this one.
    std::vector<std::string> Take() { return std::exchange(journal_, {}); }
    float Scale(PopupBase& p) { return p.popup->localScale().x; }

    UiArt art_;
    backend::Audio audio_;
    GameManager* game_ = nullptr;
    PopupManager* manager_ = nullptr;
    SoundFXManager* sound_ = nullptr;
    GameObject* canvasObject_ = nullptr;
    std::vector<std::string> journal_;
    std::vector<std::shared_ptr<RecordingNativeAd>> holders_;
};

TEST_F(PopupTest, NamesOfScreensAndLocations) {
    EXPECT_STREQ(PopupManager::kHomeScreen, "Home_Screen");
    EXPECT_STREQ(PopupManager::kTutorialScreen, "Tutorial_Screen");
    EXPECT_STREQ(PopupManager::kExploreScreen, "Explore_Mode");
    EXPECT_STREQ(PopupManager::kPopupRate, "Popup_Rate");
    EXPECT_STREQ(PopupManager::kPopupFeedback, "Popup_Feedback");
    EXPECT_STREQ(PopupManager::kPopupNoInternet, "Popup_No_Internet");
    // The scene has a name from the start, but the popup location has no value until something
    // opens, closes or changes it.
    EXPECT_EQ(manager_->currentScene, "Home_Screen");
    EXPECT_FALSE(manager_->currentPopup.has_value());
    EXPECT_FALSE(manager_->lastOpenPopup.has_value());
    EXPECT_FALSE(manager_->HasPopupOpening());
}

TEST_F(PopupTest, OpenFadesAndPopsInOverAQuarterSecondThenCloseReverses) {
    PopupBase& popup = MakePopup("Popup_Settings");
    int closeEvents = 0, changeEvents = 0;
    popup.OnClosePopup.Add([&] { ++closeEvents; });
    manager_->OnChangePopup.Add([&] { ++changeEvents; });
    engine().StepFrames(1);

    popup.OpenPopup();
    // Registered, named and paused from the first frame of the open.
    EXPECT_TRUE(popup.isOpening);
    EXPECT_TRUE(popup.isProcessing);
    EXPECT_FALSE(popup.canvas->interactable);
    EXPECT_TRUE(popup.canvas->gameObject().activeSelf());
    EXPECT_EQ(Scale(popup), 0);
    EXPECT_EQ(manager_->allOpenPopup(), std::vector<PopupBase*>{&popup});
    EXPECT_EQ(manager_->currentPopup, "Popup_Settings");
    EXPECT_TRUE(manager_->HasPopupOpening());
    EXPECT_TRUE(game_->isPaused);
    EXPECT_EQ(audio_.playedEffects(), std::vector<std::string>{"sfx_popup_open"});
    EXPECT_EQ(Take(), std::vector<std::string>{"Popup_Settings.native.on"});
    // OnChangePopup is for closes and scene changes, so a listener that must know of an open
    // cannot rely on it.
    EXPECT_EQ(changeEvents, 0);  // opening raises nothing

    float peak = 0;
    int frames = 0;
    // The limit of 60 frames ends the loop if the animation does not, and the frame count below
    // then fails instead of the test hanging.
    while (popup.isProcessing && frames < 60) {
        engine().StepFrames(1);
        ++frames;
        peak = std::max(peak, Scale(popup));
    }
    // 0.25 s at 60 frames a second; the back ease overshoots before it settles.
    EXPECT_EQ(frames, 15);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(Scale(popup), 1);
    EXPECT_FLOAT_EQ(popup.canvas->alpha, 1);
    EXPECT_TRUE(popup.canvas->interactable);

    popup.ClosePopup();
    // Unregistered at the first frame of the close; the screen's name is the location again.
    EXPECT_FALSE(manager_->HasPopupOpening());
    EXPECT_EQ(manager_->currentPopup, "Home_Screen");
    EXPECT_EQ(manager_->lastOpenPopup, "Popup_Settings");
    EXPECT_EQ(closeEvents, 1);
    EXPECT_EQ(changeEvents, 1);
    EXPECT_FALSE(game_->isPaused);
    // isOpening stays true until the closing animation is done, although the registry has already
    // let the popup go. HasPopupOpening and isOpening therefore disagree for these 15 frames.
    EXPECT_TRUE(popup.isOpening);
    // The ads manager hears of the close before the popup's own native ad goes off.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ads.OnClosePopup", "Popup_Settings.native.off"}));

    float swell = 0;
    frames = 0;
    while (popup.isProcessing && frames < 60) {
        engine().StepFrames(1);
        ++frames;
        swell = std::max(swell, Scale(popup));
    }
    EXPECT_EQ(frames, 15);
    EXPECT_GT(swell, 1.02f);  // the back ease swells a little before it shrinks away
    EXPECT_FLOAT_EQ(Scale(popup), 0);
    EXPECT_FALSE(popup.isOpening);
    EXPECT_FALSE(popup.canvas->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popup.canvas->alpha, 0);
    // Still the single effect from the open: closing plays none.
    EXPECT_EQ(audio_.playedEffects().size(), 1u);
}

TEST_F(PopupTest, ClosingTheTopPopupRefocusesTheOneBelowAtTheEndOfTheFrame) {
    PopupBase& a = MakePopup("A");
    PopupBase& b = MakePopup("B");
    engine().StepFrames(1);
    a.OpenPopup();
    // Twenty frames outlast the 15 of the opening animation, so the popup has settled before the
    // next step.
    engine().StepFrames(20);
    b.OpenPopup();
    engine().StepFrames(20);
    EXPECT_EQ(manager_->currentPopup, "B");
    // With B on top, the last popup is the location that B took over from.
    EXPECT_EQ(manager_->lastOpenPopup, "A");
    EXPECT_EQ(manager_->allOpenPopup(), (std::vector<PopupBase*>{&a, &b}));
    Take();

    int changes = 0;
    manager_->OnChangePopup.Add([&] { ++changes; });
    b.ClosePopup();
    EXPECT_EQ(manager_->currentPopup, "A");
    EXPECT_EQ(changes, 1);
    // Cleared by any close, also while A stays open.
    EXPECT_FALSE(game_->isPaused);
    EXPECT_TRUE(manager_->HasPopupOpening());
    // A's native ad is not on yet. The popup below gets its focus back in the frame that follows,
    // not inside ClosePopup.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ads.OnClosePopup", "B.native.off"}));
    engine().StepFrames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"A.native.on"});

    a.ClosePopup();
    EXPECT_EQ(manager_->currentPopup, "Home_Screen");
    engine().StepFrames(1);
    // With no popup left below, the frame adds no further line to the journal.
    EXPECT_EQ(Take(), (std::vector<std::string>{"ads.OnClosePopup", "A.native.off"}));
}

TEST_F(PopupTest, ASecondCloseDuringTheAnimationOnlyTellsTheAdsAndTurnsNativeAdsOff) {
    PopupBase& popup = MakePopup("P");
    engine().StepFrames(1);
    popup.OpenPopup();
    engine().StepFrames(20);
    int closes = 0;
    popup.OnClosePopup.Add([&] { ++closes; });
    popup.ClosePopup();
    // Five of the 15 closing frames, so the second close arrives while the popup is still
    // shrinking.
    engine().StepFrames(5);
    game_->isPaused = true;  // set again by something else meanwhile
    Take();
    int changes = 0;
    manager_->OnChangePopup.Add([&] { ++changes; });

    popup.ClosePopup();
    // The second close raises no event and leaves the pause flag alone, so it cannot undo a pause
    // that someone else has set since the first. The ads calls are the only part that repeats.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(game_->isPaused);
    EXPECT_EQ(Take(), (std::vector<std::string>{"ads.OnClosePopup", "P.native.off"}));
    engine().StepFrames(15);
    EXPECT_FALSE(popup.isOpening);
}

TEST_F(PopupTest, AnOpenDuringAnAnimationIsDropped) {
    PopupBase& popup = MakePopup("P");
    engine().StepFrames(1);
    popup.OpenPopup();
    // Three of 15 frames, so the popup is still processing when it is opened again.
    engine().StepFrames(3);
    audio_.ClearPlayed();
    Take();
    popup.OpenPopup();
    // The dropped open leaves no trace: no sound, no native ad and no second entry in the
    // registry.
    EXPECT_TRUE(audio_.playedEffects().empty());
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(manager_->allOpenPopup().size(), 1u);
}

TEST_F(PopupTest, ClosingAPopupThatIsNotOpenStillAnimatesAndClearsThePause) {
    PopupBase& popup = MakePopup("P");
    engine().StepFrames(1);
    game_->isPaused = true;
    int closes = 0, changes = 0;
    popup.OnClosePopup.Add([&] { ++closes; });
    manager_->OnChangePopup.Add([&] { ++changes; });
    popup.ClosePopup();
    EXPECT_TRUE(popup.isProcessing);
    // The popup's own event is raised even though it was not open, so its listeners must cope with
    // a close that had no open before it.
    EXPECT_EQ(closes, 1);
    // The manager had no such popup registered, so it announces no change, and the location stays
    // without a value instead of becoming the home screen.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(game_->isPaused);
    EXPECT_FALSE(manager_->currentPopup.has_value());
    engine().StepFrames(15);
    EXPECT_FALSE(popup.isProcessing);
}

TEST_F(PopupTest, SetDefaultHidesAtOnceWithoutTouchingThePauseFlag) {
    PopupBase& popup = MakePopup("Tab");
    engine().StepFrames(1);
    popup.OpenPopup();
    engine().StepFrames(20);
    Take();
    // No frame is stepped after this call: the popup is hidden, scaled to zero and out of the
    // registry when it returns.
    popup.SetDefault();
    EXPECT_FALSE(popup.canvas->gameObject().activeSelf());
    EXPECT_EQ(popup.canvas->alpha, 0);
    EXPECT_EQ(Scale(popup), 0);
    EXPECT_FALSE(popup.isOpening);
    EXPECT_FALSE(manager_->HasPopupOpening());
    EXPECT_EQ(manager_->currentPopup, "Home_Screen");
    // Unlike ClosePopup, this leaves the game paused, so a caller that wants it running has to
    // clear the flag itself.
    EXPECT_TRUE(game_->isPaused);
    // The ads manager is not told either; only the native ad goes off.
    EXPECT_EQ(Take(), std::vector<std::string>{"Tab.native.off"});
}

TEST_F(PopupTest, NativeAdManagerIsToldBeforeTheHoldersTurnOn) {
    PopupBase& popup = MakePopup("P");
    auto second = std::make_shared<RecordingNativeAd>(journal_, "second");
    popup.popupNativeAds.push_back(second);
    // The event belongs to the class and not to one popup, so a listener is not told which popup
    // raised it.
    auto sub = PopupBase::OnEnableNativeAds.Subscribe([&] { journal_.push_back("manager.enable"); });
    popup.EnableNativeAd(true);
    popup.EnableNativeAd(false);
    // Only turning on raises the event. The holders follow in the order of the list, both on and
    // off.
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.enable", "P.native.on", "second.on", "P.native.off",
                                                "second.off"}));
    // Gaining focus has the same effect as EnableNativeAd(true).
    popup.OnForcus();
    EXPECT_EQ(Take(), (std::vector<std::string>{"manager.enable", "P.native.on", "second.on"}));
}

TEST_F(PopupTest, ScreenChangeRenamesTheLocationThenAnnouncesTheScene) {
    std::vector<std::string> order;
    // Each listener records the name it can read at that moment, so the list shows both the order
    // of the events and that the location was already renamed when they ran.
    manager_->OnChangePopup.Add([&] { order.push_back("popup:" + manager_->currentPopup.value_or("")); });
    manager_->OnChangeScene.Add([&] { order.push_back("scene:" + manager_->currentScene); });
    manager_->ChangeScene("Explore_Mode_7");
    EXPECT_EQ(order, (std::vector<std::string>{"popup:Explore_Mode_7", "scene:Explore_Mode_7"}));
    EXPECT_FALSE(manager_->IsInHomeScene());
    manager_->ChangeScene("Home_Screen");
    EXPECT_TRUE(manager_->IsInHomeScene());
}

TEST_F(PopupTest, HomeSceneAndGameplayPopupTables) {
    const std::pair<const char*, bool> scenes[] = {
        {"Home_Screen", true}, {"Tutorial_Screen", true}, {"Explore_Mode_3", false}, {"", false}};
    for (auto [name, home] : scenes) {
        // Set directly rather than through ChangeScene, so only the lookup by name is tested. An
        // empty name does not count as home.
        manager_->currentScene = name;
        EXPECT_EQ(manager_->IsInHomeScene(), home) << name;
    }

    PopupBase& plain = MakePopup("Plain");
    PopupBase& play = MakePopup("Play", true);
    engine().StepFrames(1);
    // With nothing open the answer is true, so it cannot be used to ask whether a popup is open at
    // all.
    EXPECT_TRUE(manager_->IsOpeningGameplayPopup());  // none open
    play.OpenPopup();
    EXPECT_TRUE(manager_->IsOpeningGameplayPopup());
    plain.OpenPopup();
    // A plain popup opened over the gameplay one turns the answer to false.
    EXPECT_FALSE(manager_->IsOpeningGameplayPopup());
}

TEST_F(PopupTest, ANamedLocationHoldsThroughAReturnWithinItsDelay) {
    // The name is set at once and set again when the delay ends. 0.1 s is 6 frames at 60 a second.
    manager_->ChangeCurrentPopup("Popup_Feedback", 0.1f);
    EXPECT_EQ(manager_->currentPopup, "Popup_Feedback");
    engine().StepFrames(2);
    // Two frames in, the delay is still running, so the return to the home screen holds only until
    // it ends. The 2 + 6 frames stepped in all go past it.
    manager_->ReturnLastPopup();
    EXPECT_EQ(manager_->currentPopup, "Home_Screen");
    engine().StepFrames(6);
    EXPECT_EQ(manager_->currentPopup, "Popup_Feedback");

    // A popup opened within the delay takes the location only until the delay ends.
    PopupBase& popup = MakePopup("Popup_Library");
    engine().StepFrames(1);
    manager_->ChangeCurrentPopup("Popup_Feedback", 0.1f);
    popup.OpenPopup();
    EXPECT_EQ(manager_->currentPopup, "Popup_Library");
    engine().StepFrames(10);
    EXPECT_EQ(manager_->currentPopup, "Popup_Feedback");
}

TEST_F(PopupTest, PopupsOfAnUnloadedSceneLeaveTheRegistry) {
    // The next scene is empty, so whatever the registry held after the load could only come from
    // the old one.
    engine().RegisterScene("Next", [](Scene&) {});
    PopupBase& a = MakePopup("A");
    PopupBase& b = MakePopup("B");
    engine().StepFrames(1);
    a.OpenPopup();
    b.OpenPopup();
    EXPECT_EQ(manager_->allOpenPopup().size(), 2u);
    // The popups go with their scene, so a and b must not be used from here on; the checks below
    // ask the manager alone.
    engine().LoadScene("Next");
    engine().StepFrames(2);
    ASSERT_EQ(PopupManager::Instance(), manager_);  // kept across the load
    // The registry hands out plain pointers, so an entry left behind would point at a popup that
    // no longer exists.
    EXPECT_FALSE(manager_->HasPopupOpening());
    EXPECT_EQ(manager_->currentPopup, "Home_Screen");
}

}  // namespace
}  // namespace el
