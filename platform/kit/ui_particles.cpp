/*
 * Throws bursts of small images out of a UI element, either flying to a target or spraying in a
 * cone under gravity. Emit records a burst and launches its particles, each driven by its own
 * tween that feeds elapsed seconds to a placing function. When that tween completes, Land takes
 * the image back for reuse, counts the arrival and raises the events once the burst's books are
 * settled. Stop ends everything early without events.
 */
#include "platform/kit/ui_particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_object.h"
#include "platform/kit/tween_system.h"

namespace el {
namespace {

// Quadratic curve from a to b, pulled towards c: at t = 0.5 it weighs a, c and b by 0.25, 0.5 and
// 0.25.
ui::Vector2 Bezier(ui::Vector2 a, ui::Vector2 c, ui::Vector2 b, float t) {
    float u = 1 - t;
    return a * (u * u) + c * (2 * u * t) + b * (t * t);
}

// True for a handle that was never given an object (as opposed to one whose object is gone).
template <class T>
bool NeverSet(const Ref<T>& ref) {
    // An expired weak pointer still has its control block, while one never set has none. Ordering
    // equal to an empty pointer in both directions therefore means never set; a plain null test
    // could not tell the two apart.
    std::weak_ptr<T> empty;
    return !ref.weak().owner_before(empty) && !empty.owner_before(ref.weak());
}

}  // namespace

float UIParticleEmitter::Random(float a, float b) {
    // Seeding waits for the first draw, so a seed assigned after construction still counts.
    if (!seeded_) {
        rng_.seed(seed);
        seeded_ = true;
    }
    if (b < a)
        std::swap(a, b);
    // The distribution excludes its upper bound; moving that up by one float step lets b itself
    // come up and keeps the range from being empty when a equals b.
    return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1))(rng_);
}

void UIParticleEmitter::OnEnable() {
    if (playOnEnable)
        Play();
}

void UIParticleEmitter::SetEmitterPosition(ui::Vector3 world) {
    rectTransform().SetPosition(world);
}

// The result is in the emitter's own space, where its child images are placed. A live target
// object wins over targetPosition.
ui::Vector2 UIParticleEmitter::TargetLocal() const {
    ui::Vector3 world = targetPosition;
    if (auto* t = target.get())
        world = t->position();
    return ui::RectOf(gameObject()).InverseTransformPoint(world);
}

// Hands out a hidden image in either case: spares were deactivated when they were put back. Spares
// destroyed in the meantime are dropped on the way.
ui::Image& UIParticleEmitter::TakeImage() {
    while (!spare_.empty()) {
        Ref<ui::Image> ref = spare_.back();
        spare_.pop_back();
        if (auto* image = ref.get())
            return *image;
    }
    auto& rect = ui::CreateUiObject(gameObject(), "Particle");
    auto& image = rect.gameObject().AddComponent<ui::Image>();
    image.raycastTarget = false;  // particles never take a press meant for what lies below
    rect.gameObject().SetActive(false);
    return image;
}

void UIParticleEmitter::Play(std::function<void()> onFirst, std::function<void()> onLast) {
    Emit(count, std::move(onFirst), std::move(onLast));
}

void UIParticleEmitter::Emit(int particles, std::function<void()> onFirst, std::function<void()> onLast) {
    // An empty flight burst still calls both handlers, at once, so a caller waiting for the last
    // arrival is not left hanging. The emitter's own events are not raised.
    if (particles <= 0) {
        if (motion == ParticleMotion::Flight) {
            if (onFirst)
                onFirst();
            if (onLast)
                onLast();
        }
        return;
    }
    Burst burst;
    // Particles refer to their burst by id, because entries of bursts_ move when the vector grows
    // or an earlier one is erased.
    burst.id = nextBurst_++;
    burst.total = particles;
    burst.onFirst = std::move(onFirst);
    burst.onLast = std::move(onLast);
    bursts_.push_back(std::move(burst));
    if (target || NeverSet(target))
        lastTarget_ = TargetLocal();
    // The reference to the last burst holds only as long as Launch adds nothing to bursts_.
    for (int i = 0; i < particles; ++i)
        Launch(i, particles, bursts_.back());
}

