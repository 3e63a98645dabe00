/*
 * Steps one engine frame and compares the full sequence of phases with a fixed list. PhaseRecorder
 * systems log each phase hook, FrameProbe logs the component callbacks and an end-of-frame wait,
 * and a posted job marks when the main queue runs. All of them write to one journal, so their
 * relative order is visible. The journal must outlive the engine, since they hold it by reference.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

// Writes each phase it is called in, tagged, into the journal.
class PhaseRecorder : public EngineSystem {
public:
    // The tag tells instances apart in the journal, and the priority decides their place within
    // each phase.
    PhaseRecorder(Journal& journal, std::string tag, int priority)
        : journal_(journal), tag_(std::move(tag)), priority_(priority) {}
    void PollInput(Engine&) override { journal_.Add(tag_ + ".PollInput"); }
    void Animate(Engine&) override { journal_.Add(tag_ + ".Animate"); }
    void Layout(Engine&) override { journal_.Add(tag_ + ".Layout"); }
    void Draw(Engine&) override { journal_.Add(tag_ + ".Draw"); }
    void EndFrame(Engine&) override { journal_.Add(tag_ + ".EndFrame"); }
    int Priority() const override { return priority_; }

private:
    Journal& journal_;
    std::string tag_;
    int priority_;
};

// Start launches the coroutine, so its end-of-frame wait finishes in the very frame in which Start
// runs.
class FrameProbe : public Component {
public:
    explicit FrameProbe(Journal& journal) : journal_(journal) {}

protected:
    void Start() override {
        journal_.Add("Start");
        StartCoroutine(AtFrameEnd());
    }
    void Update() override { journal_.Add("Update"); }
    void LateUpdate() override { journal_.Add("LateUpdate"); }

private:
    // A member coroutine reaches journal_ through this, so the component has to be alive when it
    // resumes.
    Co<> AtFrameEnd() {
        co_await EndOfFrame{};
        journal_.Add("end-of-frame wait");
    }
    Journal& journal_;
};

// Systems added in the wrong order still run by priority, phase by phase; presenting (EndFrame)
// comes after the end-of-frame waits.
TEST(FrameOrder, PhasesRunInOrderAndSystemsByPriority) {
    Journal j;
    {
        Engine engine;
        // Added first, yet "tweens" comes last in each phase because of its priority. "ui" and
        // "ui2" share a priority and keep the order in which they were added.
        engine.AddSystem(std::make_shared<PhaseRecorder>(j, "tweens", SystemPriority::kAnimation));
        engine.AddSystem(std::make_shared<PhaseRecorder>(j, "ui", SystemPriority::kUi));
        engine.AddSystem(std::make_shared<PhaseRecorder>(j, "ui2", SystemPriority::kUi));
        engine.AddSystem(std::make_shared<PhaseRecorder>(j, "frame", SystemPriority::kFrame));
        engine.activeScene().CreateObject("Probe").AddComponent<FrameProbe>(j);
        // The posted job runs after all input polling and before Start.
        engine.mainQueue().Post([&] { j.Add("queue"); });
        engine.StepFrames(1);
    }
    const std::vector<std::string> expected = {"frame.PollInput",  "ui.PollInput",   "ui2.PollInput",
                                               "tweens.PollInput", "queue",          "Start",
                                               "Update",           "frame.Animate",  "ui.Animate",
                                               "ui2.Animate",      "tweens.Animate", "LateUpdate",
                                               "frame.Layout",     "ui.Layout",      "ui2.Layout",
                                               "tweens.Layout",    "frame.Draw",     "ui.Draw",
                                               "ui2.Draw",         "tweens.Draw",    "end-of-frame wait",
                                               "frame.EndFrame",   "ui.EndFrame",    "ui2.EndFrame",
                                               "tweens.EndFrame"};
    // Read after the engine is gone, so this also shows that shutdown adds no lines.
    EXPECT_EQ(j.Take(), expected);
}

}  // namespace
}  // namespace el::test
