#pragma once
// Particles for the canvas: an emitter that throws N small images from where it stands. In a flight
// (coins, tickets) every particle bursts out around the emitter and then flies along a bent path to a
// target, which raises one event when the first particle lands and one when the last has; in a
// confetti burst the pieces are thrown up and fall under gravity, spinning and fading.
//
// Particles are children of the emitter and move on the tween system (the animate phase of the frame).
// They keep flying while the emitter is hidden, so a flight always ends with its events; destroying the
// emitter ends its flights without them.
#include <functional>
#include <random>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"
#include "platform/kit/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace el {

enum class ParticleMotion {
    Flight,    // to the target
    Confetti,  // thrown up, falling
};

class UIParticleEmitter : public Component {
public:
    // --- look: one sprite and one tint are drawn per particle (no sprite: a plain rectangle)
    std::vector<ui::Sprite> sprites;
    std::vector<ui::Color> colors;
    ui::Vector2 particleSize{64, 64};
    float sizeVariation = 0;  // each particle's size times a random factor in [1 - v, 1]
    int count = 10;
    ParticleMotion motion = ParticleMotion::Flight;
    bool playOnEnable = false;
    bool ignoreTimeScale = false;
    unsigned seed = 1;  // the same seed throws the same particles

    // --- flight
    Ref<ui::RectTransform> target;  // where particles fly; absent: targetPosition (world)
    ui::Vector3 targetPosition{};
    float emitDuration = 0.3f;  // particles set off one after another over this time
    float spread = 120;         // radius of the first burst around the emitter, canvas units
    float burstTime = 0.25f;
    float flightTimeMin = 0.45f;
    float flightTimeMax = 0.7f;
    float curve = 0.35f;  // sideways bend of the path, as a fraction of its length
    float endScale = 0.7f;
    EaseCurve burstEase = Ease::OutQuad;
    EaseCurve flightEase = Ease::InQuad;

    // --- confetti
    float speedMin = 700;
    float speedMax = 1400;
    float coneDegrees = 100;  // around straight up
    ui::Vector2 gravity{0, -1800};
    float spinMin = -540;  // degrees per second
    float spinMax = 540;
    float lifetimeMin = 1.2f;
    float lifetimeMax = 1.8f;
    float fadeFraction = 0.35f;  // the last part of the lifetime fades out

    // Raised once per burst, first landing before last (flights only).
    Event<> firstArrived;
    Event<> lastArrived;
    // Every particle of a burst is done (landed, or a confetti piece faded out).
    Event<> finished;

    ui::RectTransform& rectTransform() { return ui::RectOf(gameObject()); }
    // Moves the emitter (its pivot) to a world position; the next burst starts there.
    void SetEmitterPosition(ui::Vector3 world);

    // Throws `count` particles. The callbacks belong to this burst only and run once each; with no
    // particles to throw both run at once.
    void Play(std::function<void()> onFirst = {}, std::function<void()> onLast = {});
    // The same with a particle count of its own.
    void Emit(int particles, std::function<void()> onFirst = {}, std::function<void()> onLast = {});
    // Removes every particle at once; their bursts end without events.
    void Stop();
    bool IsPlaying() const;
    int ParticlesInFlight() const;

protected:
    void OnEnable() override;

private:
    struct Particle {
        Ref<ui::Image> image;
        Tween tween;
        int burst = 0;
    };
    struct Burst {
        int id = 0;
        int total = 0;
        int landed = 0;
        std::function<void()> onFirst, onLast;
    };

    ui::Image& TakeImage();
    void Launch(int index, int particles, Burst& burst);
    void Land(int burstId, Particle* particle);
    ui::Vector2 TargetLocal() const;
    float Random(float a, float b);

    std::vector<std::unique_ptr<Particle>> particles_;
    std::vector<Ref<ui::Image>> spare_;
    std::vector<Burst> bursts_;
    int nextBurst_ = 1;
    std::mt19937 rng_;
    bool seeded_ = false;
    ui::Vector2 lastTarget_{};
};

}  // namespace el