void UIParticleEmitter::Launch(int index, int particles, Burst& burst) {
    ui::Image& image = TakeImage();
    // Capping the draw at 0.999 keeps the index in range: with 4 sprites the highest product is
    // 3.996, which gives index 3.
    if (!sprites.empty())
        image.SetSprite(sprites[static_cast<std::size_t>(Random(0, 0.999f) * sprites.size())]);
    ui::Color tint = colors.empty() ? ui::Color::White()
                                    : colors[static_cast<std::size_t>(Random(0, 0.999f) * colors.size())];
    image.SetColor(tint);
    ui::RectTransform& rect = image.rectTransform();
    // Variation only shrinks: 0.3 gives factors from 0.7 to 1.
    float sizeFactor = 1 - Random(0, std::clamp(sizeVariation, 0.0f, 1.0f));
    // A reused image still carries the end scale or rotation of its last run, so the whole
    // transform is set afresh.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(particleSize * sizeFactor);
    rect.SetLocalScale({1, 1, 1});
    rect.SetRotation(0);
    rect.SetLocalPosition({0, 0, 0});

    auto particle = std::make_unique<Particle>();
    particle->image = image.SelfRef<ui::Image>();
    particle->burst = burst.id;
    Particle* self = particle.get();
    ui::Image* img = &image;
    int burstId = burst.id;
    // Spreads the launches evenly with both ends included: 5 particles over 1 second start at 0,
    // 0.25, 0.5, 0.75 and 1. A lone particle starts at once, which also avoids dividing by zero.
    double delay = particles > 1 ? emitDuration * index / (particles - 1) : 0;

    // Paths start where the emitter stood at launch, even if it is moved for the next burst.
    ui::Vector3 originWorld = rectTransform().position();
    ui::RectTransform* emitter = &rectTransform();
    // Converted anew on each call, because the images are children of the emitter and would
    // otherwise be carried along when it moves.
    auto origin = [emitter, originWorld] { return emitter->InverseTransformPoint(originWorld); };

    double duration = 0;
    std::function<void(float)> place;
    if (motion == ParticleMotion::Flight) {
        float angle = Random(0, 2 * std::numbers::pi_v<float>);
        // The square root spreads points evenly over the disc; a plain draw would crowd them at
        // the centre.
        float radius = spread * std::sqrt(Random(0, 1));
        ui::Vector2 burstOffset{std::cos(angle) * radius, std::sin(angle) * radius};
        float burstSecs = std::max(0.0f, burstTime);
        // The lower limit keeps the division by flightSecs valid. A burst time of 0 needs none, as
        // the first branch below is then not entered.
        float flightSecs = std::max(0.01f, Random(flightTimeMin, flightTimeMax));
        float bend = Random(-curve, curve);
        duration = burstSecs + flightSecs;
        place = [this, img, origin, burstOffset, burstSecs, flightSecs, bend](float t) {
            ui::RectTransform& r = img->rectTransform();
            ui::Vector2 start = origin();
            ui::Vector2 burstPoint = start + burstOffset;
            if (t < burstSecs) {
                r.SetLocalPosition(ui::Vector3(start + burstOffset * burstEase(t / burstSecs)));
                return;
            }
            // The target is read every frame (a counter may move while coins fly to it); one that
            // is gone keeps its last place.
            if (target || NeverSet(target))
                lastTarget_ = TargetLocal();
            ui::Vector2 goal = lastTarget_;
            float u = std::clamp((t - burstSecs) / flightSecs, 0.0f, 1.0f);
            ui::Vector2 path = goal - burstPoint;
            // As long as the path itself, so bend is a fraction of the distance: over 200 units a
            // bend of 0.2 puts the control point 40 to the side, and the curve bulges by 20.
            ui::Vector2 normal{-path.y, path.x};
            ui::Vector2 control = burstPoint + path * 0.5f + normal * bend;
            r.SetLocalPosition(ui::Vector3(Bezier(burstPoint, control, goal, flightEase(u))));
            // Scale follows plain time, not the flight ease: with endScale 0.5 it is 0.75 halfway.
            float s = 1 + (endScale - 1) * u;
            r.SetLocalScale({s, s, 1});
        };
    } else {
        float half = coneDegrees * 0.5f * std::numbers::pi_v<float> / 180;
        // Centred on the positive y axis: a cone of 60 degrees gives directions from 60 to 120
        // degrees.
        float direction = std::numbers::pi_v<float> / 2 + Random(-half, half);
        float speed = Random(speedMin, speedMax);
        ui::Vector2 velocity{std::cos(direction) * speed, std::sin(direction) * speed};
        float spin = Random(spinMin, spinMax);
        float life = std::max(0.01f, Random(lifetimeMin, lifetimeMax));
        // With a life of 2 and a fraction of 0.25, fading begins at 1.5 and opacity is halved at
        // 1.75.
        float fadeFrom = life * (1 - std::clamp(fadeFraction, 0.0f, 1.0f));
        ui::Vector2 g = gravity;
        float alpha = tint.a;
        duration = life;
        place = [img, origin, velocity, spin, life, fadeFrom, g, alpha](float t) {
            ui::RectTransform& r = img->rectTransform();
            // Computed from the time since launch rather than step by step, so the frame rate does
            // not change the path.
            r.SetLocalPosition(ui::Vector3(origin() + velocity * t + g * (0.5f * t * t)));
            r.SetRotation(spin * t);
            float a = t <= fadeFrom ? 1 : 1 - (t - fadeFrom) / std::max(1e-4f, life - fadeFrom);
            // Multiplies the alpha noted at launch; using the image's current alpha would compound
            // the fade from frame to frame.
            img->SetColor(img->color().WithAlpha(alpha * std::clamp(a, 0.0f, 1.0f)));
        };
    }

    auto clock = std::make_shared<float>(0.0f);
    // End value and duration are the same number and the ease is linear, so the value is the
    // particle's age in seconds. The callbacks hold raw pointers: binding to the image and linking
    // to the emitter stop the tween once either is gone.
    particle->tween = DOTo<float>(
                          image, [clock] { return *clock; },
                          [clock, place](const float& t) {
                              *clock = t;
                              place(t);
                          },
                          static_cast<float>(duration), duration)
                          .SetEase(Ease::Linear)
                          .SetDelay(delay)
                          .SetUpdate(ignoreTimeScale)
                          .SetLink(*this)
                          .OnStart([img] { img->gameObject().SetActive(true); })
                          .OnComplete([this, burstId, self] { Land(burstId, self); });
    particles_.push_back(std::move(particle));
}

