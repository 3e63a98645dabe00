#pragma once
// A drawing material as scene data names it: a colour, a grey-scale switch and named shader settings
// ("_StencilComp"). The canvas draws a graphic with the material it carries.
#include "platform/ui/material.h"

namespace el {

using UiMaterial = ui::Material;

}  // namespace el
