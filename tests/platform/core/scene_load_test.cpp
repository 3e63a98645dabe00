#include <gtest/gtest.h>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene(
            "Main", [this](Scene& scene) { scene.CreateObject("Board").AddComponent<Recorder>(j, "board"); });
        engine.RegisterScene("Explore", [this](Scene& scene) {
            scene.CreateObject("ExploreBoard").AddComponent<Recorder>(j, "explore");
        });
    }
    Journal j;
    Engine engine;
};

TEST_F(SceneLoad, HeldActivationStopsAtNinetyPercent) {
    auto& splash = engine.activeScene().CreateObject("Splash");
    splash.AddComponent<Recorder>(j, "splash");
    auto op = engine.LoadSceneAsync("Main");
    op->allowSceneActivation = false;
    engine.StepFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.Find("Board"), nullptr) << "a scene being loaded is not searchable yet";
    for (auto& line : j.lines)
        EXPECT_EQ(line.rfind("board.", 0), std::string::npos) << "objects do not wake early";
    j.Take();
    op->allowSceneActivation = true;
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    auto lines = j.Take();
    auto pos = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    EXPECT_LT(pos("splash.OnDestroy"), pos("board.Awake")) << "the old scene goes before the new one wakes";
    EXPECT_NE(engine.Find("Board"), nullptr);
    EXPECT_EQ(engine.Find("Splash"), nullptr);
    EXPECT_EQ(engine.activeScene().name(), "Main");
    engine.Step(0.5);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0) << "the first frame after a scene switch has no delta";
}

TEST_F(SceneLoad, KeptObjectsSurviveAndUnloadedOnesRunHooks) {
    auto& manager = engine.activeScene().CreateObject("GameManager");
    manager.AddComponent<Recorder>(j, "manager");
    engine.DontDestroyOnLoad(manager);
    engine.activeScene().CreateObject("Splash").AddComponent<Recorder>(j, "splash");
    engine.LoadScene("Main");
    engine.Step(0.016);
    engine.LoadScene("Explore");
    j.Take();
    engine.Step(0.016);
    auto lines = j.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "board.OnDisable"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "board.OnDestroy"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "manager.OnDestroy"), lines.end());
    EXPECT_NE(engine.Find("GameManager"), nullptr);
    EXPECT_NE(engine.Find("ExploreBoard"), nullptr);
}

TEST_F(SceneLoad, UnknownSceneFailsCleanly) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    auto op = engine.LoadSceneAsync("Nowhere");
    engine.Step(0.016);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("Scene is not registered: Nowhere", LogLevel::Error));
}

TEST_F(SceneLoad, EngineShutdownRunsDestroyHooks) {
    {
        Engine local;
        local.activeScene().CreateObject("A").AddComponent<Recorder>(j, "a");
        auto& kept = local.activeScene().CreateObject("K");
        kept.AddComponent<Recorder>(j, "k");
        local.DontDestroyOnLoad(kept);
        j.Take();
    }
    auto lines = j.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a.OnDestroy"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "k.OnDestroy"), lines.end());
}

}  // namespace
}  // namespace el::test
