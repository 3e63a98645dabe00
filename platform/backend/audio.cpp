/*
 * Plays short effects and one music track through SDL_mixer, falling back to SDL's dummy driver
 * when no device opens. Effects are loaded on first use and kept, while music is replaced when
 * another name is asked for. Volumes, mutes and the pause flag live in one shared state even when
 * nothing is open, and are pushed to the mixer from there. Playback calls do nothing or return
 * false without an open mixer. Loaded sounds must be freed before the mixer closes, which the
 * destructor sees to.
 */
#include "platform/backend/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/backend/internal/alsa_messages.h"
#include "platform/backend/internal/sdl_core.h"
#include "platform/core/log.h"

namespace el::backend {
namespace internal {
namespace {

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

constexpr int kChannels = 16;

bool OpenMixer() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // A buffer of 1024 frames at 44100 Hz lasts about 23 ms, which adds to the delay before an
    // effect is heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL chooses its driver when the audio subsystem starts, so it is shut down here to let a
        // second attempt start it with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

struct AudioState {
    AlsaMessages alsa;  // first, so it outlives the mixer
    std::filesystem::path folder;
    bool open = false;
    std::string driver = "none";
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>, std::less<>> chunks;  // null: unreadable
    std::unique_ptr<Mix_Music, MusicFree> music;
    std::string musicName;
    std::set<std::string, std::less<>> reported;
    float effectsVolume = 1, musicVolume = 1;
    bool effectsMuted = false, musicMuted = false;
    bool paused = false;
    std::vector<std::string> played;

    // An .ogg file wins over a .wav of the same name. The result is an empty path when neither
    // exists; errors from the file system count as not found.
    std::filesystem::path Find(std::string_view name) const {
        for (const char* ext : {".ogg", ".wav"}) {
            std::filesystem::path p = folder / (std::string(name) + ext);
            std::error_code ec;
            if (std::filesystem::exists(p, ec))
                return p;
        }
        return {};
    }

    // Effects and music share the set of reported names, so a name that fails as both is logged
    // once.
    void ReportOnce(std::string_view name, const std::string& line) {
        if (reported.insert(std::string(name)).second)
            Log::Error(line);
    }

