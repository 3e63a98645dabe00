#pragma once
// Pictures on the canvas.
//  Image: a sprite drawn simple (stretched, optionally keeping its aspect), sliced (nine-slice
//  borders keep their size) or filled (a part of it shown: horizontally, vertically or radially
//  by fillAmount). Without a sprite it is a plain rectangle of its colour.
//  RawImage: a texture with a movable texture rectangle (uvRect, may run past 0..1 to tile).
#include "platform/ui/graphic.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/sprite.h"

namespace el::ui {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    // Texels of the sprite per canvas unit, as the canvas's reference pixels per unit see it.
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(const DrawContext& context) override;

private:
    Rect AspectRect(const Rect& r) const;
    void DrawSimple(const DrawContext& ctx, const Rect& r) const;
    void DrawSliced(const DrawContext& ctx, const Rect& r) const;
    void DrawFilled(const DrawContext& ctx, const Rect& r) const;
    void DrawRadial(const DrawContext& ctx, const Rect& r, float u0, float v0, float u1, float v1) const;

    Sprite sprite_;
};

class RawImage : public Graphic {
public:
    el::backend::Texture texture;
    // In texture units with y up, like the rectangle: (0, 0, 1, 1) shows the whole texture once.
    Rect uvRect{0, 0, 1, 1};

    void Draw(const DrawContext& context) override;
};

}  // namespace el::ui
