/*
 * Drives the sound effects and background music components against a headless backend that records
 * the effects and haptics it was asked for. The fixture creates the backend, prepares one haptic
 * player and hands raw pointers to the components it spawns. Stored switches are applied on the
 * first frame, so tests that depend on them step one frame first. Checks then read the recorded
 * calls, the music state and the switches written back to the store.
 */
#include <gtest/gtest.h>

#include "platform/backend/backend.h"
#include "shell/sound/background_music.h"
#include "shell/sound/sound_fx_manager.h"
#include "tests/shell/shell_test_support.h"

namespace el {
namespace {

using Names = std::vector<std::string>;
using backend::HapticCall;

class SoundTest : public test::ShellTest {
protected:
    void SetUp() override {
        backend::BackendOptions options;
        options.window.headless = true;
        options.window.width = 90;
        options.window.height = 160;
        options.packageRoot = test::SourceDir() / "assets";
        options.audio = true;
        backend_ = backend::Backend::Create(options);
        ASSERT_NE(backend_, nullptr);
        ASSERT_NE(backend_->audio(), nullptr);
        // Effects() puts this player into a sound record, so it has to be prepared before a test
        // spawns the manager.
        flip_ = backend_->haptics().Prepare("card_flip", {{0, 0.6f, 0.4f, 0.05f}});
    }
    // Both are released here by hand. Left to the destructors, backend_ would go first, since
    // members of a derived class are destroyed before the base class destructor resets engine_.
    void TearDown() override {
        // Objects first: they hold the audio and haptics.
        engine_.reset();
        backend_.reset();
    }

    backend::Audio& audio() { return *backend_->audio(); }
    backend::Haptics& haptics() { return backend_->haptics(); }

    SoundFXManager& Effects() {
        return Spawn<SoundFXManager>(
            "SoundFX",
            [this](SoundFXManager& m) {
                m.sounds = SoundFXManager::DefaultSounds();
                // This record has both a clip and a haptic player, so a test can see which of them
                // wins.
                m.sounds.push_back(Sound{"sfx_flip", "sfx_spin_1", flip_});
                m.sounds.push_back(Sound{"sfx_tap", "sfx_bubble", std::nullopt});  // shadowed
            },
            store(), &audio(), &haptics());
    }

    BackgroundMusic& Music() {
        return Spawn<BackgroundMusic>(
            "Music", [](BackgroundMusic& m) { m.sounds = BackgroundMusic::DefaultSounds(); }, store(),
            &audio());
    }