    // Muting sends 0 but leaves the stored volume alone, so unmuting brings back the old level. A
    // volume of 0.3 becomes 38 of the mixer's 128 steps.
    void ApplyVolumes() {
        if (!open)
            return;
        Mix_Volume(-1, effectsMuted ? 0 : static_cast<int>(std::lround(effectsVolume * MIX_MAX_VOLUME)));
        Mix_VolumeMusic(musicMuted ? 0 : static_cast<int>(std::lround(musicVolume * MIX_MAX_VOLUME)));
    }
};

}  // namespace internal

Audio::Audio(std::filesystem::path folder) : state_(std::make_unique<internal::AudioState>()) {
    state_->folder = std::move(folder);
    Mix_Init(MIX_INIT_OGG);
    bool ok = internal::OpenMixer();
    if (!ok) {
        // Containers and CI machines have no sound card: mix into SDL's dummy driver instead, so
        // every call behaves the same, only silently.
        Log::Warning("No audio device, the game runs silent: " + internal::SdlError());
        // Override priority is needed to beat a driver set through the environment. The hint is
        // reset after the attempt so that it does not steer later starts of SDL audio.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = internal::OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!ok)
            Log::Error("Silent audio could not start either, sounds are skipped: " + internal::SdlError());
    }
    state_->alsa.Opened();
    // Must be set before ApplyVolumes below, which returns early while open is false.
    state_->open = ok;
    if (ok) {
        const char* d = SDL_GetCurrentAudioDriver();
        state_->driver = d ? d : "unknown";
        Mix_AllocateChannels(internal::kChannels);
        state_->ApplyVolumes();
    }
}

Audio::~Audio() {
    if (state_->open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Music and chunks are released by hand because the state's own destructor runs only after
        // Mix_CloseAudio, too late for the mixer's free functions.
        state_->music.reset();
        state_->chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

bool Audio::open() const {
    return state_->open;
}
// The disk driver writes samples to a file, so it counts as silent like the dummy one. Muting and
// pausing are not considered.
bool Audio::silent() const {
    return !state_->open || state_->driver == "dummy" || state_->driver == "disk";
}
const std::string& Audio::driver() const {
    return state_->driver;
}

bool Audio::PlayEffect(std::string_view name) {
    auto& s = *state_;
    if (!s.open)
        return false;
    auto it = s.chunks.find(name);
    if (it == s.chunks.end()) {
        std::filesystem::path file = s.Find(name);
        std::unique_ptr<Mix_Chunk, internal::ChunkFree> chunk;
        if (file.empty())
            s.ReportOnce(name, "Sound file is missing: " + (s.folder / std::string(name)).string());
        else if (chunk.reset(Mix_LoadWAV(file.string().c_str())); !chunk)
            s.ReportOnce(name,
                         "Sound file could not be read: " + file.string() + ": " + internal::SdlError());
        // A null chunk is stored as well, so a missing or unreadable file is not searched for
        // again on later calls.
        it = s.chunks.emplace(std::string(name), std::move(chunk)).first;
    }
    // An app in the background is not heard; the effect is not kept for later either.
    if (!it->second || s.paused)
        return false;
    // Fails when all 16 channels are busy; the new effect is then dropped instead of cutting off a
    // running one. Only effects that got a channel enter played.
    if (Mix_PlayChannel(-1, it->second.get(), 0) < 0)
        return false;
    s.played.emplace_back(name);
    return true;
}

int Audio::playingEffects() const {
    return state_->open ? Mix_Playing(-1) : 0;
}

void Audio::StopEffects() {
    if (state_->open)
        Mix_HaltChannel(-1);
}

bool Audio::PlayMusic(std::string_view name, bool loop) {
    auto& s = *state_;
    if (!s.open)
        return false;
    // Asking for the loaded track again skips the file and restarts it from the beginning. For
    // another name the old track is gone even if the new one fails to load, and musicName stays
    // empty.
    if (s.musicName != name || !s.music) {
        Mix_HaltMusic();
        s.music.reset();
        s.musicName.clear();
        std::filesystem::path file = s.Find(name);
        if (file.empty()) {
            s.ReportOnce(name, "Music file is missing: " + (s.folder / std::string(name)).string());
            return false;
        }
        s.music.reset(Mix_LoadMUS(file.string().c_str()));
        if (!s.music) {
            s.ReportOnce(name,
                         "Music file could not be read: " + file.string() + ": " + internal::SdlError());
            return false;
        }
        s.musicName = std::string(name);
    }
    // Music counts plays, so 1 means once, whereas the 0 passed to Mix_PlayChannel counts repeats.
    if (Mix_PlayMusic(s.music.get(), loop ? -1 : 1) != 0)
        return false;
    s.ApplyVolumes();
    // A track started in the background waits for the resume like the rest.
    if (s.paused)
        Mix_PauseMusic();
    return true;
}

// The track stays loaded and musicName keeps its value, so playing it again needs no reload.
void Audio::StopMusic() {
    if (state_->open)
        Mix_HaltMusic();
}

// Paused music still counts as playing here, as SDL_mixer does not look at the pause state.
bool Audio::musicPlaying() const {
    return state_->open && Mix_PlayingMusic() != 0;
}
const std::string& Audio::musicName() const {
    return state_->musicName;
}

void Audio::SetEffectsVolume(float volume) {
    state_->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    state_->ApplyVolumes();
}

void Audio::SetMusicVolume(float volume) {
    state_->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    state_->ApplyVolumes();
}

float Audio::effectsVolume() const {
    return state_->effectsVolume;
}
float Audio::musicVolume() const {
    return state_->musicVolume;
}

void Audio::SetEffectsMuted(bool muted) {
    state_->effectsMuted = muted;
    state_->ApplyVolumes();
}

void Audio::SetMusicMuted(bool muted) {
    state_->musicMuted = muted;
    state_->ApplyVolumes();
}

bool Audio::effectsMuted() const {
    return state_->effectsMuted;
}
bool Audio::musicMuted() const {
    return state_->musicMuted;
}

void Audio::Pause() {
    // Recorded even without an open mixer, so paused() reflects the last request either way.
    state_->paused = true;
    if (!state_->open)
        return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Audio::Resume() {
    state_->paused = false;
    if (!state_->open)
        return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

bool Audio::paused() const {
    return state_->paused;
}

// Refers to the live list, which grows with each started effect until ClearPlayed empties it; copy
// it to keep a snapshot.
const std::vector<std::string>& Audio::playedEffects() const {
    return state_->played;
}
void Audio::ClearPlayed() {
    state_->played.clear();
}

}  // namespace el::backend
