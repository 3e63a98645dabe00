#include "shell/unreferenced/simple_quor_vfx.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace el::Quorvan::SimpleQuorVFX {
namespace {

Co<> Flash(Engine* engine, std::shared_ptr<UiMaterial> material, ui::Color oldColor, ui::Color targetColor,
           float intensity, float duration) {
    float timer = duration;
    // The flash holds while its alpha stays full: an intensity of 1 or less shows for one step, a
    // stronger one for the part of the duration in which intensity x the time left stays at 1 or more.
    do {
        float dt = static_cast<float>(engine->time().deltaTime);
        timer -= dt;
        float k = intensity * std::clamp(duration > 0 ? timer / duration : 0.0f, 0.0f, 1.0f);
        material->color = {targetColor.r * k, targetColor.g * k, targetColor.b * k, targetColor.a * k};
        double wait = std::floor(dt * 1000.0f) / 1000.0;  // whole milliseconds
        co_await WaitRealtime{wait};
    } while (material->color.a >= 1);
    material->color = oldColor;
}

}  // namespace

void PlayGotHitFX(Component& owner, std::shared_ptr<UiMaterial> targetMaterial, ui::Color oldColor,
                  float blinkIntensity, float blinkDuration) {
    ChangeMaterial(owner, std::move(targetMaterial), oldColor, ui::Color::White(), blinkIntensity,
                   blinkDuration);
}

void ChangeMaterial(Component& owner, std::shared_ptr<UiMaterial> targetMaterial, ui::Color oldColor,
                    ui::Color targetColor, float blinkIntensity, float blinkDuration) {
    if (!targetMaterial || !owner.isActiveAndEnabled())
        return;
    owner.StartCoroutine(Flash(&owner.engine(), std::move(targetMaterial), oldColor, targetColor,
                               blinkIntensity, blinkDuration));
}

}  // namespace el::Quorvan::SimpleQuorVFX
