/*
 * Plays the package's sounds through Audio and checks the state it reports, the log and the
 * mixer's own pause flag. The driver is chosen by the SDL_AUDIODRIVER variable, which has to be
 * set before an Audio is created; the tests that change it set it to "dummy" afterwards for those
 * that follow. Where warnings or errors are expected, console output is switched off while a
 * LogCapture collects the lines.
 */
#include "platform/backend/audio.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <fstream>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

// File names in the sounds folder without ".ogg"; the last test checks that each one exists.
const char* kEffects[] = {"sfx_btn_click",  "sfx_tap",    "sfx_release", "sfx_merge",
                          "sfx_popup_open", "sfx_bubble", "sfx_spin_1",  "sfx_spin_2"};

// Audio needs SDL's core; the backend normally starts it.
class AudioTest : public ::testing::Test {
protected:
    // SDL_Init(0) starts no subsystem, so opening sound is left to Audio. An Audio local to a test
    // body is destroyed before TearDown calls SDL_Quit.
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(AudioTest, NoDeviceFallsBackToSilentMixingWithOneWarning) {
    // An audio driver that doesn't exist stands for a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "no_such_device", 1);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    {
        Audio audio(PackageDir() / "sounds");
        EXPECT_TRUE(audio.open());
        EXPECT_TRUE(audio.silent());
        // The fallback is SDL's dummy driver, which plays to nowhere. Effects and music therefore
        // start and report their state as usual, and silent() tells the difference.
        EXPECT_EQ(audio.driver(), "dummy");
        for (const char* name : kEffects)
            EXPECT_TRUE(audio.PlayEffect(name)) << name;
        EXPECT_TRUE(audio.PlayMusic("BGM"));
        EXPECT_TRUE(audio.musicPlaying());
    }
    Log::SetConsoleEnabled(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int warnings = 0, errors = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.level == LogLevel::Warning;
        errors += line.level == LogLevel::Error;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(log.Contains("No audio device", LogLevel::Warning));
}

TEST_F(AudioTest, WithoutASoundCardTheDriversSayNothingButOurOneLine) {
    // SDL's own choice of driver, as on a player's machine: on one without a sound card ALSA would
    // print its own lines to stderr.
    unsetenv("SDL_AUDIODRIVER");
    LogCapture log;
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    bool silent = false;
    {
        Audio audio(PackageDir() / "sounds");
        silent = audio.silent();
        EXPECT_TRUE(audio.open());
    }
    // The capture works on the file descriptor, so it also holds what C libraries print directly.
    // It ends here, after the Audio is gone, so lines printed while closing are included.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    Log::SetConsoleEnabled(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
    // The skip returns at once, so it comes after the console and the variable are set again. The
    // ALSA check above it applies with or without a sound device.
    if (!silent)
        GTEST_SKIP() << "this machine has a sound device";
    int lines = 0;
    for (const auto& line : log.Lines())
        lines += line.level != LogLevel::Info;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("No audio device", LogLevel::Warning));
}

TEST_F(AudioTest, EffectsOverlapAndAreRecorded) {
    Audio audio(PackageDir() / "sounds");
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.PlayEffect("sfx_tap"));
    EXPECT_TRUE(audio.PlayEffect("sfx_tap"));
    EXPECT_EQ(audio.playingEffects(), 2);
    // The history keeps repeats in order and is separate from the number of effects sounding now,
    // which StopEffects brings back to 0.
    EXPECT_EQ(audio.playedEffects(), (std::vector<std::string>{"sfx_tap", "sfx_tap"}));
    audio.StopEffects();
    EXPECT_EQ(audio.playingEffects(), 0);
}

TEST_F(AudioTest, MutingMusicKeepsTheTrackPlaying) {
    Audio audio(PackageDir() / "sounds");
    ASSERT_TRUE(audio.PlayMusic("BGM"));
    audio.SetMusicMuted(true);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_TRUE(audio.musicMuted());
    audio.SetMusicMuted(false);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(audio.musicName(), "BGM");
    // 3 lies above the upper limit and becomes 1.
    audio.SetMusicVolume(3);  // clamped
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1);
    audio.Pause();
    audio.Resume();
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
}

// In the background nothing is heard: the music holds, effects do not start, a track started
// meanwhile waits for the resume.
TEST_F(AudioTest, PausedAudioHoldsTheMusicAndStartsNoEffect) {
    Audio audio(PackageDir() / "sounds");
    ASSERT_TRUE(audio.PlayMusic("BGM"));
    audio.Pause();
    EXPECT_TRUE(audio.paused());
    // Asks SDL_mixer itself, so the test does not rest only on the flag that Audio keeps.
    EXPECT_NE(Mix_PausedMusic(), 0);
    EXPECT_FALSE(audio.PlayEffect("sfx_tap"));
    // An effect refused during the pause is not recorded as played either.
    EXPECT_TRUE(audio.playedEffects().empty());
    audio.StopMusic();
    // A track started during the pause is accepted, yet the mixer has to stay paused until Resume.
    ASSERT_TRUE(audio.PlayMusic("BGM"));
    EXPECT_NE(Mix_PausedMusic(), 0);
    audio.Resume();
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(audio.PlayEffect("sfx_tap"));
}

TEST_F(AudioTest, UnknownAndDamagedSoundsFailQuietlyWithOneErrorEach) {
    auto folder = OutputDir() / "bad_sounds";
    std::filesystem::create_directories(folder);
    // The text begins with the marker of an Ogg page but no valid page follows, so the file is
    // found and then fails to decode. That gives a different message from a missing file.
    std::ofstream(folder / "sfx_broken.ogg", std::ios::binary) << "OggS but not really";
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Audio audio(folder);
    EXPECT_FALSE(audio.PlayEffect("sfx_nothing"));
    // Asking again for the same missing sound must not log again. The 3 errors below are one each
    // for sfx_nothing, sfx_broken and BGM.
    EXPECT_FALSE(audio.PlayEffect("sfx_nothing"));
    EXPECT_FALSE(audio.PlayEffect("sfx_broken"));
    EXPECT_FALSE(audio.PlayMusic("BGM"));
    Log::SetConsoleEnabled(true);
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(log.Contains("Sound file is missing", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Sound file could not be read", LogLevel::Error));
    EXPECT_TRUE(audio.playedEffects().empty());
}

// Uses no fixture, since it only looks at files and needs no SDL.
TEST(AudioSounds, EveryNamedSoundIsSmallAndPresent) {
    std::uintmax_t total = 0;
    for (const char* name : kEffects) {
        auto p = PackageDir() / "sounds" / (std::string(name) + ".ogg");
        ASSERT_TRUE(std::filesystem::exists(p)) << p;
        total += std::filesystem::file_size(p);
    }
    auto bgm = PackageDir() / "sounds" / "BGM.ogg";
    ASSERT_TRUE(std::filesystem::exists(bgm));
    total += std::filesystem::file_size(bgm);
    // The eight effects and the music together must stay below 400 * 1024 = 409600 bytes.
    EXPECT_LT(total, 400u * 1024);
}

}  // namespace
}  // namespace el::backend
