/*
 * Routes named effects to the audio device or to a prepared haptic, and plays the short
 * vibrations. Two switches gate this, each kept in a member for quick checks and in the save store
 * for the next run.
 */
#include "shell/sound/sound_fx_manager.h"

#include "platform/backend/audio.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace el {

SoundFXManager::SoundFXManager(SaveStore& store, backend::Audio* audio, backend::Haptics* haptics)
    : store_(store), audioSource_(audio), haptics_(haptics) {}

std::vector<Sound> SoundFXManager::DefaultSounds() {
    std::vector<Sound> out;
    for (const char* name : {"sfx_btn_click", "sfx_tap", "sfx_release", "sfx_merge", "sfx_popup_open",
                             "sfx_bubble", "sfx_spin_1", "sfx_spin_2"})
        out.push_back(Sound{name, name, std::nullopt});
    return out;
}

void SoundFXManager::Start() {
    SetSoundOn(store_.Load(kSoundOnKey, true));
    SetVibrateOn(store_.Load(kVibrateOnKey, true));
}

// The member changes before the save, so a failed save is only logged and the choice still holds
// for this run.
void SoundFXManager::SetSoundOn(bool value) {
    soundOn = value;
    if (!store_.Save(kSoundOnKey, value))
        Log::Error(std::string("Sound switch could not be saved: ") + kSoundOnKey);
}

void SoundFXManager::SetVibrateOn(bool value) {
    vibrateOn = value;
    if (!store_.Save(kVibrateOnKey, value))
        Log::Error(std::string("Haptics switch could not be saved: ") + kVibrateOnKey);
}

// An entry with a feedback player needs both switches on, and with haptics off it does not fall
// back to its clip. An unknown name plays nothing.
void SoundFXManager::PlaySFX(std::string_view name) {
    if (!soundOn)
        return;
    for (const auto& sound : sounds) {
        if (sound.name != name)
            continue;
        if (sound.feedback) {
            // A feedback player is a haptic: it also follows the haptics switch.
            if (vibrateOn)
                sound.feedback->Play();
        } else if (audioSource_ != nullptr) {
            audioSource_->PlayEffect(sound.clip);
        }
        return;
    }
}

// Does not look at soundOn: with sound off, PlayBtnClick still vibrates.
void SoundFXManager::Vibrate(VibrateMode mode) {
    if (!vibrateOn || haptics_ == nullptr)
        return;
    switch (mode) {
        case VibrateMode::Light:
            haptics_->PlayTransient(0.1f, 0.5f);
            break;
        case VibrateMode::Medium:
            haptics_->PlayTransient(0.2f, 0.5f);
            break;
    }
}

}  // namespace el
