#pragma once
// Anything the canvas draws. A graphic has a colour, takes pointer hits when raycastTarget is set,
// and draws itself through the painter in canvas order.
#include <memory>
#include "platform/core/component.h"

#include "platform/ui/material.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_service.h"

namespace el::ui {

class Canvas;

// Where a graphic inside a stencil-style Mask shows: inside the mask's shape (the usual case) or
// only outside it (a cut-out: an overlay with a hole where the mask is).
enum class MaskInteraction { VisibleInsideMask, VisibleOutsideMask };

// What a graphic's Draw gets: its geometry, the alpha it inherits from canvas groups and helpers to
// turn its own coordinates into target pixels.
struct DrawContext {
    Painter& painter;
    RectGeometry geometry;
    float alpha = 1;         // product of the canvas groups above
    float screenHeight = 0;  // to flip y-up screen space into y-down target pixels
    float scaleFactor = 1;   // target pixels per canvas unit (text renders at this density)
    TextService* text = nullptr;
    // Drawing a mask's shape: only coverage counts, so colours come out opaque white.
    bool maskShape = false;
    // The graphic's material, if it has one: its colour multiplies, its grey-scale switch greys.
    const Material* material = nullptr;

    el::backend::Vec2 ToPixels(Vector2 local) const {
        Vector2 s = geometry.toScreen.Apply(local);
        return {s.x, screenHeight - s.y};
    }
    el::backend::Rgba8 Final(Color c) const {
        if (maskShape)
            return el::backend::Rgba8{255, 255, 255, 255};
        if (material != nullptr) {
            const Color& m = material->color;
            c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
            if (material->greyscale)
                c = c.Grey();
        }
        return c.WithAlpha(c.a * alpha).ToRgba8();
    }
    // A quad over a local rectangle; uv is given in texture space (y down): u0,v0 at the top-left.
    void Quad(const el::backend::Texture* texture, const Rect& local, float u0, float v0, float u1, float v1,
              Color color) const;
    // Axis-aligned bounds of a local rectangle in target pixels.
    el::backend::RectF PixelBounds(const Rect& local) const;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // A multiplier on top of the colour, driven by selectables' state tints.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

    bool raycastTarget = true;
    MaskInteraction maskInteraction = MaskInteraction::VisibleInsideMask;
    // None: the canvas's plain drawing.
    std::shared_ptr<Material> material;

    RectTransform& rectTransform() const { return RectOf(gameObject()); }
    Canvas* canvas() const;

    virtual void Draw(const DrawContext& /*context*/) {}
    // Whether a point (in the graphic's own space, already inside its rectangle) takes the hit.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

    // Asks for a layout pass over the layout root above this graphic (its size changed).
    void SetLayoutDirty();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

}  // namespace el::ui
