#pragma once
// An image that draws only outside the masks above it: a dark overlay with a hole where the mask
// is. Its drawing material is the base material with the stencil test inverted ("_StencilComp" 6,
// draw where the stencil differs); the copy is made once per base material and reused for every
// request until the base changes.
#include <memory>

#include "platform/ui/image.h"
#include "shell/widgets/ui_material.h"

namespace el::Quorvan {

class CutoutImageMask : public ui::Image {
public:
    static constexpr const char* kStencilCompProperty = "_StencilComp";
    static constexpr float kStencilNotEqual = 6;

    // The material the image draws with: its own (the graphic's material) or the
    // default, as a cut-out.
    std::shared_ptr<const UiMaterial> materialForRendering();
    std::shared_ptr<const UiMaterial> GetModifiedMaterial(
        const std::shared_ptr<const UiMaterial>& baseMaterial);
    // Copies made so far (one per base material, or per change of it).
    int copiesMade() const { return copiesMade_; }

protected:
    void Awake() override;

private:
    std::shared_ptr<const UiMaterial> defaultMaterial_;
    std::shared_ptr<const UiMaterial> base_;
    UiMaterial baseSeen_;  // the base as it was when the copy was made
    std::shared_ptr<UiMaterial> copy_;
    int copiesMade_ = 0;
};

}  // namespace el::Quorvan
