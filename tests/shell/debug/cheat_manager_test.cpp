/*
 * Checks a debug popup that holds its own values for six remote variables and stops game time
 * while it is open. Place builds the object inactive, wires its canvas and then activates it; the
 * tests step a frame before they expect the popup to be open or to have removed itself. The popup
 * remembers the time scale it found and gives it back when closed or destroyed, so most tests
 * follow engine.time().timeScale.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "shell/debug/cheat_manager.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

class CheatManagerTest : public ::testing::Test {
protected:
    // The object stays inactive until canvas is set, so the component is never active without it.
    // The canvas object starts hidden, which lets a test see that opening the popup is what shows
    // it.
    CheatManager& Place(bool shipped = true) {
        GameObject& object = engine.activeScene().CreateObject("Cheats");
        object.SetActive(false);
        auto& group = ui::CreateUiObject(object, "Canvas").gameObject().AddComponent<ui::CanvasGroup>();
        group.gameObject().SetActive(false);
        auto& cheats = object.AddComponent<CheatManager>(shipped);
        cheats.canvas = group.SelfRef<ui::CanvasGroup>();
        object.SetActive(true);
        return cheats;
    }
    Engine engine{EngineOptions{1, 60}};
};

TEST_F(CheatManagerTest, OwnValuesOfSixVariablesOnly) {
    CheatManager& cheats = Place();
    struct Case {
        EnumRemoteVarible member;
        RemoteBox value;
    };
    // An empty box is the answer for a variable the popup does not hold; the last three rows
    // expect it. No frame has been stepped, so the values can be read before the popup opens.
    for (auto c :
         {Case{EnumRemoteVarible::ads_break_on, true},
          Case{EnumRemoteVarible::capping_ad_break_home, std::int64_t{30}},
          Case{EnumRemoteVarible::capping_ad_break_explore, std::int64_t{30}},
          Case{EnumRemoteVarible::audio_ads_after_inter, std::int64_t{1}},
          Case{EnumRemoteVarible::ad_native_bigsize_on, true}, Case{EnumRemoteVarible::explore_mode_v3, true},
          Case{EnumRemoteVarible::inter_ad_on_off, RemoteBox{}},
          Case{EnumRemoteVarible::icon_storage_link, RemoteBox{}},
          Case{EnumRemoteVarible::ads_break_ver2_on, RemoteBox{}}})
        EXPECT_EQ(cheats.GetValue(c.member), c.value) << static_cast<int>(c.member);
    cheats.ChangeCappingHome(45);
    cheats.ChangeAdsBreak(false);
    cheats.ChangeAuioAdsInter(3);
    EXPECT_EQ(cheats.GetValue(EnumRemoteVarible::capping_ad_break_home), RemoteBox{std::int64_t{45}});
    EXPECT_EQ(cheats.GetValue(EnumRemoteVarible::ads_break_on), RemoteBox{false});
    EXPECT_EQ(cheats.GetValue(EnumRemoteVarible::audio_ads_after_inter), RemoteBox{std::int64_t{3}});
}

TEST_F(CheatManagerTest, PlacedInASceneItStopsTheClockUntilClosed) {
    CheatManager& cheats = Place();
    engine.StepFrames(1);
    EXPECT_TRUE(cheats.isOpen());
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 0);
    EXPECT_TRUE(cheats.canvas->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(cheats.canvas->alpha, 1);
    EXPECT_TRUE(cheats.canvas->interactable);
    double before = engine.time().time;
    // Frames still run at time scale 0, but scaled time does not advance. Anything waiting on game
    // time would wait until the popup is closed.
    engine.StepFrames(30);
    EXPECT_DOUBLE_EQ(engine.time().time, before);  // the game stands still
    cheats.ClosePopup();
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
    EXPECT_FALSE(cheats.canvas->gameObject().activeSelf());
    EXPECT_EQ(PopupManager::Instance(), nullptr);  // no registry was involved
}

TEST_F(CheatManagerTest, ClosingGivesBackTheEarlierTimeScale) {
    // The scale is lowered before the popup exists, so 0.5 is what it finds on opening. A close
    // that simply set 1 would fail here.
    engine.SetTimeScale(0.5);
    CheatManager& cheats = Place();
    engine.StepFrames(1);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 0);
    cheats.ClosePopup();
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.5);
}

TEST_F(CheatManagerTest, DestroyedWhileOpenTheClockRunsAgain) {
    CheatManager& cheats = Place();
    engine.StepFrames(1);
    engine.Destroy(cheats.gameObject());
    // The step carries out the destruction, and with it the return of the time scale, though
    // ClosePopup was never called.
    engine.StepFrames(1);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
}

TEST_F(CheatManagerTest, ASecondPopupTakesItselfOut) {
    CheatManager& first = Place();
    engine.StepFrames(1);
    CheatManager& second = Place();
    // The Ref turns false once its object is gone, while the plain reference second must not be
    // used after the next step.
    Ref<GameObject> secondObject = second.gameObject().ref();
    engine.StepFrames(1);
    EXPECT_EQ(CheatManager::Instance(), &first);
    EXPECT_FALSE(secondObject);
    // Had the second popup opened as well, it would have found a time scale of 0 and could have
    // given that back. Getting 1 here shows that the duplicate left the clock alone.
    first.ClosePopup();
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
    engine.Destroy(first.gameObject());
    engine.StepFrames(1);
}

TEST_F(CheatManagerTest, ABuildThatDoesNotShipItNeverFreezes) {
    // The capture starts before the popup is placed, so a warning logged during activation is
    // caught as well.
    LogCapture log;
    CheatManager& cheats = Place(false);
    Ref<GameObject> object = cheats.gameObject().ref();
    engine.StepFrames(3);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
    EXPECT_FALSE(object);
    EXPECT_TRUE(log.Contains("Debug popup is left out of this build", LogLevel::Warning));
}

// What a popup placed as the scene data places it (no flag of its own) does in this build: a
// release build takes it out at once, a debug build opens it and stops the clock.
TEST_F(CheatManagerTest, APopupPlacedWithoutAFlagFollowsTheBuild) {
    LogCapture log;
    GameObject& object = engine.activeScene().CreateObject("Cheats");
    object.SetActive(false);
    auto& group = ui::CreateUiObject(object, "Canvas").gameObject().AddComponent<ui::CanvasGroup>();
    object.AddComponent<CheatManager>().canvas = group.SelfRef<ui::CanvasGroup>();
    object.SetActive(true);
    Ref<GameObject> placed = object.ref();
    engine.StepFrames(2);
#ifdef NDEBUG
    EXPECT_FALSE(placed);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
#else
    // This one has to be an ASSERT, because the lines below use the popup through Instance().
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 0);
    CheatManager::Instance()->ClosePopup();
    EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
#endif
}

}  // namespace
}  // namespace el
