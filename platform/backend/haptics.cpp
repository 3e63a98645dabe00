/*
 * Records haptic calls and plays them as rumble on the first device that supports it. Haptics and
 * the players it prepares share one state object, which the kit owns and the players hold only
 * weakly. Both ways of playing append to the record first and then ask for a rumble, so the record
 * fills up without a device too.
 */
#include "platform/backend/haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace el::backend {
namespace internal {

struct HapticsState {
    SDL_Haptic* device = nullptr;
    bool subsystem = false;
    std::vector<HapticCall> calls;

    // Does nothing without a device. The length has a floor of 0.01 s, so even an empty pattern
    // asks for 10 ms.
    void Rumble(float intensity, float seconds) {
        if (device)
            SDL_HapticRumblePlay(device, std::clamp(intensity, 0.0f, 1.0f),
                                 static_cast<Uint32>(std::lround(std::max(seconds, 0.01f) * 1000)));
    }
};

}  // namespace internal

Haptics::Haptics() : state_(std::make_shared<internal::HapticsState>()) {
    auto& s = *state_;
    s.subsystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!s.subsystem)
        return;
    // Stops at the first device that can rumble; one that opens but can't is closed again before
    // the next is tried.
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            s.device = h;
        else if (h)
            SDL_HapticClose(h);
    }
}

// The device must be closed while its subsystem still runs.
Haptics::~Haptics() {
    if (state_->device)
        SDL_HapticClose(state_->device);
    if (state_->subsystem)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// Clamping comes first, so the record holds the values played. Sharpness 0 gives 50 ms, 0.5 gives
// 35 ms and 1 gives 20 ms.
void Haptics::PlayTransient(float intensity, float sharpness) {
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    state_->calls.push_back({HapticCall::Kind::Transient, {}, intensity, sharpness});
    // A sharper tap is a shorter one.
    state_->Rumble(intensity, 0.05f - 0.03f * sharpness);
}

FeedbackPlayer Haptics::Prepare(std::string name, std::vector<HapticPulse> pulses) {
    FeedbackPlayer player;
    player.state_ = state_;
    player.name_ = std::move(name);
    player.pulses_ = std::move(pulses);
    return player;
}

void FeedbackPlayer::Play() const {
    auto state = state_.lock();
    if (!state)
        return;
    float peak = 0, sharp = 0, end = 0;
    // Reduces the pattern to its strongest pulse and its latest end. Pulses of 0.03 s at 0 s
    // (intensity 0.5) and at 0.1 s (0.8) give 0.8 for 0.13 s. On equal intensity the later pulse's
    // sharpness wins.
    for (const HapticPulse& p : pulses_) {
        if (p.intensity >= peak) {
            peak = p.intensity;
            sharp = p.sharpness;
        }
        end = std::max(end, p.time + p.duration);
    }
    state->calls.push_back({HapticCall::Kind::Player, name_, peak, sharp});
    // A desktop rumble motor can't follow a pattern; one rumble as long as the pattern stands in.
    state->Rumble(peak, end);
}

bool Haptics::hasRumble() const {
    return state_->device != nullptr;
}
const std::vector<HapticCall>& Haptics::calls() const {
    return state_->calls;
}
void Haptics::ClearCalls() {
    state_->calls.clear();
}

}  // namespace el::backend
