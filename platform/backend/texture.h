#pragma once
// Pictures on the renderer. A Texture is a shared handle: copies refer to the same picture, which
// is freed with its last handle (or with the renderer, after which handles read as invalid).
#include <memory>

namespace el::backend {

namespace internal {
struct TextureData;
}

class Texture {
public:
    Texture() = default;
    explicit Texture(std::shared_ptr<internal::TextureData> data) : data_(std::move(data)) {}

    bool valid() const;
    explicit operator bool() const { return valid(); }
    int width() const;
    int height() const;
    // Same picture, for caches and tests.
    bool SameAs(const Texture& other) const { return data_ == other.data_; }
    const std::shared_ptr<internal::TextureData>& data() const { return data_; }

private:
    std::shared_ptr<internal::TextureData> data_;
};

// An offscreen picture the renderer can draw into (Renderer::PushTarget) and then draw like any
// texture; the UI composes masks with it.
class RenderTarget {
public:
    RenderTarget() = default;
    explicit RenderTarget(Texture texture) : texture_(std::move(texture)) {}
    const Texture& texture() const { return texture_; }
    bool valid() const { return texture_.valid(); }
    int width() const { return texture_.width(); }
    int height() const { return texture_.height(); }

private:
    Texture texture_;
};

}  // namespace el::backend
