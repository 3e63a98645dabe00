/*
 * Converts local rectangles into coloured, textured pixel quads for graphics, and requests a
 * layout rebuild when a graphic is enabled or disabled.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_rebuilder.h"

namespace el::ui {

void DrawContext::Quad(const el::backend::Texture* texture, const Rect& local, float u0, float v0, float u1,
                       float v1, Color c) const {
    el::backend::Rgba8 rgba = Final(c);
    // Corners go round from the top-left. Local y points up while texture v points down, so yMax
    // is paired with v0.
    PaintVertex q[4] = {
        {ToPixels({local.xMin(), local.yMax()}), rgba, {u0, v0}},
        {ToPixels({local.xMax(), local.yMax()}), rgba, {u1, v0}},
        {ToPixels({local.xMax(), local.yMin()}), rgba, {u1, v1}},
        {ToPixels({local.xMin(), local.yMin()}), rgba, {u0, v1}},
    };
    painter.DrawQuad(texture, q);
}

el::backend::RectF DrawContext::PixelBounds(const Rect& local) const {
    // Rotation can put any corner at an extreme, and ToPixels flips y, so minimum and maximum are
    // taken after conversion.
    el::backend::Vec2 c[4] = {ToPixels({local.xMin(), local.yMin()}), ToPixels({local.xMin(), local.yMax()}),
                              ToPixels({local.xMax(), local.yMax()}), ToPixels({local.xMax(), local.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Painter::DrawQuad(const el::backend::Texture* texture, const PaintVertex (&corners)[4]) {
    // Two triangles share the diagonal from corner 0 to corner 2, which requires the corners to be
    // in order around the quad.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, corners, kIndices);
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

void Graphic::Awake() {
    RectOf(gameObject());
}

void Graphic::OnEnable() {
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
    // While the scene is not loaded, no rebuild is requested.
    if (gameObject().scene().isLoaded())
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

}  // namespace el::ui
