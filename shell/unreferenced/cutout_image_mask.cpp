/*
 * Draws the image with a cached copy of its material whose stencil test is inverted, and sets its
 * mask interaction to match.
 */
#include "shell/unreferenced/cutout_image_mask.h"

namespace el::Quorvan {

void CutoutImageMask::Awake() {
    ui::Image::Awake();
    maskInteraction = ui::MaskInteraction::VisibleOutsideMask;
}

std::shared_ptr<const UiMaterial> CutoutImageMask::materialForRendering() {
    std::shared_ptr<const UiMaterial> base = material;
    if (!base) {
        // Kept between calls, since a new default each time would fail the pointer check in
        // GetModifiedMaterial and force another copy.
        if (!defaultMaterial_) {
            auto standard = std::make_shared<UiMaterial>();
            standard->name = "Default UI Material";
            defaultMaterial_ = std::move(standard);
        }
        base = defaultMaterial_;
    }
    return GetModifiedMaterial(base);
}

std::shared_ptr<const UiMaterial> CutoutImageMask::GetModifiedMaterial(
    const std::shared_ptr<const UiMaterial>& baseMaterial) {
    if (!baseMaterial)
        return nullptr;
    // The base can be edited in place through another pointer, so its value is compared too.
    if (copy_ && base_ == baseMaterial && baseSeen_ == *baseMaterial)
        return copy_;
    base_ = baseMaterial;
    baseSeen_ = *baseMaterial;
    copy_ = std::make_shared<UiMaterial>(*baseMaterial);
    copy_->SetFloat(kStencilCompProperty, kStencilNotEqual);
    ++copiesMade_;
    return copy_;
}

}  // namespace el::Quorvan
