/*
 * Plays bursts on a UI particle emitter inside a running engine and checks where the particles go
 * and which events come back. The fixture builds a canvas with a target and an emitter, and hooks
 * the emitter's events to a journal, the shared record the tests compare. A test sets up the
 * emitter, starts a burst, steps frames, then reads the journal, its own callbacks and the
 * particle objects. Particles that have landed stay children of the emitter but are inactive, so
 * activity tells whether one is in flight.
 */
#include "platform/kit/ui_particles.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

// An overlay canvas on a 1080 x 1920 screen: world positions are screen pixels.
class Particles : public KitTest {
protected:
    Particles() {
        auto& canvasObject = engine.activeScene().CreateObject("Canvas");
        canvasObject.AddComponent<ui::Canvas>();
        counter = &ui::CreateUiObject(canvasObject, "Counter");
        counter->SetPosition({900, 1800, 0});
        auto& fx = ui::CreateUiObject(canvasObject, "CoinFlight");
        emitter = &fx.gameObject().AddComponent<UIParticleEmitter>();
        // The emitter gets a reference rather than a raw pointer; one test destroys the counter in
        // mid-flight.
        emitter->target = counter->SelfRef<ui::RectTransform>();
        emitter->count = 8;
        // The frame number goes into the entry so that a test can compare when the landings
        // happened, not just their order.
        emitter->firstArrived.Add([this] { journal.push_back("first@" + Frame()); });
        emitter->lastArrived.Add([this] { journal.push_back("last@" + Frame()); });
        emitter->finished.Add([this] { journal.push_back("finished"); });
    }
    std::string Frame() const { return std::to_string(engine.time().frameCount); }
    std::vector<ui::RectTransform*> Shown() {
        std::vector<ui::RectTransform*> out;
        for (auto& child : emitter->gameObject().children())
            if (child->activeSelf())
                out.push_back(&ui::RectOf(*child));
        return out;
    }

    // Both belong to the engine's scene. Once a test has destroyed one, its pointer here must not
    // be used again.
    ui::RectTransform* counter;
    UIParticleEmitter* emitter;
};

TEST_F(Particles, FlightRaisesFirstAndLastArrivalOnceEachInOrder) {
    emitter->SetEmitterPosition({200, 300, 0});
    int first = 0, last = 0;
    emitter->Play([&] { ++first; }, [&] { ++last; });
    EXPECT_TRUE(emitter->IsPlaying());
    Seconds(3);
    ASSERT_EQ(journal.size(), 3u);
    // rfind with position 0 only matches a prefix, which leaves the frame number out of the
    // comparison.
    EXPECT_EQ(journal[0].rfind("first@", 0), 0u);
    EXPECT_EQ(journal[1].rfind("last@", 0), 0u);
    EXPECT_LT(std::stoi(journal[0].substr(6)), std::stoi(journal[1].substr(5)));  // landings spread out
    EXPECT_EQ(journal[2], "finished");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Particles, ParticlesStartAroundTheEmitterAndEndOnTheTarget) {
    emitter->SetEmitterPosition({200, 300, 0});
    emitter->count = 1;
    emitter->Play();
    Frames(2);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ui::Vector3 start = shown[0]->position();
    EXPECT_LT((start.xy() - ui::Vector2{200, 300}).Magnitude(), emitter->spread + 1);
    Seconds(2);
    // It landed on the counter: hidden where its path ended.
    ASSERT_TRUE(Shown().empty());
    // The particle is inactive by now, so it is taken straight from the child list; Shown() would
    // skip it.
    ui::Vector3 end = ui::RectOf(*emitter->gameObject().children()[0]).position();
    EXPECT_NEAR(end.x, 900, 0.5f);
    EXPECT_NEAR(end.y, 1800, 0.5f);
}

TEST_F(Particles, TargetThatMovesOrDisappearsIsStillReached) {
    emitter->Play();
    Frames(20);
    counter->SetPosition({100, 1800, 0});
    Frames(20);
    // Forty frames in, the target goes away. Particles still under way have to finish without it.
    engine.Destroy(counter->gameObject());
    Seconds(3);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[2], "finished");
}

