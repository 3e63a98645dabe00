#pragma once
// A picture for an image: a texture, the part of it to show, and nine-slice borders.
#include "platform/backend/geometry.h"
#include "platform/backend/texture.h"

namespace el::ui {

struct Sprite {
    el::backend::Texture texture;
    el::backend::RectF rect;     // texels, y down; empty: the whole texture
    el::backend::Insets border;  // texels kept unstretched by sliced images (left, top, right, bottom)
    float pixelsPerUnit = 100;   // texels per canvas unit, times 100 (100: one texel per unit)

    bool valid() const { return texture.valid(); }
    explicit operator bool() const { return valid(); }
    el::backend::RectF area() const {
        if (rect.Empty() && texture.valid())
            return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
        return rect;
    }
    float width() const { return area().w; }
    float height() const { return area().h; }

    static Sprite FromTexture(el::backend::Texture texture, el::backend::Insets border = {},
                              float pixelsPerUnit = 100) {
        Sprite s;
        s.texture = std::move(texture);
        s.border = border;
        s.pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    bool SameAs(const Sprite& o) const {
        return texture.SameAs(o.texture) && rect == o.rect && border == o.border &&
               pixelsPerUnit == o.pixelsPerUnit;
    }
};

}  // namespace el::ui
