#pragma once
// Every sound effect and haptic of the game. Effects are looked up by name; each plays either its
// clip (one-shot, overlapping) or its prepared feedback player. The sound and haptics switches are
// stored under "sound_on" and "vibrate_on" and applied on the manager's first frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/haptics.h"
#include "shell/state/singleton.h"

namespace el {

class SaveStore;
namespace backend {
class Audio;
}

// One named effect or track of the scene data.
struct Sound {
    std::string name;
    std::string clip;  // the audio file's name in the package's sound folder
    std::optional<backend::FeedbackPlayer> feedback;
};

enum class VibrateMode { Light = 0, Medium = 1 };

class SoundFXManager : public Singleton<SoundFXManager> {
public:
    static constexpr const char* kSoundOnKey = "sound_on";
    static constexpr const char* kVibrateOnKey = "vibrate_on";

    // audio and haptics may be null (no device): effects then play nowhere.
    SoundFXManager(SaveStore& store, backend::Audio* audio, backend::Haptics* haptics);

    // Scene data: the effects, first match by exact name wins.
    std::vector<Sound> sounds;

    void PlaySFX(std::string_view name);
    void Vibrate(VibrateMode mode);

    bool SoundOn() const { return soundOn; }
    void SetSoundOn(bool value);  // also stores "sound_on"
    bool VibrateOn() const { return vibrateOn; }
    void SetVibrateOn(bool value);  // also stores "vibrate_on"
    void SwapSound() { SetSoundOn(!soundOn); }

    void PlayTap() { PlaySFX("sfx_tap"); }
    void PlayRelease() { PlaySFX("sfx_release"); }
    void PlayMergeNew() { PlaySFX("sfx_merge"); }
    void PlayPopupOpen() { PlaySFX("sfx_popup_open"); }
    void PlayBtnClick() {
        PlaySFX("sfx_btn_click");
        Vibrate(VibrateMode::Light);
    }
    void PlayBubble() { PlaySFX("sfx_bubble"); }
    void PlaySpin_1() { PlaySFX("sfx_spin_1"); }
    void PlaySpin_2() { PlaySFX("sfx_spin_2"); }

    // The effects of the game with a clip of the same name each (what the first scene uses).
    static std::vector<Sound> DefaultSounds();

protected:
    void Start() override;

private:
    SaveStore& store_;
    backend::Audio* audioSource_;
    backend::Haptics* haptics_;
    bool soundOn = true;
    bool vibrateOn = true;
};

// An empty scene component kept for the scene data that carries it.
class VibrationHandler : public Component {};

}  // namespace el
