#pragma once
// Puts a picture into an image and sizes the image to a box keeping the picture's aspect: a picture
// wider than tall takes the box's width, any other the box's height. Only the size changes; the
// position and anchors stay.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"
#include "shell/widgets/ui_material.h"

namespace el {

class IconResize : public Component {
public:
    // --- scene data
    Ref<ui::Image> image;  // the image on this object when not set
    // Off: the box is the image's size when it wakes.
    bool fixedSize = false;
    ui::Vector2 size{100, 100};

    void SetSprite(const ui::Sprite& sprite);
    // A picture without a size (none at all, or zero wide or high) leaves the image's size alone.
    void ToNativeSize(const ui::Sprite& sprite);
    void SetMaterial(std::shared_ptr<UiMaterial> material);

protected:
    void Awake() override;

private:
    ui::Image* Target();
};

}  // namespace el
