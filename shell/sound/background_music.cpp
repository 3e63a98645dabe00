/*
 * Plays the looping track and drives its volume and mute state. The saved switch is applied before
 * the first track starts, and fades run as a coroutine that sets the volume once per frame. The
 * fade_ handle is set while a fade runs, which lets StartFade replace it.
 */
#include "shell/sound/background_music.h"

#include <algorithm>

#include "platform/backend/audio.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"

namespace el {

BackgroundMusic::BackgroundMusic(SaveStore& store, backend::Audio* audio)
    : store_(store), m_audioSource(audio) {}

void BackgroundMusic::Start() {
    // Muting comes before the track starts, so a player with music off hears nothing of it.
    // SetBgmOn also writes the value back, which stores the default on a first run.
    SetBgmOn(store_.Load(kMusicOnKey, true));
    if (!startTrack.empty())
        PlaySFX(startTrack);
}

void BackgroundMusic::SetBgmOn(bool value) {
    bgmOn = value;
    if (m_audioSource != nullptr)
        m_audioSource->SetMusicMuted(!value);
    if (!store_.Save(kMusicOnKey, value))
        Log::Error(std::string("Music switch could not be saved: ") + kMusicOnKey);
}

void BackgroundMusic::PlaySFX(std::string_view name) {
    for (const auto& sound : sounds) {
        if (sound.name != name)
            continue;
        if (m_audioSource != nullptr)
            m_audioSource->PlayMusic(sound.clip, true);
        return;
    }
}

void BackgroundMusic::PlayBGM() {
    FadeIn();
    PlaySFX("BGM");
}

void BackgroundMusic::StartFade(Fade direction) {
    if (!store_.Load(kMusicOnKey, true))
        return;
    // Two fades at once would pull the volume both ways.
    if (fade_)
        StopCoroutine(fade_);
    fade_ = StartCoroutine(RunFade(direction));
}

Co<> BackgroundMusic::RunFade(Fade direction) {
    float from = direction == Fade::In ? 0.0f : 1.0f;
    float to = direction == Fade::In ? 1.0f : 0.0f;
    double fraction = 0;
    double step = 1.0 / kFadeTime;
    // The last pass has a fraction above 1, clamped to 1, so the fade ends exactly on its target
    // volume. With frames of 0.25 s the fractions are 0.25, 0.5, 0.75, 1.0 and 1.25.
    while (fraction <= 1.0) {
        fraction += step * time().deltaTime;
        float volume = from + static_cast<float>(std::clamp(fraction, 0.0, 1.0)) * (to - from);
        if (m_audioSource != nullptr)
            m_audioSource->SetMusicVolume(volume);
        // About one frame: a frame of zero length must not spin in place.
        co_await NextFrame{};
    }
    fade_ = {};
}

}  // namespace el
