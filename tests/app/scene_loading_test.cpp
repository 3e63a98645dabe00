// The loading screen of later scene switches: the bar never runs ahead of the load, 100% shows
// before the scene activates, the "Loading" line cycles its dots, and a new switch replaces one
// still running.
#include <gtest/gtest.h>

#include "app/loading_screen.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/startup/scene_loading.h"
#include "tests/app/startup_support.h"

namespace el {
namespace {

class SceneLoadingTest : public test::StartupTest {
protected:
    SceneLoadingTest() : art_(nullptr) {
        for (const char* name : {"Main", "Explore"})
            engine().RegisterScene(name,
                                   [name](Scene& scene) { scene.CreateObject(std::string(name) + " Root"); });
        engine().LoadScene("Main");
        loading_ = &BuildSceneLoading(engine().activeScene(), art_);
        engine().StepFrames(2);
    }
    std::string Active() { return engine().activeScene().name(); }
    std::string Percent() { return loading_->_progressText->text(); }
    std::string Line() { return loading_->_loadingText->text(); }

    UiArt art_;
    SceneLoading* loading_ = nullptr;
};

TEST_F(SceneLoadingTest, ShowsAFullBarBeforeTheSceneActivatesAndFadesAway) {
    ASSERT_EQ(Active(), "Main");
    loading_->LoadScene("Explore");
    EXPECT_TRUE(loading_->IsLoadingScene());
    EXPECT_EQ(Percent(), "0%");
    EXPECT_TRUE(loading_->_loadingCanvas->activeSelf());
    ui::CanvasGroup* layer = loading_->_canvasGroup.get();
    EXPECT_EQ(layer->alpha, 0);

    std::string shownBeforeSwitch;
    int frames = 0;
    while (Active() == "Main" && frames < 120) {
        shownBeforeSwitch = Percent();
        auto op = loading_->operation();
        engine().StepFrames(1);
        ++frames;
        // Never ahead of the load, and a switch in progress until the full bar.
        if (op && loading_->currentProgress < 1) {
            EXPECT_LE(loading_->currentProgress, op->progress() + 1e-6f);
            EXPECT_TRUE(loading_->IsLoadingScene());
        }
    }
    ASSERT_EQ(Active(), "Explore");
    EXPECT_EQ(shownBeforeSwitch, "100%");
    EXPECT_FALSE(loading_->IsLoadingScene());
    // 0.9 at 5 units a second takes 0.18 s; the fade-in ran meanwhile.
    EXPECT_LE(frames, 16);
    EXPECT_NE(engine().Find("Explore Root"), nullptr);
    EXPECT_EQ(engine().Find("Main Root"), nullptr);
    ASSERT_NE(engine().Find("SceneLoading"), nullptr);  // kept across the switch

    engine().StepFrames(30);
    EXPECT_FALSE(layer->gameObject().activeSelf());
    EXPECT_FALSE(loading_->_loadingCanvas->activeSelf());
    EXPECT_EQ(layer->alpha, 0);
}

TEST_F(SceneLoadingTest, TheLoadingLineCyclesItsDotsOnceASecond) {
    loading_->loadingFakeSpeed = 0.2f;  // 4.5 s to 0.9
    loading_->LoadScene("Explore");
    std::vector<std::string> lines;
    for (int second = 0; second < 5; ++second) {
        lines.push_back(Line());
        engine().StepFrames(60);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Loading", "Loading .", "Loading . .", "Loading . . .",
                                               "Loading ."}));
    ASSERT_TRUE(RunUntil([&] { return Active() == "Explore"; }, 2));
}

TEST_F(SceneLoadingTest, ANewSwitchReplacesTheOneRunning) {
    loading_->loadingFakeSpeed = 0.2f;
    loading_->LoadScene("Explore");
    engine().StepFrames(30);
    loading_->loadingFakeSpeed = 5;
    loading_->LoadScene("Main");
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(loading_->currentProgress, 0);
    ASSERT_TRUE(RunUntil([&] { return !loading_->IsLoadingScene() && loading_->operation()->isDone(); }, 3));
    engine().StepFrames(2);
    EXPECT_EQ(Active(), "Main");
    EXPECT_EQ(engine().Find("Explore Root"), nullptr);
}

}  // namespace
}  // namespace el
