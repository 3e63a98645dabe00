#pragma once
// The haptics kit on a desktop: every call is recorded (tests read the record) and, where a
// device with a rumble motor is attached, felt as a short rumble.
#include <memory>
#include <string>
#include <vector>

namespace el::backend {

struct HapticPulse {
    float time = 0;  // seconds from the start of the pattern
    float intensity = 0.5f;
    float sharpness = 0.5f;
    float duration = 0.03f;
};

struct HapticCall {
    enum class Kind { Transient, Player };
    Kind kind = Kind::Transient;
    std::string player;  // the feedback player's name
    float intensity = 0;
    float sharpness = 0;
};

namespace internal {
struct HapticsState;
}

// A prepared pattern (a card flip) that plays on demand. Outliving the kit makes Play do nothing.
class FeedbackPlayer {
public:
    FeedbackPlayer() = default;
    const std::string& name() const { return name_; }
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    bool valid() const { return !state_.expired(); }
    void Play() const;

private:
    friend class Haptics;
    std::weak_ptr<internal::HapticsState> state_;
    std::string name_;
    std::vector<HapticPulse> pulses_;
};

class Haptics {
public:
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Intensity and sharpness from 0 to 1.
    void PlayTransient(float intensity, float sharpness);
    void Light() { PlayTransient(0.1f, 0.5f); }
    void Medium() { PlayTransient(0.2f, 0.5f); }
    FeedbackPlayer Prepare(std::string name, std::vector<HapticPulse> pulses);

    bool hasRumble() const;
    const std::vector<HapticCall>& calls() const;
    void ClearCalls();

private:
    std::shared_ptr<internal::HapticsState> state_;
};

}  // namespace el::backend
