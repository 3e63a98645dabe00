#pragma once
// Two ways to hide parts of a subtree:
//  - RectMask2D clips children to its rectangle (the clip stack; cheap, used by scroll views);
//  - Mask uses the shape of the graphic on its object: children draw only inside it, or, with
//    maskInteraction VisibleOutsideMask, only outside it (a cut-out). The renderer emulates the
//    stencil with offscreen layers.
// Both also limit pointer hits to what they let through.
#include "platform/core/component.h"

namespace el::ui {

class RectMask2D : public Component {};
using RectMask = RectMask2D;

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace el::ui
