/*
 * Sizes an icon to its picture's proportions. Awake measures the box unless the size is fixed, and
 * ToNativeSize works from that stored size, not the current one, so a series of pictures does not
 * shrink the icon step by step.
 */
#include "shell/widgets/icon_resize.h"

#include "platform/core/log.h"

namespace el {

ui::Image* IconResize::Target() {
    if (!image) {
        if (auto* own = GetComponent<ui::Image>())
            image = own->SelfRef<ui::Image>();
    }
    return image.get();
}

void IconResize::Awake() {
    if (fixedSize)
        return;
    if (ui::Image* target = Target())
        size = target->rectTransform().rect().size();
}

void IconResize::SetSprite(const ui::Sprite& sprite) {
    if (ui::Image* target = Target())
        target->SetSprite(sprite);
    ToNativeSize(sprite);
}

void IconResize::ToNativeSize(const ui::Sprite& sprite) {
    ui::Image* target = Target();
    if (target == nullptr)
        return;
    float w = sprite.width();
    float h = sprite.height();
    // Written as negations so that NaN is refused along with zero and negative sizes, before the
    // divisions below.
    if (!(w > 0) || !(h > 0)) {
        Log::Warning("Icon picture has no size, box left as it is: " + gameObject().Path());
        return;
    }
    ui::RectTransform& rect = target->rectTransform();
    // The longer side fills the box: with a size of 80 by 80, a 200 by 100 picture becomes 80 by
    // 40. A square one takes the other branch.
    if (w > h) {
        rect.SetSizeWithCurrentAnchors(0, size.x);
        rect.SetSizeWithCurrentAnchors(1, h * size.x / w);
    } else {
        rect.SetSizeWithCurrentAnchors(1, size.y);
        rect.SetSizeWithCurrentAnchors(0, w * size.y / h);
    }
}

void IconResize::SetMaterial(std::shared_ptr<UiMaterial> material) {
    ui::Image* target = Target();
    if (target == nullptr)
        return;
    target->material = std::move(material);
}

}  // namespace el