void UIParticleEmitter::Land(int burstId, Particle* particle) {
    if (auto* image = particle->image.get()) {
        image->gameObject().SetActive(false);
        spare_.push_back(particle->image);
    }
    // Destroys the particle, so its image had to be put back first and the pointer must not be
    // used below.
    std::erase_if(particles_, [particle](const std::unique_ptr<Particle>& p) { return p.get() == particle; });
    auto it =
        std::find_if(bursts_.begin(), bursts_.end(), [burstId](const Burst& b) { return b.id == burstId; });
    if (it == bursts_.end())
        return;
    ++it->landed;
    // Both are true for a burst of one, which then raises first, last and finished in that order.
    bool first = it->landed == 1, last = it->landed >= it->total;
    bool flight = motion == ParticleMotion::Flight;
    // Copied out because the burst may be erased before they are called.
    std::function<void()> onFirst = first ? it->onFirst : nullptr;
    std::function<void()> onLast = last ? it->onLast : nullptr;
    if (last)
        bursts_.erase(it);
    // Events last: a handler may start the next burst or destroy the emitter.
    if (flight && first) {
        firstArrived.Invoke();
        if (onFirst)
            onFirst();
    }
    if (last) {
        if (flight) {
            lastArrived.Invoke();
            if (onLast)
                onLast();
        }
        finished.Invoke();
    }
}

void UIParticleEmitter::Stop() {
    for (auto& p : particles_) {
        // Killed without completing, so Land does not run for it. This must precede the clear
        // below, since the tween's completion holds a raw pointer to the particle.
        p->tween.Kill();
        if (auto* image = p->image.get()) {
            image->gameObject().SetActive(false);
            spare_.push_back(p->image);
        }
    }
    particles_.clear();
    bursts_.clear();
}

bool UIParticleEmitter::IsPlaying() const {
    // True from Emit until the last landing, so also while particles still wait out their launch
    // delay.
    return !bursts_.empty();
}

int UIParticleEmitter::ParticlesInFlight() const {
    return static_cast<int>(particles_.size());
}

}  // namespace el
