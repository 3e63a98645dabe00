/*
 * Steps an engine a counted number of frames and reads back what the animated widgets have changed
 * by then, such as scales, sprites, texts and material colours. Widgets are spawned under the
 * fixture's root, with their fields set in the callback given to Spawn, before the test steps on.
 * The frame counts carry the meaning: many expected values hold only at one point of an animation,
 * so a new step length or duration means working the counts out again. Results come from the
 * components themselves, not from drawn pixels. The converter test at the end needs no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "shell/unreferenced/cutout_image_mask.h"
#include "shell/unreferenced/quor_converter.h"
#include "shell/unreferenced/screen_transition_manager.h"
#include "shell/unreferenced/simple_quor_vfx.h"
#include "shell/widgets/small_effects.h"
#include "shell/widgets/squash_and_stretch.h"
#include "shell/widgets/ui_sprite_anim_sheet.h"
#include "widget_fixture.h"

namespace el {
namespace {

using Squishbay::Animations::SquashAndStretch;
using Squishbay::Animations::SquashStretchAxis;

// A power of two, so frame times add up without rounding: four frames are exactly 0.0625 s and
// sixteen are the default pulse of 0.25 s.
constexpr double kDt = 1.0 / 64.0;  // a quarter of a pulse is four frames

class AnimationTest : public test::WidgetTest {
protected:
    // A pulse takes its first step inside the Play call, with the time of the frame last run. The
    // second frame here makes that time kDt; otherwise the counts in the tests would be one frame
    // off.
    AnimationTest() { Step(2, kDt); }  // the first frame has no time
    // The rest scale is 2 rather than 1, so a pulse that sets the scale instead of multiplying it
    // would show. The scale is set before configure runs, and an empty std::function must not be
    // called, hence the check.
    SquashAndStretch& Effect(std::function<void(SquashAndStretch&)> configure = {}) {
        return Spawn<SquashAndStretch>(root(), "Clock", [&](SquashAndStretch& s) {
            ui::RectOf(s.gameObject()).SetLocalScale({2, 2, 2});
            if (configure)
                configure(s);
        });
    }
    static ui::Vector3 ScaleOf(SquashAndStretch& s) { return ui::RectOf(s.gameObject()).localScale(); }
};

TEST_F(AnimationTest, APulseStretchesAQuarterInAndComesBack) {
    SquashAndStretch& s = Effect();
    s.PlaySquashAndStretch();  // the first step runs at once
    Step(3, kDt);              // 0.0625 s: the peak
    // The affected axis is multiplied by the pulse factor and the other two are divided by it: 2 x
    // 1.3 = 2.6 for y, 2 / 1.3 = 1.54 for x and z.
    EXPECT_NEAR(ScaleOf(s).y, 2 * 1.3f, 1e-4);
    EXPECT_NEAR(ScaleOf(s).x, 2 / 1.3f, 1e-4);
    EXPECT_NEAR(ScaleOf(s).z, 2 / 1.3f, 1e-4);
    // With the step taken by the call this makes 17 steps, one more than the 16 of a whole pulse,
    // so the end has been handled.
    Step(13, kDt);
    EXPECT_EQ(ScaleOf(s), (ui::Vector3{2, 2, 2}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AnimationTest, AScaleOfZeroIsHeldAtAMinimum) {
    SquashAndStretch& s = Effect([](SquashAndStretch& e) {
        e.initialScale = 0;
        // A curve held at 0 with an initial scale of 0 asks for a factor of 0. The other axes are
        // divided by the factor, so without the minimum x and z would become infinite.
        e.squashAndStretchCurve = ui::AnimationCurve::Constant(0, 1, 0);
        e.resetToInitialScaleAfterAnimation = false;
    });
    s.PlaySquashAndStretch();
    Step(1, kDt);
    EXPECT_NEAR(ScaleOf(s).y, 2 * SquashAndStretch::kMinimumScale, 1e-7);
    EXPECT_NEAR(ScaleOf(s).x, 2 / SquashAndStretch::kMinimumScale, 1e-2);
    EXPECT_TRUE(std::isfinite(ScaleOf(s).x));
}

TEST_F(AnimationTest, OverwriteRules) {
    struct Case {
        bool looping, canBeOverwritten, restarts;
    };
    // A single pulse restarts even when canBeOverwritten is false; that flag only decides for
    // looping effects. The cases are in the order looping, canBeOverwritten, restarts.
    for (auto c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SquashAndStretch& s = Effect([&](SquashAndStretch& e) {
            e.looping = c.looping;
            e.canBeOverwritten = c.canBeOverwritten;
        });
        s.CheckForAndStartRoutine();
        Step(3, kDt);  // at the peak
        s.PlaySquashAndStretch();
        // A restart begins a new pulse from the rest scale: one step in, well below the peak.
        float y = ScaleOf(s).y;
        if (c.restarts) {
            EXPECT_LT(y, 2 * 1.3f - 0.1f) << c.looping << c.canBeOverwritten;
        } else {
            // No frame has run since the peak, so an ignored call leaves the scale exactly there.
            EXPECT_NEAR(y, 2 * 1.3f, 1e-4) << c.looping << c.canBeOverwritten;
        }
        engine().Destroy(s.gameObject());
        Step(1, kDt);
    }
}

TEST_F(AnimationTest, NoAxisLogsAndDoesNothing) {
    LogCapture log;
    SquashAndStretch& s = Effect([](SquashAndStretch& e) { e.axisToAffect = SquashStretchAxis::None; });
    s.PlaySquashAndStretch();
    Step(3, kDt);
    EXPECT_TRUE(log.Contains(SquashAndStretch::kNoAxisMessage));
    EXPECT_EQ(ScaleOf(s), (ui::Vector3{2, 2, 2}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AnimationTest, ChanceZeroNeverPulses) {
    for (bool looping : {false, true}) {
        SquashAndStretch& s = Effect([&](SquashAndStretch& e) {
            e.playsEveryTime = false;
            e.chanceToPlay = 0;
            e.looping = looping;
        });
        // A fixed seed makes the rolls the same on every run.
        s.SeedRandom(3);
        s.CheckForAndStartRoutine();
        Step(30, kDt);
        EXPECT_EQ(ScaleOf(s), (ui::Vector3{2, 2, 2})) << looping;
        EXPECT_EQ(s.isPlaying(), looping) << "a looping effect keeps rolling every frame";
        engine().Destroy(s.gameObject());
        Step(1, kDt);
    }
}

TEST_F(AnimationTest, ReversedCurveEveryOtherPulse) {
    SquashAndStretch& s = Effect([](SquashAndStretch& e) { e.reverseAnimationCurveAfterPlaying = true; });
    s.PlaySquashAndStretch();
    // The direction flips when a pulse starts, not when it ends, so the very first pulse already
    // runs backwards.
    EXPECT_TRUE(s.isReversed());
    Step(11, kDt);  // t = 0.75 backwards is the curve's peak
    EXPECT_NEAR(ScaleOf(s).y, 2 * 1.3f, 1e-4);
    // Runs past the end of the first pulse (1 + 11 + 10 = 22 steps of 16), so the next call starts
    // a new one and flips the direction back.
    Step(10, kDt);
    s.PlaySquashAndStretch();
    EXPECT_FALSE(s.isReversed());
    Step(3, kDt);  // forwards: the peak a quarter in
    EXPECT_NEAR(ScaleOf(s).y, 2 * 1.3f, 1e-4);
}

TEST_F(AnimationTest, AllObjectsLikeThisPulsesTheEnabledOnes) {
    SquashAndStretch& shown = Effect();
    SquashAndStretch& hidden = Effect();
    hidden.gameObject().SetActive(false);
    SquashAndStretch::SquashAndStretchAllObjectsLikeThis();
    EXPECT_TRUE(shown.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(AnimationTest, HidingMidPulseRestoresTheScale) {
    SquashAndStretch& s = Effect();
    s.PlaySquashAndStretch();
    Step(3, kDt);
    s.gameObject().SetActive(false);
    // No step follows the hiding: the scale must be restored by the deactivation itself, since a
    // hidden object would otherwise keep the peak scale of 2.6.
    EXPECT_EQ(ScaleOf(s), (ui::Vector3{2, 2, 2}));
}

TEST_F(AnimationTest, LoopingPulsesAfterTheDelayAndStopsForGoodWhenHidden) {
    SquashAndStretch& s = Effect([](SquashAndStretch& e) {
        e.looping = true;
        e.playOnStart = true;
        e.loopingDelay = 0.5f;
    });
    Step(1, kDt);  // first frame: starts
    EXPECT_TRUE(s.isPlaying());
    Step(16 + 32 + 3, kDt);  // a pulse, the delay, then a quarter of the next pulse
    // A loose bound instead of the peak of 2.6, so the check does not depend on the exact frame on
    // which the delay ends.
    EXPECT_GT(ScaleOf(s).y, 2.3f);
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    // Showing the object again does not count as a new start, even with playOnStart set.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(ScaleOf(s), s.initialScaleVector());
    Step(64, kDt);  // no pulse comes back by itself
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(ScaleOf(s), (ui::Vector3{2, 2, 2}));
}

TEST_F(AnimationTest, SetupChangesThePulse) {
    SquashAndStretch& s = Effect();
    // The last argument starts the pulse at once, so no Play call follows. One step in the call
    // and seven below make 8/64 = 0.125 s. With a maximum of 2, x and y reach 2 x 2 = 4 and the
    // unaffected z falls to 2 / 2 = 1.
    s.Setup(SquashStretchAxis::X | SquashStretchAxis::Y, 0.5f, 1, 2, SquashAndStretch::DefaultCurve(), false,
            0, true);
    Step(7, kDt);  // a quarter of half a second
    EXPECT_NEAR(ScaleOf(s).x, 4, 1e-4);
    EXPECT_NEAR(ScaleOf(s).y, 4, 1e-4);
    EXPECT_NEAR(ScaleOf(s).z, 1, 1e-4);
}

// The picture number is kept as the rect's x, so a test can tell which picture shows without any
// texture.
ui::Sprite Frame(int n) {
    ui::Sprite s;
    s.rect = {static_cast<float>(n), 0, 10, 10};
    return s;
}

TEST_F(AnimationTest, FlipBookShowsEachPictureATenthOfASecond) {
    auto& sheet = Spawn<UISpriteAnimSheet>(root(), "Loading", [](UISpriteAnimSheet& a) {
        a.gameObject().AddComponent<ui::Image>();
        a.spriteSheet = {Frame(1), Frame(2), Frame(3)};
    });
    auto shown = [&] { return static_cast<int>(sheet.GetComponent<ui::Image>()->sprite().rect.x); };
    Step(1, 0.04);  // first frame: picture 1
    EXPECT_EQ(shown(), 1);
    // The tenth of a second falls between two frames: at 0.08 s picture 1 still shows, and at 0.12
    // s it has changed.
    Step(2, 0.04);
    EXPECT_EQ(shown(), 1);
    Step(1, 0.04);  // 0.12 s: the next one
    EXPECT_EQ(shown(), 2);
    Step(3, 0.04);
    EXPECT_EQ(shown(), 3);
    Step(3, 0.04);
    EXPECT_EQ(shown(), 1);  // round again
    sheet.gameObject().SetActive(false);
    sheet.gameObject().SetActive(true);
    Step(2, 0.04);
    EXPECT_TRUE(sheet.running());  // shown again: still turning
}

TEST_F(AnimationTest, AnEmptyFlipBookEndsAtOnce) {
    auto& sheet = Spawn<UISpriteAnimSheet>(root(), "Loading", [](UISpriteAnimSheet& a) {
        // The sheet stays empty, so the picture already on the image has to survive.
        a.gameObject().AddComponent<ui::Image>().SetSprite(Frame(7));
    });
    Step(3, 0.1);
    EXPECT_FALSE(sheet.running());
    EXPECT_EQ(sheet.GetComponent<ui::Image>()->sprite().rect.x, 7);
}

TEST_F(AnimationTest, SpriteSwapper) {
    auto& swapper = Spawn<SpriteSwapper>(root(), "Sound", [](SpriteSwapper& s) {
        s.gameObject().AddComponent<ui::Image>();
        s.enabledSprite = Frame(1);
        s.disabledSprite = Frame(2);
    });
    auto shown = [&] { return static_cast<int>(swapper.GetComponent<ui::Image>()->sprite().rect.x); };
    swapper.SwapSprite();
    EXPECT_EQ(shown(), 2);
    swapper.SwapSprite();
    EXPECT_EQ(shown(), 1);
    swapper.SetEnable(false);
    EXPECT_EQ(shown(), 2);
    // SetEnable picks the sprite directly and is not counted as a swap, although the disabled
    // sprite is showing.
    EXPECT_FALSE(swapper.swapped());
    swapper.SetEnable(true);
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimationTest, FpsAtASteadySixty) {
    auto& text = ui::CreateUiObject(root(), "Fps").gameObject().AddComponent<ui::Text>();
    auto& fps =
        Spawn<FpsControl>(root(), "Counter", [&](FpsControl& f) { f.FpsText = text.SelfRef<ui::Text>(); });
    (void)fps;
    Step(50);
    EXPECT_EQ(text.text(), "");
    Step(15);
    EXPECT_EQ(text.text(), "FPS: 60");
    // Clearing the text makes a renewal visible, since the same "FPS: 60" would be written again.
    // Frame 95 is still inside the second period and frame 127 is past its end at 120.
    text.SetText("");
    Step(30);
    EXPECT_EQ(text.text(), "");  // renewed once a second
    Step(32);
    EXPECT_EQ(text.text(), "FPS: 60");
}

TEST_F(AnimationTest, FpsCountsGameTime) {
    // At half speed a 1/60 s frame is 1/120 s of game time.
    auto& slowText = ui::CreateUiObject(root(), "SlowFps").gameObject().AddComponent<ui::Text>();
    auto& slow =
        Spawn<FpsControl>(root(), "Slow", [&](FpsControl& f) { f.FpsText = slowText.SelfRef<ui::Text>(); });
    (void)slow;
    engine().SetTimeScale(0.5);
    // 100 frames of 1/120 s are 0.83 s of game time, too short for a result; 125 frames are 1.04
    // s.
    Step(100);
    EXPECT_EQ(slowText.text(), "");
    Step(25);
    EXPECT_EQ(slowText.text(), "FPS: 120");
    engine().SetTimeScale(1);
}

TEST_F(AnimationTest, BackgroundFollowAndFacing) {
    auto& raw = ui::CreateUiObject(root(), "Bg").gameObject().AddComponent<ui::RawImage>();
    Spawn<BackgroundScroller>(root(), "Scroller",
                              [&](BackgroundScroller& b) { b._image = raw.SelfRef<ui::RawImage>(); });
    Step(64, kDt);
    // One second of scrolling moves the picture by 0.01 on each axis. A single frame is worth
    // 0.00016, more than the tolerance, so a missed frame fails the check.
    EXPECT_NEAR(raw.uvRect.x, 0.01f, 1e-4);
    EXPECT_NEAR(raw.uvRect.y, 0.01f, 1e-4);
    EXPECT_FLOAT_EQ(raw.uvRect.width, 1);

    ui::RectTransform& target = Box(root(), "Target", {100, 200}, {10, 10});
    auto& every = Spawn<FollowTransform>(
        root(), "Every", [&](FollowTransform& f) { f.target = target.SelfRef<ui::RectTransform>(); });
    auto& once = Spawn<FollowTransform>(root(), "Once", [&](FollowTransform& f) {
        f.target = target.SelfRef<ui::RectTransform>();
        f.startOnly = true;
    });
    Step();
    // Both followers have taken the first position by now; moving the target afterwards separates
    // the one that keeps following from the one that copied it once.
    target.SetAnchoredPosition({-50, 10});
    Step();
    EXPECT_EQ(ui::RectOf(every.gameObject()).position(), target.position());
    EXPECT_NE(ui::RectOf(once.gameObject()).position(), target.position());

    // Overlay canvases only: no camera to face, so upright.
    auto& facing = Spawn<WorldSpriteHandler>(
        root(), "Sprite", [](WorldSpriteHandler& w) { ui::RectOf(w.gameObject()).SetRotation(30); });
    Step();
    EXPECT_FLOAT_EQ(ui::RectOf(facing.gameObject()).rotation(), 0);
    // A camera-space canvas brings the main camera; the sprite turns as the camera turns.
    auto& world = engine().activeScene().CreateObject("World").AddComponent<ui::Canvas>();
    world.renderMode = ui::RenderMode::ScreenSpaceCamera;
    world.camera.rotation = 25;
    Step();
    EXPECT_FLOAT_EQ(ui::RectOf(facing.gameObject()).rotation(), 25);
    world.camera.rotation = -10;
    Step();
    EXPECT_FLOAT_EQ(ui::RectOf(facing.gameObject()).rotation(), -10);
}

TEST_F(AnimationTest, CutoutCopiesItsMaterialOncePerBase) {
    auto& cutout = Spawn<Quorvan::CutoutImageMask>(root(), "Overlay", {});
    EXPECT_EQ(cutout.maskInteraction, ui::MaskInteraction::VisibleOutsideMask);
    auto first = cutout.materialForRendering();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(cutout.materialForRendering(), first);
    // The hundred further calls must return the stored copy; a new material per call would mean a
    // new one for each frame drawn.
    EXPECT_EQ(cutout.copiesMade(), 1);
    EXPECT_FLOAT_EQ(first->GetFloat(Quorvan::CutoutImageMask::kStencilCompProperty), 6);

    auto base = std::make_shared<UiMaterial>();
    base->name = "Tinted";
    cutout.material = base;
    auto tinted = cutout.materialForRendering();
    EXPECT_NE(tinted, first);
    EXPECT_EQ(tinted->name, "Tinted");
    EXPECT_EQ(cutout.materialForRendering(), tinted);
    base->color = {1, 0, 0, 1};  // the base changed: a fresh copy
    auto red = cutout.materialForRendering();
    EXPECT_NE(red, tinted);
    EXPECT_EQ(red->color, (ui::Color{1, 0, 0, 1}));
    // One copy for the default base, one for the replaced base and one after the colour change.
    EXPECT_EQ(cutout.copiesMade(), 3);
    // The stencil setting goes only into the copy. Written to the base, it would reach whatever
    // else shares that material.
    EXPECT_FALSE(base->floats.contains(Quorvan::CutoutImageMask::kStencilCompProperty));
}

TEST_F(AnimationTest, ScreenTransitionOpensClosesAndFades) {
    ui::RectTransform& mask = Box(root(), "Mask", {0, 0}, {0, 0});
    auto& group = ui::CreateUiObject(root(), "Overlay").gameObject().AddComponent<ui::CanvasGroup>();
    auto& t = Spawn<Quorvan::ScreenTransitionManager>(root(), "Transition",
                                                      [&](Quorvan::ScreenTransitionManager& m) {
                                                          m.currentMask = mask.SelfRef<ui::RectTransform>();
                                                          m.canvasGroup = group.SelfRef<ui::CanvasGroup>();
                                                          m.currentHighLightSize = {200, 100, 0};
                                                      });
    int opened = 0, closed = 0, closeEvents = 0;
    t.OnCloseTransitionAnimationCompleted.Add([&] { ++closeEvents; });
    t.StartScene([&] { ++opened; });
    Step(70);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(mask.sizeDelta(), (ui::Vector2{1300, 1300}));
    EXPECT_FALSE(group.blocksRaycasts);
    t.HighLightArea([&] { ++closed; });
    Step(40);
    EXPECT_EQ(mask.sizeDelta(), (ui::Vector2{200, 100}));
    EXPECT_TRUE(group.blocksRaycasts);
    // The event belongs to closing: after one opening and one highlight it has fired once.
    EXPECT_EQ(closeEvents, 1);

    bool firstFadeEnded = false;
    t.Fade(0, 1, [&] { firstFadeEnded = true; });
    Step(10);
    // Taking over drops the earlier fade together with its callback. At 60 frames a second 0.2 s
    // is 12 frames, so 30 leave it time to finish.
    t.FadeOut(0.2f);  // replaces the running fade
    Step(30);
    EXPECT_FALSE(firstFadeEnded);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    t.FadeIn(0.2f);
    Step(30);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_TRUE(group.interactable);
    // The later fades do not call the highlight's callback a second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(AnimationTest, HitFlashHoldsWhileItsAlphaStaysFull) {
    // Serves only as the owner argument of the flash; its counter plays no part and it has no text
    // set.
    auto& owner = Spawn<FpsControl>(root(), "Owner", {});
    const ui::Color old{0.2f, 0.3f, 0.4f, 1};
    // Intensity 1 or less: one step. Intensity 3 over 0.5 s: while 3 x (time left / 0.5) >= 1, that
    // is for the first third of a second.
    for (float intensity : {0.5f, 1.0f}) {
        auto material = std::make_shared<UiMaterial>();
        material->color = old;
        Quorvan::SimpleQuorVFX::PlayGotHitFX(owner, material, old, intensity, 0.5f);
        // The flash colour is set inside the call, before any frame has run.
        EXPECT_NE(material->color, old) << intensity;
        Step(2);
        EXPECT_EQ(material->color, old) << intensity;
    }
    auto material = std::make_shared<UiMaterial>();
    material->color = old;
    Quorvan::SimpleQuorVFX::PlayGotHitFX(owner, material, old, 3.0f, 0.5f);
    Step(15);  // a quarter second in: still flashing, 3 x 0.5 of white
    EXPECT_GE(material->color.a, 1);
    // 3 x (0.25 / 0.5) = 1.5. One frame changes the value by 0.1, so the tolerance allows for
    // being a single frame off.
    EXPECT_NEAR(material->color.r, 1.5f, 0.11f);
    Step(10);  // past a third of a second: over
    EXPECT_EQ(material->color, old);
}

TEST(QuorConverter, SecondsToMinutes) {
    EXPECT_EQ(Quorvan::QuorConverter::SecondsToMinutes(125), "02:05");
    EXPECT_EQ(Quorvan::QuorConverter::SecondsToMinutes(0), "00:00");
    // Minutes run on past 59 and do not turn into hours.
    EXPECT_EQ(Quorvan::QuorConverter::SecondsToMinutes(3600), "60:00");
}

}  // namespace
}  // namespace el
