#pragma once
// Sound effects by name and one looping music track, read from a folder of the app package
// (name.ogg or name.wav). Without an audio device the game runs silent on SDL's dummy driver.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace el::backend {

namespace internal {
struct AudioState;
}

class Audio {
public:
    explicit Audio(std::filesystem::path folder);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The mixer runs (on a device or, silent, on the dummy driver).
    bool open() const;
    // No sound reaches a speaker (dummy driver or no mixer at all).
    bool silent() const;
    const std::string& driver() const;

    // Plays one effect, overlapping those still playing; false when it can't (unknown name,
    // unreadable file, no free channel).
    bool PlayEffect(std::string_view name);
    int playingEffects() const;
    void StopEffects();

    // Starts a track from its beginning; with `loop` it repeats until stopped.
    bool PlayMusic(std::string_view name, bool loop = true);
    void StopMusic();
    bool musicPlaying() const;
    const std::string& musicName() const;

    // 0..1. Muting keeps the volume and any playing track, so unmuting resumes where it is.
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    float effectsVolume() const;
    float musicVolume() const;
    void SetEffectsMuted(bool muted);
    void SetMusicMuted(bool muted);
    bool effectsMuted() const;
    bool musicMuted() const;

    // The app in the background: everything holds, then carries on.
    void Pause();
    void Resume();
    bool paused() const;

    // Every effect started, by name, for tests.
    const std::vector<std::string>& playedEffects() const;
    void ClearPlayed();

private:
    std::unique_ptr<internal::AudioState> state_;
};

}  // namespace el::backend
