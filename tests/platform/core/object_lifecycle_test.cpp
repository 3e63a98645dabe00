/*
 * Pins down the order and timing of component hooks by running a real engine and comparing the
 * lines that Recorder components write. A test builds objects in the active scene, steps the
 * engine by whole frames and drains the journal with Take, so an expectation covers just the hooks
 * since the previous drain. Awake, OnEnable and OnDisable show up as soon as an object or
 * component changes state, while Start, the updates and destruction need a Step. Some tests use
 * small local components or systems instead, to queue frame-end calls, count phases or add
 * components in mid-frame.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/recorder.h"

namespace el::test {
namespace {

// The first frame puts Start ahead of the updates and the second leaves it out. Destroy only marks
// the object: the next Step still gives it Update and LateUpdate, then runs OnDisable and
// OnDestroy in that order.
TEST(ObjectLifecycle, HooksRunInEngineOrder) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& object = engine.activeScene().CreateObject("A");
    object.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j.Take(), (Lines{"a.Awake", "a.OnEnable"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(j.Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(j.Take(), (Lines{"a.Update", "a.LateUpdate"}));
    engine.Destroy(object);
    EXPECT_TRUE(j.Take().empty()) << "destruction waits for the end of the frame";
    engine.Step(1.0 / 60);
    EXPECT_EQ(j.Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// Frame-end calls run last, after destruction, also when added from there; outside a frame at once.
TEST(ObjectLifecycle, FrameEndCallsRunLastInTheirFrame) {
    Journal j;
    Engine engine;
    auto& object = engine.activeScene().CreateObject("A");
    object.AddComponent<Recorder>(j, "a");
    // This frame uses up the recorder's Start, and the Take drops its lines, so the final
    // comparison sees one plain frame.
    engine.Step(1.0 / 60);
    j.Take();
    struct Caller : Component {
        Journal* j = nullptr;
        void Update() override {
            engine().CallAtFrameEnd([this] {
                j->Add("end1");
                // Queued while the frame-end calls are already running, yet expected in the same
                // frame. The capture copies the pointer, so the inner call does not need the
                // component itself.
                engine().CallAtFrameEnd([j = j] { j->Add("end2"); });
            });
        }
    };
    auto& caller = engine.activeScene().CreateObject("Caller").AddComponent<Caller>();
    // The component is created without a journal, so the pointer must be set before the first Step
    // runs its Update.
    caller.j = &j;
    engine.Step(1.0 / 60);
    j.Take();
    engine.Destroy(object);
    engine.Step(1.0 / 60);
    EXPECT_EQ(j.Take(), (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "end1", "end2"}));
    EXPECT_FALSE(engine.inFrame());
    engine.CallAtFrameEnd([&] { j.Add("now"); });
    EXPECT_EQ(j.Take(), (Lines{"now"}));
}

// A frame with drawing off runs everything but the systems' Draw.
TEST(ObjectLifecycle, FrameWithoutDrawingSkipsOnlyDraw) {
    struct Counting : EngineSystem {
        int layouts = 0, draws = 0, ends = 0;
        void Layout(Engine&) override { ++layouts; }
        void Draw(Engine&) override { ++draws; }
        void EndFrame(Engine&) override { ++ends; }
    };
    Engine engine;
    auto system = std::make_shared<Counting>();
    engine.AddSystem(system);
    engine.SetDrawEnabled(false);
    engine.StepFrames(3);
    engine.SetDrawEnabled(true);
    engine.StepFrames(1);
    // Three frames without drawing and one with it: Layout and EndFrame run 3 + 1 = 4 times, Draw
    // once.
    EXPECT_EQ(system->layouts, 4);
    EXPECT_EQ(system->draws, 1);
    EXPECT_EQ(system->ends, 4);
}

TEST(ObjectLifecycle, InactiveObjectWakesWhenFirstActivated) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& parent = engine.activeScene().CreateObject("P");
    // The parent goes inactive before the child gets its component, so adding the component does
    // not run Awake. The Step below shows that a frame does not wake it either.
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    child.AddComponent<Recorder>(j, "c");
    engine.Step(0.016);
    EXPECT_TRUE(j.Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"c.Awake", "c.OnEnable"}));
    // Switching the parent reaches the child's component at once, with no Step in between.
    parent.SetActive(false);
    EXPECT_EQ(j.Take(), (Lines{"c.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"c.OnEnable"})) << "Awake runs once";
}

TEST(ObjectLifecycle, DisabledComponentGetsNoUpdates) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& object = engine.activeScene().CreateObject("A");
    auto& rec = object.AddComponent<Recorder>(j, "a");
    j.Take();
    // Disabled before any Step, so Start has not run yet. It stays owed and comes in the first
    // frame after enabling, ahead of Update.
    rec.SetEnabled(false);
    EXPECT_EQ(j.Take(), (Lines{"a.OnDisable"}));
    engine.Step(0.016);
    EXPECT_TRUE(j.Take().empty());
    rec.SetEnabled(true);
    engine.Step(0.016);
    EXPECT_EQ(j.Take(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(ObjectLifecycle, HandleReadsAbsentAfterDestruction) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& object = engine.activeScene().CreateObject("A");
    auto& rec = object.AddComponent<Recorder>(j, "a");
    // The refs are taken while the object lives, because the plain references must not be used
    // after the Step that destroys it.
    Ref<GameObject> objectRef = object.ref();
    Ref<Recorder> recRef = rec.SelfRef<Recorder>();
    engine.Destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    // Destroying the object marks its components too, before anything is removed.
    EXPECT_TRUE(rec.destroyRequested());
    engine.Step(0.016);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(recRef.get(), nullptr);
}

TEST(ObjectLifecycle, DestroyComponentKeepsObject) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& object = engine.activeScene().CreateObject("A");
    auto& rec = object.AddComponent<Recorder>(j, "a");
    engine.Destroy(rec);
    engine.Step(0.016);
    // The object outlives its component: Find still gives the same address, not a new object of
    // that name.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.Find("A"), &object);
}

TEST(ObjectLifecycle, SelfDestroyInAwakeStopsEnable) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& second = engine.activeScene().CreateObject("Second");
    second.SetActive(false);
    auto& r = second.AddComponent<Recorder>(j, "s");
    // Set while the object is inactive. On an active one, AddComponent would run Awake before the
    // callback could be assigned.
    r.onAwake = [&] { engine.Destroy(second); };
    second.SetActive(true);
    // Awake asked for destruction, so the activation stops there and OnEnable is left out,
    // although the object itself goes only in the next Step.
    EXPECT_EQ(j.Take(), (Lines{"s.Awake"}));
    engine.Step(0.016);
    EXPECT_EQ(engine.Find("Second"), nullptr);
}

TEST(ObjectLifecycle, HierarchyFindAndReparent) {
    Engine engine;
    auto& root = engine.activeScene().CreateObject("Canvas");
    auto& panel = root.CreateChild("Panel");
    auto& title = panel.CreateChild("Title");
    EXPECT_EQ(engine.Find("Canvas/Panel/Title"), &title);
    EXPECT_EQ(title.Path(), "Canvas/Panel/Title");
    title.SetParent(&root);
    EXPECT_EQ(engine.Find("Canvas/Title"), &title);
    // SetParent puts the object after the children already there: Panel has index 0, so Title gets
    // 1.
    EXPECT_EQ(title.GetSiblingIndex(), 1);
    title.SetAsFirstSibling();
    EXPECT_EQ(root.children().front().get(), &title);
    root.SetParent(&title);  // a cycle is refused
    EXPECT_EQ(root.parent(), nullptr);
}

TEST(ObjectLifecycle, PauseAndResumeReachActiveComponents) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    engine.activeScene().CreateObject("A").AddComponent<Recorder>(j, "a");
    j.Take();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(j.Take(), (Lines{"a.Pause", "a.Resume"}));
}

TEST(ObjectLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    struct Spawner : Component {
        Journal* j;
        bool done = false;
        void Update() override {
            // Without this guard each frame would add another recorder.
            if (done)
                return;
            done = true;
            // Awake and OnEnable run inside this call, but Start waits for the next frame. A
            // component added from a Start is treated differently, as the last test shows.
            gameObject().AddComponent<Recorder>(*j, "late");
        }
    };
    auto& s = engine.activeScene().CreateObject("S").AddComponent<Spawner>();
    s.j = &j;
    engine.Step(0.016);
    EXPECT_EQ(j.Take(), (Lines{"late.Awake", "late.OnEnable"})) << "no updates before Start";
    engine.Step(0.016);
    auto lines = j.Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "late.Start");
}

// Start runs once per component, in the order the components were added, whenever each first
// becomes active; one added by a Start starts in that same frame.
TEST(ObjectLifecycle, StartsRunOnceInAddedOrderWhenComponentsFirstActivate) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    struct Spawner : Component {
        Journal* j = nullptr;
        void Start() override {
            j->Add("spawner.Start");
            gameObject().AddComponent<Recorder>(*j, "born");
        }
    };
    // Drains the whole journal and keeps just the Start lines, so the other hooks of those frames
    // are lost to later checks.
    auto starts = [&] {
        Lines out;
        for (auto& line : j.Take())
            if (line.ends_with(".Start"))
                out.push_back(line);
        return out;
    };
    auto& a = engine.activeScene().CreateObject("A");
    a.AddComponent<Recorder>(j, "a");
    auto& waiting = engine.activeScene().CreateObject("W");
    waiting.SetActive(false);
    waiting.AddComponent<Recorder>(j, "w");
    auto& c = engine.activeScene().CreateObject("C");
    auto& off = c.AddComponent<Recorder>(j, "off");
    off.SetEnabled(false);
    c.AddComponent<Recorder>(j, "c");
    engine.activeScene().CreateObject("S").AddComponent<Spawner>().j = &j;

    engine.Step(0.016);
    // The inactive w and the disabled off are passed over without holding up c, which was added
    // after them. The recorder born in the spawner's Start joins the end of the same round.
    EXPECT_EQ(starts(), (Lines{"a.Start", "c.Start", "spawner.Start", "born.Start"}));
    for (int i = 0; i < 3; ++i)
        engine.Step(0.016);
    EXPECT_TRUE(starts().empty()) << "each starts once";
    // Activated in the reverse of the order they were added: off first, then w. Since w was added
    // earlier, its Start must still come first.
    off.SetEnabled(true);
    waiting.SetActive(true);
    engine.Step(0.016);
    EXPECT_EQ(starts(), (Lines{"w.Start", "off.Start"})) << "in the order they were added";
    engine.Step(0.016);
    EXPECT_TRUE(starts().empty());
}

}  // namespace
}  // namespace el::test