TEST_F(Particles, OverlappingBurstsEachEndWithTheirOwnCallbacks) {
    int lastA = 0, lastB = 0;
    emitter->Play({}, [&] { ++lastA; });
    Frames(10);
    // The emitter moves while the first burst is running; the second burst must not replace or cut
    // off the first one's callbacks.
    emitter->SetEmitterPosition({600, 200, 0});
    emitter->Play({}, [&] { ++lastB; });
    Seconds(3);
    EXPECT_EQ(lastA, 1);
    EXPECT_EQ(lastB, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 2);
}

TEST_F(Particles, NothingToThrowCallsBackAtOnce) {
    int first = 0, last = 0;
    // No frame is stepped before the checks, so both callbacks must have run inside Emit itself.
    emitter->Emit(
        0, [&] { ++first; }, [&] { ++last; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(emitter->IsPlaying());
}

TEST_F(Particles, HiddenEmitterStillLandsItsFlight) {
    int last = 0;
    emitter->Play({}, [&] { ++last; });
    Frames(5);
    emitter->gameObject().SetActive(false);
    Seconds(3);
    EXPECT_EQ(last, 1);
}

TEST_F(Particles, DestroyedEmitterEndsSilently) {
    int last = 0;
    emitter->Play({}, [&] { ++last; });
    Frames(5);
    engine.Destroy(emitter->gameObject());
    Seconds(3);
    EXPECT_EQ(last, 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Particles, StopRemovesTheParticlesWithoutEvents) {
    emitter->Play();
    Frames(10);
    emitter->Stop();
    EXPECT_TRUE(Shown().empty());
    Seconds(3);
    EXPECT_TRUE(journal.empty());
    emitter->Play();  // particles are reused
    Seconds(3);
    // Exactly three entries: the stopped burst adds none later, and the new one raises first, last
    // and finished.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(Particles, ConfettiRisesFallsSpinsAndFades) {
    emitter->motion = ParticleMotion::Confetti;
    emitter->count = 20;
    // All twenty leave at once, so the count at frame 10 is the full burst.
    emitter->emitDuration = 0;
    emitter->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    emitter->SetEmitterPosition({540, 960, 0});
    emitter->Play();
    Frames(10);
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 20u);
    float rising = shown[0]->position().y;
    EXPECT_GT(rising, 960);
    Frames(50);
    float later = shown[0]->position().y;
    EXPECT_LT(later, rising + 400);
    bool spun = false;
    // These rects were collected fifty frames earlier, so the particle objects must outlive that
    // span.
    for (auto* r : shown)
        spun = spun || std::fabs(r->rotation()) > 1;
    EXPECT_TRUE(spun);
    Seconds(2);
    EXPECT_TRUE(Shown().empty());
    // Confetti lands nowhere: only the end of the burst is told.
    EXPECT_EQ(journal, (std::vector<std::string>{"finished"}));
}

TEST_F(Particles, SameSeedSamePaths) {
    emitter->seed = 7;
    emitter->count = 1;
    emitter->Play();
    Frames(3);
    ui::Vector3 a = Shown()[0]->position();
    Seconds(2);
    auto& canvas = *emitter->gameObject().parent();
    auto& twin = ui::CreateUiObject(canvas, "Twin").gameObject().AddComponent<UIParticleEmitter>();
    twin.seed = 7;
    twin.count = 1;
    twin.target = emitter->target;
    // Seed, count, target and start now match the first emitter, and both are read three frames
    // after Play, so the paths can be compared point by point.
    twin.SetEmitterPosition(emitter->rectTransform().position());
    twin.Play();
    Frames(3);
    // Shown() looks only at the fixture's emitter, so the twin's particle is read from its own
    // children.
    ui::Vector3 b = ui::RectOf(*twin.gameObject().children()[0]).position();
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(Particles, UnscaledFlightLandsWhileTimeIsStopped) {
    emitter->ignoreTimeScale = true;
    engine.SetTimeScale(0);
    emitter->Play();
    Seconds(3);
    EXPECT_EQ(journal.size(), 3u);
}

}  // namespace
}  // namespace el::test
