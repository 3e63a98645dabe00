/*
 * Checks how the engine loads scenes: when a load completes, what becomes of the old scene, and
 * how a scene built in steps spreads over frames. Fixtures register builders under scene names,
 * and a load started by a test advances only as the test steps the engine. SceneLoad covers plain
 * builders, while StagedLoad queues steps and a wait and records their order. Hook lines in the
 * journal show which objects woke or were destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

// The journal is declared before the engine and so destroyed after it, which lets recorders write
// their last hooks during shutdown.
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
    // Must be cleared before the first Step, or the load could activate within the frames below.
    op->allowSceneActivation = false;
    engine.StepFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.Find("Board"), nullptr) << "a scene being loaded is not searchable yet";
    // A match at position 0 means the line starts with the tag, so this fails on any hook of the
    // new scene's object.
    for (auto& line : j.lines)
        EXPECT_EQ(line.rfind("board.", 0), std::string::npos) << "objects do not wake early";
    j.Take();
    op->allowSceneActivation = true;
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    auto lines = j.Take();
    // Gives a line's index, or lines.size() when it is absent, so a missing splash.OnDestroy would
    // fail the comparison below.
    auto pos = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    EXPECT_LT(pos("splash.OnDestroy"), pos("board.Awake")) << "the old scene goes before the new one wakes";
    EXPECT_NE(engine.Find("Board"), nullptr);
    EXPECT_EQ(engine.Find("Splash"), nullptr);
    EXPECT_EQ(engine.activeScene().name(), "Main");
    // Half a second is passed in on purpose: the delta must read 0 in spite of it.
    engine.Step(0.5);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0) << "the first frame after a scene switch has no delta";
}

TEST_F(SceneLoad, KeptObjectsSurviveAndUnloadedOnesRunHooks) {
    auto& manager = engine.activeScene().CreateObject("GameManager");
    manager.AddComponent<Recorder>(j, "manager");
    engine.DontDestroyOnLoad(manager);
    engine.activeScene().CreateObject("Splash").AddComponent<Recorder>(j, "splash");
    // The switch happens in the Step that follows, so each LoadScene here is paired with one.
    engine.LoadScene("Main");
    engine.Step(0.016);
    engine.LoadScene("Explore");
    // Drops the lines of the first switch, so the checks below concern only the change from Main
    // to Explore.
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
    // The error is expected, so console output is off while it is logged; the capture still
    // receives it.
    Log::SetConsoleEnabled(false);
    auto op = engine.LoadSceneAsync("Nowhere");
    engine.Step(0.016);
    Log::SetConsoleEnabled(true);
    // A failed load also counts as done, so code that waits for isDone does not wait forever.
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
        // Clears the wake-up lines, leaving only what the engine's destructor causes.
        j.Take();
    }
    auto lines = j.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a.OnDestroy"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "k.OnDestroy"), lines.end());
}

// A scene built in steps: the builder makes the board, its step the list (whose own step adds the
// list's row before the step queued after it), then a wait on outside work, then the header.
class StagedLoad : public ::testing::Test {
protected:
    // With the default of 0 build seconds a frame runs a single build step, which lets tests count
    // steps by counting frames.
    explicit StagedLoad(double buildSeconds = 0) : engine(EngineOptions{1, 60, buildSeconds}) {
        engine.RegisterScene("Main", [this](Scene& scene) {
            order.push_back("board");
            GameObject& board = scene.CreateObject("Board");
            // Refs to the objects built before the failing step, so a test can tell whether they
            // were destroyed.
            kept.push_back(board.ref());
            board.AddComponent<Recorder>(j, "board");
            scene.AddBuildStep([this, &scene] {
                order.push_back("list");
                kept.push_back(scene.CreateObject("List").ref());
                // Queued from inside a running step, so it goes right after that step and ahead of
                // the wait and the header, which were queued earlier.
                scene.AddBuildStep([this, &scene] {
                    order.push_back("row");
                    if (failAt == "row")
                        throw std::runtime_error("no rows");
                    scene.CreateObject("Row").AddComponent<Recorder>(j, "row");
                });
            });
            // The first callback is polled until it returns true. The second is used when the
            // scene has to activate in the current frame and cannot wait; it must leave the work
            // finished.
            scene.AddBuildWait([this] { return artReady; },
                               [this] {
                                   order.push_back("finish");
                                   artReady = true;
                               });
            scene.AddBuildStep([this, &scene] {
                order.push_back("header");
                scene.CreateObject("Header").AddComponent<Recorder>(j, "header");
            });
        });
        engine.activeScene().CreateObject("Splash").AddComponent<Recorder>(j, "splash");
    }
    // Splash belongs to the scene already showing and may write lines, so only lines from other
    // tags count as a scene object waking.
    bool AnyWoke() const {
        return std::any_of(j.lines.begin(), j.lines.end(),
                           [](const std::string& line) { return line.rfind("splash.", 0) != 0; });
    }
    Journal j;
    Engine engine;
    std::vector<std::string> order;
    std::vector<Ref<GameObject>> kept;
    bool artReady = false;
    std::string failAt;
};

// Frame 1 runs board, frames 2 and 3 run list and row, and the next five stand still at the wait.
// Once artReady is set, two more frames are enough for the header and the 0.9 mark.
TEST_F(StagedLoad, StepsSpreadOverFramesAndActivateOnlyWhenComplete) {
    auto op = engine.LoadSceneAsync("Main");
    op->allowSceneActivation = false;
    engine.Step(1.0 / 60);
    EXPECT_EQ(order, (Lines{"board"})) << "no time left: one step a frame";
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 0.9f);
    // Kept to show that progress grows with the steps and not just at the end.
    float before = op->progress();
    engine.StepFrames(2);
    EXPECT_EQ(order, (Lines{"board", "list", "row"})) << "a step's own steps come right after it";
    EXPECT_GT(op->progress(), before);
    engine.StepFrames(5);
    EXPECT_EQ(order, (Lines{"board", "list", "row"})) << "the build waits for the outside work";
    EXPECT_LT(op->progress(), 0.9f);
    artReady = true;
    engine.StepFrames(2);
    EXPECT_EQ(order, (Lines{"board", "list", "row", "header"}));
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(AnyWoke()) << "objects of a scene being built do not wake";
    EXPECT_EQ(engine.activeScene().name(), "");
    op->allowSceneActivation = true;
    engine.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.activeScene().name(), "Main");
    for (const char* tag : {"board.Awake", "row.Awake", "header.Awake"})
        EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), tag), j.lines.end()) << tag;
    EXPECT_NE(engine.Find("Header"), nullptr);
}

TEST_F(StagedLoad, ActivatingInItsOwnFrameRunsEveryStepAndFinishesTheWaits) {
    engine.LoadScene("Main");
    engine.Step(1.0 / 60);
    // One Step runs the whole build. artReady is still false when the wait is reached, so "finish"
    // appears between row and header instead of a pause.
    EXPECT_EQ(order, (Lines{"board", "list", "row", "finish", "header"}));
    EXPECT_EQ(engine.activeScene().name(), "Main");
    EXPECT_NE(engine.Find("Row"), nullptr);
    EXPECT_NE(engine.Find("Header"), nullptr);
}

TEST_F(StagedLoad, AFailedStepLeavesNoHalfScene) {
    failAt = "row";
    LogCapture log;
    Log::SetConsoleEnabled(false);
    auto op = engine.LoadSceneAsync("Main");
    // The third frame throws in the row step. The other three give a wrongly continued build the
    // chance to show itself in the order.
    engine.StepFrames(6);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("Scene build failed: Main: no rows", LogLevel::Error));
    EXPECT_EQ(order, (Lines{"board", "list", "row"})) << "nothing of the build runs after the fault";
    // The row step throws before creating its object, so just Board and List were kept. The count
    // also ensures that the loop below really checks something.
    ASSERT_EQ(kept.size(), 2u);
    for (auto& object : kept)
        EXPECT_EQ(object.get(), nullptr) << "what the steps built so far is gone";
    EXPECT_FALSE(AnyWoke());
    EXPECT_EQ(engine.activeScene().name(), "");
    EXPECT_NE(engine.Find("Splash"), nullptr) << "the scene showing stays";
    // The next load is not held up by the failed one.
    failAt.clear();
    // With the order emptied and no step set to fail, the same builder must now succeed in one
    // frame.
    order.clear();
    engine.LoadScene("Main");
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "Main");
}

class RoomyStagedLoad : public StagedLoad {
protected:
    // Sixty seconds of build time per frame is far more than these small steps take, so the time
    // limit does not split them.
    RoomyStagedLoad() : StagedLoad(60.0) {}
};

TEST_F(RoomyStagedLoad, StepsShareAFrameWhileItHasTime) {
    // The wait is satisfied from the start, so it neither stops the build nor needs its finishing
    // callback.
    artReady = true;
    auto op = engine.LoadSceneAsync("Main");
    engine.Step(1.0 / 60);
    EXPECT_EQ(order, (Lines{"board", "list", "row", "header"}));
    // The first frame completes the build but stops at 0.9; activation comes with the next Step.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "Main");
}

}  // namespace
}  // namespace el::test
