#pragma once
// The looping music and its switch, stored under "music_on" and applied on the first frame.
// Turning music off mutes the source; the track keeps running, so turning it on resumes it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/coroutine.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/singleton.h"

namespace el {

class SaveStore;
namespace backend {
class Audio;
}

class BackgroundMusic : public Singleton<BackgroundMusic> {
public:
    static constexpr const char* kMusicOnKey = "music_on";
    static constexpr double kFadeTime = 1.0;

    enum class Fade { In = 0, Out = 1 };

    BackgroundMusic(SaveStore& store, backend::Audio* audio);

    // Scene data: the tracks, looked up by name, and the track started on the first frame
    // (empty: none).
    std::vector<Sound> sounds;
    std::string startTrack = "BGM";

    bool BgmOn() const { return bgmOn; }
    void SetBgmOn(bool value);  // mutes or unmutes at once and stores "music_on"

    // One-second volume fades; skipped while "music_on" is stored false. A new fade replaces one
    // still running.
    void FadeIn() { StartFade(Fade::In); }
    void FadeOut() { StartFade(Fade::Out); }
    bool IsFading() const { return static_cast<bool>(fade_); }
    // Starts a track, looping; a muted source plays it silently.
    void PlaySFX(std::string_view name);
    void PlayBGM();

    static std::vector<Sound> DefaultSounds() { return {Sound{"BGM", "BGM", std::nullopt}}; }

protected:
    void Start() override;

private:
    void StartFade(Fade direction);
    Co<> RunFade(Fade direction);

    SaveStore& store_;
    backend::Audio* m_audioSource;
    bool bgmOn = true;
    Coroutine fade_;
};

}  // namespace el
