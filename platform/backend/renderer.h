#pragma once
// The drawing API the UI canvas builds on. Coordinates are screen (or render target) pixels,
// y down; rotations are degrees clockwise about a pivot given as a fraction of the destination.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/backend/geometry.h"
#include "platform/backend/pixel_image.h"
#include "platform/backend/texture.h"

namespace el::backend {

enum class BlendMode {
    Blend,     // ordinary alpha blending
    None,      // copy, alpha included
    Add,       // additive (glows)
    Modulate,  // multiply colour, keep the destination's alpha
    Multiply,
};

struct DrawOptions {
    Color tint = Color::White();  // multiplies the texture's colour and alpha
    float rotation = 0;           // degrees, clockwise on screen
    Vec2 pivot{0.5f, 0.5f};       // fraction of the destination rectangle
    BlendMode blend = BlendMode::Blend;
    bool flipX = false;
    bool flipY = false;
};

// Source-pixel borders of a sliced picture; the corners keep their size (times borderScale), the
// edges stretch along one axis and the centre along both.
struct NineSlice {
    Insets border;
    float borderScale = 1;  // destination pixels per source pixel of the border
    bool fillCenter = true;
};

struct Vertex {
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;  // 0..1 across the texture
};

enum class MaskMode {
    KeepInside,  // the target keeps only what lies under the mask's opaque pixels
    CutOut,      // the target loses what lies under the mask: a hole in an overlay
};

struct FrameStats {
    int drawCalls = 0;
    int culled = 0;  // draws skipped as wholly clipped or off screen
    int reused = 0;  // draws shown, wholly or in part, from the last frame's picture
};

namespace internal {
struct RendererState;
}

class Renderer {
public:
    explicit Renderer(std::shared_ptr<internal::RendererState> state);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size of what is drawn into now: the screen, or the render target on top of the stack.
    Vec2 outputSize() const;

    // Starts a frame on the screen: clears it and resets the clip and target stacks and the stats.
    void BeginFrame(Color clear = Color::Black());
    void Clear(Color color);
    void FillRect(const RectF& rect, Color color, BlendMode blend = BlendMode::Blend);
    void FillRect(const RectF& rect, Color color, const DrawOptions& options);
    void DrawTexture(const Texture& texture, const RectF& dst, const DrawOptions& options = {});
    void DrawTexture(const Texture& texture, const RectF& src, const RectF& dst,
                     const DrawOptions& options = {});
    // `src` empty means the whole texture.
    void DrawNineSlice(const Texture& texture, const RectF& src, const NineSlice& slice, const RectF& dst,
                       const DrawOptions& options = {});
    // Triangles (for radial fills and other shapes); `texture` may be empty for plain colours.
    void DrawGeometry(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend = BlendMode::Blend);

    // Rectangular masks: each push intersects with the clip in force.
    void PushClip(const RectF& rect);
    void PopClip();
    std::optional<RectF> currentClip() const;

    // Offscreen drawing. A pushed target starts with no clip; popping restores the previous
    // target and its clip.
    RenderTarget CreateRenderTarget(int width, int height);
    void PushTarget(const RenderTarget& target);
    void PopTarget();
    // Multiplies the target's alpha by the mask's (KeepInside) or by its inverse (CutOut);
    // `dst` is in target pixels, `src` empty means the whole mask.
    void ApplyMask(const RenderTarget& target, const Texture& mask, const RectF& src, const RectF& dst,
                   MaskMode mode);

    // Reads what is drawn so far (screen or current target); `area` empty means all of it.
    PixelImage ReadPixels(const RectI& area = {}) const;
    // With keepLastFrame, each Present first copies the frame, so a screenshot can be written
    // after the last frame of a run.
    void SetKeepLastFrame(bool keep);
    const PixelImage& lastFrame() const;
    bool SaveScreenshot(const std::filesystem::path& path) const;
    void Present();

    // The picture as its luminance, alpha kept; made once per picture and kept while it is in use
    // (the source itself when it cannot be read).
    Texture GreyscaleCopy(const Texture& texture);

    // In software, a frame is drawn only where it differs from the last one, over the picture
    // left on the screen. On by default there; off draws everything every frame (the same pixels).
    void SetFrameReuse(bool on);

    const FrameStats& stats() const;
    // A 1x1 white texture (coloured quads with rotation use it).
    const Texture& white() const;

private:
    std::shared_ptr<internal::RendererState> state_;
};

}  // namespace el::backend
