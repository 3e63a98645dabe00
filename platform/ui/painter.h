#pragma once
// The drawing surface the canvas draws onto: textured triangles, a clip stack and offscreen layers
// for masks. Coordinates are target pixels with y pointing down, as the backend's renderer uses.
// The real window adapts the backend renderer to it; tests may record the calls instead.
#include <functional>
#include <span>

#include "platform/backend/geometry.h"
#include "platform/backend/texture.h"

namespace el::ui {

struct PaintVertex {
    el::backend::Vec2 position;  // target pixels, y down
    el::backend::Rgba8 color;
    el::backend::Vec2 uv;  // 0..1 across the whole texture
};

class Painter {
public:
    virtual ~Painter() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Triangles, three indices each; without a texture the vertex colours fill them.
    virtual void DrawTriangles(const el::backend::Texture* texture, std::span<const PaintVertex> vertices,
                               std::span<const int> indices) = 0;
    // Four corners in order top-left, top-right, bottom-right, bottom-left (on screen). Painters may
    // take a faster path for rectangles; the default splits into two triangles.
    virtual void DrawQuad(const el::backend::Texture* texture, const PaintVertex (&corners)[4]);

    // Clip rectangles nest: each push intersects with the current clip.
    virtual void PushClip(el::backend::RectI rect) = 0;
    virtual void PopClip() = 0;

    // Masks: drawing goes into a transparent layer until PopLayer, which draws the mask's shape
    // through `drawShape`, keeps the layer where the shape is opaque (or, with keepOutside, where it
    // is transparent) and composites the result onto what lies below.
    virtual void PushLayer() = 0;
    virtual void PopLayer(const std::function<void()>& drawShape, bool keepOutside) = 0;

    // While on, pictures are drawn as their luminance (a graphic with a grey-scale material); the
    // canvas colours its vertices grey itself.
    void SetGreyscale(bool on) { greyscale_ = on; }
    bool greyscale() const { return greyscale_; }

protected:
    bool greyscale_ = false;
};

}  // namespace el::ui
