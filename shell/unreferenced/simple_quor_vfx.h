#pragma once
// A colour flash of a material (a hit): the colour drops from the flash colour times the intensity
// back to nothing over the duration, then the material's own colour returns. It runs on the owner's
// frame loop without blocking the caller and stops with the owner.
#include <memory>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"
#include "shell/widgets/ui_material.h"

namespace el::Quorvan::SimpleQuorVFX {

void PlayGotHitFX(Component& owner, std::shared_ptr<UiMaterial> targetMaterial, ui::Color oldColor,
                  float blinkIntensity, float blinkDuration);
void ChangeMaterial(Component& owner, std::shared_ptr<UiMaterial> targetMaterial, ui::Color oldColor,
                    ui::Color targetColor, float blinkIntensity, float blinkDuration);

}  // namespace el::Quorvan::SimpleQuorVFX