    std::unique_ptr<backend::Backend> backend_;
    backend::FeedbackPlayer flip_;
};

struct EffectCase {
    const char* name;
    bool soundOn;
    bool vibrateOn;
    const char* effect;
    Names played;
    std::size_t hapticCalls;
};

class EffectTest : public SoundTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTest, PlaysTheClipOrTheFeedbackPlayer) {
    const EffectCase& c = GetParam();
    // The switches must be in the store before the first frame, which reads them.
    ASSERT_TRUE(store().Save("sound_on", c.soundOn));
    ASSERT_TRUE(store().Save("vibrate_on", c.vibrateOn));
    SoundFXManager& fx = Effects();
    engine().StepFrames(1);
    fx.PlaySFX(c.effect);
    EXPECT_EQ(audio().playedEffects(), c.played);
    ASSERT_EQ(haptics().calls().size(), c.hapticCalls);
    if (c.hapticCalls == 1) {
        EXPECT_EQ(haptics().calls()[0].kind, HapticCall::Kind::Player);
        EXPECT_EQ(haptics().calls()[0].player, "card_flip");
    }
}

// A sound with a haptic player needs both switches. With either one off, sfx_flip gives nothing,
// and it does not fall back to its clip. Names are compared with case, so SFX_TAP finds no sound.
INSTANTIATE_TEST_SUITE_P(Cases, EffectTest,
                         ::testing::Values(EffectCase{"Clip", true, true, "sfx_tap", {"sfx_tap"}, 0},
                                           EffectCase{"ClipSoundOff", false, true, "sfx_tap", {}, 0},
                                           EffectCase{"FeedbackNotClip", true, true, "sfx_flip", {}, 1},
                                           EffectCase{"FeedbackSoundOff", false, true, "sfx_flip", {}, 0},
                                           EffectCase{"FeedbackHapticsOff", true, false, "sfx_flip", {}, 0},
                                           EffectCase{"UnknownName", true, true, "sfx_none", {}, 0},
                                           EffectCase{"NamesAreExact", true, true, "SFX_TAP", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, NamedEffectsAndOverlappingTaps) {
    SoundFXManager& fx = Effects();
    engine().StepFrames(1);
    fx.PlayTap();
    fx.PlayTap();
    // The second tap does not cut off the first. playingEffects counts sounds still running, while
    // playedEffects lists what was started, in order.
    EXPECT_EQ(audio().playingEffects(), 2);
    fx.PlayRelease();
    fx.PlayMergeNew();
    fx.PlayPopupOpen();
    fx.PlayBubble();
    fx.PlaySpin_1();
    fx.PlaySpin_2();
    EXPECT_EQ(audio().playedEffects(), (Names{"sfx_tap", "sfx_tap", "sfx_release", "sfx_merge",
                                              "sfx_popup_open", "sfx_bubble", "sfx_spin_1", "sfx_spin_2"}));
}

struct VibrateCase {
    const char* name;
    bool vibrateOn;
    int mode;
    float intensity;  // < 0: no haptic
};

class VibrateTest : public SoundTest, public ::testing::WithParamInterface<VibrateCase> {};

TEST_P(VibrateTest, TransientHapticByMode) {
    const VibrateCase& c = GetParam();
    SoundFXManager& fx = Effects();
    engine().StepFrames(1);
    // Set after the first frame, so that applying the stored switches cannot undo it.
    fx.SetVibrateOn(c.vibrateOn);
    // The cast lets the table pass 7, which is no mode the manager handles; it must stay silent
    // and not pick a nearby strength.
    fx.Vibrate(static_cast<VibrateMode>(c.mode));
    if (c.intensity < 0) {
        EXPECT_TRUE(haptics().calls().empty());
        return;
    }
    ASSERT_EQ(haptics().calls().size(), 1u);
    EXPECT_EQ(haptics().calls()[0].kind, HapticCall::Kind::Transient);
    EXPECT_FLOAT_EQ(haptics().calls()[0].intensity, c.intensity);
    EXPECT_FLOAT_EQ(haptics().calls()[0].sharpness, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VibrateTest,
                         ::testing::Values(VibrateCase{"Light", true, 0, 0.1f},
                                           VibrateCase{"Medium", true, 1, 0.2f},
                                           VibrateCase{"Off", false, 0, -1},
                                           VibrateCase{"NoSuchMode", true, 7, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, ButtonClickWithHapticsOffStillClicks) {
    SoundFXManager& fx = Effects();
    engine().StepFrames(1);
    fx.SetVibrateOn(false);
    fx.PlayBtnClick();
    EXPECT_EQ(audio().playedEffects(), (Names{"sfx_btn_click"}));
    EXPECT_TRUE(haptics().calls().empty());
    fx.SetVibrateOn(true);
    fx.PlayBtnClick();
    // One call in total: the click made with haptics off added none, though its clip was played.
    EXPECT_EQ(haptics().calls().size(), 1u);
}

TEST_F(SoundTest, FirstStartWritesEverySwitchTrue) {
    Effects();
    Music();
    EXPECT_FALSE(store().Exists("sound_on"));  // applied on the first frame, not at wake
    engine().StepFrames(1);
    for (const char* key : {"sound_on", "vibrate_on", "music_on"}) {
        auto stored = store().TryLoad<bool>(key);
        ASSERT_TRUE(stored.Loaded()) << key;
        EXPECT_TRUE(*stored.value) << key;
    }
}

TEST_F(SoundTest, StoredSwitchesApplyOnTheFirstFrame) {
    ASSERT_TRUE(store().Save("sound_on", false));
    ASSERT_TRUE(store().Save("vibrate_on", false));
    ASSERT_TRUE(store().Save("music_on", false));
    SoundFXManager& fx = Effects();
    BackgroundMusic& music = Music();
    EXPECT_TRUE(fx.SoundOn());  // constructor defaults until then
    engine().StepFrames(1);
    EXPECT_FALSE(fx.SoundOn());
    EXPECT_FALSE(fx.VibrateOn());
    EXPECT_FALSE(music.BgmOn());
    EXPECT_TRUE(audio().musicMuted());
    EXPECT_TRUE(audio().musicPlaying());  // the track runs muted
    fx.SwapSound();
    // The fallback is the opposite of the expected value, so a switch that was never written fails
    // the check instead of passing by luck.
    EXPECT_TRUE(store().Load("sound_on", false));
}

TEST_F(SoundTest, MusicSwitchMutesAtOnceAndResumesWithoutRestart) {
    BackgroundMusic& music = Music();
    engine().StepFrames(1);
    ASSERT_TRUE(audio().musicPlaying());
    EXPECT_EQ(audio().musicName(), "BGM");
    music.SetBgmOn(false);
    EXPECT_TRUE(audio().musicMuted());
    EXPECT_FALSE(store().Load("music_on", true));
    // Muting leaves the track running, which is why turning the switch back on resumes it without
    // a restart.
    EXPECT_TRUE(audio().musicPlaying());
    music.SetBgmOn(true);
    EXPECT_FALSE(audio().musicMuted());
    EXPECT_TRUE(audio().musicPlaying());
    EXPECT_TRUE(store().Load("music_on", false));
}

TEST_F(SoundTest, FadesTakeASecondAndSkipWhileMusicIsStoredOff) {
    BackgroundMusic& music = Music();
    engine().StepFrames(1);
    music.FadeOut();
    engine().StepFrames(30);
    // 30 frames are half of a one-second fade at 60 frames a second, so the volume has gone from
    // 1.0 to about 0.5; the tolerance covers a few frames either way.
    EXPECT_NEAR(audio().musicVolume(), 0.5f, 0.05f);
    // A fade in replaces the fade out still running.
    music.FadeIn();
    // 70 frames outlast the 60 of a full fade. Were the old fade out still running, it would pull
    // the volume away from 1.0.
    engine().StepFrames(70);
    EXPECT_FALSE(music.IsFading());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1.0f);

    music.SetBgmOn(false);
    music.FadeOut();
    // With music off the fade is refused and not run unheard, so the volume is still full when the
    // switch is turned on again.
    EXPECT_FALSE(music.IsFading());
    engine().StepFrames(70);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1.0f);
}

TEST_F(SoundTest, UnknownTrackPlaysNothing) {
    BackgroundMusic& music = Spawn<BackgroundMusic>(
        "Music", [](BackgroundMusic& m) { m.startTrack.clear(); }, store(), &audio());
    engine().StepFrames(1);
    music.PlaySFX("BGM");  // no track list configured
    EXPECT_FALSE(audio().musicPlaying());
}

TEST_F(SoundTest, NoAudioDeviceNoHapticsKit) {
    SoundFXManager& fx = Spawn<SoundFXManager>(
        "SoundFX", [](SoundFXManager& m) { m.sounds = SoundFXManager::DefaultSounds(); }, store(), nullptr,
        nullptr);
    BackgroundMusic& music = Spawn<BackgroundMusic>(
        "Music", [](BackgroundMusic& m) { m.sounds = BackgroundMusic::DefaultSounds(); }, store(), nullptr);
    engine().StepFrames(1);
    fx.PlayBtnClick();
    music.SetBgmOn(false);
    music.FadeIn();
    engine().StepFrames(5);
    // The choice is saved even with no device to mute, ready for a start that has one.
    EXPECT_FALSE(store().Load("music_on", true));
}

}  // namespace
}  // namespace el
